/*
 * Checks that a class record takes a LaTeX class line and its package list apart into numbered
 * fields and puts them together again. Text enters through ParseClassLine, SetPackageList or
 * SetField, or from the slots of a CPreambleText; it leaves as a class line, a package list, slots
 * or stored bytes. Most checks are round trips, so a change to the parsing usually needs its
 * counterpart in the writing.
 */
#include "foundation/byte_buffer.h"
#include "storage/doc_class_record.h"
#include "storage/preamble_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Makes a std::string so that EXPECT_EQ compares the text and not pointers, and so that the text
// outlives whatever Field returns.
std::string FieldOf(const CDocClassRecord& record, int n) {
    return record.Field(n).GetString();
}

TEST(DocClassRecordTest, ClassLinesAreTakenApartAndWrittenBack) {
    // Command 2 is \documentclass and 1 is \documentstyle. In these rows a lone option beginning
    // with qq or zj moves to a field of its own: "12pt,qqaa" becomes options "12pt" and special
    // "qqaa".
    struct Case {
        const char* line;
        int command;
        const char* options;
        const char* special;
        const char* name;
        const char* release;
        const char* writtenBack; // null: the line itself
    };
    // The 40 letters and the long release text show that long fields are not cut. Both strings
    // must outlive the table, which keeps only pointers into them.
    const std::string longName(40, 'n');
    const std::string longLine = "\\documentclass[a4paper]{" + longName + "}[2001/06/01 release of a long name]";
    const Case cases[] = {
        {"\\documentclass[12pt,qqaa]{article}", 2, "12pt", "qqaa", "article", "", nullptr},
        {"\\documentstyle{report}", 1, "", "", "report", "", nullptr},
        {"\\documentclass{article}[2001/06/01]", 2, "", "", "article", "2001/06/01", nullptr},
        {"\\documentclass{article} [2001/06/01]", 2, "", "", "article", "2001/06/01",
         "\\documentclass{article}[2001/06/01]"},
        {"\\documentclass[zj20xyz]{book}", 2, "", "zj20xyz", "book", "", nullptr},
        // A special option longer than nine characters, taken out from the front and written last.
        {"\\documentclass[qqlongspecialoption,11pt,twoside]{amsart}", 2, "11pt,twoside", "qqlongspecialoption",
         "amsart", "", "\\documentclass[11pt,twoside,qqlongspecialoption]{amsart}"},
        // Two special options: neither leaves the list.
        {"\\documentclass[qqa,qqb]{article}", 2, "qqa,qqb", "", "article", "", nullptr},
        // Options without a special one get no trailing comma.
        {"\\documentclass[11pt]{amsart}", 2, "11pt", "", "amsart", "", nullptr},
        // Braces inside the options do not end the scan.
        {"\\documentclass[margin={1in,2in},12pt]{article}", 2, "margin={1in,2in},12pt", "", "article", "", nullptr},
        {longLine.c_str(), 2, "a4paper", "", longName.c_str(), "2001/06/01 release of a long name", nullptr},
    };
    for (const Case& c : cases) {
        CDocClassRecord record;
        // With 0 as the second argument the command is taken from the line itself.
        record.ParseClassLine(c.line, 0);
        EXPECT_EQ(record.GetCommand(), c.command) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_OPTIONS), c.options) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_SPECIAL_OPTION), c.special) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_CLASS_NAME), c.name) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_RELEASE), c.release) << c.line;
        // Writing back gives the same line unless the row says otherwise; a space before the
        // release, for example, is not kept.
        EXPECT_STREQ(record.ClassLine().GetString(), c.writtenBack ? c.writtenBack : c.line);
    }
}

TEST(DocClassRecordTest, GivenCommandWinsAndFieldsCopyToCallersBuffers) {
    CDocClassRecord record;
    // The line says \documentclass, but the command passed in replaces it, also in the line
    // written back.
    record.ParseClassLine("\\documentclass{article}", CDocClassRecord::COMMAND_STYLE);
    EXPECT_EQ(record.GetCommand(), CDocClassRecord::COMMAND_STYLE);
    EXPECT_STREQ(record.ClassLine().GetString(), "\\documentstyle{article}");
    // Text without any command is taken whole as the class name.
    record.ParseClassLine("article", 0);
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_CLASS_NAME).GetString(), "article");

    char small[4];
    // Four bytes hold three letters and the terminator. A shortened copy still counts as success.
    ASSERT_TRUE(record.GetField(CDocClassRecord::FIELD_CLASS_NAME, small, sizeof small));
    EXPECT_STREQ(small, "art");
    // False here because the field is empty, and in the next call because FIELD_COUNT is one past
    // the last field.
    EXPECT_FALSE(record.GetField(CDocClassRecord::FIELD_OPTIONS, small, sizeof small));
    EXPECT_FALSE(record.GetField(CDocClassRecord::FIELD_COUNT, small, sizeof small));
    record.SetField("kept", CDocClassRecord::FIELD_FURTHER_FIRST + 2);
    EXPECT_STREQ(record.Field(8).GetString(), "kept");
}

TEST(DocClassRecordTest, PackageListsGoThroughTheTextBlock) {
    CPreambleText block;
    const std::string classLine = "\\documentclass[12pt]{article}";
    const std::string packages = "\\usepackage[utf8]{inputenc}\r\n\\usepackage{amsmath,amssymb}\r\n"
                                 "\\usepackage[margin={1in,2in}]{geometry}";
    block.SetText(CDocClassRecord::SLOT_CLASS_LINE, classLine.c_str(), static_cast<int>(classLine.size()));
    block.SetText(CDocClassRecord::SLOT_PACKAGES, packages.c_str(), static_cast<int>(packages.size()));
    block.SetText(CDocClassRecord::SLOT_EXTRA, "extra", 5);
    CDocClassRecord record;
    record.FromPreambleText(block);
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_PACKAGES).GetString(),
                 "[utf8]{inputenc};{amsmath,amssymb};[margin={1in,2in}]{geometry}");
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_EXTRA).GetString(), "extra");

    CPreambleText out;
    record.ToPreambleText(out);
    // The slots are given as plain numbers, which pins their positions: 3 for the class line, 4
    // for the packages and 25 for the extra text.
    EXPECT_EQ(std::string(out.GetText(3)), classLine);
    EXPECT_EQ(out.GetLength(3), static_cast<int>(classLine.size()));
    EXPECT_EQ(std::string(out.GetText(4)), packages);
    EXPECT_EQ(out.GetLength(4), static_cast<int>(packages.size()));
    EXPECT_STREQ(out.GetText(25), "extra");

    // Text between the groups is dropped; without packages slot 4 is empty.
    record.SetPackageList("% fonts\r\n\\usepackage{lmodern} % modern\r\n");
    EXPECT_STREQ(record.WritePackageList().GetString(), "\\usepackage{lmodern}");
    // The same block is written a second time, so an empty list must also clear the packages left
    // in slot 4 by the first writing.
    record.SetPackageList("");
    record.ToPreambleText(out);
    EXPECT_EQ(out.GetText(4), nullptr);
    EXPECT_EQ(out.GetLength(4), 0);
}

TEST(DocClassRecordTest, StoredFormReadsBackWholeAndRefusesCutBytes) {
    CDocClassRecord record;
    record.ParseClassLine("\\documentclass[12pt,qqaa]{article}[2001/06/01]", 0);
    // With its braces this field has 70002 characters, more than the 65535 that a two-byte count
    // can hold, so the round trip also covers a length beyond the short form.
    record.SetPackageList(("\\usepackage{" + std::string(70000, 'p') + "}").c_str());
    record.SetField("extra", CDocClassRecord::FIELD_EXTRA);
    record.SetField("third", 8);
    CByteBuffer stored;
    record.Serialize(stored);
    // The command, then the fields in their stored order, each with a little-endian count.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.GetData()), 12), std::string("\x02\x00"
                                                                                            "\x05\x00"
                                                                                            "extra"
                                                                                            "\x04\x00"
                                                                                            "q",
                                                                                            12));

    CDocClassRecord back;
    ASSERT_TRUE(back.Deserialize(stored.GetData(), stored.GetLength()));
    EXPECT_EQ(back.GetCommand(), 2);
    // Goes through all the fields, so one that was never set must come back equal too.
    for (int n = 0; n < CDocClassRecord::FIELD_COUNT; ++n)
        EXPECT_TRUE(back.Field(n) == record.Field(n)) << n;
    EXPECT_STREQ(back.ClassLine().GetString(), record.ClassLine().GetString());

    CDocClassRecord cut;
    // The cuts fall before the command, inside it, within the second field's text and one byte
    // before the end; a partial record is refused in each case.
    for (const uint32_t length : {0u, 1u, 12u, stored.GetLength() - 1})
        EXPECT_FALSE(cut.Deserialize(stored.GetData(), length)) << length;
}

} // namespace
