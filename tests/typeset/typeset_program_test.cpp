#include "foundation/setting_ids.h"
#include "support/settings_fixture.h"
#include "typeset/typeset_program.h"

#include <gtest/gtest.h>

namespace {

class TypesetProgramTest : public SettingsTest {
protected:
    void Put(int section, int key, int number, const char* text) {
        ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, number),
                                           CCharString(text), SETTINGS_LEVEL_USER));
    }
    static CCharString Fields(const CTypesetProgram& entry) {
        CCharString text;
        for (int field = 0; field < entry.GetFieldCount(); ++field)
            text += "[" + entry.GetField(field) + "]";
        return text;
    }
};

TEST_F(TypesetProgramTest, EntriesLoadInNumberOrderAndTheNextFreeNumberFollowsTheLargest) {
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 9, "nine,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 2, "two,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 5, "five,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_DEFAULT_ENTRY, 7, "not an entry,n,,,,,");
    CTypesetProgramList list(CTypesetProgram::KIND_FORMATTER);
    list.Load();
    std::vector<int> numbers;
    for (const auto& entry : list.GetEntries())
        numbers.push_back(entry->GetNumber());
    EXPECT_EQ(numbers, (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(list.GetNextFree(), 10);
    EXPECT_EQ(list.Find(5)->GetField(0), "five");
}

TEST_F(TypesetProgramTest, EntriesReadAndWriteTheirFields) {
    struct Case {
        int kind;
        const char* text;
        const char* fields;
        int defaultNumber;
        const char* written;
    };
    const Case cases[] = {
        // Two words set the first two fields; no digits after the last comma, no default text.
        {3, "a,b", "[a][b][][][][]", 0, "a,b,,,,,"},
        // An empty name becomes the formatter name; the default number follows the last comma.
        {3, "pdf,,pdflatex,pdflatex %f,,,4", "[pdf][LaTeX][pdflatex][pdflatex %f][][]", 4,
         "pdf,LaTeX,pdflatex,pdflatex %f,,,4"},
        // A formatter template is cut at its first comma.
        {3, "t,n,x,run -a,b %f,,,", "[t][n][x][run -a][b %f][]", 0, "t,n,x,run -a,b %f,,"},
        // A print driver's template is delimited, so its commas survive.
        {1, "dvips,dvips,|dvips -pp %b,%e %f|,,!-r!!,!!!,!!!,,,,,2",
         "[dvips][dvips][dvips -pp %b,%e %f][][-r ][ ][ ][][][][]", 2,
         "dvips,dvips,!dvips -pp %b,%e %f!,,!-r!!,!!!,!!!,,,,,2"},
        // A template that ends the text leaves the fields after it empty.
        {2, "view,xdg-open,!xdg-open %f!", "[view][xdg-open][xdg-open %f][][ ][ ][ ][][][][]", 0,
         "view,xdg-open,!xdg-open %f!,,!!!,!!!,!!!,,,,,"},
        // "N" in front of field 4: the program prints in normal order, and the "N" is written back.
        {1, "p,p,!p!,,N!-r!-f!,,,,,,,", "[p][p][p][][N-r -f][ ][ ][][][][]", 0, "p,p,!p!,,N!-r!-f!,!!!,!!!,,,,,"},
    };
    for (const Case& test : cases) {
        auto entry = CTypesetProgram::Create(test.kind, 1);
        entry->ParseEntry(CCharString(test.text), true);
        EXPECT_EQ(Fields(*entry), test.fields) << test.text;
        EXPECT_EQ(entry->GetDefaultNumber(), test.defaultNumber) << test.text;
        const CCharString written = entry->FormatEntry();
        EXPECT_EQ(written, test.written) << test.text;
        // What is written reads back as it was.
        auto again = CTypesetProgram::Create(test.kind, 1);
        again->ParseEntry(written, true);
        EXPECT_EQ(Fields(*again), test.fields) << test.text;
    }
}

TEST_F(TypesetProgramTest, EntriesWriteTheirNumberOfCommas) {
    for (const auto& [kind, commas] : {std::pair{1, 11}, std::pair{2, 11}, std::pair{3, 6}}) {
        auto entry = CTypesetProgram::Create(kind, 1);
        entry->ParseEntry(CCharString(), true);
        const CCharString text = entry->FormatEntry();
        EXPECT_EQ(std::count(text.GetString(), text.GetString() + text.GetLength(), ','), commas) << kind;
    }
}

TEST_F(TypesetProgramTest, TheNormalOrderPrefixClearsTheReverseBit) {
    CDviProgram reverse(CTypesetProgram::KIND_PRINT_DRIVER, 1);
    reverse.ParseEntry(CCharString("p,p,!p!,,!-r!!,"), true);
    EXPECT_EQ(reverse.GetOptions() & CDviProgram::OPTION_REVERSE, CDviProgram::OPTION_REVERSE);
    CDviProgram normal(CTypesetProgram::KIND_PRINT_DRIVER, 1);
    normal.ParseEntry(CCharString("p,p,!p!,,N!-r!!,"), true);
    EXPECT_EQ(normal.GetOptions() & CDviProgram::OPTION_REVERSE, 0u);
}

TEST_F(TypesetProgramTest, AMacroIsWrittenBackWhileItStillYieldsTheValue) {
    CSettingsKey root(SECTION_FORMATTERS, 0);
    root.SetKeyName("TEX_ROOT");
    ASSERT_TRUE(g_Settings->WriteValue(root, CCharString("/opt/tex"), SETTINGS_LEVEL_USER));
    CFormatterProgram formatter(1);
    formatter.ParseEntry(CCharString("t,n,%TEX_ROOT%/bin/latex,%x %f,,,"), true);
    EXPECT_EQ(formatter.GetField(CFormatterProgram::FIELD_PROGRAM), "/opt/tex/bin/latex");
    EXPECT_EQ(formatter.FormatEntry(), "t,n,%TEX_ROOT%/bin/latex,%x %f,,,");
    ASSERT_TRUE(g_Settings->WriteValue(root, CCharString("/usr"), SETTINGS_LEVEL_USER));
    EXPECT_EQ(formatter.FormatEntry(), "t,n,/opt/tex/bin/latex,%x %f,,,");
}

TEST_F(TypesetProgramTest, TheDefaultTextIsTheOneItsNumberNames) {
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_DEFAULT_ENTRY, 3, "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    CDviProgram previewer(CTypesetProgram::KIND_PREVIEWER, 1);
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,3"), true);
    EXPECT_TRUE(previewer.HasDefaultText());
    EXPECT_EQ(previewer.GetDefaultText(), "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,"), true);
    EXPECT_EQ(previewer.GetDefaultText(), "");
}

TEST_F(TypesetProgramTest, ItemsMakeAFieldWithADelimiterFoundInNoneOfThem) {
    CDviProgram driver(CTypesetProgram::KIND_PRINT_DRIVER, 1);
    // "!" is in an item, so the next preferred character delimits.
    const CCharString order = driver.SetFieldFromItems(CDviProgram::FIELD_ORDER, {CCharString("-r!"), CCharString("")});
    EXPECT_EQ(order, "|-r!||");
    driver.SetField(CDviProgram::FIELD_ORDER, order, true);
    CCharString item;
    EXPECT_TRUE(driver.GetSubItem(item, CDviProgram::FIELD_ORDER, 0));
    EXPECT_EQ(item, "-r!");
    EXPECT_FALSE(driver.GetSubItem(item, CDviProgram::FIELD_ORDER, 1));
    EXPECT_EQ(driver.SetFieldFromItems(CDviProgram::FIELD_TITLE, {CCharString("A title")}), "A title");
}

TEST_F(TypesetProgramTest, TheFormatterOfANameIsTheSelectedEntry) {
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 1, "first,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 3, "third,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, 1, "plain,1");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, 2, "latex,3");
    EXPECT_EQ(ReadFormatterFor(CCharString("latex"))->GetField(0), "third");
    EXPECT_EQ(ReadFormatterFor(CCharString("other"))->GetField(0), "first");
}

} // namespace
