#include "foundation/setting_ids.h"
#include "support/settings_fixture.h"
#include "typeset/typeset_program.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TypesetProgramTest : public OwnSettingsTest {
protected:
    void Put(int section, int key, int number, const char* text) {
        ASSERT_TRUE(Settings().WriteValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, number), CCharString(text),
                                          SETTINGS_LEVEL_USER));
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
    CTypesetProgramList list(Settings(), CTypesetProgram::KIND_FORMATTER);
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
        auto entry = CTypesetProgram::Create(Settings(), test.kind, 1);
        entry->ParseEntry(CCharString(test.text), true);
        EXPECT_EQ(Fields(*entry), test.fields) << test.text;
        EXPECT_EQ(entry->GetDefaultNumber(), test.defaultNumber) << test.text;
        const CCharString written = entry->FormatEntry();
        EXPECT_EQ(written, test.written) << test.text;
        // What is written reads back as it was.
        auto again = CTypesetProgram::Create(Settings(), test.kind, 1);
        again->ParseEntry(written, true);
        EXPECT_EQ(Fields(*again), test.fields) << test.text;
    }
}

TEST_F(TypesetProgramTest, EntriesWriteTheirNumberOfCommas) {
    for (const auto& [kind, commas] : {std::pair{1, 11}, std::pair{2, 11}, std::pair{3, 6}}) {
        auto entry = CTypesetProgram::Create(Settings(), kind, 1);
        entry->ParseEntry(CCharString(), true);
        const CCharString text = entry->FormatEntry();
        EXPECT_EQ(std::count(text.GetString(), text.GetString() + text.GetLength(), ','), commas) << kind;
    }
}

TEST_F(TypesetProgramTest, TheNormalOrderPrefixClearsTheReverseBit) {
    CDviProgram reverse(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    reverse.ParseEntry(CCharString("p,p,!p!,,!-r!!,"), true);
    EXPECT_EQ(reverse.GetOptions() & CDviProgram::OPTION_REVERSE, CDviProgram::OPTION_REVERSE);
    CDviProgram normal(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    normal.ParseEntry(CCharString("p,p,!p!,,N!-r!!,"), true);
    EXPECT_EQ(normal.GetOptions() & CDviProgram::OPTION_REVERSE, 0u);
}

TEST_F(TypesetProgramTest, AMacroIsWrittenBackWhileItStillYieldsTheValue) {
    CSettingsKey root(SECTION_FORMATTERS, 0);
    root.SetKeyName("TEX_ROOT");
    ASSERT_TRUE(Settings().WriteValue(root, CCharString("/opt/tex"), SETTINGS_LEVEL_USER));
    CFormatterProgram formatter(Settings(), 1);
    formatter.ParseEntry(CCharString("t,n,%TEX_ROOT%/bin/latex,%x %f,,,"), true);
    EXPECT_EQ(formatter.GetField(CFormatterProgram::FIELD_PROGRAM), "/opt/tex/bin/latex");
    EXPECT_EQ(formatter.FormatEntry(), "t,n,%TEX_ROOT%/bin/latex,%x %f,,,");
    ASSERT_TRUE(Settings().WriteValue(root, CCharString("/usr"), SETTINGS_LEVEL_USER));
    EXPECT_EQ(formatter.FormatEntry(), "t,n,/opt/tex/bin/latex,%x %f,,,");
}

TEST_F(TypesetProgramTest, TheDefaultTextIsTheOneItsNumberNames) {
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_DEFAULT_ENTRY, 3, "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    CDviProgram previewer(Settings(), CTypesetProgram::KIND_PREVIEWER, 1);
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,3"), true);
    EXPECT_TRUE(previewer.HasDefaultText());
    EXPECT_EQ(previewer.GetDefaultText(), "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,"), true);
    EXPECT_EQ(previewer.GetDefaultText(), "");
}

TEST_F(TypesetProgramTest, ItemsMakeAFieldWithADelimiterFoundInNoneOfThem) {
    CDviProgram driver(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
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
    EXPECT_EQ(ReadFormatterFor(Settings(), CCharString("latex"))->GetField(0), "third");
    EXPECT_EQ(ReadFormatterFor(Settings(), CCharString("other"))->GetField(0), "first");
}

// The values of {section, key}.* at the user level, as "index=text" lines in index order.
std::vector<std::string> IndexedValues(CSettingsStore& settings, int section, int key) {
    std::vector<std::string> values;
    for (int index = 1; index <= 20; ++index) {
        CCharString text;
        if (settings.ReadValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, index), text, SETTINGS_LEVEL_USER))
            values.push_back(std::to_string(index) + "=" + text.GetString());
    }
    return values;
}

TEST_F(TypesetProgramTest, AStoredListIsRenumberedInOrderAndReplacesEveryEntryValue) {
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 9, "nine,n9,!n9 %f!,,!!!,!!!,!!!,,,,,");
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 2, "two,n2,!n2 %f!,,!!!,!!!,!!!,,,,,");
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 5, "five,n5,!n5 %f!,,!!!,!!!,!!!,,,,,3");
    CTypesetProgramList list(Settings(), CTypesetProgram::KIND_PREVIEWER);
    list.Load();
    EXPECT_EQ(list.GetCurrent(), list.Find(2));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(IndexedValues(Settings(), SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY),
              (std::vector<std::string>{"1=two,n2,!n2 %f!,,!!!,!!!,!!!,,,,,", "2=five,n5,!n5 %f!,,!!!,!!!,!!!,,,,,3",
                                        "3=nine,n9,!n9 %f!,,!!!,!!!,!!!,,,,,"}));
    EXPECT_EQ(list.Find(2)->GetValue(0), "five");

    // A new entry takes the next free number; removing all leaves no value.
    CTypesetProgram* added = list.Add({"new", "nv"});
    EXPECT_EQ(added->GetNumber(), 4);
    for (const CTypesetProgram* entry : {list.Find(1), list.Find(2), list.Find(3), list.Find(4)})
        list.Remove(entry);
    ASSERT_TRUE(list.Save());
    EXPECT_TRUE(IndexedValues(Settings(), SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY).empty());
}

TEST_F(TypesetProgramTest, TheSelectionIsStoredWhereEachKindKeepsIt) {
    struct Case {
        int kind;
        std::vector<std::string> before; // "key:index=text" at the user level, index 0 for none
        int read;
        int stored;
        std::vector<std::string> after; // the selection values afterwards
    };
    const Case cases[] = {
        // The printer remembered after the first comma stays.
        {CTypesetProgram::KIND_PRINT_DRIVER, {"749:0=5,!HP!Laser!Jet,drv,lp0"}, 5, 2, {"0=2,!HP!Laser!Jet,drv,lp0"}},
        {CTypesetProgram::KIND_PRINT_DRIVER, {}, 0, 3, {"0=3"}},
        {CTypesetProgram::KIND_PREVIEWER, {"735:0=4"}, 4, 0, {"0=0"}},
        // The formatter name's value is found without regard to case; the last one wins.
        {CTypesetProgram::KIND_FORMATTER,
         {"717:1=latex,1", "717:2=plain,4", "717:3=LaTeX,2"},
         2,
         5,
         {"1=latex,1", "2=plain,4", "3=LaTeX,5"}},
        // Without a value for the name, exactly one is added after the largest index.
        {CTypesetProgram::KIND_FORMATTER,
         {"717:1=plain,3", "717:4=context,1"},
         0,
         2,
         {"1=plain,3", "4=context,1", "5=LaTeX,2"}},
    };
    for (const Case& c : cases) {
        CTypesetProgram::Sections sections;
        ASSERT_TRUE(CTypesetProgram::GetSections(c.kind, sections));
        Settings().DeleteKey(CSettingsKey(sections.section, 0));
        for (const std::string& value : c.before) {
            const int key = std::stoi(value.substr(0, value.find(':')));
            const int index = std::stoi(value.substr(value.find(':') + 1));
            const std::string text = value.substr(value.find('=') + 1);
            Put(sections.section, key, index == 0 ? CSettingsKey::NO_INDEX : index, text.c_str());
        }
        EXPECT_EQ(ReadProgramSelection(Settings(), c.kind), c.read) << c.kind;
        ASSERT_TRUE(StoreProgramSelection(Settings(), c.kind, c.stored));
        std::vector<std::string> after;
        CCharString whole;
        if (c.kind != CTypesetProgram::KIND_FORMATTER &&
            Settings().ReadValue(CSettingsKey(sections.section, sections.selectionKey), whole, SETTINGS_LEVEL_USER))
            after.push_back(std::string("0=") + whole.GetString());
        if (c.kind == CTypesetProgram::KIND_FORMATTER)
            after = IndexedValues(Settings(), sections.section, sections.selectionKey);
        EXPECT_EQ(after, c.after) << c.kind;
        EXPECT_EQ(ReadProgramSelection(Settings(), c.kind), c.stored) << c.kind;
    }
}

TEST_F(TypesetProgramTest, FieldsSetFromTheirStoredTextsKeepAPrintDriversPageOrder) {
    CDviProgram driver(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    driver.ParseEntry("d,dvips,!dvips %f!,,N!-r!!,!!!,!!!,,,,,", true);
    ASSERT_FALSE(driver.GetOptions() & CDviProgram::OPTION_REVERSE);
    std::vector<CCharString> fields;
    for (int field = 0; field < driver.GetFieldCount(); ++field) {
        std::vector<CCharString> items(static_cast<size_t>(driver.GetSubItemCount(field)));
        for (size_t item = 0; item < items.size(); ++item)
            driver.GetSubItem(items[item], field, static_cast<int>(item));
        if (driver.IsFieldDelimited(field) || items.size() == 2)
            fields.push_back(driver.SetFieldFromItems(field, items));
        else
            fields.push_back(items.front());
    }
    fields[2] = "#dvips -q %f#";
    driver.ParseFields(fields, false);
    EXPECT_FALSE(driver.GetOptions() & CDviProgram::OPTION_REVERSE);
    EXPECT_EQ(driver.FormatEntry(), "d,dvips,!dvips -q %f!,,N!-r!!,!!!,!!!,,,,,");
}

} // namespace
