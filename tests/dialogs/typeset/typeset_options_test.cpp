/*
 * Checks how typesetting programs are chosen, stored and then used by a compile, working on the
 * global settings store and real dialog objects. A test writes user-level settings first, then
 * builds the sheet or dialog, drives its pages and edits directly, and compares what accept or
 * reject left in the settings or the program list. Message questions take their replies from
 * m_presenter->m_answers and are read back through Shown(), while modal dialogs go to the function
 * given to SetModalAnswerer. The compile tests answer the options dialog, start the compile
 * command and judge it by the files it leaves.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/shell/app_file_dlg.h"
#include "dialogs/typeset/compile_options_dlg.h"
#include "dialogs/typeset/typeset_choices_dlg.h"
#include "dialogs/typeset/typeset_commands.h"
#include "dialogs/typeset/typeset_options_dlg.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "typeset/typeset_program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <deque>
#include <filesystem>
#include <map>

namespace {

// The helpers work on g_Settings, so a value has to be written before the sheet or list that reads
// it is made.
class TypesetOptionsTest : public DialogsTest {
protected:
    void TearDown() override {
        // The answerers capture the fixture or locals of a test body. Clearing the function before
        // the base class tears down keeps a later dialog from calling into objects that are gone.
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // The ASSERT leaves this helper and not the test that called it: a failed write is recorded as
    // a failure, but the test runs on with the setting unwritten.
    static void PutValue(int section, int key, int index, const std::string& text) {
        ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, index),
                                           CCharString(text.c_str()), SETTINGS_LEVEL_USER));
    }
    // A key that cannot be read gives "(none)", which keeps it apart from a key stored with an
    // empty text.
    static std::string Value(int section, int key, int index = CSettingsKey::NO_INDEX) {
        CCharString text;
        if (!g_Settings->ReadValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, index), text,
                                   SETTINGS_LEVEL_USER_MACHINE))
            return "(none)";
        return text.GetString();
    }
    // The sheet made on the page given, as the command shows it.
    std::unique_ptr<CTypesetOptionsDlg> OpenSheet(int page) {
        // The page to open on is handed over through the stored setting, not as an argument, so
        // this write has to come before the constructor.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_TYPESET_OPTIONS, page, SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CTypesetOptionsDlg>();
        sheet->Create();
        return sheet;
    }
    // The cast is unchecked. Pages 0 to 2 (print drivers, previewers, formatters) are choices
    // pages; page 3 is a CTypesetOptionsGenPage and must not be asked for here.
    static CTypesetChoicesPage& ChoicesPage(CTypesetOptionsDlg& sheet, int page) {
        return *static_cast<CTypesetChoicesPage*>(sheet.GetPage(page));
    }
    // The titles of a kind's stored entries, in number order.
    static std::vector<std::string> StoredTitles(int kind) {
        // A new list is loaded from the settings, so the result shows what was stored and not what
        // an open sheet still holds. An entry reads as "3 five": its number, then value 0, the
        // title.
        CTypesetProgramList list(*g_Settings, kind);
        list.Load();
        std::vector<std::string> titles;
        for (const auto& entry : list.GetEntries())
            titles.push_back(std::to_string(entry->GetNumber()) + " " + entry->GetValue(0).GetString());
        return titles;
    }
};

TEST_F(TypesetOptionsTest, ThePrintDriverPageStoresItsEntriesRenumberedAndKeepsThePrinter) {
    // With the installed entry 1 the page holds the numbers 1, 2, 5 and 9. Storing closes the gaps
    // to 1, 2, 3 and 4, so a selection kept by number has to move along.
    PutValue(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_ENTRY, 2, "two,sh,!sh %f!,,!!!,!!!,!!!,,,,,");
    PutValue(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_ENTRY, 5, "five,sh,!sh %f!,,!!!,!!!,!!!,,,,,");
    PutValue(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_ENTRY, 9, "nine,sh,!sh %f!,,!!!,!!!,!!!,,,,,");
    // The text begins with the number of the chosen entry; what follows is the printer, which has
    // to come through the renumbering untouched.
    PutValue(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION, CSettingsKey::NO_INDEX, "5,!Laser!Jet,drv,lp0");
    auto sheet = OpenSheet(0);
    CTypesetChoicesPage& page = ChoicesPage(*sheet, 0);
    // The installed "Printer" stays entry 1 (entry 2, the installed "PDF file", was written over).
    ASSERT_EQ(page.GetCombo()->count(), 4);
    EXPECT_EQ(page.GetCombo()->currentText(), "five");
    EXPECT_EQ(page.GetSelectedNumber(), 5);
    // The argument is a position in the combo box counted from 0, not an entry number: position 2
    // is "five", whose number is still 5 here. It becomes 3 on storing, hence the selection
    // "3,!Laser!Jet,drv,lp0" below.
    page.OnSelectionChanged(2);
    sheet->accept();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(StoredTitles(CTypesetProgram::KIND_PRINT_DRIVER),
              (std::vector<std::string>{"1 Printer", "2 two", "3 five", "4 nine"}));
    EXPECT_EQ(Value(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION), "3,!Laser!Jet,drv,lp0");
    EXPECT_EQ(Value(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_TYPESET_OPTIONS), "0");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TypesetOptionsTest, DeletingTheOnlyPreviewerLeavesNoneAndOkRemovesThemAll) {
    // The installed settings hold one previewer.
    auto sheet = OpenSheet(1);
    CTypesetChoicesPage& page = ChoicesPage(*sheet, 1);
    ASSERT_EQ(page.GetCombo()->count(), 1);
    page.DeleteSelected();
    EXPECT_EQ(page.GetCombo()->count(), 0);
    EXPECT_EQ(page.GetCombo()->currentText(), "");
    // Entry numbers start at 1, so 0 is free to mean that nothing is selected; the same 0 is
    // stored as the selection after OK.
    EXPECT_EQ(page.GetSelectedNumber(), 0);
    EXPECT_EQ(page.GetList()->GetCurrent(), nullptr);
    sheet->accept();
    EXPECT_TRUE(StoredTitles(CTypesetProgram::KIND_PREVIEWER).empty());
    EXPECT_EQ(Value(SECTION_PREVIEWERS, KEY_PREVIEWERS_SELECTION), "0");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TypesetOptionsTest, TypingAnotherFormattersTitleSelectsItAndRunsUseIt) {
    auto sheet = OpenSheet(2);
    CTypesetChoicesPage& page = ChoicesPage(*sheet, 2);
    ASSERT_EQ(page.GetCombo()->count(), 2);
    ASSERT_EQ(page.GetCombo()->currentText(), "pdfLaTeX");
    // With the old title selected, the first key replaces it. Otherwise the letters would be added
    // to "pdfLaTeX" and the text would name no program.
    page.GetCombo()->lineEdit()->selectAll();
    QTest::keyClicks(page.GetCombo()->lineEdit(), "LaTeX");
    EXPECT_EQ(page.GetSelectedNumber(), 2);
    EXPECT_EQ(page.GetList()->GetCurrent()->GetValue(0), "LaTeX");
    EXPECT_EQ(page.GetCombo()->currentText(), "LaTeX");
    // A text that names no program selects none.
    QTest::keyClicks(page.GetCombo()->lineEdit(), "X");
    EXPECT_EQ(page.GetList()->GetCurrent(), nullptr);
    // Backspace turns "LaTeXX" back into "LaTeX", which makes the entry current again, so OK has a
    // formatter to store.
    QTest::keyClick(page.GetCombo()->lineEdit(), Qt::Key_Backspace);
    ASSERT_NE(page.GetList()->GetCurrent(), nullptr);
    sheet->accept();
    // The lookup by formatter name shows the effect on a run: the page opened on pdfLaTeX, and
    // "latex" now leads to the entry typed.
    EXPECT_EQ(ReadFormatterFor(*g_Settings, CCharString("latex"))->GetValue(0), "LaTeX");
}

TEST_F(TypesetOptionsTest, LeavingAPageWhoseProgramIsMissingAsks) {
    // Entry 1 is the one installed previewer. Writing over it makes the page open on a program
    // whose absolute path does not exist.
    PutValue(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 1, "Gone,/nonexistent/viewer,!v %f!,,!!!,!!!,!!!,,,,,");
    auto sheet = OpenSheet(1);
    auto* tabs = sheet->findChild<QTabWidget*>();
    // One answer for each attempt to leave: No keeps the sheet on page 1, Yes lets the second
    // attempt through to page 2.
    m_presenter->m_answers = {BUTTON_NO, BUTTON_YES};
    tabs->setCurrentIndex(2);
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("previewer program /nonexistent/viewer"), std::string::npos) << Shown()[0];
    tabs->setCurrentIndex(2);
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    // Cancelling leaves the stored entry as it was, missing program included. The Yes above let
    // the user leave the page and changed no setting.
    sheet->reject();
    EXPECT_EQ(Value(SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, 1), "Gone,/nonexistent/viewer,!v %f!,,!!!,!!!,!!!,,,,,");
}

// A case starts from the entries A and B with A current, types into some of the edits and accepts.
// What accept does depends on whether the title is still A, is B's or is new, and on the answer to
// the question that this raises.
TEST_F(TypesetOptionsTest, TheChoicesDialogWritesIntoTheEntryAnotherOrANewOne) {
    struct Case {
        const char* what;
        // The ids typed into are 6035 for the title, 6036 for the program and 6038 for its
        // arguments. An edit not named here keeps what the dialog took from A.
        std::map<int, std::string> typed; // control id -> text
        // The length is also the number of questions expected: an empty queue means that accept
        // must ask nothing.
        std::deque<MessageButton> answers;
        bool accepted;
        std::vector<std::string> entries; // "number title program"
        std::string current;
    };
    // No means something different by case. With title A and B's values typed, it drops those
    // values but still closes the dialog. With title B it leaves the dialog open and entry 2
    // alone, where Yes writes px into entry 2 and makes it current. With the new title C it
    // renames entry 1, where Yes adds entry 3 and leaves A as it was.
    const std::vector<Case> cases = {
        {"nothing typed", {}, {}, true, {"1 A pa", "2 B pb"}, "A"},
        {"the values of B, kept", {{6036, "pb"}, {6038, "pb %f"}}, {BUTTON_YES}, true, {"1 A pb", "2 B pb"}, "A"},
        {"the values of B, not kept", {{6036, "pb"}, {6038, "pb %f"}}, {BUTTON_NO}, true, {"1 A pa", "2 B pb"}, "A"},
        {"B's title overwrites B", {{6035, "B"}, {6036, "px"}}, {BUTTON_YES}, true, {"1 A pa", "2 B px"}, "B"},
        {"B's title, not overwritten", {{6035, "B"}}, {BUTTON_NO}, false, {"1 A pa", "2 B pb"}, "A"},
        {"a new title adds", {{6035, "C"}, {6036, "pc"}}, {BUTTON_YES}, true, {"1 A pa", "2 B pb", "3 C pc"}, "C"},
        {"a new title renames", {{6035, "C"}}, {BUTTON_NO}, true, {"1 C pa", "2 B pb"}, "C"},
    };
    for (const Case& c : cases) {
        // Accept changes the entries and the current one, so the list is built anew: the next case
        // counts on A and B as they were.
        CTypesetProgramList list(*g_Settings, CTypesetProgram::KIND_PRINT_DRIVER);
        list.Insert(1, "A,pa,!pa %f!,,!-r!!,!!!,!!!,,,,,");
        list.Insert(2, "B,pb,!pb %f!,,!-r!!,!!!,!!!,,,,,");
        list.SetCurrent(list.Find(1));
        CTypesetChoicesDlg dialog(list);
        // These entries end in an empty last field and so name no default to go back to. The
        // previewer test below ends its entry in 4, the number of a stored default, and finds the
        // button enabled.
        EXPECT_FALSE(dialog.GetButton(CTypesetChoicesDlg::RESTORE_ID)->isEnabled()) << c.what;
        for (const auto& [control, text] : c.typed)
            dialog.GetEdit(control)->setText(QString::fromStdString(text));
        m_presenter->m_shown.clear();
        m_presenter->m_answers = c.answers;
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.what;
        // More messages than answers would be an unexpected question, fewer an expected question
        // that was not asked.
        EXPECT_EQ(Shown().size(), c.answers.size()) << c.what;
        std::vector<std::string> entries;
        for (const auto& entry : list.GetEntries())
            entries.push_back(std::to_string(entry->GetNumber()) + " " + entry->GetValue(0).GetString() + " " +
                              entry->GetValue(1).GetString());
        EXPECT_EQ(entries, c.entries) << c.what;
        EXPECT_EQ(list.GetCurrent()->GetValue(0).GetString(), c.current) << c.what;
    }
}

TEST_F(TypesetOptionsTest, APreviewerWrittenBackLosesTheFieldsItHasNoControlFor) {
    // Stored under number 4, the number with which the entry inserted below ends; this gives
    // Restore a text to go back to.
    PutValue(SECTION_PREVIEWERS, KEY_PREVIEWERS_DEFAULT_ENTRY, 4, "v,pv,!pv %f!,,!!!,!!!,!!!,,,,,4");
    CTypesetProgramList list(*g_Settings, CTypesetProgram::KIND_PREVIEWER);
    list.SetCurrent(list.Insert(1, "v,pv,!pv %f!,,!x!y!,!c!u!,!L!P!,_,abc,X9,Y10,4"));
    CTypesetChoicesDlg dialog(list);
    EXPECT_EQ(dialog.GetEdit(6039)->text(), "L");
    EXPECT_EQ(dialog.GetEdit(6040)->text(), "P");
    dialog.GetEdit(6038)->setText("pv -a %f");
    dialog.accept();
    // Field by field: the arguments take the new text, "!x!y!" and "!c!u!" become "!!!", and
    // "X9,Y10" becomes two empty fields. "!L!P!", "_", "abc" and the closing 4 are written back
    // unchanged.
    EXPECT_EQ(list.GetCurrent()->FormatEntry(), "v,pv,!pv -a %f!,,!!!,!!!,!L!P!,_,abc,,,4");
    // Restore reads the default text at once.
    CTypesetChoicesDlg again(list);
    ASSERT_TRUE(again.GetButton(CTypesetChoicesDlg::RESTORE_ID)->isEnabled());
    again.Restore();
    EXPECT_TRUE(again.IsChanged());
    EXPECT_EQ(again.GetEdit(6038)->text(), "pv %f");
    // Reject does not undo Restore: the default text has already gone into the entry, so the list
    // holds it although the dialog is cancelled.
    again.reject();
    EXPECT_EQ(list.GetCurrent()->FormatEntry(), "v,pv,!pv %f!,,!!!,!!!,!!!,,,,,4");
}

TEST_F(TypesetOptionsTest, BrowseStartsWhereTheProgramIsAndTakesTheFileChosen) {
    WriteFile("docs/viewer", "#!/bin/sh\n");
    CTypesetProgramList list(*g_Settings, CTypesetProgram::KIND_FORMATTER);
    list.SetCurrent(list.Insert(1, "f,LaTeX,sh,sh %f,,,"));
    CTypesetChoicesDlg dialog(list);
    QString started;
    // The starting folder has to be noted before Choose, which may move the dialog elsewhere. The
    // cast relies on the file dialog being the one dialog that Browse shows.
    SetModalAnswerer([&](QDialog& shown) {
        auto& files = static_cast<CAppFileDlg&>(shown);
        started = files.directory().absolutePath();
        files.Choose(CCharString(Path("docs/viewer").c_str()), 0);
        shown.accept();
        return shown.result();
    });
    dialog.Browse(CTypesetChoicesDlg::BROWSE_PROGRAM_ID);
    // A bare name starts where the run finds it, on PATH.
    EXPECT_EQ(started, QFileInfo(QStandardPaths::findExecutable("sh")).absolutePath());
    EXPECT_EQ(dialog.GetEdit(CTypesetChoicesDlg::PROGRAM_ID)->text().toStdString(), Path("docs/viewer"));
    EXPECT_TRUE(dialog.IsChanged());
    dialog.accept();
    EXPECT_EQ(list.GetCurrent()->GetProgramPath().GetString(), Path("docs/viewer"));
}

TEST_F(TypesetOptionsTest, TheGeneralPageStartsFromTexLivesFoldersAndStoresTheChosenOnes) {
    auto sheet = OpenSheet(3);
    // The edits are found by object name, which is the control number as text. A name that is not
    // there gives null, hence the check before the first use.
    auto* database = sheet->findChild<QLineEdit*>("6035");
    auto* style = sheet->findChild<QLineEdit*>("6036");
    ASSERT_TRUE(database && style);
    // With no folder chosen yet: where TeX Live keeps its styles, and the user's own database folder.
    EXPECT_TRUE(std::filesystem::exists(style->text().toStdString() + "/plain.bst")) << style->text().toStdString();
    EXPECT_TRUE(database->text().endsWith("/bibtex/bib")) << database->text().toStdString();
    // Kept to show that OK also stores a folder that was merely proposed: this edit is not
    // touched, yet its text has to be in the settings afterwards.
    const QString texLiveDatabase = database->text();
    SetModalAnswerer([this](QDialog& shown) {
        static_cast<QFileDialog&>(shown).selectFile(QString::fromStdString(Path("docs")));
        shown.accept();
        return shown.result();
    });
    static_cast<CTypesetOptionsGenPage*>(sheet->GetPage(3))->BrowseFolder(CTypesetOptionsGenPage::STYLE_BROWSE_ID);
    EXPECT_EQ(style->text().toStdString(), Path("docs"));
    sheet->findChild<QCheckBox*>("6100")->setChecked(true);
    sheet->accept();
    EXPECT_EQ(Value(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER), Path("docs"));
    EXPECT_EQ(Value(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER), texLiveDatabase.toStdString());
    EXPECT_EQ(Value(SECTION_FORMATTERS, KEY_FORMATTERS_KEEP_AUX), "1");

    // Chosen folders are shown as they are.
    auto again = OpenSheet(3);
    EXPECT_EQ(again->findChild<QLineEdit*>("6036")->text().toStdString(), Path("docs"));
    again->reject();
}

TEST_F(TypesetOptionsTest, TheCompileBoxesFollowWhatTheDocumentCanUse) {
    struct Case {
        unsigned bits;
        unsigned flags;
        bool bibtex;
        bool makeIndex;
    };
    // Bit 0x40 enables BibTeX; bit 0x80 or flag 0x200 enables MakeIndex, so 0xC0 enables both. The
    // last case sets the lower bits, 0x3F and 0x1FF, and shows that none of them enables a box.
    const Case cases[] = {{0, 0, false, false},    {0x40, 0, true, false}, {0x80, 0, false, true},
                          {0, 0x200, false, true}, {0xC0, 0, true, true},  {0x3F, 0x1FF, false, false}};
    for (const Case& c : cases) {
        CCompileOptionsDlg dialog(CCharString("/x/a.tex"), c.bits, c.flags);
        EXPECT_EQ(dialog.GetBox(CCompileOptionsDlg::BIBTEX_ID)->isEnabled(), c.bibtex) << c.bits << " " << c.flags;
        EXPECT_EQ(dialog.GetBox(CCompileOptionsDlg::MAKEINDEX_ID)->isEnabled(), c.makeIndex)
            << c.bits << " " << c.flags;
    }
}

// Compiles with the real TeX programs: the options dialog answered with both boxes ticked (or cancelled), the run
// dialogs run as they come.
class CompileTest : public TypesetOptionsTest {
protected:
    void AnswerCompile(bool ok) {
        SetModalAnswerer([this, ok](QDialog& dialog) {
            auto* options = dynamic_cast<CCompileOptionsDlg*>(&dialog);
            // The run dialogs come through the same function. They have to run their own loop, or
            // the TeX programs would not be carried through.
            if (!options)
                return dialog.exec();
            m_enabled = {options->GetBox(CCompileOptionsDlg::BIBTEX_ID)->isEnabled(),
                         options->GetBox(CCompileOptionsDlg::MAKEINDEX_ID)->isEnabled()};
            // setChecked works on a disabled box too, so both are ticked whatever the document can
            // use. The ticks therefore say nothing about the enabled states, which are noted
            // separately above.
            options->GetBox(CCompileOptionsDlg::BIBTEX_ID)->setChecked(true);
            options->GetBox(CCompileOptionsDlg::MAKEINDEX_ID)->setChecked(true);
            if (ok)
                options->accept();
            else
                options->reject();
            return options->result();
        });
    }
    // The "-" sends the text to standard output. If pdftotext is missing or does not finish within
    // 20 seconds, the text is empty or cut short and the caller's search fails.
    std::string PdfText(const std::string& name) {
        QProcess process;
        process.start("pdftotext", {QString::fromStdString(Path(name)), "-"});
        process.waitForFinished(20000);
        return process.readAllStandardOutput().toStdString();
    }
    // BibTeX first, MakeIndex second. Both start false, so a check for true also fails when the
    // options dialog was not shown at all.
    std::pair<bool, bool> m_enabled{false, false};
};

const char kCitingBody[] = "Zebras\\index{zebra} are described~\\cite{knuth84}.\n\n"
                           "\\bibliographystyle{plain}\n\\bibliography{refs}\n\n\\printindex";

TEST_F(CompileTest, BibliographyAndIndexAreMadeBesideTheDocument) {
    WriteFile("docs/refs.bib", "@book{knuth84, author={Donald Knuth}, title={The Texbook of Zebras},\n"
                               "  publisher={Addison-Wesley}, year={1984}}\n");
    WriteFile("docs/c.tex", Latex("\\usepackage{makeidx}\n\\makeindex\n", kCitingBody));
    CTesvikDoc* document = Open("docs/c.tex");
    ASSERT_NE(document, nullptr);

    // Cancel runs nothing and makes no file.
    const std::vector<std::string> before = FilesIn("docs");
    AnswerCompile(false);
    RunTypesetCommand(*document, ID_TYPESET_COMPILE);
    EXPECT_TRUE(m_enabled.first && m_enabled.second);
    EXPECT_EQ(FilesIn("docs"), before);

    AnswerCompile(true);
    RunTypesetCommand(*document, ID_TYPESET_COMPILE);
    // The streamed part is evaluated when the check fails, and then the list has a first message;
    // on success Shown()[0] is not touched.
    EXPECT_TRUE(Shown().empty()) << Shown()[0];
    EXPECT_TRUE(std::filesystem::exists(Path("docs/c.bbl")));
    EXPECT_TRUE(std::filesystem::exists(Path("docs/c.ind")));
    const std::string text = PdfText("docs/c.pdf");
    // The .bbl and .ind files show that BibTeX and MakeIndex ran. Finding the book's title and
    // "zebra, 1" in the PDF shows that LaTeX ran again afterwards and read both.
    EXPECT_NE(text.find("Texbook of Zebras"), std::string::npos) << text;
    EXPECT_NE(text.find("zebra, 1"), std::string::npos) << text;
}

TEST_F(CompileTest, ARunThatFailsKeepsTheDocumentAndItsPreviousResults) {
    const std::string source = Latex("", "Cited~\\cite{nothing}.\n\n\\bibliographystyle{plain}\n\\bibliography{none}");
    // No none.bib is written, so BibTeX has neither the database nor the cited key. The "old" PDF
    // is there to show whether a failed run touches the earlier result.
    WriteFile("docs/e.tex", source);
    WriteFile("docs/e.pdf", "old");
    CTesvikDoc* document = Open("docs/e.tex");
    ASSERT_NE(document, nullptr);
    AnswerCompile(true);
    RunTypesetCommand(*document, ID_TYPESET_COMPILE);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("BIBTeX"), std::string::npos) << Shown()[0];
    EXPECT_EQ(ReadFile("docs/e.pdf"), "old");
    EXPECT_EQ(ReadFile("docs/e.tex"), source);
    EXPECT_FALSE(std::filesystem::exists(Path("docs/e.bbl")));
}

TEST_F(CompileTest, ThePassesFollowTheProgramsChosen) {
    // A script appends its own word to "runs", whose full path lets it be started in another
    // folder. The "tex" script also writes a PDF named after its argument, as a formatter has to
    // leave a result.
    const auto script = [this](const std::string& name, const std::string& body) {
        WriteFile(name, "#!/bin/sh\nb=$(basename \"$1\" .tex)\necho " + body + " >> \"" + Path("runs") + "\"\n" +
                            (body == "tex" ? "printf pdf > \"$b.pdf\"\n" : ""));
        std::filesystem::permissions(Path(name), std::filesystem::perms::owner_all);
        return Path(name);
    };
    // The selection leads the formatter name "latex" to entry 1, and the next line makes entry 1
    // the script. Both are needed for the run to reach it.
    PutValue(SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, 1, "latex,1");
    PutValue(SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, 1, "Stand-in,LaTeX,x," + script("tex", "tex") + " %f,,,");
    ASSERT_TRUE(g_Settings->SetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_PROGRAM,
                                      CCharString(script("bib", "bibtex").c_str()), SETTINGS_LEVEL_USER));
    ASSERT_TRUE(g_Settings->SetString(SECTION_MAKE_INDEX, KEY_MAKE_INDEX_PROGRAM,
                                      CCharString(script("idx", "makeindex").c_str()), SETTINGS_LEVEL_USER));
    struct Case {
        const char* preamble;
        const char* body;
        std::string runs;
    };
    const Case cases[] = {
        // MakeIndex alone runs two passes before it.
        {"\\makeindex\n", "Text.", "tex\ntex\nmakeindex\ntex\n"},
        // BibTeX starts from one pass; it is followed by two, then MakeIndex by one.
        {"\\makeindex\n", "Text.\n\n\\bibliography{refs}", "tex\nbibtex\ntex\ntex\nmakeindex\ntex\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "docs/p" + std::to_string(++n) + ".tex";
        WriteFile(name, Latex(c.preamble, c.body));
        CTesvikDoc* document = Open(name);
        ASSERT_NE(document, nullptr);
        // The scripts append, so a record left by the case before would be counted into this one.
        std::filesystem::remove(Path("runs"));
        // Both boxes are ticked here as well, yet the first document has no bibliography and its
        // expected runs hold no "bibtex": a tick alone does not start the program.
        AnswerCompile(true);
        RunTypesetCommand(*document, ID_TYPESET_COMPILE);
        EXPECT_EQ(ReadFile("runs"), c.runs) << c.body;
        EXPECT_TRUE(Shown().empty()) << Shown()[0];
    }
}

} // namespace
