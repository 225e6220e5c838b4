/*
 * Runs the typesetting dialogs on real documents and compares the text they save, the settings
 * they leave or the request they fill. Most tests open a document, hand AnswerWith a map from
 * dialog name to function and then execute a command or request; every modal dialog, including one
 * opened from inside another, is looked up in that map at the moment it appears. The view kept by
 * the fixture ties the steps together, since running commands and saving both go through it. The
 * request panel is worked as an open frame, and the print dialog is also built directly with a
 * made-up printer list.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/subdocument_choice.h"
#include "app/tesvik_doc.h"
#include "dialogs/typeset/class_options_dlg.h"
#include "dialogs/typeset/latex_print_dlg.h"
#include "dialogs/typeset/pane_panel.h"
#include "dialogs/typeset/subdocument_dlg.h"
#include "dialogs/typeset/typeset_run_dlg.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "typeset/typeset_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

// The typesetting dialogs through the commands and requests that open them, each answered by the function given for
// its template (a property sheet answers as "sheet").
class TypesetDialogsTest : public DialogsTest {
protected:
    using Answer = std::function<int(QDialog&)>;

    void SetUp() override { DialogsTest::SetUp(); }
    void TearDown() override {
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // The map is a member and not a capture, so a function that is already answering one dialog
    // can still add the answer for the next. std::map keeps its other elements in place on
    // insertion, so the function being executed is not disturbed.
    void AnswerWith(std::map<std::string, Answer> answers) {
        m_answers = std::move(answers);
        SetModalAnswerer([this](QDialog& dialog) {
            // The run of the TeX programs goes on as for a user.
            if (dynamic_cast<CTypesetRunDlg*>(&dialog))
                return dialog.exec();
            // Property sheets and file dialogs are told apart by type; other dialogs go by object
            // name, which is their template number, such as "6311".
            const std::string name = dynamic_cast<CZJPropertySheet*>(&dialog) ? "sheet"
                                     : dynamic_cast<QFileDialog*>(&dialog)    ? "file"
                                                                              : dialog.objectName().toStdString();
            m_opened.push_back(name);
            const auto found = m_answers.find(name);
            // A dialog without an answer is cancelled, so an unexpected one cannot block the test.
            if (found == m_answers.end())
                return static_cast<int>(QDialog::Rejected);
            return found->second(dialog);
        });
    }
    // The result is cleared first. If accept() refuses and leaves the dialog open, 0 comes back
    // and not a value from an earlier attempt.
    static int Accept(QDialog& dialog) {
        dialog.setResult(0);
        dialog.accept();
        return dialog.result();
    }
    // The object name is the control's number. Null comes back when id or widget type does not
    // match, and callers use the pointer unchecked.
    template <typename Widget>
    static Widget* Item(QDialog& dialog, int id) {
        return dialog.findChild<Widget*>(QString::number(id));
    }
    // Needs m_view to be set; the cast relies on the view's owner being a CTesvikDoc.
    CTesvikDoc* Document() const { return static_cast<CTesvikDoc*>(m_view->GetSource().owner); }
    // Saves the current document whatever the name is; the argument tells just which file to read
    // and has to be that document's own when it is not docs/a.tex.
    std::string SaveAndRead(const std::string& name = "docs/a.tex") {
        Document()->OnFileSave();
        return ReadFile(name);
    }
    // The view is made active and focused first because the command itself names no document. The
    // result of Execute is dropped, so tests judge a command by its effects.
    void Run(unsigned command) {
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        m_app->GetCommandRoute().Execute(command);
    }
    // Writes the file before opening it and so replaces any earlier content. On failure it returns
    // null and leaves m_view as it was, which is why callers assert on the result.
    CTesvikView* OpenDocument(const std::string& text, const std::string& name = "docs/a.tex") {
        WriteFile(name, text);
        CTesvikDoc* document = Open(name);
        if (!document || !document->FirstView())
            return nullptr;
        m_view = FocusedView(*document);
        return m_view;
    }

    // Set by OpenDocument, or by the test itself after OpenView. Document, SaveAndRead and Run
    // dereference it without a check.
    CTesvikView* m_view = nullptr;
    std::map<std::string, Answer> m_answers;
    std::vector<std::string> m_opened;
};

TEST_F(TypesetDialogsTest, PreambleTextAndCountersReachTheSavedFile) {
    ASSERT_NE(OpenDocument(Latex("\\newcommand{\\R}{\\mathbb{R}}\n")), nullptr);
    std::string shown;
    AnswerWith({{"6368", [&](QDialog& dialog) {
                     auto* edit = Item<QPlainTextEdit>(dialog, 6035);
                     shown = edit->toPlainText().toStdString();
                     // A last line without its line end gets one.
                     edit->setPlainText(edit->toPlainText() + "\\usepackage{amssymb}");
                     return Accept(dialog);
                 }}});
    Run(6558);
    EXPECT_EQ(shown, "\\newcommand{\\R}{\\mathbb{R}}\n");
    // Compares the whole file, so both the added line end and the untouched rest are proved.
    EXPECT_EQ(SaveAndRead(), Latex("\\newcommand{\\R}{\\mathbb{R}}\n\\usepackage{amssymb}\n"));

    // An empty counter list shows 1 and 1; OK writes the marker, the lines 0 and 1 and the list.
    std::string first;
    std::string second;
    AnswerWith({{"6311", [&](QDialog& dialog) {
                     first = Item<QLineEdit>(dialog, 6035)->text().toStdString();
                     second = Item<QLineEdit>(dialog, 6036)->text().toStdString();
                     return Accept(dialog);
                 }}});
    CCommandMessage request(76, m_view->GetDocumentEngine());
    EXPECT_TRUE(m_view->ExecuteRequest(request));
    // The fallback 7 differs from the expected 0, so a request that was never given a value fails
    // here.
    EXPECT_EQ(request.GetUnsignedOr(0, 7), 0u);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "1");
    // The page line is one below the number in the dialog, while the section line carries its
    // number as it is: page 1 gives 0 and section 1 gives 1.
    const std::string counters = "\\newcommand{\\R}{\\mathbb{R}}\n\\usepackage{amssymb}\n% Starting counter values\n"
                                 "\\setcounter{page}{0}\n\\setcounter{section}{1}\n";
    EXPECT_EQ(SaveAndRead().find(counters) != std::string::npos, true) << ReadFile("docs/a.tex");
    CCharString list;
    // Slot 7 keeps the numbers as the dialog shows them, not as the \setcounter lines have them.
    EXPECT_TRUE(Document()->GetPreamble()->GetSlotString(7, list));
    EXPECT_EQ(list, "page:1,section:1");

    // Read again, the list and the lines come back; a counter of the list at 1 writes no line.
    Document()->OnCloseDocument();
    // ReadFile runs before OpenDocument writes, so the saved text is put back unchanged and then
    // read as a new document. The call also replaces the view of the document just closed.
    ASSERT_NE(OpenDocument(ReadFile("docs/a.tex")), nullptr);
    AnswerWith({{"6311",
                 [&](QDialog& dialog) {
                     // The field must show 1 again although the saved page line says 0.
                     first = Item<QLineEdit>(dialog, 6035)->text().toStdString();
                     Item<QLineEdit>(dialog, 6035)->setText("5");
                     // Opens dialog 6350 within the click. Its function sets the figure counter
                     // and returns before this dialog is accepted.
                     Item<QPushButton>(dialog, 6064)->click();
                     return Accept(dialog);
                 }},
                {"6350", [&](QDialog& dialog) {
                     auto* names = Item<QListWidget>(dialog, 6061);
                     const auto figure = names->findItems("figure\t1", Qt::MatchExactly);
                     // Cancels rather than using an entry that is not there; the missing figure
                     // line then fails the test below.
                     if (figure.isEmpty())
                         return 0;
                     names->setCurrentItem(figure.front());
                     Item<QLineEdit>(dialog, 6035)->setText("3");
                     return Accept(dialog);
                 }}});
    // A new message is needed, as the first one was built with the engine of the closed document.
    CCommandMessage again(76, m_view->GetDocumentEngine());
    EXPECT_TRUE(m_view->ExecuteRequest(again));
    EXPECT_EQ(first, "1");
    const std::string saved = SaveAndRead();
    // Page 5 is written as 4 and figure 3 as 2, with section still 1. Matching up to
    // \begin{document} proves that the counters are the last lines of the preamble.
    EXPECT_NE(saved.find("% Starting counter values\n\\setcounter{page}{4}\n\\setcounter{section}{1}\n"
                         "\\setcounter{figure}{2}\n\\begin{document}"),
              std::string::npos)
        << saved;
    EXPECT_TRUE(Document()->GetPreamble()->GetSlotString(7, list));
    EXPECT_EQ(list, "page:5,section:1,figure:3");
}

// Class options and packages are changed in one pass over the sheet, and one comparison of the
// whole file at the end covers both.
TEST_F(TypesetDialogsTest, ClassOptionsAndPackagesAreChosenOnTheSheet) {
    ASSERT_NE(OpenDocument("\\documentclass[12pt,twoside]{article}\n\\usepackage[utf8]{inputenc}\n"
                           "\\begin{document}\nText.\n\\end{document}\n"),
              nullptr);
    std::vector<bool> preselected;
    std::string packagesAfterAdd;
    bool removeEnabled = true;
    AnswerWith({{"sheet",
                 [&](QDialog& dialog) {
                     // The cast is sound because the name "sheet" is given only to a dialog that
                     // passed the dynamic_cast to this type.
                     auto& sheet = static_cast<CZJPropertySheet&>(dialog);
                     EXPECT_EQ(sheet.GetPageCount(), 2);
                     // The class page's button is used before the second page is made, since that
                     // page has a control 6064 too and a search from the sheet could meet either.
                     Item<QPushButton>(dialog, 6064)->click();
                     CZJPropertyPage* packages = sheet.GetPage(1);
                     // Builds the page's controls; the searches below need them to exist.
                     packages->EnsureMade();
                     auto* list = packages->findChild<QListWidget*>("6061");
                     // Already listed in other letter case: selected, the list unchanged.
                     m_answers["6475"] = [](QDialog& chooser) {
                         auto* names = Item<QListWidget>(chooser, 6061);
                         names->addItem("INPUTENC");
                         names->setCurrentRow(names->count() - 1);
                         return Accept(chooser);
                     };
                     // The chooser is opened and answered during this click, so the list can be
                     // examined on the next line.
                     packages->findChild<QPushButton*>("6067")->click();
                     // Joins count, current name and option label into one text: "1inputenc|utf8"
                     // means one entry, still in its own spelling, with its option kept.
                     packagesAfterAdd = std::to_string(list->count()) + list->currentItem()->text().toStdString() +
                                        "|" + packages->findChild<QLabel*>("6012")->text().toStdString();
                     // Removes the single package. With nothing left to act on, both this button
                     // and 6064 must be disabled.
                     packages->findChild<QPushButton*>("6068")->click();
                     removeEnabled = packages->findChild<QPushButton*>("6068")->isEnabled() ||
                                     packages->findChild<QPushButton*>("6064")->isEnabled();
                     return Accept(dialog);
                 }},
                {"6362", [&](QDialog& chooser) {
                     auto* groups = Item<QListWidget>(chooser, 6061);
                     auto* options = Item<QListWidget>(chooser, 6062);
                     // The option list shows the current group only, so the flags are gathered
                     // while each group is selected. In the combined vector the first true is 12pt
                     // and the second twoside.
                     for (int g : {0, 2}) {
                         groups->setCurrentRow(g);
                         for (int row = 0; row < options->count(); ++row)
                             preselected.push_back(options->item(row)->isSelected());
                     }
                     // 11pt in place of 12pt, and landscape.
                     groups->setCurrentRow(0);
                     // The saved options no longer hold 12pt, so choosing 11pt takes its place
                     // instead of joining it.
                     options->item(1)->setSelected(true);
                     groups->setCurrentRow(3);
                     options->item(1)->setSelected(true);
                     return Accept(chooser);
                 }}});
    Run(ID_CLASS_OPTIONS);
    EXPECT_EQ(preselected, (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(packagesAfterAdd, "1inputenc|utf8");
    EXPECT_FALSE(removeEnabled);
    EXPECT_EQ(SaveAndRead(),
              "\\documentclass[twoside,11pt,landscape]{article}\n\\begin{document}\nText.\n\\end{document}\n");
}

TEST_F(TypesetDialogsTest, ADocumentStyleSheetHasOnlyTheClassPage) {
    ASSERT_NE(OpenDocument("\\documentstyle[12pt]{article}\n\\begin{document}\nText.\n\\end{document}\n"), nullptr);
    // Starts at 0, so a sheet that never opens fails the test as well.
    int pages = 0;
    AnswerWith({{"sheet", [&](QDialog& dialog) {
                     pages = static_cast<CZJPropertySheet&>(dialog).GetPageCount();
                     return 0;
                 }}});
    Run(ID_CLASS_OPTIONS);
    EXPECT_EQ(pages, 1);
}

TEST_F(TypesetDialogsTest, SubdocumentNamesFoldersAndFilesAreChecked) {
    ASSERT_NE(OpenDocument(Latex(), "docs/thesis.tex"), nullptr);
    std::filesystem::create_directories(Path("docs/parts"));
    std::filesystem::create_directories(Path("elsewhere"));
    // The first line of a sub-document names its master. This one belongs to book.tex and is
    // refused outright; the next names old.tex and leads to a question.
    WriteFile("docs/other.tex", "%VMRDATA{LaTeXparent=1,1,book.tex}\nText.\n");
    WriteFile("docs/renamed.tex", "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");
    WriteFile("docs/plain.tex", "Text.\n");
    // A null folder means the folder button is not pressed, and a null message means that nothing
    // may be shown. The answer is what the presenter replies if it is asked.
    struct Case {
        const char* name;
        const char* folder;
        bool exclude;
        MessageButton answer;
        bool accepted;
        const char* message;
    };
    // The cases share one master document, so the accepted ones add up and are checked together
    // after the loop. THESIS is the master's own name in other letters, and "a.b.tex" has a dot
    // too many.
    const Case cases[] = {
        // An empty name is refused with a beep alone.
        {"", nullptr, false, BUTTON_NONE, false, nullptr},
        {"my ch", nullptr, false, BUTTON_NONE, false, "A sub-document's name"},
        {"a.b.tex", nullptr, false, BUTTON_NONE, false, "A sub-document's name"},
        {"parts/x", nullptr, false, BUTTON_NONE, false, "A sub-document's name"},
        {"THESIS", nullptr, false, BUTTON_NONE, false, "A sub-document's name"},
        // A folder outside the master's tree is refused and the folder stays.
        {"ch9", "elsewhere", false, BUTTON_NONE, true, "lies in the folder of its master document"},
        {"plain", nullptr, false, BUTTON_NONE, false, "is no sub-document"},
        {"other", nullptr, false, BUTTON_NONE, false, "is a sub-document of another master document"},
        {"renamed", nullptr, false, BUTTON_NO, false, "names this master document another way"},
        {"ch1", nullptr, false, BUTTON_NONE, true, nullptr},
        {"ch2", nullptr, true, BUTTON_NONE, true, nullptr},
        {"ch3", "docs/parts", false, BUTTON_NONE, true, nullptr},
    };
    for (const Case& test : cases) {
        // Messages and the answer are reset for each case, while beeps are only counted up and so
        // need the earlier number for comparison.
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {test.answer};
        const int beeps = m_presenter->m_beeps;
        bool accepted = false;
        AnswerWith({{"6343",
                     [&](QDialog& dialog) {
                         // The folder dialog opens inside this click and is answered by the "file"
                         // function. That function builds a path from test.folder, which must not
                         // be null, and cases without a folder never get there.
                         if (test.folder)
                             Item<QPushButton>(dialog, 6064)->click();
                         Item<QComboBox>(dialog, 6132)->setEditText(test.name);
                         Item<QCheckBox>(dialog, 6100)->setChecked(test.exclude);
                         accepted = Accept(dialog) == QDialog::Accepted;
                         return accepted ? static_cast<int>(QDialog::Accepted) : 0;
                     }},
                    {"file", [&](QDialog& dialog) {
                         static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(Path(test.folder)));
                         return Accept(dialog);
                     }}});
        Run(6528);
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(accepted, test.accepted) << test.name;
        if (test.message) {
            // Must stop the test on a wrong count, because the next line reads the first message.
            ASSERT_EQ(shown.size(), 1u) << test.name;
            EXPECT_NE(shown[0].find(test.message), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty()) << test.name << ": " << (shown.empty() ? "" : shown[0]);
        }
        if (*test.name == '\0') {
            EXPECT_GT(m_presenter->m_beeps, beeps);
        }
    }
    // A new file holds just the line naming its master, without a line end. In the master's own
    // folder the numbers are 0,0; ch3 in the folder below gets 1,1.
    EXPECT_EQ(ReadFile("docs/ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}");
    // The refused folder did not stop the dialog: ch9 was accepted and lies beside its master.
    EXPECT_EQ(ReadFile("docs/ch9.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}");
    EXPECT_EQ(ReadFile("docs/parts/ch3.tex"), "%VMRDATA{LaTeXparent=1,1,thesis.tex}");
    // Answering No must leave the existing file exactly as it was.
    EXPECT_EQ(ReadFile("docs/renamed.tex"), "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");
    const std::string saved = SaveAndRead("docs/thesis.tex");
    // The exclude box decides between \QEXCLUDE and \input, and a file in a lower folder is named
    // with its path relative to the master.
    for (const char* line : {"\\input{ch1.tex}", "\\QEXCLUDE{ch2.tex}", "\\input{parts/ch3.tex}"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in " << saved;
}

// Tools > Request Panel opens a window of its own with one editable pane holding the document's front matter: Cancel
// keeps nothing, OK writes what was typed into the document, which saves it before its body and shows it again next
// time.
TEST_F(TypesetDialogsTest, TheRequestPanelEditsTheFrontMatterThatTheDocumentSaves) {
    constexpr unsigned kRequestPanel = 6557;
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    const std::string original = ReadFile("docs/a.tex");
    EXPECT_TRUE(m_app->GetCommandRoute().QueryState(kRequestPanel).m_enabled);
    // Gives null unless exactly one frame is open and it holds the request panel, so a second
    // panel or a wrong one fails the caller's assertion.
    const auto open = [this]() -> CPanePanel* {
        Run(kRequestPanel);
        const std::vector<CDlgFrameWnd*> frames = OpenFrames();
        return frames.size() == 1u ? dynamic_cast<CPanePanel*>(frames[0]->GetDialog()) : nullptr;
    };
    // Cancel has to come first. It leaves the pane empty and the document unmodified for the
    // second round; after OK neither would hold.
    for (const bool ok : {false, true}) {
        CPanePanel* panel = open();
        ASSERT_NE(panel, nullptr);
        CTesvikView* pane = panel->Panes().GetPaneView(0);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(panel->Panes().IsPaneEmpty(0)) << "no starting content";
        QTest::keyClicks(pane, "Sum");
        QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClicks(pane, "up");
        EXPECT_EQ(OpenFrames().size(), 1u) << "Enter stays in the pane";
        // The panel closes on this click, so the panel and pane pointers are not used past it.
        Item<QPushButton>(*panel, ok ? CPanePanel::CONTROL_OK : CPanePanel::CONTROL_CANCEL)->click();
        Settle();
        EXPECT_TRUE(OpenFrames().empty());
        EXPECT_EQ(Document()->IsContentModified(), ok);
    }
    const std::string saved = SaveAndRead();
    // The Enter typed between the words became a paragraph break, saved as a blank line, and the
    // front matter stands ahead of the body.
    EXPECT_NE(saved.find("\\begin{document}\nSum\n\nup\n\nText.\n"), std::string::npos) << saved;
    CPanePanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Panes().IsPaneEmpty(0)) << "the front matter is shown again";
    // Closes the panel again so that no frame is left open when the fixture is torn down.
    Item<QPushButton>(*panel, CPanePanel::CONTROL_CANCEL)->click();
    Settle();
}

// On a read-only document the request panel is greyed and opens nothing.
TEST_F(TypesetDialogsTest, TheRequestPanelIsRefusedOnAReadOnlyDocument) {
    m_view = OpenView("Text.", "docs/a.tex", true);
    ASSERT_NE(m_view, nullptr);
    EXPECT_FALSE(m_app->GetCommandRoute().QueryState(6557).m_enabled);
    // Calls the panel directly, past the greyed command, to show that it refuses a read-only
    // document on its own account.
    EXPECT_FALSE(CPanePanel::Open(*m_view));
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(TypesetDialogsTest, ThePrintDialogOffersWhatTheDriverServes) {
    ASSERT_NE(OpenDocument(Latex()), nullptr);
    // The list is handed to the dialog, so the result does not depend on the printers of the
    // machine running the test.
    const std::vector<PrinterDeviceNames> printers = {{"Office", "Laser", ""}, {"My Printer", "Ink Jet", ""}};
    struct Case {
        // A set of WANT_ flags. The other members tell which groups of controls these flags must
        // enable.
        uint32_t capabilities;
        bool rangeEnabled;
        bool copiesEnabled;
        bool fileEnabled;
    };
    const Case cases[] = {
        {TypesetRequest::WANT_PRINT_FILE, false, false, true},
        {TypesetRequest::WANT_PAGE_RANGE | TypesetRequest::WANT_COPIES | TypesetRequest::WANT_REVERSE, true, true,
         false},
    };
    for (const Case& test : cases) {
        TypesetRequest request;
        request.m_capabilities = test.capabilities;
        // The remembered printer comes with its name alone and is second in the list, so being
        // offered first is due to the memory and not to its position. The dialog writes into the
        // request, which therefore has to outlive it.
        CLaTeXPrintDlg dialog("LaTeX", request, {"My Printer", "", ""}, nullptr, printers);
        for (int id : {1152, 1153, 6035})
            EXPECT_EQ(Item<QLineEdit>(dialog, id)->isEnabled(), test.rangeEnabled) << id;
        EXPECT_EQ(Item<QLineEdit>(dialog, 1154)->isEnabled(), test.copiesEnabled);
        EXPECT_EQ(Item<QCheckBox>(dialog, 1040)->isEnabled(), test.fileEnabled);
        // The printer printed to last is offered first.
        EXPECT_EQ(Item<QComboBox>(dialog, 1139)->currentText(), "My Printer");
        // The fields are filled in both cases, even where they are disabled, to find out whether
        // values the driver cannot serve reach the request.
        Item<QRadioButton>(dialog, 1058)->setChecked(true);
        Item<QLineEdit>(dialog, 1152)->setText("2");
        Item<QLineEdit>(dialog, 1153)->setText("5");
        Item<QLineEdit>(dialog, 1154)->setText("3");
        // Accepting is enough to fill the request; the dialog is never run.
        dialog.accept();
        EXPECT_EQ(request.m_device, "My Printer");
        // The driver name was not given with the remembered printer, so it must have come from the
        // list.
        EXPECT_EQ(request.m_driver, "Ink Jet");
        if (test.rangeEnabled) {
            EXPECT_EQ(request.m_firstPage, 2);
            EXPECT_EQ(request.m_lastPage, 5);
            EXPECT_EQ(request.m_copies, 3);
        } else {
            // The typed 2, 5 and 3 are ignored and the request is left with no range and a single
            // copy.
            EXPECT_EQ(request.m_firstPage, 0);
            EXPECT_EQ(request.m_lastPage, 0);
            EXPECT_EQ(request.m_thirdPage, 1);
            EXPECT_EQ(request.m_copies, 1);
        }
    }
    // Without a printer installed the dialog still opens.
    TypesetRequest request;
    request.m_capabilities = TypesetRequest::WANT_PRINT_FILE;
    CLaTeXPrintDlg empty("LaTeX", request, {}, nullptr, {});
    // Without printers the choice is disabled, yet printing to a file depends on the driver's
    // flags alone and stays possible.
    EXPECT_FALSE(Item<QComboBox>(empty, 1139)->isEnabled());
    EXPECT_TRUE(Item<QCheckBox>(empty, 1040)->isEnabled());
}

TEST_F(TypesetDialogsTest, PrintingToAFileRunsTheDriverAndRemembersThePrinter) {
    // The stand-in formatter makes the PDF; the "PDF file" driver copies it into the file chosen.
    WriteFile("tex", "#!/bin/sh\nb=$(basename \"$1\" .tex)\nprintf 'pdf of %s' \"$b\" > \"$b.pdf\"\n");
    // The script has to be executable, since the formatter entry below starts it by its path.
    std::filesystem::permissions(Path("tex"), std::filesystem::perms::owner_all);
    // %f stands for the document's file. For docs/a.tex the script strips folder and ending and
    // writes "pdf of a" into a.pdf.
    ASSERT_TRUE(g_Settings->WriteValue(
        CSettingsKey(SECTION_FORMATTERS, CSettingsKey::NO_INDEX, KEY_FORMATTERS_ENTRY, 1),
        CCharString(("Stand-in,LaTeX,x," + Path("tex") + " %f,,,").c_str()), SETTINGS_LEVEL_USER));
    // Selects driver 2 together with a printer name that must not survive: the remembered value at
    // the end has empty names in its place.
    ASSERT_TRUE(g_Settings->SetString(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION, CCharString("2,!Gone,d,"),
                                      SETTINGS_LEVEL_USER));
    ASSERT_NE(OpenDocument(Latex()), nullptr);
    AnswerWith({{"6285",
                 [&](QDialog& dialog) {
                     EXPECT_FALSE(Item<QLineEdit>(dialog, 1152)->isEnabled());
                     // With this box set, accepting leads on to the file dialog, which the second
                     // function answers.
                     Item<QCheckBox>(dialog, 1040)->setChecked(true);
                     return Accept(dialog);
                 }},
                {"file", [&](QDialog& dialog) {
                     auto& files = static_cast<QFileDialog&>(dialog);
                     files.selectFile(QString::fromStdString(Path("docs/printed.pdf")));
                     return Accept(dialog);
                 }}});
    // The window that runs the formatter is not in the map; AnswerWith executes it as for a user,
    // so the script really runs.
    Run(ID_TYPESET_PRINT);
    // Waits at most 100 times 50 ms, about five seconds, and stops as soon as the file exists.
    // qWait keeps the event loop going, so work still pending after the command can finish.
    for (int i = 0; i < 100 && !std::filesystem::exists(Path("docs/printed.pdf")); ++i)
        QTest::qWait(50);
    EXPECT_EQ(ReadFile("docs/printed.pdf"), "pdf of a");
    CCharString remembered;
    ASSERT_TRUE(
        g_Settings->GetString(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION, remembered, SETTINGS_LEVEL_USER));
    // No printer here: the driver's number and empty names.
    EXPECT_EQ(remembered, "2,!,,");
}

} // namespace
