/*
 * Checks the style table and the parts around it: string pool, property map, name list,
 * function-key table, tag looks, the editing session and tag handles. The small parts are tested
 * alone; the rest run over a real table in a temporary folder. The fixtures build on each other:
 * StyleTest gives an unfilled table, TagLookTest loads a four-tag style into it, and
 * TagEditSessionTest runs editing sessions over that. Properties go by number in the calls and by
 * key name in a style's text. A context is a stack of tags, asked from the innermost tag outwards
 * and then, if allowed, in the defaults. Within a test the checks build on the state left by the
 * lines before, so their order matters.
 */
#include "style_fixture.h"

#include "document/objects/input_state.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "storage/name_list.h"
#include "storage/property_map.h"
#include "storage/string_pool.h"
#include "storage/style_file_access.h"
#include "storage/tag_edit_session.h"
#include "storage/tag_look.h"
#include "support/file_size_limit.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(StringPool, InternsEachStringOnceAndMatchesOnlyWholeStrings) {
    CStringPool pool;
    const int body = pool.Intern("Body");
    // Offset 0 reads back as the empty text and is also what a refused string gets, so a stored
    // string must lie above it.
    EXPECT_GT(body, 0);
    EXPECT_EQ(pool.Intern("Body"), body);
    // "Bo" is only the start of a stored string: it gets an offset of its own.
    const int bo = pool.Intern("Bo");
    EXPECT_NE(bo, body);
    EXPECT_EQ(pool.Intern("Bo"), bo);
    EXPECT_EQ(pool.GetText(body), "Body");
    EXPECT_EQ(pool.GetText(bo), "Bo");
    EXPECT_EQ(pool.GetText(0), "");
    // An exclamation mark would split the string where it is read back.
    EXPECT_EQ(pool.Intern("a!b"), 0);
}

// The 3000 characters start at offset 1 and run past the initial 2048; one step of 1024 gives
// 3072, which holds them.
TEST(StringPool, GrowsInStepsAndRefusesStringsBeyondSixteenBitOffsets) {
    CStringPool pool;
    EXPECT_EQ(pool.GetCapacity(), 2048);
    const std::string big(3000, 'x');
    const int offset = pool.Intern(big.c_str(), static_cast<int>(big.size()));
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(pool.GetCapacity(), 2048 + 1024);
    int last = 0;
    // Forty texts of 2001 or 2002 characters come to over 80000, past the 65535 that a 16-bit
    // offset can reach, so Intern must give 0 before the loop runs out. The number in front makes
    // each text different; equal ones would be found again and the pool would never fill.
    for (int i = 0; i < 40; ++i) {
        const std::string text = std::to_string(i) + std::string(2000, 'y');
        last = pool.Intern(text.c_str(), static_cast<int>(text.size()));
        if (last == 0)
            break;
        EXPECT_EQ(pool.GetText(last).GetLength(), static_cast<int>(text.size()));
    }
    EXPECT_EQ(last, 0);
    // The limit is on offsets, and the pool grows in whole steps, so its capacity may end up to
    // one step above 65535.
    EXPECT_LE(pool.GetCapacity(), 0xFFFF + 1024);
}

TEST(PropertyMap, BucketCountsBelowEightGiveSeven) {
    EXPECT_EQ(CPropertyMap(0).GetBucketCount(), 7);
    EXPECT_EQ(CPropertyMap(7).GetBucketCount(), 7);
    EXPECT_EQ(CPropertyMap(31).GetBucketCount(), 31);
}

// With seven buckets, 5581, 5588 and 5595 all leave 2 when divided by 7, while 5582 leaves 3.
// Removing from both ends of the shared chain shows that its links are mended each time.
TEST(PropertyMap, ChainsKeepEveryKeyThroughRemovalsAndCopies) {
    CPropertyMap map(0);
    // 5581, 5588 and 5595 share a bucket of seven.
    const int keys[] = {5581, 5588, 5595, 5582};
    for (int key : keys)
        map.Set(key, key * 2);
    map.SetDouble(5616, 1.25);
    // Setting a key that is already there replaces its value, here 11176, instead of adding a
    // second entry.
    map.Set(5588, 7);
    // Taken before the removals, so the copy must still hold what the original loses below.
    const CPropertyMap copy(map);
    EXPECT_TRUE(map.Remove(5581)); // the bucket's head
    EXPECT_FALSE(map.Remove(5581));
    EXPECT_TRUE(map.Remove(5595)); // the chain's end
    int32_t value = 0;
    EXPECT_FALSE(map.Get(5581, value));
    ASSERT_TRUE(map.Get(5588, value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(map.Get(5582, value));
    double real = 0;
    // A real number answers only to GetDouble; asking for 5616 as a whole number finds nothing.
    EXPECT_FALSE(map.Get(5616, value));
    ASSERT_TRUE(map.GetDouble(5616, real));
    EXPECT_EQ(real, 1.25);
    // Adding the key again after the chain's end was cut off shows that the chain can still be
    // extended and searched.
    map.Set(5595, 1);
    EXPECT_TRUE(map.Get(5595, value));
    // The copy is whole and independent.
    for (int key : {5581, 5595, 5582}) {
        ASSERT_TRUE(copy.Get(key, value)) << key;
        EXPECT_EQ(value, key * 2);
    }
    ASSERT_TRUE(copy.Get(5588, value));
    EXPECT_EQ(value, 7);
}

TEST(NameList, ReadsBarSeparatedNamesWithEscapesAndTrimming) {
    // A bar after a slash belongs to the name, blanks around a name are dropped, and the outer
    // bars make no empty names. That leaves three: "Body", "Head|ing" and "Last".
    const CNameList names("| Body |Head/|ing|Last|");
    ASSERT_EQ(names.GetCount(), 3);
    CCharString name;
    ASSERT_TRUE(names.NameAt(1, name));
    EXPECT_EQ(name, "Head|ing");
    EXPECT_EQ(names.Find("Body"), 0);
    // Names match by case and as a whole, so neither "body" nor the beginning of "Last" is found.
    EXPECT_EQ(names.Find("body"), -1);
    EXPECT_EQ(names.Find("Las"), -1);
    EXPECT_EQ(names.Find("Last"), 2);
    EXPECT_FALSE(names.NameAt(3, name));

    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "|n" + std::to_string(i);
    // Names past the limit are dropped and the earlier ones stay usable. Index 30 is the last one
    // kept, so MAX_NAMES is 31.
    const CNameList capped((many + "|").c_str());
    EXPECT_EQ(capped.GetCount(), CNameList::MAX_NAMES);
    EXPECT_EQ(capped.Find("n30"), 30);
    EXPECT_EQ(capped.Find("n31"), -1);
}

TEST(TagKeyTable, CodesAndAssignments) {
    // The key is passed as 82 plus the number of the function key. The code holds that number less
    // one in its low byte and the modifiers above it: modifiers 4 with F12 give 4 * 256 + 11,
    // which is 0x40B. Splitting gives the number back counted from 1.
    EXPECT_EQ(MakeFunctionKeyCode(0, 82 + 3), 2);
    EXPECT_EQ(MakeFunctionKeyCode(4, 82 + 12), 0x40B);
    int modifiers = 0, key = 0;
    SplitFunctionKeyCode(0x40B, modifiers, key);
    EXPECT_EQ(modifiers, 4);
    EXPECT_EQ(key, 12);
    // F1 is code 0, which keeps its "0x" so that it reads back as a code.
    EXPECT_EQ(FunctionKeyCodeText(0), "0x0000");
    EXPECT_EQ(FunctionKeyCodeText(0x40B), "0x040b");

    CTagKeyTable table;
    EXPECT_TRUE(table.SetList("0x0001, 0x0002", "Heading"));
    EXPECT_TRUE(table.Set("0x0003", "Body"));
    // A key belongs to one tag at a time. Giving 0x0001 to "Title" takes it from "Heading", which
    // keeps only 0x0002.
    EXPECT_TRUE(table.Set("0x0001", "Title"));
    CCharString text;
    ASSERT_TRUE(table.Get("0x0001", text));
    EXPECT_EQ(text, "Title");
    ASSERT_TRUE(table.KeysFor("Heading", text));
    EXPECT_EQ(text, "0x0002");
    EXPECT_TRUE(table.Remove("0x0002"));
    EXPECT_FALSE(table.KeysFor("Heading", text));
    // Removal closes the gap: 0x0001 and 0x0003 remain in the order they were added, so index 1 is
    // 0x0003.
    ASSERT_TRUE(table.KeyAt(1, text));
    EXPECT_EQ(text, "0x0003");
    // Codes from 0x100 up are not in the table yet, so each call takes a new place until the table
    // is full. After that a new key is refused, but a key already present can still change its
    // tag, as it needs no new place.
    for (int i = table.GetCount(); i < CTagKeyTable::MAX_PAIRS; ++i)
        EXPECT_TRUE(table.Set(FunctionKeyCodeText(0x100 + i), "x"));
    EXPECT_FALSE(table.Set("0x0fff", "one too many"));
    EXPECT_TRUE(table.Set("0x0003", "replacing still works"));
}

using StyleTable = StyleTest;

// A colour has red in the lowest byte, then green, then blue, so R:1 G:2 B:3 is 0x030201. Parts
// left out or empty count as 0 and larger numbers stop at 255: "B:300" gives 0xFF0000, and "R:10
// G: 20 B:" gives 0x140A, since 20 is 0x14 and 10 is 0x0A.
TEST_F(StyleTable, ColourTexts) {
    const struct {
        const char* text;
        int32_t colour;
    } cases[] = {
        {"R:255 G:0 B:0", 255},        {"G:128", 0x008000},       {"transparent", NO_COLOUR},
        {"R:1 G:2 B:3", 0x030201},     {"B:300", 0xFF0000},       {"", 0},
        {"  Transparent ", NO_COLOUR}, {"R:10 G: 20 B:", 0x140A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_table->ColourFromText(c.text), c.colour) << c.text;
    // NO_COLOUR must survive the way through its text as well as real colours do, or a transparent
    // colour would become a visible one.
    for (int32_t colour : {0, 255, 0x808080, 0xC0FFFF, NO_COLOUR})
        EXPECT_EQ(m_table->ColourFromText(m_table->ColourToText(colour).GetString()), colour);
    EXPECT_EQ(m_table->ColourToText(0x008000), "R:0 G:128 B:0");
}

TEST_F(StyleTable, FillDefaultsGivesTheBuiltInValues) {
    int32_t value = 0;
    // Before FillDefaults the table knows no value at all, so even a lookup that may fall back on
    // the defaults fails.
    EXPECT_FALSE(m_table->GetDefaultProperty(5581, value));
    EXPECT_FALSE(m_table->GetTagProperty(0, 5581, value, 0, true));
    m_table->FillDefaults();
    EXPECT_EQ(Default(5581), 12);
    EXPECT_EQ(Default(5599), 70);
    EXPECT_EQ(Default(5600), 50);
    EXPECT_EQ(Default(5601), 120);
    EXPECT_EQ(Default(5602), 150);
    EXPECT_EQ(Default(5614), 0x20400);
    EXPECT_EQ(Default(5615), 0x7060A00);
    EXPECT_EQ(Default(5572), NO_COLOUR);
    EXPECT_EQ(Default(5578), 0x008000);
    char face[64];
    ASSERT_TRUE(m_table->GetTagPropertyString(0, 5559, face, sizeof face, false, true));
    EXPECT_STREQ(face, "Times New Roman");
    ASSERT_TRUE(m_table->GetTagPropertyString(0, 5563, face, sizeof face, false, true));
    EXPECT_STREQ(face, "Arial");
    // The size counts the ending zero: six bytes hold "Times" and the zero, so the longer face
    // name is cut and the call still succeeds.
    ASSERT_TRUE(m_table->GetTagPropertyString(0, 5559, face, 6, false, true));
    EXPECT_STREQ(face, "Times");
    // The default tags are created, and the page colour counts as not given.
    ASSERT_TRUE(m_table->GetDefaultTagName(face, sizeof face));
    EXPECT_STREQ(face, "Body Text");
    EXPECT_TRUE(m_table->IsDefaultTag(Tag("Body Text")));
    ASSERT_TRUE(m_table->GetSpecialTagName(face, sizeof face));
    EXPECT_STREQ(face, "Header");
    // The result tells only whether a page colour was given. On false the caller still gets white
    // in value and can paint with it.
    EXPECT_FALSE(m_table->GetPageColor(value));
    EXPECT_EQ(value, 0xFFFFFF);
    uint16_t view[4];
    m_table->GetViewDefaults(view);
    EXPECT_EQ(view[0], 0);
    EXPECT_EQ(view[1], 1);
    EXPECT_EQ(view[2], 700);
    EXPECT_EQ(view[3], 400);
}

TEST_F(StyleTable, InnermostTagWinsAndFromBaseIgnoresTheTextTags) {
    m_table->FillDefaults();
    const int body = m_table->FindOrAddTag("Body");
    const int strong = m_table->FindOrAddTag("strong");
    const int plain = m_table->FindOrAddTag("plain"); // no properties of its own
    m_table->SetTagProperty(static_cast<uint16_t>(body), 5581, 10, 0);
    m_table->SetTagProperty(static_cast<uint16_t>(strong), 5581, 14, 0);
    m_table->SetTagProperty(static_cast<uint16_t>(strong), 5582, 700, 0);
    const int context = m_table->NewContext();
    ASSERT_TRUE(m_table->PushTag(context, body));
    // The mark divides the stack: tags pushed before it belong to the paragraph, tags pushed after
    // it to the text. Lookups with 1 as the fourth argument, PopTag, CopyContext and ResetContext
    // all go by this mark.
    m_table->MarkContextBase(context);
    ASSERT_TRUE(m_table->PushTag(context, strong));
    // A tag without properties is not put on the stack, so a caller must pop only after a push
    // that returned true. An extra PopTag would take off another tag.
    EXPECT_FALSE(m_table->PushTag(context, plain));

    int32_t value = 0;
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5581, value, 0, true));
    EXPECT_EQ(value, 14);
    // With 1 the search starts below the mark, so the 14 of "strong" is passed over and the 10 of
    // "Body" is found.
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5581, value, 1, true));
    EXPECT_EQ(value, 10);
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5582, value, 1, true));
    EXPECT_EQ(value, 400); // the default: the paragraph's tag does not set it
    // The last argument allows the fallback on the defaults. Without it, a property that the
    // paragraph's tag does not set is not found.
    EXPECT_FALSE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5582, value, 1, false));

    // A copy keeps the paragraph's part; leaving the text tag goes back to the paragraph's value.
    const int copy = m_table->CopyContext(context);
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(copy), 5581, value, 0, true));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(m_table->PopTag(context));
    EXPECT_FALSE(m_table->PopTag(context)); // nothing above the base
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5581, value, 0, true));
    EXPECT_EQ(value, 10);
    // A reset keeps the paragraph's tags below the mark unless it empties the stack.
    ASSERT_TRUE(m_table->PushTag(context, strong));
    m_table->ResetContext(context, false);
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5581, value, 0, true));
    EXPECT_EQ(value, 10);
    m_table->ResetContext(context, true);
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5581, value, 0, true));
    EXPECT_EQ(value, 12);
    // Several values at once: what the tag lacks comes from the defaults.
    const int ids[] = {5581, 5582, 5631, 5616};
    int32_t values[4] = {};
    bool found[4] = {};
    // The tag itself gives 10 for 5581 and the defaults give 400 for 5582 and a value for 5631.
    // Nothing is found for 5616, so the count is 3 and its flag stays false.
    EXPECT_EQ(m_table->GetTagValues(body, 4, ids, values, found), 3);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], 400);
    EXPECT_TRUE(found[2]);
    EXPECT_FALSE(found[3]);
    m_table->FreeContext(copy);
    m_table->FreeContext(context);
}

TEST_F(StyleTable, IndentsAddUpOverAllTagsAndTheDefault) {
    const int outer = m_table->FindOrAddTag("itemize");
    const int inner = m_table->FindOrAddTag("enumerate");
    const int emph = m_table->FindOrAddTag("emph");
    m_table->SetTagProperty(static_cast<uint16_t>(outer), 5591, 25, 0);
    m_table->SetTagProperty(static_cast<uint16_t>(inner), 5591, 20, 0);
    m_table->SetTagProperty(static_cast<uint16_t>(emph), 5591, 3, 0);
    m_table->SetTagProperty(static_cast<uint16_t>(inner), 5592, 5, 0);
    const int context = m_table->NewContext();
    m_table->PushTag(context, outer);
    m_table->PushTag(context, inner);
    m_table->MarkContextBase(context);
    m_table->PushTag(context, emph);
    int32_t value = 0;
    // Without a default the indent is unknown.
    EXPECT_FALSE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5591, value, 0, true));
    ASSERT_TRUE(m_table->SetDefaultFromText(5591, "2"));
    // For this property the tags do not hide each other: the default 2, the outer 25, the inner 20
    // and the text tag's 3 add up to 50. Asked from the base, the text tag's 3 drops out and 47 is
    // left.
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5591, value, 0, true));
    EXPECT_EQ(value, 2 + 25 + 20 + 3);
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5591, value, 1, true));
    EXPECT_EQ(value, 2 + 25 + 20);
    m_table->FillDefaults();
    ASSERT_TRUE(m_table->GetTagProperty(static_cast<uint16_t>(context), 5592, value, 0, true));
    EXPECT_EQ(value, 5);
}

TEST_F(StyleTable, TagsByNameListNameAndKind) {
    // The star is not part of the name the table searches by, so "section*" and "section" are one
    // tag and the second FindOrAddTag adds nothing.
    const uint16_t heading = m_table->FindOrAddTag("section*");
    EXPECT_EQ(m_table->FindTag("section"), heading);
    EXPECT_EQ(m_table->FindOrAddTag("section"), heading);
    ASSERT_TRUE(m_table->SetTagPropertyText(heading, false, 5632, "Section"));
    ASSERT_TRUE(m_table->SetTagPropertyText(heading, false, 5631, "Heading"));
    EXPECT_EQ(m_table->GetTagKind(heading), 4);
    EXPECT_EQ(m_table->FindTag("Section"), heading); // list names are found after names
    CCharString name;
    ASSERT_TRUE(m_table->GetTagName(heading, name, true));
    EXPECT_EQ(name, "Section");
    char buffer[5];
    // Five bytes hold four characters and the ending zero. The return value is the number of
    // characters copied, not the length of the full name.
    EXPECT_EQ(m_table->GetTagNameInto(heading, buffer, sizeof buffer, false), 4);
    EXPECT_STREQ(buffer, "sect");
    // A new list name replaces the old one in the dictionary.
    ASSERT_TRUE(m_table->SetTagPropertyText(heading, false, 5632, "Heading 1"));
    EXPECT_EQ(m_table->FindTag("Section"), 0);
    EXPECT_EQ(m_table->FindTag("Heading 1"), heading);
    // Deleting must also take the name and the list name out of the dictionary, or either would
    // still lead to a tag that is gone. The old handle then has no name and kind 0.
    m_table->DeleteTag(heading);
    EXPECT_EQ(m_table->FindTag("section"), 0);
    EXPECT_EQ(m_table->FindTag("Heading 1"), 0);
    EXPECT_FALSE(m_table->GetTagName(heading, name, false));
    EXPECT_EQ(m_table->GetTagKind(heading), 0);
}

TEST_F(StyleTable, ATextTagsSecondColourFollowsItsTextColour) {
    const uint16_t tag = m_table->FindOrAddTag("red");
    m_table->SetTagPropertyText(tag, false, 5631, "Text");
    m_table->SetTagPropertyText(tag, false, 5566, "R:255 G:0 B:0");
    // As long as 5567 was not set by itself, each change of 5566 on a text tag is carried over to
    // it.
    EXPECT_EQ(TagValue("red", 5567), 255);
    m_table->SetTagPropertyText(tag, false, 5566, "G:128");
    EXPECT_EQ(TagValue("red", 5567), 0x008000);
    // Once it has a colour of its own it keeps it.
    m_table->SetTagPropertyText(tag, false, 5567, "B:255");
    m_table->SetTagPropertyText(tag, false, 5566, "R:1");
    EXPECT_EQ(TagValue("red", 5567), 0xFF0000);
    // With true as the second argument the property is removed from the tag, and no text is
    // needed.
    m_table->SetTagPropertyText(tag, true, 5566, nullptr);
    int32_t value = 0;
    EXPECT_FALSE(m_table->GetTagValue(tag, 5566, value));
}

TEST_F(StyleTable, ValueTextsOfTheCatalogues) {
    const uint16_t tag = m_table->FindOrAddTag("t");
    // Flags are separated by bars, with blanks allowed. The two known words give 2 and 0x40; the
    // unknown word adds nothing and does not make the call fail.
    EXPECT_TRUE(m_table->SetTagPropertyFromText(5613, " Text | Unlisted|nonsense", tag));
    EXPECT_EQ(TagValue("t", 5613), 2 | 0x40);
    // The value has room for four numberings, one byte each from the lowest: Arabic 0, LowerAlpha
    // 4, LowerRoman 2, UpperAlpha 3, together 0x03020400. The fifth word is dropped.
    EXPECT_TRUE(m_table->SetTagPropertyFromText(5614, "Arabic,LowerAlpha, LowerRoman,UpperAlpha,UpperRoman", tag));
    EXPECT_EQ(TagValue("t", 5614), 0x03020400);
    // Unlike an unknown flag, an unknown kind is refused and the tag keeps the kind it had, here
    // none.
    EXPECT_FALSE(m_table->SetTagPropertyFromText(5631, "NoSuchKind", tag));
    EXPECT_EQ(m_table->GetTagKind(tag), 0);
    EXPECT_FALSE(m_table->SetTagPropertyFromText(5555, "TwoColumn", tag)); // the table's alone
    EXPECT_TRUE(m_table->SetDefaultFromText(5555, " TwoColumn "));
    EXPECT_EQ(m_table->GetStyleOption(), 4);
    EXPECT_TRUE(m_table->SetTagPropertyFromText(5616, "1.5", tag));
    EXPECT_TRUE(m_table->SetDefaultFromText(5617, "0.25"));
    // The real numbers are read through a context: 5616 comes from the tag, 5617 from the default,
    // and 5618, which is set nowhere, gives 1.0.
    const int context = m_table->NewContext();
    m_table->PushTag(context, tag);
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5616), 1.5);
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5617), 0.25);
    EXPECT_EQ(m_table->GetTagPropertyDouble(static_cast<uint16_t>(context), 5618), 1.0);
    // Each value's text reads back as the value.
    CCharString text;
    for (int id : {5613, 5614}) {
        ASSERT_TRUE(m_table->ValueToText(id, TagValue("t", id), text));
        const int32_t before = TagValue("t", id);
        m_table->SetTagPropertyFromText(id, text.GetString(), tag);
        EXPECT_EQ(TagValue("t", id), before) << text.GetString();
    }
    EXPECT_TRUE(m_table->SetDefaultFromText(5575, "R:1"));
    int32_t colour = 0;
    EXPECT_TRUE(m_table->GetPageColor(colour));
    EXPECT_EQ(colour, 1);
}

TEST_F(StyleTable, ListsTagsByKindWithHeadersAndSkipsHiddenOnes) {
    // Each row holds the tag's name, its kind and its list name. A tag without a list name is
    // listed under its own name.
    const char* tags[][3] = {{"emph", "Text", "Emphasized"},    {"Body Text", "Paragraph", ""},
                             {"section", "Heading", "Section"}, {"secret", "Paragraph", ""},
                             {"quote", "Environment", ""},      {"f_1", "Environment", ""}};
    for (const auto& t : tags) {
        const uint16_t tag = m_table->FindOrAddTag(t[0]);
        m_table->SetTagPropertyText(tag, false, 5631, t[1]);
        if (*t[2])
            m_table->SetTagPropertyText(tag, false, 5632, t[2]);
        m_table->SetTagPropertyText(tag, false, 5582, "400");
    }
    m_table->SetTagPropertyText(Tag("secret"), false, 5611, "1");
    m_table->SetTagPropertyText(Tag("f_1"), false, 5613, "Unlisted");
    // The kinds are listed in this order, and the 0 ends the array. Further down, kinds + 3 leaves
    // just the environments, kind 6.
    const int kinds[] = {1, 3, 4, 6, 0};
    CByteBuffer out;
    std::vector<int> handles;
    const int lines = m_table->ListTagsOfKinds(kinds, 0, out, &handles);
    // Text tags and environments begin with a line of their own for "none", whose handle is 0. Two
    // such lines and four visible tags make six. Each line ends with a zero byte, and the zero
    // that the compiler adds to the literal stands for the end mark after the last line.
    static const char expected[] = "(plain text)\0Emphasized\0Body Text\0Section\0(no environment)\0quote\0";
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()),
              std::string(expected, sizeof expected));
    EXPECT_EQ(handles, (std::vector<int>{0, Tag("emph"), Tag("Body Text"), Tag("section"), 0, Tag("quote")}));

    // Mode 1 offers the unlisted tags; a paragraph tag that forbids environments empties their kinds.
    CByteBuffer all;
    // The three lines are "(no environment)", "quote" and "f_1", which mode 0 left out because it
    // is unlisted.
    EXPECT_EQ(m_table->ListTagsOfKinds(kinds + 3, 1, all, nullptr), 3);
    CInputState state;
    // ListTags finds the current paragraph tag through the input state. Once "Body Text" carries
    // NoEnvironments, only the line for "none" is left of that kind.
    state.SetAltValue(1, Tag("Body Text"));
    m_table->SetTagPropertyText(Tag("Body Text"), false, 5613, "NoEnvironments");
    CByteBuffer restricted;
    EXPECT_EQ(m_table->ListTags(kinds + 3, &state, restricted, 1, &handles), 1);
    EXPECT_EQ(handles, std::vector<int>{0});
    // Nothing to list: no lines and no end mark.
    CByteBuffer none;
    const int editorKinds[] = {2, 0};
    // The handles still hold the 0 of the call before, so the empty list below shows that
    // ListTagsOfKinds clears them even when it finds nothing.
    EXPECT_EQ(m_table->ListTagsOfKinds(editorKinds, CDocStyleTable::LIST_EDITOR, none, &handles), 0);
    EXPECT_EQ(none.GetLength(), 0u);
    EXPECT_TRUE(handles.empty());
}

namespace {

// A style of four tags: a text tag, a paragraph tag, a heading and a theorem with label values of its own.
const char* const STYLE = "[Defaults]\n"
                          "Font=Serif\nLabelFont=Sans\nSize=10\nLabelSize=9\nColor=R:0 G:0 B:0\n"
                          "UprightStyle=0\nItalicStyle=1\nRegularWeight=400\nBoldWeight=700\n"
                          "FirstIndent=15\n\n"
                          "[emph]\nKind=Text\nFontStyle=1\n\n"
                          "[Body Text]\nKind=Paragraph\nSize=11\n\n"
                          "[section]\nKind=Heading\nWeight=700\nSize=14\nLabelSize=12\n\n"
                          "[Theorem]\nKind=Theorem\nLeftIndent=4\nRightIndent=4\n";

// Starts each test from the tags of STYLE, written into the style folder and loaded from there, so
// the expected numbers in the tests below come from that text.
class TagLookTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        WriteStyle("look.cst", STYLE);
        ASSERT_TRUE(Load(StylePath("look.cst")));
    }
    // Asks the tag alone. A value that only the [Defaults] section gives does not count, so this
    // can tell a removed property from one that was never the tag's own.
    bool Holds(const char* tag, int id) const {
        int32_t value = 0;
        return m_table->GetTagValue(static_cast<uint16_t>(Tag(tag)), id, value);
    }
};

// Twenty twentieths make a point: 25 is 1.25 points and gives 1, 30 is 1.5 and gives 2, and -10 is
// -0.5 and gives -1. Plain integer division would cut 10 and -10 to 0.
TEST(TagLookLengths, TwentiethsRoundToTheNearestPointWithHalvesAwayFromZero) {
    const struct {
        int32_t twentieths, points;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {25, 1}, {30, 2}, {-9, 0}, {-10, -1}, {-25, -1}, {-30, -2}, {-5760, -288}};
    for (const auto& c : cases)
        EXPECT_EQ(TwentiethsToPoints(c.twentieths), c.points) << c.twentieths;
}

TEST(TagLookMap, KeepsOneCopyPerTagAcrossSharedBuckets) {
    // Fewer than five buckets are raised to five; a larger number is kept.
    EXPECT_EQ(CTagLookMap(3).GetBucketCount(), 5);
    EXPECT_EQ(CTagLookMap(7).GetBucketCount(), 7);
    CTagLookMap map(5);
    TagLook one, six;
    one.fontSize = 1;
    six.fontSize = 6;
    map.Set(one, 1);
    map.Set(six, 6); // the same bucket as 1
    ASSERT_NE(map.Find(1), nullptr);
    ASSERT_NE(map.Find(6), nullptr);
    EXPECT_EQ(map.Find(1)->fontSize, 1);
    EXPECT_EQ(map.Find(6)->fontSize, 6);
    one.fontSize = 11;
    map.Set(one, 1);
    EXPECT_EQ(map.Find(1)->fontSize, 11) << "overwritten in place";
    // Tag 11 would fall into the same bucket as 1 and 6, since each leaves 1 when divided by 5.
    // Find must therefore compare the tag itself and not stop at the first entry it meets.
    EXPECT_EQ(map.Find(11), nullptr);
    map.Clear();
    EXPECT_EQ(map.Find(6), nullptr);
}

TEST(TagLookPendingNames, AreWholeEntriesOfTheText) {
    CCharString names;
    AddPendingName(names, "Theorem 2");
    AddPendingName(names, "Theorem");
    AddPendingName(names, "Theorem");
    AddPendingName(names, "Body");
    EXPECT_EQ(names, "Theorem 2,Theorem,Body");
    EXPECT_TRUE(IsPendingName(names, "Theorem"));
    EXPECT_FALSE(IsPendingName(names, "Theo")) << "a part of another entry";
    // These characters do occur in the list, across the comma between two entries. A plain text
    // search would wrongly find them.
    EXPECT_FALSE(IsPendingName(names, "2,Theorem"));
    // Removing an entry takes exactly one comma with it, whether the entry is first, in the middle
    // or last, and a mere part of an entry removes nothing.
    const struct {
        const char* removed;
        const char* left;
    } cases[] = {{"Theorem", "Theorem 2,Body"},
                 {"Theorem 2", "Theorem,Body"},
                 {"Body", "Theorem 2,Theorem"},
                 {"Bo", "Theorem 2,Theorem,Body"}};
    for (const auto& c : cases) {
        CCharString text = names;
        RemovePendingName(text, c.removed);
        EXPECT_EQ(text, c.left) << c.removed;
    }
    CCharString single = "Body";
    RemovePendingName(single, "Body");
    EXPECT_TRUE(single.IsEmpty());
}

TEST_F(TagLookTest, StylesReadAsTheTagHoldsThemAndUnsetStylesAreRemoved) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    // "Body Text" sets neither weight nor slant. It reads as unset although the defaults supply
    // both, so that applying the look does not write the defaults into the tag.
    EXPECT_EQ(access.Load(Tag("Body Text")).fontStyle, TagLook::STYLE_UNSET);
    EXPECT_EQ(access.Load(Tag("section")).fontStyle, TagLook::STYLE_BOLD) << "a bold weight alone";
    EXPECT_EQ(access.Load(Tag("emph")).fontStyle, TagLook::STYLE_ITALIC);

    TagLook section = access.Load(Tag("section"));
    // Unset means that the tag holds neither property, so Apply removes both the weight and the
    // slant. Any other style writes both, as the bold italic below does with 700 and 1.
    section.fontStyle = TagLook::STYLE_UNSET;
    access.Apply(section, Tag("section"));
    EXPECT_FALSE(Holds("section", 5582));
    EXPECT_FALSE(Holds("section", 5583));
    TagLook body = access.Load(Tag("Body Text"));
    body.fontStyle = TagLook::STYLE_BOLD_ITALIC;
    access.Apply(body, Tag("Body Text"));
    EXPECT_EQ(TagValue("Body Text", 5582), 700);
    EXPECT_EQ(TagValue("Body Text", 5583), 1);
}

TEST_F(TagLookTest, LengthsAreStoredInRoundedPointsAndTheRightIndentFollowsOnlyWhenAsked) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    TagLook look = access.Load(Tag("Theorem"));
    // Looks hold lengths in twentieths of a point, so the 4 points in the style read as 80. Both
    // indents are equal there, which is why the right one counts as following the left.
    EXPECT_EQ(look.leftIndent, 80);
    EXPECT_EQ(look.rightFollowsLeft, 1);
    look.leftIndent = -25;
    look.firstIndent = 30;
    access.Apply(look, Tag("Theorem"));
    // -25 twentieths are -1.25 points and are stored as -1, in both properties while the right
    // indent follows. Once rightFollowsLeft is 0, Apply removes 5591 from the tag.
    EXPECT_EQ(TagValue("Theorem", 5592), -1);
    EXPECT_EQ(TagValue("Theorem", 5591), -1);
    EXPECT_EQ(TagValue("Theorem", 5593), 2);
    look.rightFollowsLeft = 0;
    access.Apply(look, Tag("Theorem"));
    EXPECT_FALSE(Holds("Theorem", 5591));
}

TEST_F(TagLookTest, ATagStoresOnlyTheGroupsOfItsKind) {
    CTagLookAccess access(*m_table, TagLook::UNIT_POINT);
    TagLook heading = access.Load(Tag("section"));
    EXPECT_EQ(heading.font2Size, 12);
    heading.font2Size = 20;
    // A heading takes the indent, 40 twentieths or 2 points, but not the second font. The 20 set
    // above is dropped and the 12 from the style stays.
    heading.leftIndent = 40;
    access.Apply(heading, Tag("section"));
    EXPECT_EQ(TagValue("section", 5584), 12) << "a heading keeps its label values";
    EXPECT_EQ(TagValue("section", 5592), 2);

    TagLook text = access.Load(Tag("emph"));
    text.leftIndent = 40;
    access.Apply(text, Tag("emph"));
    EXPECT_FALSE(Holds("emph", 5592)) << "a text tag stores its font only";

    TagLook theorem = access.Load(Tag("Theorem"));
    theorem.font2Size = 20;
    // The theorem has no label size of its own, so the flag must be cleared as well; a size whose
    // flag is still set counts as the default.
    theorem.font2SizeUnset = 0;
    access.Apply(theorem, Tag("Theorem"));
    EXPECT_EQ(TagValue("Theorem", 5584), 20);
}

TEST_F(TagLookTest, AChangedUnitIsNoChangeButBecomesTheUnitOfEveryGroup) {
    CTagLookAccess access(*m_table, TagLook::UNIT_INCH);
    const TagLook baseline = access.Load(Tag("Body Text"));
    TagLook edited = baseline;
    edited.unitD = TagLook::UNIT_CM;
    // IsChanged does more than compare: it copies a newly chosen unit into all groups of the
    // edited look and into the access object. It must therefore get the look being edited, not a
    // throwaway copy.
    EXPECT_FALSE(access.IsChanged(baseline, edited));
    EXPECT_EQ(edited.unitA, TagLook::UNIT_CM);
    EXPECT_EQ(edited.unitB, TagLook::UNIT_CM);
    EXPECT_EQ(access.GetUnit(), TagLook::UNIT_CM);
    edited.fontColor = 123;
    EXPECT_FALSE(access.IsChanged(baseline, edited)) << "the default colour still applies";
    edited.fontColorUnset = 0;
    EXPECT_TRUE(access.IsChanged(baseline, edited));
    edited = baseline;
    edited.lineSpacing = 200; // not used in automatic spacing
    EXPECT_FALSE(access.IsChanged(baseline, edited));
}

class TagEditSessionTest : public TagLookTest {
protected:
    std::unique_ptr<CTagEditSession> Start() {
        return std::make_unique<CTagEditSession>(*m_table, m_state, m_names, m_flag, TagLook::UNIT_POINT);
    }
    // A session that changes the tag's size and ends with OK.
    void ChangeSizeWithOk(const char* tag, int32_t size) {
        auto session = Start();
        session->SelectTag(tag);
        session->GetEdit().fontSize = size;
        session->GetEdit().fontSizeUnset = 0;
        // GetEdit gives direct access to the look, so the session learns of a change only through
        // NoteEdit. That call compares the tag with its baseline and puts it on the list or takes
        // it off.
        session->NoteEdit();
        ASSERT_TRUE(session->Ok([] { return true; }));
    }

    // These three outlive each session and stand for what a document keeps between runs: the
    // baselines, the names of the pending tags and the flag that there are any. A second Start in
    // a test goes on from what the first session left here.
    std::shared_ptr<CTagDlgState> m_state;
    CCharString m_names;
    bool m_flag = false;
};

TEST_F(TagEditSessionTest, AFontChangedAndChangedBackLeavesTheListAndOkWritesNothing) {
    auto session = Start();
    session->SelectTag("Body Text");
    // A copy, not a reference: the edits below write into the session's own look, and the old face
    // must still be there to put back.
    const TagLook before = session->GetEdit();
    // The face box is used once the default face is no longer asked for.
    session->GetEdit().fontNameUnset = 0;
    std::strcpy(session->GetEdit().fontName, "Mono");
    session->NoteEdit();
    EXPECT_EQ(session->GetListed(), std::vector<CCharString>{"Body Text"});
    std::strcpy(session->GetEdit().fontName, before.fontName);
    session->GetEdit().fontNameUnset = 1;
    session->NoteEdit();
    EXPECT_TRUE(session->GetListed().empty());
    bool asked = false;
    // The assignment yields true, so the question would be answered with yes and also leave a
    // trace. Nothing is changed here, so Ok succeeds without asking it.
    EXPECT_TRUE(session->Ok([&] { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(Holds("Body Text", 5559));
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
    EXPECT_EQ(m_state, nullptr) << "the document keeps no baselines";
}

TEST_F(TagEditSessionTest, OkMakesTagsPendingAndDiscardInALaterRunGivesTheirLookBack) {
    ChangeSizeWithOk("Body Text", 16);
    EXPECT_EQ(TagValue("Body Text", 5581), 16);
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_TRUE(m_flag);

    auto again = Start();
    EXPECT_EQ(again->GetListed(), std::vector<CCharString>{"Body Text"});
    again->SelectTag("Body Text");
    EXPECT_EQ(again->GetEdit().fontSize, 16);
    // The 11 comes from the baseline that the first session left in m_state. The table itself
    // holds only the 16 by now.
    again->Discard();
    EXPECT_EQ(TagValue("Body Text", 5581), 11);
    EXPECT_TRUE(again->GetListed().empty());
    EXPECT_EQ(again->GetEdit().fontSize, 11) << "the tag on show is read afresh";
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
}

TEST_F(TagEditSessionTest, ARefusedConfirmationOfOkChangesNothing) {
    ChangeSizeWithOk("Body Text", 16);
    auto session = Start();
    // The pending tag leaves the list (changed back to its baseline) while another tag is changed.
    session->SelectTag("Body Text");
    // 11 is the size in the baseline, so NoteEdit takes the tag off the list, but the table keeps
    // 16 until Ok is confirmed.
    session->GetEdit().fontSize = 11;
    session->NoteEdit();
    session->SelectTag("section");
    session->GetEdit().fontSize = 30;
    session->NoteEdit();
    ASSERT_EQ(session->GetListed(), std::vector<CCharString>{"section"});
    EXPECT_FALSE(session->Ok([] { return false; }));
    EXPECT_EQ(TagValue("Body Text", 5581), 16) << "not reverted";
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_EQ(TagValue("section", 5581), 14);
    // The refused Ok left the session as it was, so the same edits can be confirmed now. "Body
    // Text" goes back to 11 and is no longer pending, and "section" takes its place.
    EXPECT_TRUE(session->Ok([] { return true; }));
    EXPECT_EQ(TagValue("Body Text", 5581), 11);
    EXPECT_EQ(TagValue("section", 5581), 30);
    EXPECT_EQ(m_names, "section");
}

TEST_F(TagEditSessionTest, SaveWritesTheListedTagsIntoTheStyleFileOnlyWhenItCanBeWritten) {
    ChangeSizeWithOk("Body Text", 16);
    auto session = Start();
    const std::string before = ReadStyle("look.cst");
    {
        // A full disk: the style file stays as it was and the tags stay pending.
        const CFileSizeLimit fullDisk(before.size() / 2);
        EXPECT_FALSE(session->SaveListedTags());
    }
    EXPECT_EQ(ReadStyle("look.cst"), before);
    EXPECT_EQ(m_names, "Body Text");
    EXPECT_EQ(session->GetListed().size(), 1u);
    ASSERT_TRUE(session->SaveListedTags());
    EXPECT_TRUE(session->GetListed().empty());
    EXPECT_TRUE(m_names.IsEmpty());
    EXPECT_FALSE(m_flag);
    // A second table reads the style again from disk. Checking m_table would show only what was
    // already in memory.
    CDocStyleTable reread(m_settings, &m_app, &m_programKeys);
    ASSERT_TRUE(reread.LoadStyleFile(CPathName(StylePath("look.cst").c_str())));
    int32_t size = 0;
    ASSERT_TRUE(reread.GetTagValue(static_cast<uint16_t>(reread.FindTag("Body Text")), 5581, size));
    EXPECT_EQ(size, 16);
    ASSERT_TRUE(reread.GetTagValue(static_cast<uint16_t>(reread.FindTag("section")), 5581, size));
    EXPECT_EQ(size, 14) << "untouched tags keep their definitions";
}

TEST_F(TagLookTest, TheStyleFileAccessFollowsTheOwnersWriteBit) {
    namespace fs = std::filesystem;
    const CPathName path(StylePath("look.cst").c_str());
    EXPECT_EQ(CheckStyleFileAccess(path), STYLE_FILE_WRITABLE);
    fs::permissions(StylePath("look.cst"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(CheckStyleFileAccess(path), STYLE_FILE_READ_ONLY);
    EXPECT_EQ(CheckStyleFileAccess(CPathName(StylePath("gone.cst").c_str())), STYLE_FILE_MISSING);
    // A folder under that path counts as missing too, since there is no style file to read.
    EXPECT_EQ(CheckStyleFileAccess(CPathName(StyleFolder().c_str())), STYLE_FILE_MISSING);
}

} // namespace

// Tag handles over the document's style table.
class TagHandleStyles : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        // The alias, the list name, the level and the split flag are each read back through a
        // handle below.
        WriteStyle("handles.cst", "[Body Text]\nKind=Paragraph\n"
                                  "[section]\nKind=Heading\nListName=Section\nLevel=1\nClassFlags=SplitAtStart\n"
                                  "[appendix]\nKind=Heading\nAlias=section\n"
                                  "[itemize]\nKind=List\nLeftIndent=25\n"
                                  "[description]\nKind=Description\n");
        ASSERT_TRUE(Load(StylePath("handles.cst")));
    }
};

TEST_F(TagHandleStyles, ClassesNamesAndPropertiesComeFromTheTable) {
    const CTagHandle section("section*", m_table.get());
    // The star belongs to the handle, not to the table's tag: the id is that of "section", and
    // GetName adds the star again. The list name is given without it.
    EXPECT_TRUE(section.IsStarred());
    EXPECT_EQ(section.GetId(), static_cast<uint32_t>(Tag("section")));
    EXPECT_TRUE(section.IsClass4());
    EXPECT_EQ(section.GetProperty5604(), 1);
    EXPECT_TRUE(section.TestProperty5613(512));
    CCharString name;
    section.GetName(name, false);
    EXPECT_EQ(name, "section*");
    section.GetName(name, true);
    EXPECT_EQ(name, "Section");
    EXPECT_TRUE(CTagHandle("itemize", m_table.get()).IsBodyClass());
    EXPECT_EQ(CTagHandle("description", m_table.get()).GetKeywordId(), 63137u);
    // A list and a description differ in kind but still count as compatible classes.
    EXPECT_TRUE(CTagHandle("itemize", m_table.get()).HasCompatibleClass(CTagHandle("description", m_table.get())));
    EXPECT_TRUE(CTagHandle("Body Text", m_table.get()).IsClass3Special());
    // An unknown name becomes an empty tag.
    const CTagHandle fresh("brandnew", m_table.get());
    EXPECT_NE(fresh.GetId(), 0u);
    EXPECT_EQ(fresh.GetTagClass(), 0);
}

TEST_F(TagHandleStyles, AnAliasRedirectsAndADerivedTagTakesItsTemplatesProperties) {
    const CTagHandle appendix("appendix", m_table.get());
    // The plain handle stays on "appendix"; only a copy made with true follows the Alias entry to
    // "section".
    const CTagHandle resolved(appendix, true);
    EXPECT_EQ(resolved.GetId(), static_cast<uint32_t>(Tag("section")));

    // The new tag starts with the properties of "itemize", so it has the indent of 25, while its
    // class is the 9 given here and not the template's.
    const CTagHandle derived(CTagHandle("itemize", m_table.get()), "itemize_level", "Level", 9);
    EXPECT_EQ(derived.GetTagClass(), 9);
    int32_t indent = 0;
    ASSERT_TRUE(derived.GetPropertyValue(5591, indent));
    EXPECT_EQ(indent, 25);
    CTagHandle copy(derived);
    copy.SetProperty(5591, 30, 0);
    ASSERT_TRUE(CTagHandle("itemize", m_table.get()).GetPropertyValue(5591, indent));
    EXPECT_EQ(indent, 25); // the template keeps its own
}
