/*
 * Drives the application's chooser dialogs and compares what they list, what their OK gives and
 * what is left in the settings and among the open documents. Where a command or File New runs the
 * dialog, a test first prepares files and settings and sets `m_answer`; that callback receives the
 * running dialog, reads its lists, makes a choice and returns the result, and the checks follow
 * once the call is back. Other tests build a dialog directly and call its accept() or emit its
 * list signals, so no modal run is needed. Settings, open documents and the run count outlast a
 * single step, so table loops and later steps reset what they depend on.
 */
#include "dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/edit/paste_special_dlg.h"
#include "dialogs/file/open_from_list_dlg.h"
#include "dialogs/file/shell_chooser_dlg.h"
#include "dialogs/help/about_dlg.h"
#include "dialogs/help/index_dlg.h"
#include "dialogs/view/list_choice_dlg.h"
#include "foundation/clipboard.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The texts of a list's rows.
std::vector<std::string> ChooserRows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.count(); ++row)
        rows.push_back(list.item(row)->text().toStdString());
    return rows;
}

CSettingsKey ChooserLocationKey(int index) {
    // NO_INDEX leaves the section unnumbered; the index numbers the location entry within it,
    // counting from 1.
    return CSettingsKey(SECTION_DOCUMENT_LIST, CSettingsKey::NO_INDEX, KEY_DOCUMENT_LIST_LOCATION, index);
}

// The application's choosers installed as the program installs them; each modal run is answered by `m_answer`.
class AppChoosersTest : public AnsweredDialogsTest {
protected:
    // The names of the open documents' files.
    std::vector<std::string> OpenFileNames() const {
        std::vector<std::string> names;
        // The names keep their extension, so the expectations read "c.tex" here but plain "c" for
        // the stored locations.
        for (CTesvikDoc* document : Documents().GetDocuments())
            names.emplace_back(document->GetPathName().GetFileName(false).GetText().GetString());
        return names;
    }
    // The remembered locations, by index from 1 up to the first missing one, as file names without folder.
    std::vector<std::string> StoredLocations() const {
        std::vector<std::string> names;
        CCharString value;
        // The loop ends at the first index without a value. An entry that should have been removed
        // but directly follows the last one therefore shows up as an extra name and fails the
        // comparison.
        for (int index = 1; g_Settings->ReadValue(ChooserLocationKey(index), value, SETTINGS_LEVEL_USER); ++index)
            names.push_back(std::filesystem::path(value.GetString()).stem().string());
        return names;
    }
};

// File > Open from List: the remembered locations, at most the largest count of them; what OK opens and what it
// writes back.
TEST_F(AppChoosersTest, OpenFromListShowsTheKeptLocationsAndPutsTheChosenOneFirst) {
    // The first case stores a to h with a maximum of 5: a to e are shown, row 2 is c, and c moves
    // to the front, giving c, a, b, d, e; f, g and h are no longer stored. Choosing row 0 instead
    // writes nothing back, so all eight stay although only five were shown. In the third case
    // A.tex is not taken for a.tex, so it goes in front and c drops out beyond the maximum of 3.
    const struct Case {
        const char* name;
        int maxCount;
        std::vector<std::string> stored;
        int pick;          // the entry chosen, -1 for a typed text
        std::string typed; // relative to the test folder, with blanks around; empty and no pick: Cancel
        int shown;
        std::vector<std::string> after;
        const char* opened;
    } cases[] = {
        {"the third of eight with five kept",
         5,
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         2,
         "",
         5,
         {"c", "a", "b", "d", "e"},
         "c.tex"},
        {"the first leaves the list alone",
         5,
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         0,
         "",
         5,
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         "a.tex"},
        {"a text differing in case only is new", 3, {"a", "b", "c"}, -1, "docs/A.tex", 3, {"A", "a", "b"}, "A.tex"},
        {"a typed entry of the list moves up", 4, {"a", "b", "c"}, -1, "docs/b.tex", 3, {"b", "a", "c"}, "b.tex"},
        {"cancel", 4, {"a", "b"}, -1, "", 2, {"a", "b"}, nullptr},
    };
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "A"})
        WriteFile(std::string("docs/") + name + ".tex", Latex("", name));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locations of the case before have to go first. The second case leaves eight of them;
        // the third writes only three, and the old fourth to eighth would be read along with them.
        g_Settings->DeleteKey(CSettingsKey(SECTION_DOCUMENT_LIST, 0));
        g_Settings->SetInt(SECTION_DOCUMENT_LIST_OPTIONS, KEY_DOCUMENT_LIST_OPTIONS_MAX_LOCATIONS, c.maxCount,
                           SETTINGS_LEVEL_USER);
        for (size_t i = 0; i < c.stored.size(); ++i)
            g_Settings->WriteValue(ChooserLocationKey(static_cast<int>(i) + 1),
                                   Path("docs/" + c.stored[i] + ".tex").c_str(), SETTINGS_LEVEL_USER);
        // Stays -1 if no dialog runs, which no case expects.
        int shown = -1;
        m_answer = [&](QDialog& dialog) {
            // The cast to a reference throws when a dialog of another type runs, so a wrong dialog
            // cannot pass for the chooser.
            auto& chooser = dynamic_cast<COpenFromListDlg&>(dialog);
            shown = chooser.GetCombo().count();
            EXPECT_EQ(chooser.GetCombo().currentIndex(), 0);
            EXPECT_TRUE(chooser.GetOkButton().isEnabled());
            // A picked row comes first, then a typed text; with neither the dialog is cancelled.
            // The blanks put around the typed path have to be trimmed by the dialog, or
            // "docs/b.tex" would not match its stored entry and move up.
            if (c.pick >= 0)
                chooser.GetCombo().setCurrentIndex(c.pick);
            else if (!c.typed.empty())
                chooser.GetCombo().setEditText(QString::fromStdString("  " + Path(c.typed) + " "));
            else
                return static_cast<int>(QDialog::Rejected);
            return PressOk(dialog);
        };
        // Execute returns true for the cancelled run too: it tells that the command was run, not
        // that a document was opened.
        ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_OPEN_FROM_LIST));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(StoredLocations(), c.after);
        EXPECT_EQ(OpenFileNames(), c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // Walks a copy of the list, because closing a document may change the list of open
        // documents during the loop. Closing them here also lets the next case expect only its own
        // file to be open.
        for (CTesvikDoc* document : std::vector<CTesvikDoc*>(Documents().GetDocuments()))
            document->OnCloseDocument();
    }
}

// OK is offered exactly while the text is not empty; a text of blanks keeps the dialog open and writes nothing.
TEST_F(AppChoosersTest, OpenFromListKeepsItsDialogOpenWithoutALocation) {
    COpenFromListDlg dialog;
    bool accepted = false;
    // The signal shows whether accept() really went through; the dialog is not run modally, so
    // there is no return value to look at.
    QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
    EXPECT_EQ(dialog.GetCombo().count(), 0);
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    dialog.GetCombo().setEditText("x");
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());
    dialog.GetCombo().setEditText("   ");
    // Three blanks are not an empty text, so OK is enabled and accept() itself has to refuse them.
    // Calling it directly tests that second check apart from the button's state.
    dialog.accept();
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(StoredLocations().empty());
    dialog.GetCombo().setEditText("");
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
}

// Edit > History... lists the places visited in the list chooser; a double click chooses. The chooser lists the
// texts up to the first empty one and has nothing to run for without one.
TEST_F(AppChoosersTest, TheListChooserListsUpToTheFirstEmptyTextAndChoosesByDoubleClick) {
    {
        // "three" stands behind the empty text and must not be listed, although it is in the
        // vector passed in.
        CListChoiceDlg dialog({"one", "two", "", "three"}, "Places");
        EXPECT_EQ(ChooserRows(dialog.GetList()), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(dialog.GetChosen(), 0);
        QListWidget& list = dialog.GetList();
        // Emitting the signal stands in for the mouse. Row 1 is double-clicked while the choice is
        // still 0, so the 1 expected below can only come from the clicked item.
        Q_EMIT list.itemDoubleClicked(list.item(1));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetChosen(), 1);
    }
    int chosen = -1;
    // With the empty text in front there are no rows at all, so Choose returns false before any
    // modal run.
    EXPECT_FALSE(CListChoiceDlg::Choose({"", "after the end"}, "Places", chosen));
    EXPECT_EQ(m_runs, 0) << "nothing to show runs no dialog";

    // Two documents visited one after the other: History offers both and takes the reader back to the first.
    WriteFile("docs/first.tex", Latex("", "first"));
    WriteFile("docs/second.tex", Latex("", "second"));
    CTesvikDoc* first = Open("docs/first.tex");
    ASSERT_NE(first, nullptr);
    FocusedView(*first);
    CTesvikDoc* second = Open("docs/second.tex");
    ASSERT_NE(second, nullptr);
    FocusedView(*second);
    // Handles the pending events of the two views before the history is read.
    QCoreApplication::processEvents();
    std::vector<std::string> offered;
    m_answer = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<CListChoiceDlg&>(dialog);
        offered = ChooserRows(chooser.GetList());
        // Takes the last row, which is expected to name the document visited first; the checks
        // below look for "first" in that row and for that document being active again.
        chooser.GetList().setCurrentRow(chooser.GetList().count() - 1);
        return PressOk(dialog);
    };
    ASSERT_GT(m_app->GetNavHistory().GetCount(), 0);
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_NAV_HISTORY));
    // An empty list would also mean that the answer never ran; stopping here keeps back() from
    // being called on an empty vector.
    ASSERT_FALSE(offered.empty());
    EXPECT_NE(offered.back().find("first"), std::string::npos) << offered.back();
    EXPECT_EQ(m_app->GetActiveDocument(), first);
}

// The topic index file as the index dialog reads it.
TEST_F(AppChoosersTest, TheTopicIndexFileIsReadByTopicAndEntry) {
    // The expected topics stand in the index's own order, not the file's: Beta comes first in the
    // first text, yet Alpha is expected first. In the third case " a, b,%c,%d \r\n" splits at the
    // comma before "%c", giving the name "a, b" and the target "%c,%d"; the outer blanks and the
    // line end are trimmed.
    const struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> topics; // "topic: entry=target; entry=target"
    } cases[] = {
        {"entries follow their topic",
         "Beta\n intro,%INS_HelpFolder%/b.tex#start\nAlpha\n one,%a.tex\n",
         {"Alpha: one=%a.tex", "Beta: intro=%INS_HelpFolder%/b.tex#start"}},
        {"an entry without a comma and per cent sign is left out",
         "Topic\n plain, text\n good,%g.tex\n",
         {"Topic: good=%g.tex"}},
        {"the name ends at the first comma before a per cent sign", "T\n a, b,%c,%d \r\n", {"T: a, b=%c,%d"}},
        {"a topic named twice collects both",
         "T\n one,%1\nU\n two,%2\nT\n three,%3\n",
         {"T: one=%1; three=%3", "U: two=%2"}},
        {"entries before any topic and blank lines are dropped; a tab is a blank",
         " lost,%x\n\nT   \n\ttab,%t\n",
         {"T: tab=%t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("index.dat", c.text);
        CTopicIndex index;
        ASSERT_TRUE(ReadTopicIndex(PathName("index.dat"), index));
        std::vector<std::string> topics;
        for (const auto& [topic, entries] : index) {
            std::string line = std::string(topic.GetString()) + ":";
            // Writes an index topic in the form of the expected lines: a blank before the first
            // entry, "; " before the later ones.
            for (size_t i = 0; i < entries.size(); ++i)
                line += std::string(i ? "; " : " ") + entries[i].name.GetString() + "=" + entries[i].target.GetString();
            topics.push_back(line);
        }
        EXPECT_EQ(topics, c.topics);
    }
    CTopicIndex index;
    // A file that cannot be found makes the read return false, which sets it apart from a file
    // without topics.
    EXPECT_FALSE(ReadTopicIndex(PathName("missing.dat"), index));
}

// Typing finds the first topic that starts so, in any case; an entry chosen offers OK, which gives its target. A
// missing index file is named and opens no dialog.
TEST_F(AppChoosersTest, TheIndexDialogFindsTopicsByTheirStartAndGivesTheEntrysTarget) {
    CTopicIndex index;
    index["Alpha"] = {{"first", "%a.tex#one"}, {"second", "%a.tex#two"}};
    index["Alphabet"] = {{"letters", "%l.tex"}};
    index["Beta"] = {{"only", "%b.tex"}};
    // "alphab" passes over Alpha, which is shorter than the text, and matches Alphabet in row 1
    // despite the capital letter.
    CIndexDlg dialog(index, "alphab");
    EXPECT_EQ(ChooserRows(dialog.GetTopics()), (std::vector<std::string>{"Alpha", "Alphabet", "Beta"}));
    EXPECT_EQ(dialog.GetTopics().currentRow(), 1) << "the initial text finds its topic";
    EXPECT_EQ(ChooserRows(dialog.GetEntries()), std::vector<std::string>{"letters"});
    EXPECT_FALSE(dialog.GetOkButton().isEnabled());
    // "AL" is the start of both Alpha and Alphabet; the first of them in the list, row 0, has to
    // win.
    dialog.GetPrefixEdit().setText("AL");
    EXPECT_EQ(dialog.GetTopics().currentRow(), 0);
    EXPECT_EQ(ChooserRows(dialog.GetEntries()), (std::vector<std::string>{"first", "second"}));
    dialog.GetEntries().setCurrentRow(1);
    EXPECT_TRUE(dialog.GetOkButton().isEnabled());
    dialog.GetTopics().setCurrentRow(2);
    EXPECT_FALSE(dialog.GetOkButton().isEnabled()) << "another topic takes the entry choice away";
    // Going back to the first topic does not bring back the entry chosen there earlier, so the
    // double click that follows finds no entry chosen. The dialog is still accepted, but its
    // target stays empty.
    dialog.GetTopics().setCurrentRow(0);
    Q_EMIT dialog.GetEntries().itemDoubleClicked(nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(dialog.GetTarget().GetString(), "") << "no entry chosen gives no target";
    // Accepting again with row 1 chosen takes the target anew, so the empty one from before is
    // replaced by that of "second".
    dialog.GetEntries().setCurrentRow(1);
    dialog.accept();
    EXPECT_STREQ(dialog.GetTarget().GetString(), "%a.tex#two");

    // Help > Topic Index... is offered while the program's folder holds an index (the build installs one beside the
    // test program).
    const bool installed = std::filesystem::exists(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "index.dat");
    EXPECT_EQ(m_app->GetCommandRoute().QueryState(ID_HELP_TOPIC_INDEX).m_enabled, installed);
    EXPECT_TRUE(m_app->GetCommandRoute().QueryState(ID_OPEN_FROM_LIST).m_enabled);
    CCharString target;
    EXPECT_FALSE(CIndexDlg::Choose(PathName("nowhere/index.dat"), CCharString(), target));
    EXPECT_EQ(m_runs, 0);
    // The whole list of messages is compared, so a second message would fail as well as a wrong
    // one.
    EXPECT_EQ(Shown(), std::vector<std::string>{"The topic index " + Path("nowhere/index.dat") + " does not exist."});
}

// File New once the program runs offers the shells by kind; the choice is remembered and the new document is made
// from it.
TEST_F(AppChoosersTest, FileNewOffersTheShellsByKindAndRemembersTheChoice) {
    const std::string shell = "\\documentclass{article}\n\\begin{document}\n%s\n\\end{document}\n";
    // Puts the body in place of the two characters "%s" in a copy of the template. The lambda's
    // deduced return type is std::string, not a reference, so the caller gets its own copy rather
    // than a reference to the local text.
    const auto shellText = [&](const std::string& body) {
        std::string text = shell;
        return text.replace(text.find("%s"), 2, body);
    };
    // The folder directly below the shell folder gives the kind: Old/Personal.shl is listed under
    // Letters as "Personal". Blank.shl lies in no subfolder and is listed under Standard. Empty
    // holds no .shl file and so is no kind, and notes.txt is not listed among the Articles.
    WriteFile("shells/Letters/Formal.shl", shellText("Formal letter"));
    WriteFile("shells/Letters/Old/Personal.shl", shellText("Personal letter"));
    WriteFile("shells/Articles/Plain.shl", shellText("Plain article"));
    WriteFile("shells/Articles/notes.txt", "not a shell");
    WriteFile("shells/Empty/readme.txt", "no shell here");
    WriteFile("shells/Blank.shl", shellText("Blank"));
    g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER, Path("shells").c_str(), SETTINGS_LEVEL_USER);

    // The cases build on each other and must keep their order: the second has a null `last` and
    // starts from "Letters/Old/Personal", which the first one stored. That remembered name is the
    // path below the shell folder without the .shl extension.
    const struct Case {
        const char* name;
        const char* last; // {704,706} before the run; null: left as the run before left it
        std::string startKind, startShell;
        std::vector<std::string> kinds, shells;
        int pickKind, pickShell; // -1: Cancel
        const char* remembered;
        const char* body;
    } cases[] = {
        {"the first kind without a last shell",
         "",
         "Articles",
         "Plain",
         {"Articles", "Letters", "Standard"},
         {"Plain"},
         1,
         1,
         "Letters/Old/Personal",
         "Personal letter"},
        {"the last shell chosen",
         nullptr,
         "Letters",
         "Personal",
         {"Articles", "Letters", "Standard"},
         {"Formal", "Personal"},
         2,
         0,
         "Blank",
         "Blank"},
        {"a last shell that is gone",
         "Letters/Gone",
         "Articles",
         "Plain",
         {"Articles", "Letters", "Standard"},
         {"Plain"},
         -1,
         -1,
         "Letters/Gone",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string is written like any other value and clears the last shell; only null
        // leaves the setting alone.
        if (c.last)
            g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, c.last, SETTINGS_LEVEL_USER);
        std::vector<std::string> kinds, shells;
        std::string startKind, startShell;
        m_answer = [&](QDialog& dialog) {
            auto& chooser = dynamic_cast<CShellChooserDlg&>(dialog);
            // The lists and their current rows are read before anything is picked, since picking
            // another kind refills the list of shells.
            kinds = ChooserRows(chooser.GetKinds());
            startKind = chooser.GetKinds().currentItem()->text().toStdString();
            startShell = chooser.GetShells().currentItem()->text().toStdString();
            shells = ChooserRows(chooser.GetShells());
            if (c.pickKind < 0)
                return static_cast<int>(QDialog::Rejected);
            // The kind has to be set before the shell, because the shell row counts within the
            // chosen kind. In the first case the dialog opens on Articles with one shell, and row
            // 1, Personal, exists only once Letters is chosen.
            chooser.GetKinds().setCurrentRow(c.pickKind);
            chooser.GetShells().setCurrentRow(c.pickShell);
            return PressOk(dialog);
        };
        CTesvikDoc* document = m_app->OnFileNew();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(startKind, c.startKind);
        EXPECT_EQ(startShell, c.startShell);
        EXPECT_EQ(shells, c.shells);
        CCharString remembered;
        g_Settings->GetString(SECTION_SHELLS, KEY_SHELLS_LAST_SHELL, remembered, SETTINGS_LEVEL_USER);
        // In the cancelled case the stored name stays "Letters/Gone": the dialog falls back to the
        // first kind for display, without writing that back.
        EXPECT_STREQ(remembered.GetString(), c.remembered);
        if (!c.body) {
            EXPECT_EQ(document, nullptr);
            continue;
        }
        ASSERT_NE(document, nullptr);
        const CPathName saved = PathName(std::string("docs/") + c.name + ".tex");
        // The document is saved and its file read back, so the body is looked for in what the
        // shell really put into the document.
        ASSERT_TRUE(document->OnSaveDocument(saved));
        EXPECT_NE(ReadFile(std::string("docs/") + c.name + ".tex").find(c.body), std::string::npos);
        document->OnCloseDocument();
    }

    // A folder without shells is named and makes no document.
    g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER, Path("shells/Empty").c_str(), SETTINGS_LEVEL_USER);
    // The runs of the cases above have been counted, so the count starts anew before checking that
    // no dialog runs.
    m_runs = 0;
    EXPECT_EQ(m_app->OnFileNew(), nullptr);
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"No .shl files were found in " + Path("shells/Empty") + "/."});
}

// Paste special lists each kind of the clipboard's formats once; plain text offers the choice of text or markup.
TEST_F(AppChoosersTest, PasteSpecialListsTheClipboardsKindsAndAnswersTheChosenOne) {
    // Several format bits may stand for one row: text and Unicode text give one "Plain text", the
    // two bitmap formats one "Picture". Plain text taken as markup answers KIND_OWN, the same kind
    // as the program's own material, and as text KIND_TEXT. For the other rows the text or markup
    // choice is disabled and does not affect the kind, as the fourth case shows with markup set.
    const struct Case {
        const char* name;
        uint32_t formats;
        std::vector<std::string> rows;
        int pick;
        bool markup;
        bool choiceOffered;
        int kind;
    } cases[] = {
        {"plain text as markup",
         CClipboard::MASK_TEXT | CClipboard::MASK_UNICODE,
         {"Plain text"},
         0,
         true,
         true,
         CClipboard::KIND_OWN},
        {"plain text as text", CClipboard::MASK_TEXT, {"Plain text"}, 0, false, true, CClipboard::KIND_TEXT},
        {"all three kinds, the picture",
         CClipboard::MASK_OWN | CClipboard::MASK_TEXT | CClipboard::MASK_BITMAP | CClipboard::MASK_DEVICE_BITMAP,
         {"Document material", "Plain text", "Picture"},
         2,
         false,
         false,
         CClipboard::KIND_PICTURE},
        {"the program's own material",
         CClipboard::MASK_OWN | CClipboard::MASK_TEXT,
         {"Document material", "Plain text"},
         0,
         true,
         false,
         CClipboard::KIND_OWN},
        {"nothing to paste", 0, {}, -1, false, false, CClipboard::KIND_NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPasteSpecialDlg dialog(c.formats);
        EXPECT_EQ(ChooserRows(dialog.GetFormats()), c.rows);
        EXPECT_EQ(dialog.GetOkButton().isEnabled(), !c.rows.empty());
        if (c.pick >= 0)
            dialog.GetFormats().setCurrentRow(c.pick);
        EXPECT_EQ(dialog.GetAsMarkup().isEnabled(), c.choiceOffered);
        EXPECT_EQ(dialog.GetAsText().isEnabled(), c.choiceOffered);
        // Both buttons are set because Qt does not let the checked button of an exclusive group be
        // unchecked directly; checking the other one is what switches it off.
        dialog.GetAsMarkup().setChecked(c.markup);
        dialog.GetAsText().setChecked(!c.markup);
        dialog.accept();
        EXPECT_EQ(dialog.GetKind(), c.kind);
        // The dialog is never run, so its result starts as Rejected. Without a row accept() has to
        // leave it so, while a chosen row turns it into Accepted.
        EXPECT_EQ(dialog.result(), c.pick >= 0 ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Help > About names the program and its version.
TEST_F(AppChoosersTest, TheAboutBoxNamesTheProgramAndItsVersion) {
    std::string caption, product, version;
    // The texts are copied out while the dialog runs, since it is only at hand inside the answer.
    m_answer = [&](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        // The labels are found by object name, which here is the control's number as text;
        // findChild gives null if no QLabel has that name.
        product = dialog.findChild<QLabel*>("6013")->text().toStdString();
        version = dialog.findChild<QLabel*>("6015")->text().toStdString();
        return PressOk(dialog);
    };
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_APP_ABOUT));
    EXPECT_EQ(caption, "About tesvik");
    EXPECT_EQ(product, "tesvik");
    // Compared with the application's own version text rather than a literal, so a new version
    // number does not break the test.
    EXPECT_EQ(version, CTesvikApp::GetVersionText().GetString());
}

} // namespace
