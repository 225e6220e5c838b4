/*
 * Checks the bibliography mode, citation, database browser, bibliography and lead-in key dialogs
 * by their effect on a document, its saved text and the settings. A test installs a function that
 * plays the user, then executes a command or sends the view a request; the function receives the
 * modal dialog while that call is still running, works the controls by their numeric ids and
 * returns the dialog's result. What it notes in captured locals is checked afterwards. Some
 * dialogs are built directly instead, and the lead-in panel is reached as an open frame, not
 * through the answering function.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/typeset/bib_key_browser_dlg.h"
#include "dialogs/typeset/bib_mode_dlg.h"
#include "dialogs/typeset/bibliography_dlg.h"
#include "dialogs/typeset/citation_dlg.h"
#include "dialogs/typeset/leadin_key_panel.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

constexpr unsigned kBibModeCommand = 6559;
constexpr unsigned kCitationCommand = 6525;
constexpr unsigned kBibliographyCommand = 6526;

// Adds the bibliography folders, the answering function and helpers for the preamble's mode slot
// to the common dialog fixture.
class BibDialogsTest : public DialogsTest {
protected:
    // The folder settings are written after the base set-up. With them a bare name resolves inside
    // the test's own directories, so "missing.bib" is looked for as bib/missing.bib.
    void SetUp() override {
        DialogsTest::SetUp();
        g_Settings->SetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_DATABASE_FOLDER, CCharString(Path("bib").c_str()),
                              SETTINGS_LEVEL_USER);
        g_Settings->SetString(SECTION_BIBLIOGRAPHY, KEY_BIBLIOGRAPHY_STYLE_FOLDER, CCharString(Path("bst").c_str()),
                              SETTINGS_LEVEL_USER);
    }
    void TearDown() override {
        // The installed function usually captures locals of the test body by reference, and these
        // are gone once the body has returned. It is therefore removed before the base class tears
        // anything down.
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // Controls carry their numeric id as Qt object name, and the search covers nested children
    // too. The result is null when no child has both that name and that type, and most callers use
    // it unchecked, so the widget type has to match the control.
    template <typename Widget>
    static Widget* Item(QWidget& dialog, int id) {
        return dialog.findChild<Widget*>(QString::number(id));
    }
    // Each modal dialog goes to the handler of its class; a dialog nobody handles is cancelled.
    void Answer(std::function<int(QDialog&)> answer) { SetModalAnswerer(std::move(answer)); }
    // Settles before returning, so callers look at the state after the command's pending work. The
    // result tells whether the route ran the command, not how the dialog ended.
    bool Run(unsigned command) {
        const bool ran = m_app->GetCommandRoute().Execute(command);
        Settle();
        return ran;
    }
    // An integer slot carries its value in the length argument and leaves the data pointer unused:
    // SetSlot with nullptr and 2 is read back here as 2. A missing slot and a slot of another type
    // both give -1.
    static int Slot8(CTesvikDoc& document) {
        const void* value = nullptr;
        int length = 0, type = 0;
        if (!document.GetPreamble()->GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type))
            return -1;
        return type == CPreamble::TYPE_INTEGER ? length : -1;
    }
    // A BibTeX document with the databases and styles given in the folders.
    CTesvikView* BibtexView() {
        // Sets the mode straight in the preamble, without going through the mode dialog. The view
        // is null when the document did not open, so callers assert on it first.
        CTesvikView* view = OpenView("Text.");
        if (view)
            view->GetSource().owner->GetPreamble()->SetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, nullptr, 2,
                                                            CPreamble::TYPE_INTEGER);
        return view;
    }
    // Reads the fixed name docs/a.tex, so it suits only a view whose document is stored there.
    std::string Saved(CTesvikView& view) {
        view.GetSource().owner->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    // Keys count from key100 and titles from 0, so the last entry of Database(18) is key117 with
    // Title 17. Every entry takes exactly three lines, which the line number expected for the
    // broken database relies on.
    static std::string Database(int entries) {
        std::string text;
        for (int i = 0; i < entries; ++i)
            text += "@article{key" + std::to_string(100 + i) + ",\n  title = {Title " + std::to_string(i) + "}\n}\n";
        return text;
    }
};

// Typeset > Bibliography Mode: an empty slot opens on the manual mode; OK stores 1, the setting and the
// modification; BibTeX chosen is saved in the file and read back from it.
TEST_F(BibDialogsTest, TheModeIsStoredSavedAndReadBack) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    CTesvikDoc& document = *view->GetSource().owner;
    // An absent slot reads as -1, so this rules out BibTeX without demanding that a mode is
    // already stored.
    EXPECT_NE(Slot8(document), 2);
    bool manualSet = false;
    // Changes nothing before accepting, so the 1 found afterwards comes from the preselected
    // button alone.
    Answer([&](QDialog& dialog) {
        manualSet = Item<QRadioButton>(dialog, CBibModeDlg::CONTROL_MANUAL)->isChecked();
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(Run(kBibModeCommand));
    EXPECT_TRUE(manualSet);
    EXPECT_EQ(Slot8(document), 1);
    EXPECT_TRUE(document.IsContentModified());
    int mode = 0;
    ASSERT_TRUE(g_Settings->GetInt(SECTION_CITATIONS, KEY_CITATIONS_MODE, mode, SETTINGS_LEVEL_USER));
    EXPECT_EQ(mode, 1);

    Answer([&](QDialog& dialog) {
        Item<QRadioButton>(dialog, CBibModeDlg::CONTROL_BIBTEX)->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(Run(kBibModeCommand));
    EXPECT_EQ(Slot8(document), 2);
    // The mode travels in the file as a line of its own made of slot number and value, here "8=2".
    const std::string saved = Saved(*view);
    EXPECT_NE(saved.find("%tesvik-slot 8=2\n"), std::string::npos) << saved;
    // The text goes to a second file because the first document is still open; the reopened one
    // can then get its mode only from what was saved.
    WriteFile("docs/copy.tex", saved);
    CTesvikDoc* reopened = Open("docs/copy.tex");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Slot8(*reopened), 2);
    bool bibtexSet = false;
    Answer([&](QDialog& dialog) {
        bibtexSet = Item<QRadioButton>(dialog, CBibModeDlg::CONTROL_BIBTEX)->isChecked();
        return int(QDialog::Rejected);
    });
    // Run names no document, so the reopened one's view gets the focus before the command is
    // executed.
    FocusedView(*reopened);
    ASSERT_TRUE(Run(kBibModeCommand));
    EXPECT_TRUE(bibtexSet);
}

// Insert > Citation in a BibTeX document: the remark or the form without one, as the saved file shows them; a key
// with a brace is refused and the dialog stays.
TEST_F(BibDialogsTest, CitationsAreInsertedAsChosen) {
    WriteFile("bib/refs.bib", Database(3));
    // An empty remark must leave out the square brackets altogether. The last case types a remark
    // although the box is checked, and the expected \nocite shows that the text is dropped.
    const struct {
        const char* key;
        bool noRemark;
        const char* remark;
        const char* latex;
    } cases[] = {
        {"knuth84", false, "p. 5", "\\cite[p. 5]{knuth84}"},
        {"lamport94", false, "", "\\cite{lamport94}"},
        {"other", true, "ignored", "\\nocite{other}"},
    };
    for (const auto& c : cases) {
        CTesvikView* view = BibtexView();
        ASSERT_NE(view, nullptr);
        bool refused = false;
        Answer([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Insert Citation");
            auto* key = Item<QLineEdit>(dialog, CCitationDlg::CONTROL_KEY);
            auto* ok = Item<QPushButton>(dialog, CCitationDlg::CONTROL_OK);
            EXPECT_FALSE(ok->isEnabled()) << "no key yet";
            // The button looks just for a key being present; the brace is found when the dialog is
            // accepted. Hence OK is enabled here and the following accept() must still fail.
            key->setText("bad{key");
            EXPECT_TRUE(ok->isEnabled());
            // Taken before the refused accept, so that exactly one new message can be proved and
            // an older one is not mistaken for it.
            const size_t shown = Shown().size();
            dialog.accept();
            refused = dialog.result() != QDialog::Accepted && Shown().size() == shown + 1 &&
                      Shown().back().find("must not hold") != std::string::npos;
            key->setText(c.key);
            Item<QCheckBox>(dialog, CCitationDlg::CONTROL_NO_REMARK)->setChecked(c.noRemark);
            EXPECT_EQ(Item<QLineEdit>(dialog, CCitationDlg::CONTROL_REMARK)->isEnabled(), !c.noRemark);
            // setText also works on a disabled field, which is how the third case gets its
            // "ignored" into the dialog.
            Item<QLineEdit>(dialog, CCitationDlg::CONTROL_REMARK)->setText(c.remark);
            dialog.accept();
            return dialog.result();
        });
        ASSERT_TRUE(Run(kCitationCommand)) << c.key;
        EXPECT_TRUE(refused) << c.key;
        const std::string saved = Saved(*view);
        EXPECT_NE(saved.find(c.latex), std::string::npos) << saved;
        // Every round opens and saves the same docs/a.tex, so the document is closed before the
        // next round starts.
        view->GetSource().owner->OnCloseDocument();
        Settle();
    }
}

// A citation's request of subtype 16 opens the dialog in edit mode with the check box set and the remark off; the
// database last used is chosen and browsing it answers the key of the line double-clicked.
TEST_F(BibDialogsTest, TheCitationRequestEditsAndBrowses) {
    WriteFile("bib/a.bib", Database(2));
    WriteFile("bib/refs.bib", Database(3));
    // The setting holds the name without its ending, while the list shows "refs.bib". The
    // additional a.bib gives the dialog a wrong entry it could choose.
    g_Settings->SetString(SECTION_CITATION_DIALOG, KEY_CITATION_DIALOG_DATABASE, "refs", SETTINGS_LEVEL_USER);
    CTesvikView* view = BibtexView();
    ASSERT_NE(view, nullptr);
    CCharString browsed;
    // One function serves both dialogs. The click on Browse below opens the browser inside the
    // click, so this function is entered a second time, takes the first branch and returns before
    // the citation dialog's key is compared.
    Answer([&](QDialog& dialog) {
        if (auto* browser = dynamic_cast<CBibKeyBrowserDlg*>(&dialog)) {
            auto* results = Item<QListWidget>(dialog, CBibKeyBrowserDlg::CONTROL_RESULTS);
            EXPECT_EQ(results->count(), 3);
            results->setCurrentRow(1);
            // The signal is emitted by hand in place of a mouse double-click. Row 1 of Database(3)
            // is its second entry, key101.
            Q_EMIT results->itemDoubleClicked(results->item(1));
            // Read while the browser is certain to exist; the test keeps a copy of the key for
            // after the request.
            browsed = browser->GetKey();
            return dialog.result();
        }
        EXPECT_EQ(dialog.windowTitle(), "Citation");
        auto* noRemark = Item<QCheckBox>(dialog, CCitationDlg::CONTROL_NO_REMARK);
        EXPECT_TRUE(noRemark->isChecked());
        EXPECT_FALSE(Item<QLineEdit>(dialog, CCitationDlg::CONTROL_REMARK)->isEnabled());
        EXPECT_FALSE(Item<QLabel>(dialog, CCitationDlg::CONTROL_REMARK_LABEL)->isEnabled());
        EXPECT_EQ(Item<QLineEdit>(dialog, CCitationDlg::CONTROL_KEY)->text(), "old");
        auto* databases = Item<QListWidget>(dialog, CCitationDlg::CONTROL_DATABASES);
        // An empty text stands in when nothing is current, so a missing choice fails the
        // comparison instead of dereferencing null.
        EXPECT_EQ(databases->currentItem() ? databases->currentItem()->text() : "", "refs.bib");
        EXPECT_TRUE(Item<QPushButton>(dialog, CCitationDlg::CONTROL_BROWSE)->isEnabled());
        Item<QPushButton>(dialog, CCitationDlg::CONTROL_BROWSE)->click();
        EXPECT_EQ(Item<QLineEdit>(dialog, CCitationDlg::CONTROL_KEY)->text(), "key101");
        // Cancelling ends the test without applying key101 to the document.
        return int(QDialog::Rejected);
    });
    CCommandMessage request(CMD_CITATION_FIELD_PROPERTIES, view->GetDocumentEngine());
    // Parameter 1 carries the subtype and parameter 2 the key that the dialog must show.
    request.SetUnsigned(0, 1);
    request.SetUnsigned(1, 16);
    request.SetString(2, "old");
    EXPECT_TRUE(view->ExecuteRequest(request));
    EXPECT_EQ(std::string(browsed.GetString()), "key101");
}

// A \nocite edited: the check box cleared and a remark typed make it a \cite with that remark in the saved file.
TEST_F(BibDialogsTest, AnEditedCitationTakesTheRemark) {
    CTesvikView* view = OpenView("\\nocite{old} tail");
    ASSERT_NE(view, nullptr);
    // BibtexView always opens the same plain text, so a document with its own \nocite gets the
    // mode set here.
    view->GetSource().owner->GetPreamble()->SetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, nullptr, 2,
                                                    CPreamble::TYPE_INTEGER);
    bool asked = false;
    bool withoutRemark = false;
    Answer([&](QDialog& dialog) {
        asked = true;
        withoutRemark = Item<QCheckBox>(dialog, CCitationDlg::CONTROL_NO_REMARK)->isChecked();
        Item<QCheckBox>(dialog, CCitationDlg::CONTROL_NO_REMARK)->setChecked(false);
        Item<QLineEdit>(dialog, CCitationDlg::CONTROL_REMARK)->setText("ch. 2");
        dialog.accept();
        return dialog.result();
    });
    // The caret after the field asks for its properties.
    CCommandMessage right(CMD_MOVE_RIGHT, view->GetDocumentEngine());
    view->ExecuteRequest(right);
    CCommandMessage properties(CMD_PROPERTIES, view->GetDocumentEngine());
    view->ExecuteRequest(properties);
    Settle();
    // Without this check a dialog that never opened would show up merely as a wrong check box
    // state.
    ASSERT_TRUE(asked);
    EXPECT_TRUE(withoutRemark);
    const std::string saved = Saved(*view);
    // The key is not touched in the dialog, so "old" must survive, and " tail" shows that the text
    // behind the field stays.
    EXPECT_NE(saved.find("\\cite[ch. 2]{old} tail"), std::string::npos) << saved;
}

// The browser: eighteen matches make two pages, a search that finds nothing says so with its text cut, a database
// with an unclosed entry is reported with its name and line and the entries before it are listed, a missing one
// with its path.
TEST_F(BibDialogsTest, TheBrowserPagesSearchesAndReports) {
    WriteFile("bib/refs.bib", Database(18));
    Answer([](QDialog&) { return int(QDialog::Rejected); });
    // The middle part of the value is the text sought. It is empty here and the browser lists all
    // 18 entries. Each block below builds a new browser after the setting has changed.
    g_Settings->SetString(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE, "title,,0", SETTINGS_LEVEL_USER);
    {
        CBibKeyBrowserDlg browser("refs.bib", nullptr);
        EXPECT_EQ(browser.windowTitle(), "BibTeX Database refs.bib");
        auto* page = Item<CSpinEdit>(browser, CBibKeyBrowserDlg::CONTROL_PAGE);
        auto* results = Item<QListWidget>(browser, CBibKeyBrowserDlg::CONTROL_RESULTS);
        EXPECT_FALSE(page->isHidden());
        int32_t low = 0, high = 0;
        page->GetRange(low, high);
        // A page holds 17 lines, so 18 entries give page 1 with 17 and page 2 with the one left
        // over.
        EXPECT_EQ(std::make_pair(low, high), std::make_pair(1, 2));
        EXPECT_EQ(results->count(), 17);
        page->setText("2");
        ASSERT_EQ(results->count(), 1);
        // The second page begins with entry 17, counted from 0, and the value keeps the braces it
        // has in the database.
        EXPECT_EQ(results->item(0)->text(), "key117\t{Title 17}");
        EXPECT_EQ(Item<QLabel>(browser, CBibKeyBrowserDlg::CONTROL_SUMMARY)->text(), "18 entries found on 2 pages");
    }
    // The text has more than the 13 characters the summary quotes: "no such words" stays and two
    // dots replace the rest.
    g_Settings->SetString(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE, "title,no such words at all,0",
                          SETTINGS_LEVEL_USER);
    {
        CBibKeyBrowserDlg browser("refs.bib", nullptr);
        EXPECT_EQ(Item<QListWidget>(browser, CBibKeyBrowserDlg::CONTROL_RESULTS)->count(), 0);
        EXPECT_EQ(Item<QLabel>(browser, CBibKeyBrowserDlg::CONTROL_SUMMARY)->text(),
                  "No entry holds \"no such words..\"");
    }
    // Replaces the search from the block above, which would otherwise filter the next databases as
    // well.
    g_Settings->SetString(SECTION_CITATIONS, KEY_CITATIONS_SEARCH_VALUE, "", SETTINGS_LEVEL_USER);
    WriteFile("bib/bad.bib", Database(1) + "\n@article{knuth84,\n  title = {Open}\n@article{after, title={x}}\n");
    {
        CBibKeyBrowserDlg browser("bad.bib", nullptr);
        // The message comes while the browser is being constructed, without the dialog being run.
        // back() on an empty vector is undefined, hence the assertion first.
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown().back(), "bad.bib:5: entry knuth84 is not closed");
        EXPECT_EQ(Item<QListWidget>(browser, CBibKeyBrowserDlg::CONTROL_RESULTS)->count(), 1);
    }
    {
        CBibKeyBrowserDlg browser("missing.bib", nullptr);
        EXPECT_EQ(Shown().back(), "The BibTeX database " + Path("bib/missing.bib") + " cannot be opened.");
    }
}

// Insert > Bibliography: a style and two databases make the field "plain,a,b", as the saved field shows; OK without a
// style does nothing, and a choice too long for the field is refused without cutting anything.
TEST_F(BibDialogsTest, TheBibliographyFieldIsChosen) {
    // Empty files are enough, since the dialog offers them by name.
    WriteFile("bib/a.bib", "");
    WriteFile("bib/b.bib", "");
    WriteFile("bst/plain.bst", "");
    WriteFile("bst/alpha.bst", "");
    CTesvikView* view = BibtexView();
    ASSERT_NE(view, nullptr);
    Answer([&](QDialog& dialog) {
        auto* styles = Item<QListWidget>(dialog, CBibliographyDlg::CONTROL_STYLES);
        auto* databases = Item<QListWidget>(dialog, CBibliographyDlg::CONTROL_DATABASES);
        EXPECT_EQ(styles->count(), 2);
        // The list is ordered by name: alpha is row 0 and plain row 1, although plain was written
        // first.
        EXPECT_EQ(styles->item(1)->text(), "plain");
        // Drops whatever style the dialog preselected, so that the first accept really has none.
        styles->clearSelection();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "no style";
        styles->setCurrentRow(1);
        for (int row = 0; row < databases->count(); ++row)
            databases->item(row)->setSelected(true);
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(Run(kBibliographyCommand));
    const std::string saved = Saved(*view);
    EXPECT_NE(saved.find("\\BIBFIELD{BIBTEX}{plain,a,b}"), std::string::npos) << saved;

    // Each name has at least 29 characters, so twelve of them need more than 340 even without
    // commas, well above the 159 that fit.
    for (int i = 0; i < 12; ++i)
        WriteFile("bib/a-rather-long-database-name-" + std::to_string(i) + ".bib", "");
    CBibliographyDlg dialog("plain,a", true, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Bibliography");
    auto* databases = Item<QListWidget>(dialog, CBibliographyDlg::CONTROL_DATABASES);
    // The first part of "plain,a" is the style, and "a" has to match a whole name: the long names
    // also begin with that letter but stay unselected.
    EXPECT_EQ(databases->selectedItems().size(), 1);
    for (int row = 0; row < databases->count(); ++row)
        databases->item(row)->setSelected(true);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_NE(Shown().back().find("at most 159 fit"), std::string::npos) << Shown().back();
    // No shortened text is left behind that a caller could take for a valid choice.
    EXPECT_TRUE(dialog.GetText().IsEmpty());
}

// Request 72 opens the lead-in key panel on the key and the label it carries; a key beginning with a comma is
// refused, another answers the lead-in and the panel closes.
TEST_F(BibDialogsTest, TheLeadinKeyPanelAnswersTheLeadin) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    CCommandMessage request(CMD_DESCRIPTION_PROPERTIES, view->GetDocumentEngine());
    request.SetInt(0, 1);
    request.SetString(1, "start");
    ASSERT_TRUE(view->ExecuteRequest(request));
    Settle();
    // The panel is not answered by a function; the test finds it among the open frames and works
    // it from outside.
    const std::vector<CDlgFrameWnd*> frames = OpenFrames();
    ASSERT_EQ(frames.size(), 1u);
    auto* panel = dynamic_cast<CLeadinKeyPanel*>(frames.back()->GetDialog());
    ASSERT_NE(panel, nullptr);
    auto* key = Item<QComboBox>(*panel, CLeadinKeyPanel::CONTROL_KEY);
    EXPECT_EQ(key->currentText(), "start");
    ASSERT_NE(panel->Panes().GetPaneView(0), nullptr);
    key->setEditText(",bad");
    panel->OnAccept();
    Settle();
    // Refusal keeps the same frame open, so the panel and key pointers are still valid for the
    // second attempt. After the accepted one they must not be used.
    EXPECT_EQ(OpenFrames().size(), 1u);
    EXPECT_NE(Shown().back().find("must not hold"), std::string::npos);
    key->setEditText("good");
    panel->OnAccept();
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
}

} // namespace
