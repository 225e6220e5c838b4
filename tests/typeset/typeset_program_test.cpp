/*
 * Checks how formatter, print driver and previewer entries pass between comma-separated settings
 * text, fields and finished command lines, and then how a job's steps are ordered and its result
 * judged. The entry cases write raw values into the fixture's settings, let a list or a single
 * program parse them, and compare the fields, the text written back or the stored values. The
 * command line cases fill a request by hand and compare both the joined text and the split
 * arguments. The last fixture starts real programs, and its passes must run in order, because each
 * reads what the one before left in the folder.
 */
#include "foundation/setting_ids.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_log.h"
#include "typeset/typeset_program.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class TypesetProgramTest : public OwnSettingsTest {
protected:
    // A failed ASSERT_TRUE leaves this helper alone, so the calling test still goes on. Passing
    // NO_INDEX as the number writes the plain value of the key instead of a numbered one.
    void Put(int section, int key, int number, const char* text) {
        ASSERT_TRUE(Settings().WriteValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, number), CCharString(text),
                                          SETTINGS_LEVEL_USER));
    }
    // The brackets keep empty and blank fields apart: a field without text shows as "[]", one made
    // of two empty items as "[ ]".
    static CCharString Fields(const CTypesetProgram& entry) {
        CCharString text;
        for (int field = 0; field < entry.GetFieldCount(); ++field)
            text += "[" + entry.GetField(field) + "]";
        return text;
    }
};

TEST_F(TypesetProgramTest, EntriesLoadInNumberOrderAndTheNextFreeNumberFollowsTheLargest) {
    // The numbers are written as 9, 2, 5, so a list that merely kept the order of writing would
    // fail.
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 9, "nine,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 2, "two,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 5, "five,n,,,,,");
    // The default entry lies under another key of the same section, so its 7 must not turn up
    // among the loaded numbers.
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_DEFAULT_ENTRY, 7, "not an entry,n,,,,,");
    CTypesetProgramList list(Settings(), CTypesetProgram::KIND_FORMATTER);
    list.Load();
    std::vector<int> numbers;
    for (const auto& entry : list.GetEntries())
        numbers.push_back(entry->GetNumber());
    EXPECT_EQ(numbers, (std::vector<int>{2, 5, 9}));
    // Gaps are not filled: 1, 3 and 4 are free, yet the next number is 9 + 1 = 10.
    EXPECT_EQ(list.GetNextFree(), 10);
    EXPECT_EQ(list.Find(5)->GetField(0), "five");
}

TEST_F(TypesetProgramTest, EntriesReadAndWriteTheirFields) {
    // The text is parsed, its fields and default number are compared, and then the entry is
    // written out. The written text may differ from the one read, since missing commas are added
    // and delimiters chosen anew.
    struct Case {
        int kind;
        const char* text;
        const char* fields;
        int defaultNumber;
        const char* written;
    };
    // Kind 3 has six fields, kinds 1 and 2 have eleven. A delimited field begins with its
    // delimiter and ends each item with it: "!-r!!" holds "-r" and an empty item and shows as "[-r
    // ]", while "!!!" holds two empty ones. The template given between bars comes back between
    // "!", because its text contains none.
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
        // The second object starts empty, so a field lost in writing cannot be hidden by what the
        // first object still holds.
        again->ParseEntry(written, true);
        EXPECT_EQ(Fields(*again), test.fields) << test.text;
    }
}

TEST_F(TypesetProgramTest, EntriesWriteTheirNumberOfCommas) {
    // A comma follows each field and the default number comes after the last one, so eleven fields
    // give 11 commas and six give 6. An empty entry has no commas inside its fields that would
    // disturb the count.
    for (const auto& [kind, commas] : {std::pair{1, 11}, std::pair{2, 11}, std::pair{3, 6}}) {
        auto entry = CTypesetProgram::Create(Settings(), kind, 1);
        entry->ParseEntry(CCharString(), true);
        const CCharString text = entry->FormatEntry();
        EXPECT_EQ(std::count(text.GetString(), text.GetString() + text.GetLength(), ','), commas) << kind;
    }
}

TEST_F(TypesetProgramTest, TheNormalOrderPrefixClearsTheReverseBit) {
    CDviProgram reverse(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    // Both entries hold the same order texts, "-r" and an empty one. They differ just in the "N"
    // before the field, so the option bit can come from nothing else.
    reverse.ParseEntry(CCharString("p,p,!p!,,!-r!!,"), true);
    EXPECT_EQ(reverse.GetOptions() & CDviProgram::OPTION_REVERSE, CDviProgram::OPTION_REVERSE);
    CDviProgram normal(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    normal.ParseEntry(CCharString("p,p,!p!,,N!-r!!,"), true);
    EXPECT_EQ(normal.GetOptions() & CDviProgram::OPTION_REVERSE, 0u);
}

TEST_F(TypesetProgramTest, AMacroIsWrittenBackWhileItStillYieldsTheValue) {
    // A macro is a named value in the formatter section. %TEX_ROOT% has such a value and is
    // expanded while parsing, whereas %x and %f have none and must reach the template untouched.
    CSettingsKey root(SECTION_FORMATTERS, 0);
    root.SetKeyName("TEX_ROOT");
    ASSERT_TRUE(Settings().WriteValue(root, CCharString("/opt/tex"), SETTINGS_LEVEL_USER));
    CFormatterProgram formatter(Settings(), 1);
    formatter.ParseEntry(CCharString("t,n,%TEX_ROOT%/bin/latex,%x %f,,,"), true);
    EXPECT_EQ(formatter.GetField(CFormatterProgram::FIELD_PROGRAM), "/opt/tex/bin/latex");
    // The field holds the expanded path, but the spelling with the macro is what gets written, so
    // an entry that is loaded and saved does not lose its link to TEX_ROOT.
    EXPECT_EQ(formatter.FormatEntry(), "t,n,%TEX_ROOT%/bin/latex,%x %f,,,");
    // The macro would now give /usr/bin/latex, while the field still holds /opt/tex/bin/latex.
    // Writing the macro would silently change the program, so the plain path is expected.
    ASSERT_TRUE(Settings().WriteValue(root, CCharString("/usr"), SETTINGS_LEVEL_USER));
    EXPECT_EQ(formatter.FormatEntry(), "t,n,/opt/tex/bin/latex,%x %f,,,");
}

TEST_F(TypesetProgramTest, TheDefaultTextIsTheOneItsNumberNames) {
    // The 3 after the last comma ties an entry to default entry 3. The entry parsed below has
    // another title and an extra -x, so the text compared can only be the stored default.
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_DEFAULT_ENTRY, 3, "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    CDviProgram previewer(Settings(), CTypesetProgram::KIND_PREVIEWER, 1);
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,3"), true);
    EXPECT_TRUE(previewer.HasDefaultText());
    EXPECT_EQ(previewer.GetDefaultText(), "original,v,!v %f!,,!!!,!!!,!!!,,,,,3");
    // Without a number after the last comma, parsing the same object again must also drop the
    // default text found by the first parse.
    previewer.ParseEntry(CCharString("changed,v,!v -x %f!,,!!!,!!!,!!!,,,,,"), true);
    EXPECT_EQ(previewer.GetDefaultText(), "");
}

TEST_F(TypesetProgramTest, ItemsMakeAFieldWithADelimiterFoundInNoneOfThem) {
    CDviProgram driver(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
    // "!" is in an item, so the next preferred character delimits.
    const CCharString order = driver.SetFieldFromItems(CDviProgram::FIELD_ORDER, {CCharString("-r!"), CCharString("")});
    // Two items need three delimiters: "|", then "-r!", then "|", then nothing, then "|".
    EXPECT_EQ(order, "|-r!||");
    driver.SetField(CDviProgram::FIELD_ORDER, order, true);
    CCharString item;
    EXPECT_TRUE(driver.GetSubItem(item, CDviProgram::FIELD_ORDER, 0));
    EXPECT_EQ(item, "-r!");
    // Index 1 is in range, but its item is empty, and that gives false too. A false result
    // therefore does not prove that the item is missing.
    EXPECT_FALSE(driver.GetSubItem(item, CDviProgram::FIELD_ORDER, 1));
    // The title is a plain field with a single item, so it comes back without delimiters.
    EXPECT_EQ(driver.SetFieldFromItems(CDviProgram::FIELD_TITLE, {CCharString("A title")}), "A title");
}

TEST_F(TypesetProgramTest, TheFormatterOfANameIsTheSelectedEntry) {
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 1, "first,n,,,,,");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 3, "third,n,,,,,");
    // A selection value is a formatter name and an entry number: "latex,3" leads to entry 3. The
    // name "other" has no value, and entry 1 is expected for it.
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, 1, "plain,1");
    Put(SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, 2, "latex,3");
    EXPECT_EQ(ReadFormatterFor(Settings(), CCharString("latex"))->GetField(0), "third");
    EXPECT_EQ(ReadFormatterFor(Settings(), CCharString("other"))->GetField(0), "first");
}

// The values of {section, key}.* at the user level, as "index=text" lines in index order.
std::vector<std::string> IndexedValues(CSettingsStore& settings, int section, int key) {
    std::vector<std::string> values;
    // Missing indexes are skipped, so a gap shows in the numbers before "=". Indexes above 20 are
    // not looked at, which is enough for the small numbers used here.
    for (int index = 1; index <= 20; ++index) {
        CCharString text;
        if (settings.ReadValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, index), text, SETTINGS_LEVEL_USER))
            values.push_back(std::to_string(index) + "=" + text.GetString());
    }
    return values;
}

TEST_F(TypesetProgramTest, AStoredListIsRenumberedInOrderAndReplacesEveryEntryValue) {
    // Entries 2, 5 and 9 are to become 1, 2 and 3. The 3 at the end of entry 5 is its default
    // number and must travel with it unchanged.
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 9, "nine,n9,!n9 %f!,,!!!,!!!,!!!,,,,,");
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 2, "two,n2,!n2 %f!,,!!!,!!!,!!!,,,,,");
    Put(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 5, "five,n5,!n5 %f!,,!!!,!!!,!!!,,,,,3");
    CTypesetProgramList list(Settings(), CTypesetProgram::KIND_PREVIEWER);
    list.Load();
    // This test stores no selection, and the current entry is then the one with the lowest number,
    // not the first one written.
    EXPECT_EQ(list.GetCurrent(), list.Find(2));
    ASSERT_TRUE(list.Save());
    // The old values at 5 and 9 must be gone as well: a leftover would appear here as an extra
    // line.
    EXPECT_EQ(IndexedValues(Settings(), SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY),
              (std::vector<std::string>{"1=two,n2,!n2 %f!,,!!!,!!!,!!!,,,,,", "2=five,n5,!n5 %f!,,!!!,!!!,!!!,,,,,3",
                                        "3=nine,n9,!n9 %f!,,!!!,!!!,!!!,,,,,"}));
    // Saving renumbers the entries in memory too. Number 2 meant "two" before and means "five"
    // now, so a number kept from before Save no longer leads to the same entry.
    EXPECT_EQ(list.Find(2)->GetValue(0), "five");

    // A new entry takes the next free number; removing all leaves no value.
    CTypesetProgram* added = list.Add({"new", "nv"});
    EXPECT_EQ(added->GetNumber(), 4);
    // The braces are evaluated before the loop starts, so all four lookups are done before the
    // first removal. Number 4 is the entry just added, which has not been saved yet.
    for (const CTypesetProgram* entry : {list.Find(1), list.Find(2), list.Find(3), list.Find(4)})
        list.Remove(entry);
    // Saving an empty list must still delete the values 1 to 3 written by the earlier Save.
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
    // In the first row, storing 2 replaces just the 5 before the first comma. In the fourth,
    // "latex,1" and "LaTeX,2" both match the name: index 3 is read and rewritten, and index 1
    // stays as it was. In the last, indexes 1 and 4 are taken, so the new value goes to 5 and not
    // into the gap at 2.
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
        // Rows of one kind share a section. Without this, values left by the row before would be
        // read as if they belonged to this one.
        Settings().DeleteKey(CSettingsKey(sections.section, 0));
        for (const std::string& value : c.before) {
            // stoi stops at the first character that is no digit: "717:3=LaTeX,2" gives key 717,
            // then index 3 from "3=LaTeX,2", and the text is what follows the first "=".
            const int key = std::stoi(value.substr(0, value.find(':')));
            const int index = std::stoi(value.substr(value.find(':') + 1));
            const std::string text = value.substr(value.find('=') + 1);
            // Index 0 is just the table's sign for a value without a number, so it must be turned
            // into NO_INDEX before writing.
            Put(sections.section, key, index == 0 ? CSettingsKey::NO_INDEX : index, text.c_str());
        }
        EXPECT_EQ(ReadProgramSelection(Settings(), c.kind), c.read) << c.kind;
        ASSERT_TRUE(StoreProgramSelection(Settings(), c.kind, c.stored));
        std::vector<std::string> after;
        CCharString whole;
        // Print drivers and previewers keep one plain value, shown with "0=" as in the table.
        // Formatters keep numbered values, one for a formatter name, so the whole range is
        // collected.
        if (c.kind != CTypesetProgram::KIND_FORMATTER &&
            Settings().ReadValue(CSettingsKey(sections.section, sections.selectionKey), whole, SETTINGS_LEVEL_USER))
            after.push_back(std::string("0=") + whole.GetString());
        if (c.kind == CTypesetProgram::KIND_FORMATTER)
            after = IndexedValues(Settings(), sections.section, sections.selectionKey);
        EXPECT_EQ(after, c.after) << c.kind;
        // Reading back shows that the value rewritten is also the one a later read picks, which
        // matters where two values match the same name.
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
        // The result can be ignored, since false also stands for an empty item and the strings in
        // the vector start out empty.
        for (size_t item = 0; item < items.size(); ++item)
            driver.GetSubItem(items[item], field, static_cast<int>(item));
        // Fields with two items are joined again with delimiters even if they are not marked as
        // delimited. The others are passed on as they are, and front() needs them to have at least
        // one item.
        if (driver.IsFieldDelimited(field) || items.size() == 2)
            fields.push_back(driver.SetFieldFromItems(field, items));
        else
            fields.push_back(items.front());
    }
    // The new template arrives between "#" but is expected back between "!", so the delimiter used
    // on input is not kept.
    fields[2] = "#dvips -q %f#";
    driver.ParseFields(fields, false);
    // The page order is checked twice, as the option bit and as the "N" in the written text,
    // because losing it would make the driver print in the opposite order.
    EXPECT_FALSE(driver.GetOptions() & CDviProgram::OPTION_REVERSE);
    EXPECT_EQ(driver.FormatEntry(), "d,dvips,!dvips -q %f!,,N!-r!!,!!!,!!!,,,,,");
}

using Arguments = std::vector<std::string>;

Arguments ArgumentsOf(const CTypesetCommand& command) {
    Arguments list;
    for (const CCharString& argument : command.m_arguments)
        list.emplace_back(argument.GetString());
    return list;
}

class CommandLineTest : public OwnSettingsTest {};

TEST_F(CommandLineTest, PrintDriversAndPreviewersFillTheirTemplates) {
    // The text keeps the blanks around a dropped argument, while the argument list has no empty
    // entry in its place. That is why both are compared.
    struct Case {
        const char* entry;
        uint32_t requested;
        const char* text;
        Arguments arguments;
    };
    // In the first row "-p%b" and "-l%e" disappear whole, but the three blanks around them stay,
    // which gives "dvips", three blanks and the path. The second row differs in the request alone
    // and fills the same places with 3 and 7.
    const Case cases[] = {
        // Without a page range the whole argument goes, its option letter too.
        {"d,dvips,!%x -p%b -l%e %f!,,!!!,!!!,!!!,,,,,", 0, "dvips   /w/kzr0000.pdf", {"dvips", "/w/kzr0000.pdf"}},
        {"d,dvips,!%x -p%b -l%e %f!,,!!!,!!!,!!!,,,,,",
         TypesetRequest::WANT_PAGE_RANGE,
         "dvips -p3 -l7 /w/kzr0000.pdf",
         {"dvips", "-p3", "-l7", "/w/kzr0000.pdf"}},
        // "%%" gives "%", a letter that is no placeholder itself.
        {"d,p,!p 100%% %q!,,!!!,!!!,!!!,,,,,", 0, "p 100% q", {"p", "100%", "q"}},
        // Quotes keep blanks inside one argument and stay in the text.
        {"d,p,!p \"a b\" %f!,,!!!,!!!,!!!,,,,,", 0, "p \"a b\" /w/kzr0000.pdf", {"p", "a b", "/w/kzr0000.pdf"}},
        // %I without a second path drops its argument.
        {"d,p,!p -i%I x!,,!!!,!!!,!!!,,,,,", 0, "p  x", {"p", "x"}},
        // The natural order is reverse: only normal order is asked for; with "N" only reverse order.
        {"d,p,!p %r!,,!-R!-N!,!!!,!!!,,,,,", 0, "p -N", {"p", "-N"}},
        {"d,p,!p %r!,,!-R!-N!,!!!,!!!,,,,,", TypesetRequest::WANT_REVERSE, "p ", {"p"}},
        {"d,p,!p %r!,,N!-R!-N!,!!!,!!!,,,,,", TypesetRequest::WANT_REVERSE, "p -R", {"p", "-R"}},
        // An option text naming its own placeholder is expanded once; the inner one empties its argument.
        {"d,p,!p %L!,,!!!,!!!,!-l%L!-p!,,,,,", TypesetRequest::WANT_LANDSCAPE, "p ", {"p"}},
        {"d,p,!p %L!,,!!!,!!!,!-l!-p!,,,,,", TypesetRequest::WANT_LANDSCAPE, "p -l", {"p", "-l"}},
        // Blanks of the listed placeholders' values become the substitute, which %s gives too.
        {"d,/my tools/view,!%x -s%s!,,!!!,!!!,!!!,_,%x,,,", 0, "/my_tools/view -s_", {"/my_tools/view", "-s_"}},
    };
    for (const Case& test : cases) {
        CDviProgram program(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
        program.ParseEntry(CCharString(test.entry), true);
        TypesetRequest request;
        // These templates take %f from this path, and its extension does not matter: a PDF is
        // passed here.
        request.m_dviPath = CPathName("/w/kzr0000.pdf");
        request.m_requested = test.requested;
        // The walk itself: every print option the driver could take.
        request.m_capabilities = 0x7F;
        // The page numbers are set for every row, so a range missing from the result comes from
        // m_requested and not from missing numbers.
        request.m_firstPage = 3;
        request.m_lastPage = 7;
        CTypesetCommand command;
        program.BuildCommandLine(request, command);
        EXPECT_EQ(command.m_text, test.text) << test.entry;
        EXPECT_EQ(ArgumentsOf(command), test.arguments) << test.entry;
    }
}

TEST_F(CommandLineTest, FormattersFillTheirTemplates) {
    // %X stands for this named value, but only when the request asks for the index. With the flag
    // clear it yields nothing, and two blanks remain in the text.
    CSettingsKey index(SECTION_FORMATTERS, 0);
    index.SetKeyName("IDX_ARG");
    ASSERT_TRUE(Settings().WriteValue(index, CCharString("-index"), SETTINGS_LEVEL_USER));
    struct Case {
        const char* entry;
        const char* tex;
        bool runIndex;
        const char* text;
        Arguments arguments;
    };
    // The text does not quote a path with a blank, so "latex /home/u/my doc.tex" cannot be split
    // again correctly; the argument list is what keeps the path whole. In the last row "%%%q" is
    // read as "%%", which gives "%", and then "%q", which gives "q".
    const Case cases[] = {
        {"t,n,pdflatex,%x -interaction=nonstopmode %f,,,",
         "/tmp/kzr0000.tex",
         false,
         "pdflatex -interaction=nonstopmode /tmp/kzr0000.tex",
         {"pdflatex", "-interaction=nonstopmode", "/tmp/kzr0000.tex"}},
        // A work path with a blank stays one argument.
        {"t,n,latex,latex %f,,,",
         "/home/u/my doc.tex",
         false,
         "latex /home/u/my doc.tex",
         {"latex", "/home/u/my doc.tex"}},
        // Without a work path %f is "%s" literally.
        {"t,n,latex,latex %f,,,", "", false, "latex %s", {"latex", "%s"}},
        // The index argument only for a compile with MakeIndex.
        {"t,n,latex,latex %X %f,,,", "/w/a.tex", true, "latex -index /w/a.tex", {"latex", "-index", "/w/a.tex"}},
        {"t,n,latex,latex %X %f,,,", "/w/a.tex", false, "latex  /w/a.tex", {"latex", "/w/a.tex"}},
        // The format, else the formatter name in lower case; %I drops its argument without a path.
        {"t,n,tex,tex -fmt=%m -i%I %f,,,",
         "/w/a.tex",
         false,
         "tex -fmt=latex  /w/a.tex",
         {"tex", "-fmt=latex", "/w/a.tex"}},
        {"t,n,tex,tex -fmt=%m %%%q,amslatex,,",
         "/w/a.tex",
         false,
         "tex -fmt=amslatex %q",
         {"tex", "-fmt=amslatex", "%q"}},
    };
    for (const Case& test : cases) {
        CFormatterProgram program(Settings(), 1);
        program.ParseEntry(CCharString(test.entry), true);
        TypesetRequest request;
        // An empty string in the table leaves m_texPath as constructed, which makes the row
        // without a work path.
        if (*test.tex)
            request.m_texPath = CPathName(test.tex);
        request.m_runIndex = test.runIndex;
        CTypesetCommand command;
        program.BuildCommandLine(request, command);
        EXPECT_EQ(command.m_text, test.text) << test.entry;
        EXPECT_EQ(ArgumentsOf(command), test.arguments) << test.entry;
    }
}

TEST_F(CommandLineTest, FormatsReplaceTheirPlaceholderLiterally) {
    // "%s" is replaced as text: a settings path is never a printf format.
    const CTypesetCommand command =
        BuildFormatCommand(CCharString("/opt/tex bin/bibtex -min%d %s"), CCharString("my work.aux"));
    EXPECT_EQ(command.m_text, "/opt/tex bin/bibtex -mind my work.aux");
    EXPECT_EQ(ArgumentsOf(command), (Arguments{"/opt/tex", "bin/bibtex", "-mind", "my work.aux"}));
    // Quotes in the format are the way to keep a program path with a blank in one piece; without
    // them it fell into two arguments above.
    EXPECT_EQ(ArgumentsOf(BuildFormatCommand(CCharString("\"/opt/tex bin/bibtex\" %s"), CCharString("a.aux"))),
              (Arguments{"/opt/tex bin/bibtex", "a.aux"}));
}

class TypesetChainTest : public TempFolderTest {
protected:
    // Each step as its program's first argument, its passes and its last argument.
    static std::vector<std::string> Steps(CTypesetChain& chain) {
        std::vector<std::string> steps;
        CTypesetStep step;
        // The loop ends when the chain has no step left, so a chain with nothing to do gives an
        // empty list. A step with no arguments must not occur, because front() and back() are
        // called unchecked.
        while (chain.Next(step))
            steps.push_back(std::string(step.m_command.m_arguments.front().GetString()) + " x" +
                            std::to_string(step.m_passes) + " " + step.m_command.m_arguments.back().GetString());
        return steps;
    }
    CTypesetCommand Formatter() const {
        CTypesetCommand command;
        command.m_arguments = {CCharString("pdflatex"), CCharString(Path("kzr0000.tex").c_str())};
        return command;
    }
    TypesetRequest Request() const {
        TypesetRequest request;
        request.m_texPath = CPathName(Path("kzr0000.tex").c_str());
        return request;
    }
};

TEST_F(TypesetChainTest, ACompileRunsBibTeXAndMakeIndexBetweenFormatterPasses) {
    TypesetJob job;
    job.m_action = TypesetJob::ACTION_COMPILE;
    job.m_bibtexFormat = "bibtex %s";
    job.m_makeIndexFormat = "makeindex %s";
    CTypesetChain chain(job, Request(), Formatter());
    const std::string tex = Path("kzr0000.tex");
    // The first pass writes the .aux file that BibTeX reads, two more take in the bibliography and
    // settle its references, and the last one takes in the sorted index.
    EXPECT_EQ(Steps(chain),
              (std::vector<std::string>{"pdflatex x1 " + tex, "bibtex x1 kzr0000.aux", "pdflatex x2 " + tex,
                                        "makeindex x1 kzr0000.idx", "pdflatex x1 " + tex}));
}

TEST_F(TypesetChainTest, APreviewRunsTheFormatterOnlyWhenTheResultIsNotUpToDate) {
    TypesetJob job;
    // Two passes are expected as one step counted twice, not as two steps. The caller of Next is
    // the one who has to repeat the command.
    job.m_passes = 2;
    TypesetRequest request = Request();
    CTypesetChain stale(job, request, Formatter());
    EXPECT_EQ(Steps(stale), (std::vector<std::string>{"pdflatex x2 " + Path("kzr0000.tex")}));
    request.m_dviUpToDate = true;
    CTypesetChain upToDate(job, request, Formatter());
    EXPECT_TRUE(Steps(upToDate).empty());
}

TEST_F(TypesetChainTest, AFormatterThatLeftOnlyADviIsFollowedByTheDviToPdfProgram) {
    namespace fs = std::filesystem;
    TypesetJob job;
    // The file must exist before the chain is walked, because nothing in this test runs the
    // formatter that would normally leave it.
    WriteFile("kzr0000.dvi", "dvi");
    CTypesetChain onlyDvi(job, Request(), Formatter());
    EXPECT_EQ(Steps(onlyDvi),
              (std::vector<std::string>{"pdflatex x1 " + Path("kzr0000.tex"), "dvipdfmx x1 kzr0000.dvi"}));
    // A PDF at least as new as the DVI needs nothing more.
    WriteFile("kzr0000.pdf", "pdf");
    fs::last_write_time(Path("kzr0000.pdf"), fs::last_write_time(Path("kzr0000.dvi")));
    CTypesetChain both(job, Request(), Formatter());
    EXPECT_EQ(Steps(both).size(), 1u);
    // Five seconds are more than a coarse file clock could round away, so the PDF surely counts as
    // older and the conversion is due again.
    fs::last_write_time(Path("kzr0000.pdf"), fs::last_write_time(Path("kzr0000.dvi")) - std::chrono::seconds(5));
    CTypesetChain older(job, Request(), Formatter());
    EXPECT_EQ(Steps(older).size(), 2u);
}

TEST_F(TypesetChainTest, AStepSucceedsOnlyByANormalExitOfStatusZeroOrBibTeXWarnings) {
    struct Case {
        CTypesetStep::Program program;
        bool normalExit;
        int exitCode;
        bool succeeded;
    };
    // BibTeX has both sides of its limit here: status 1 passes and 2 fails. The rows with false
    // and 0 show that the status means nothing after an exit that was not normal.
    const Case cases[] = {
        {CTypesetStep::FORMATTER, true, 0, true},   {CTypesetStep::FORMATTER, true, 1, false},
        {CTypesetStep::FORMATTER, false, 0, false}, {CTypesetStep::BIBTEX, true, 1, true},
        {CTypesetStep::BIBTEX, true, 2, false},     {CTypesetStep::MAKEINDEX, true, 1, false},
        {CTypesetStep::DVI_TO_PDF, true, 1, false}, {CTypesetStep::DVI_TO_PDF, false, 0, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CTypesetChain::Succeeded(test.program, test.normalExit, test.exitCode), test.succeeded)
            << test.program << " " << test.normalExit << " " << test.exitCode;
}

TEST(TypesetCloseStatus, ThePassesFollowTheFilterCloseStatus) {
    // 0x40 and 0x80 add no pass by themselves, while 0x10 and 0x20 ask for a second. 0x18 holds
    // 0x10 and 0x08 together and gives 3, so the bit for two passes must not be answered first.
    const std::pair<int, int> cases[] = {{0, 1},    {0x40, 1}, {0x80, 1}, {0x10, 2},
                                         {0x50, 2}, {0x20, 2}, {0x2, 3},  {0x18, 3}};
    for (const auto& [status, passes] : cases)
        EXPECT_EQ(PassesOfCloseStatus(status), passes) << status;
}

TEST(TypesetExtensions, AListSplitsAtItsBars) {
    // The empty pieces, one between the two bars and one after the last bar, are left out instead
    // of becoming empty extensions.
    EXPECT_EQ(SplitExtensions(CCharString(".aux|.log||.bbl|")),
              (std::vector<CCharString>{CCharString(".aux"), CCharString(".log"), CCharString(".bbl")}));
    EXPECT_TRUE(SplitExtensions(CCharString()).empty());
}

TEST(TypesetLog, TheErrorsOfALogAreListedByFileAndLine) {
    const std::string log = "This is pdfTeX, Version 3.141592653\n"
                            "(./bad.tex\n"
                            "LaTeX2e <2022-11-01>\n"
                            "./bad.tex:4: Undefined control sequence.\n"
                            "l.4 \\undefinedfoo\n"
                            "\n"
                            "./chapter one.tex:12: LaTeX Error: Environment foo undefined.\n"
                            "! Emergency stop.\n"
                            "<*> bad.tex\n"
                            "\n"
                            "! Missing $ inserted.\n"
                            "<inserted text>\n"
                            "l.9 x^\n"
                            "Output written on bad.pdf (1 page).\n";
    // Errors come in two forms. "./bad.tex:4:" names file and line itself and loses its "./",
    // while "! Missing $" is completed from "l.9" and the file name passed in. The "l.4" after the
    // first error must not produce a second entry for it.
    EXPECT_EQ(ReadLogErrors(log, CCharString("bad.tex"), 20),
              (std::vector<CCharString>{CCharString("bad.tex:4: Undefined control sequence."),
                                        CCharString("chapter one.tex:12: LaTeX Error: Environment foo undefined."),
                                        CCharString("bad.tex:9: Missing $ inserted.")}));
    // TeX breaks its log's lines at 79 characters: an error under a long path is read whole.
    const std::string folder = "/tmp/a-work-folder-whose-name-is-long-enough/for/the/line/to-wrap";
    const std::string wrapped = folder + "/bad.tex:4: Undefined control sequence.";
    ASSERT_GT(wrapped.size(), 79u);
    EXPECT_EQ(ReadLogErrors(wrapped.substr(0, 79) + "\n" + wrapped.substr(79) + "\nl.4 \\undefinedfoo\n",
                            CCharString("bad.tex"), 20),
              (std::vector<CCharString>{CCharString(wrapped.c_str())}));
    std::string many;
    for (int line = 1; line <= 30; ++line)
        many += "./a.tex:" + std::to_string(line) + ": Error.\r\n";
    const std::vector<CCharString> limited = ReadLogErrors(many, CCharString("a.tex"), 20);
    ASSERT_EQ(limited.size(), 20u);
    EXPECT_EQ(limited.back(), "a.tex:20: Error.");
}

TEST(TypesetLog, ALogShowsAFinalPassOnlyWhenItWroteItsOutputAndAsksForNoOtherPass) {
    // This beginning already contains "rerunfilecheck" and "Rerun checks", neither of which is a
    // request. A plain search for "rerun" would refuse even the complete logs below.
    const std::string start = "This is pdfTeX, Version 3.141592653\n(./a.tex\nLaTeX2e <2022-11-01>\n"
                              "Package: rerunfilecheck 2022-07-10 v1.10 Rerun checks for auxiliary files (HO)\n";
    const std::string output = "Output written on a.pdf (1 page, 1234 bytes).\n";
    // A line of the width at which TeX breaks its lines, ending inside the request.
    const std::string request = "LaTeX Warning: Label(s) may have changed. Rer";
    // The request has 45 characters, so 34 dots fill the line up to 79. The next line goes on with
    // "un to get", and "Rerun" can be found only after the two lines are joined.
    const std::string broken = std::string(79 - request.size(), '.') + request;
    // A final pass needs both the "Output written" line and the absence of a request. Undefined
    // references alone are no request, as another pass would not define them. The requests vary in
    // capital letters and in the package that speaks.
    const struct {
        std::string log;
        bool final;
    } cases[] = {
        {start + output, true},
        {start + "LaTeX Warning: There were undefined references.\n" + output, true},
        {start + "LaTeX Warning: Label(s) may have changed. Rerun to get cross-references right.\n" + output, false},
        {start + broken + "\nun to get cross-references right.\n" + output, false},
        {start +
             "Package rerunfilecheck Warning: File `a.out' has changed.\n"
             "(rerunfilecheck)                Rerun to get outlines right\n" +
             output,
         false},
        {start + "Package longtable Warning: Table widths have changed. Rerun LaTeX.\n" + output, false},
        {start + "Package biblatex Warning: Please rerun LaTeX.\n" + output, false},
        // A pass that was stopped wrote no more than the beginning.
        {start + "[1] [2", false},
        {"", false},
    };
    for (const auto& one : cases)
        EXPECT_EQ(LogShowsFinalPass(one.log), one.final) << one.log;
}

// The formatter's result of a file with references, pass by pass, with the real pdflatex.
class TypesetResultTest : public TempFolderTest {
protected:
    // The base class runs first, since the paper is written into its folder. GTEST_SKIP returns
    // from here, so without the two programs no paper is written and the test body does not run.
    void SetUp() override {
        TempFolderTest::SetUp();
        if (std::system("command -v pdflatex >/dev/null && command -v pdftotext >/dev/null") != 0)
            GTEST_SKIP() << "no pdflatex or pdftotext";
        // The section, its page and the book are each referred to in the text. LaTeX learns their
        // numbers from the .aux file of an earlier pass, so a single pass cannot resolve them.
        WriteFile("paper/paper.tex", "\\documentclass{article}\n\\begin{document}\n"
                                     "\\section{Start}\\label{start}\n"
                                     "Section~\\ref{start} on page~\\pageref{start} follows \\cite{book}.\n"
                                     "\\begin{thebibliography}{9}\n\\bibitem{book} A. Author, A Book.\n"
                                     "\\end{thebibliography}\n\\end{document}\n");
    }
    // The pass runs inside the paper's folder, so that the .aux, .log and .pdf files land beside
    // the source and the next pass finds them. nonstopmode keeps pdflatex from waiting for input
    // at an error. The path stands between single quotes and must not contain one.
    bool Pass() const {
        const std::string command =
            "cd '" + Path("paper") + "' && pdflatex -interaction=nonstopmode paper.tex >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Text() const {
        const std::string command = "pdftotext '" + Path("paper/paper.pdf") + "' -";
        // If popen fails, the pointer is null, the loop does not start and the text stays empty;
        // unique_ptr does not call pclose for null. Otherwise pclose runs when the function
        // returns.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string text;
        std::array<char, 4096> buffer;
        // The last block is usually shorter than the buffer, so just the bytes read are appended.
        // A count of 0 ends the loop.
        for (size_t read; pipe && (read = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
            text.append(buffer.data(), read);
        return text;
    }
    bool Current() const { return IsResultCurrent(PathName("paper/paper.tex")); }
};

TEST_F(TypesetResultTest, AResultIsCurrentOnlyOnceThePassesItsReferencesNeedHaveRun) {
    namespace fs = std::filesystem;
    EXPECT_FALSE(Current()) << "no result yet";
    ASSERT_TRUE(Pass());
    ASSERT_NE(Text().find("??"), std::string::npos);
    EXPECT_FALSE(Current()) << "one pass leaves the references unresolved, and its log says so";
    // The second pass reads the numbers that the first one wrote; after the third the log must
    // hold no request for another.
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    const std::string text = Text();
    EXPECT_NE(text.find("Section 1 on page 1 follows [1]."), std::string::npos) << text;
    EXPECT_TRUE(Current());

    // A pass that was stopped leaves its log cut short.
    const std::string log = ReadFile("paper/paper.log");
    // The half that is kept lacks the "Output written" line near the end. Putting the full log
    // back makes the result current again, so the log alone decided the answer.
    WriteFile("paper/paper.log", log.substr(0, log.size() / 2));
    EXPECT_FALSE(Current());
    WriteFile("paper/paper.log", log);
    EXPECT_TRUE(Current());

    // A log older than the file tells of another version of it: without a log of the file as it is, the result
    // counts by its time alone.
    const auto resultTime = fs::last_write_time(Path("paper/paper.pdf"));
    WriteFile("paper/paper.log", log.substr(0, log.size() / 2));
    // Seen from the PDF, the log is now 10 seconds older and the paper 5 seconds older. The
    // shortened log would refuse the result, but being older than the paper it is not consulted,
    // and the PDF is newer than its source.
    fs::last_write_time(Path("paper/paper.log"), resultTime - std::chrono::seconds(10));
    fs::last_write_time(Path("paper/paper.tex"), resultTime - std::chrono::seconds(5));
    EXPECT_TRUE(Current());
    fs::remove(Path("paper/paper.log"));
    EXPECT_TRUE(Current());
    // The paper is now 5 seconds newer than the PDF, and there is no log left that could change
    // the answer.
    fs::last_write_time(Path("paper/paper.tex"), resultTime + std::chrono::seconds(5));
    EXPECT_FALSE(Current()) << "the file changed after its result";
}

} // namespace
