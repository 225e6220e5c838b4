/*
 * Checks how a paragraph record's header is written, read, edited in place and refused when
 * broken. A record is three decimal digits with the header's length, then the header up to its
 * closing bracket, then the body. CParaRecord works either on a CByteBuffer, which it changes, or
 * on plain text, which it can read but not edit. Most expected strings go through Prefixed, so a
 * test spells out the header and gets the matching digits. The last test uses UpdateRecordHeader,
 * which brings a stored header into line with a CParagraph.
 */
#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"
#include "storage/para_record.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Text(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The header with its length prefix in front.
std::string Prefixed(const std::string& header) {
    // The length counts its own three digits: the bare 4-character header gets 007. The sum must
    // stay below 1000, since 3 - digits.size() is unsigned and would wrap.
    const std::string digits = std::to_string(header.size() + 3);
    return std::string(3 - digits.size(), '0') + digits + header;
}

std::string Value(const CParaRecord& record, const char* name, int occurrence = 1) {
    CCharString value;
    // The marker tells a missing attribute apart from one that is present with an empty value.
    return record.GetAttribute(name, occurrence, value) ? value.GetString() : "<none>";
}

} // namespace

TEST(ParaRecord, HeadersAreWrittenInTheirStoredForms) {
    CByteBuffer buffer("old body");
    CParaRecord record(buffer);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_PLAIN, nullptr));
    EXPECT_EQ(Text(buffer), "007<p >");
    EXPECT_EQ(record.HeaderLength(), 7);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, nullptr));
    EXPECT_EQ(Text(buffer), "022<p type=\"texpara\" >");
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, "Body"));
    EXPECT_EQ(Text(buffer), "033<p type=\"texpara\" tag=\"Body\" >");
    EXPECT_EQ(Value(record, "type"), "texpara");
    EXPECT_EQ(Value(record, "tag"), "Body");
    EXPECT_FALSE(record.WriteHeader(1, "Body"));
}

TEST(ParaRecord, EnvironmentTagsAreFoundOutermostFirst) {
    const std::string text = Prefixed("<p type=\"texpara\" tag=\"Item\" et=\"List\" et=\"Sub\" >") + "body";
    CParaRecord record(text.c_str());
    EXPECT_EQ(Value(record, "et", 1), "List");
    EXPECT_EQ(Value(record, "et", 2), "Sub");
    EXPECT_EQ(Value(record, "et", 3), "<none>");
    EXPECT_EQ(Value(record, "grfx"), "<none>");
}

// A name is matched only whole, and only outside values.
TEST(ParaRecord, OnlyWholeNamesOutsideQuotesAreMatched) {
    // The text tag= also stands inside xtag here, and inside the value of title in the second
    // header, so a plain text search would stop too early in both.
    const std::string longerText = Prefixed("<p xtag=\"A\" tag=\"B\" >");
    CParaRecord longer(longerText.c_str());
    EXPECT_EQ(Value(longer, "tag"), "B");
    const std::string quotedText = Prefixed("<p title=\"x tag=y\" tag=\"Real\" >");
    CParaRecord quoted(quotedText.c_str());
    EXPECT_EQ(Value(quoted, "tag"), "Real");
    EXPECT_EQ(Value(quoted, "title"), "x tag=y");
}

TEST(ParaRecord, AttributesAreAddedSetAndDeletedInPlaceKeepingTheBody) {
    CByteBuffer buffer;
    CParaRecord record(buffer);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, "Body"));
    buffer.Append("a $x$ b");
    ASSERT_TRUE(record.AddAttribute("et", "List"));
    // The digits follow each edit: 33 before, 43 with et="List", 46 with Theorem for Body, 55 with
    // grfx="2" and 45 once et is gone.
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Body\" et=\"List\" >") + "a $x$ b");
    ASSERT_TRUE(record.SetAttribute("tag", 1, "Theorem"));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" et=\"List\" >") + "a $x$ b");
    EXPECT_TRUE(record.SetAttribute("tag", 1, "Theorem"));
    ASSERT_TRUE(record.SetAttribute("grfx", 1, "2"));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" et=\"List\" grfx=\"2\" >") + "a $x$ b");
    ASSERT_TRUE(record.DeleteAttribute("et", 1));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" grfx=\"2\" >") + "a $x$ b");
    EXPECT_FALSE(record.DeleteAttribute("et", 1));

    CParaRecord view("007<p >");
    EXPECT_FALSE(view.AddAttribute("tag", "x"));
}

// Values holding quotes and ampersands survive; long names and values are neither cut nor overrun.
TEST(ParaRecord, ValuesAreEscapedAndNotLimitedInLength) {
    CByteBuffer buffer;
    CParaRecord record(buffer);
    const std::string quoted = "say \"hi\" & go";
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, quoted.c_str()));
    // The prefix counts the escaped text: the 13 characters of the value become 27, so the header
    // is 22 + 7 + 27 = 56 long.
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"say &quot;hi&quot; &amp; go\" >"));
    EXPECT_EQ(Value(record, "tag"), quoted);
    ASSERT_TRUE(record.AddAttribute("et", "x\"y"));
    EXPECT_EQ(Value(record, "et"), "x\"y");

    const std::string longTag(200, 'T');
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, longTag.c_str()));
    EXPECT_EQ(Value(record, "tag"), longTag);
    EXPECT_EQ(record.HeaderLength(), 22 + 7 + 200);
    // A header cannot outgrow its three digits: the edit is refused and the record stays as it was.
    const std::string before = Text(buffer);
    // The header is 229 long and et="" with its space takes 6, so this would need 229 + 6 + 800 =
    // 1035.
    EXPECT_FALSE(record.AddAttribute("et", std::string(800, 'E').c_str()));
    EXPECT_EQ(Text(buffer), before);
    EXPECT_FALSE(record.WriteHeader(CParaRecord::KIND_TEX, std::string(990, 'T').c_str()));
}

// The length prefix must describe a header inside the record.
TEST(ParaRecord, BrokenLengthPrefixesAreRefused) {
    // In turn: no digits at all, a bracket and a letter among the digits, a length past the end,
    // one that stops before the closing bracket, one that stops after it, and a header that is not
    // a p.
    for (const char* text : {"", "07<p >", "0x7<p >", "050<p type=\"texpara\" >", "006<p >", "008<p >x", "007<q >"}) {
        CParaRecord record(text);
        EXPECT_EQ(record.HeaderLength(), 0) << text;
        CCharString value;
        EXPECT_FALSE(record.GetAttribute("type", 1, value)) << text;
    }
    CByteBuffer buffer("099<p >");
    EXPECT_FALSE(CParaRecord(buffer).AddAttribute("tag", "x"));
    EXPECT_EQ(Text(buffer), "099<p >");
}

TEST(ParaRecord, DigitsAreWrittenAndParsedAsThreeCharacters) {
    unsigned char digits[3];
    CParaRecord::WriteDigits(digits, 42);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(digits), 3), "042");
    // The 1 is the offset of the first digit. The letter counts as zero in the tens place, giving
    // 100 + 0 + 7.
    EXPECT_EQ(CParaRecord::ParseDigits("x1a7", 1), 107);
}

TEST(ParaRecord, UpdateRecordHeaderFollowsThePargraphsTags) {
    CTestStyleTable styles;
    CParagraph paragraph(2, 7);
    paragraph.SetTag(CTagHandle("Item", &styles));
    paragraph.PushEnvironmentTag(CTagHandle("List", &styles));
    const std::string stored =
        Prefixed("<p type=\"texpara\" tag=\"Body\" et=\"Old\" et=\"Gone\" et=\"Too\" grfx=\"1\" >");
    CByteBuffer buffer((stored + "a b").c_str());
    const std::string updated = Prefixed("<p type=\"texpara\" tag=\"Item\" et=\"List\" >");
    // The tag is replaced, the one environment tag takes the first et, the surplus et entries go,
    // and so does grfx, as no counter was set. The result is the new header's length, 43, which is
    // where the body starts.
    EXPECT_EQ(UpdateRecordHeader(paragraph, buffer), updated.size());
    EXPECT_EQ(Text(buffer), updated + "a b");

    CParagraph bare(2, 8);
    bare.SetCounter(3);
    CByteBuffer plain("022<p type=\"texpara\" >");
    EXPECT_EQ(UpdateRecordHeader(bare, plain), Prefixed("<p type=\"texpara\" grfx=\"3\" >").size());
    EXPECT_EQ(Text(plain), Prefixed("<p type=\"texpara\" grfx=\"3\" >"));
}
