/*
 * Drives the automatic substitution dialog from the command that opens it down to the stored
 * settings. Each test opens a view, runs the command, types a key and pastes a fragment into the
 * dialog's pane or picks a listed key, then presses a button. Results are checked in three places
 * that must agree: the dialog's controls, the application's lookup table and the settings entries.
 * Tests that need existing entries put them in the table and commit them before the dialog opens.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/tools/auto_subst_dlg.h"
#include "foundation/auto_subst_table.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <string>

namespace {

constexpr unsigned kAutoSubstCommand = 6554;

class AutoSubstDlgTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The handler of the command comes with the view, from the dialogs installed before it.
    }
    // Tools > Automatic Substitution through the command road; the dialog that opened, or null.
    CAutoSubstDlg* OpenSubst(CTesvikView& view) {
        // The window is made active and the view focused before the command runs, so that it is
        // carried out for this view and not for one used earlier.
        QApplication::setActiveWindow(view.window());
        view.setFocus();
        if (!m_app->GetCommandRoute().Execute(kAutoSubstCommand))
            return nullptr;
        QCoreApplication::processEvents();
        const std::vector<CDlgFrameWnd*> frames = OpenFrames();
        // Takes the last open frame. The cast gives null when that frame holds some other dialog,
        // so callers cannot tell this from a command that did not run.
        return frames.empty() ? nullptr : dynamic_cast<CAutoSubstDlg*>(frames.back()->GetDialog());
    }
    template <typename Widget>
    static Widget* SubstControl(CAutoSubstDlg& dialog, int id) {
        return qobject_cast<Widget*>(CPaneSet::FindControl(dialog, id));
    }
    // The LaTeX pasted into the pane as the dialog pastes a listed entry.
    static void PasteIntoPane(CAutoSubstDlg& dialog, const std::string& latex) {
        CCommandMessage paste = dialog.Panes().MessageFor(0, CMD_PASTE);
        paste.SetInt(3, 1);
        paste.SetString(4, CCharString(latex.c_str()));
        dialog.Panes().SendToPane(0, paste);
        // Lets events caused by the paste run, so the buttons checked next reflect the new content
        // of the pane.
        QCoreApplication::processEvents();
    }
    // The application's table, which start-up made.
    CAutoSubstTable& Table() const { return *m_app->GetAutoSubstTable(); }
    // The result of the read is not passed on; callers see only the text, which is empty for a
    // removed entry.
    static std::string StoredEntry(int index) {
        CCharString text;
        g_Settings->ReadValue(CSettingsKey(SECTION_AUTO_SUBSTITUTION, CSettingsKey::NO_INDEX,
                                           KEY_AUTO_SUBSTITUTION_AUTO_SUBST_ENTRY, index),
                              text, SETTINGS_LEVEL_USER);
        return text.GetString();
    }
    std::string LookUp(const char* key) const {
        // The lookup takes the key's length as well as its text. A null fragment becomes "(none)",
        // so that a missing key can be compared as a string.
        const char* fragment = Table().Lookup(key, static_cast<int>(std::strlen(key)));
        return fragment ? fragment : "(none)";
    }
};

// A key typed, its fragment put in the pane and Save: the entry is written at once and looked up, the list holds
// it, Cancel reads Close and closing keeps it.
TEST_F(AutoSubstDlgTest, SaveWritesTheEntryAtOnce) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_app->GetAutoSubstTable(), nullptr);
    // QPointer turns null when the dialog is deleted, which lets the test prove after Settle that
    // closing really destroyed it.
    QPointer<CAutoSubstDlg> dialog = OpenSubst(*view);
    ASSERT_TRUE(dialog);
    auto* save = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_SAVE);
    auto* cancel = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_CANCEL);
    auto* ok = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_OK);
    ASSERT_TRUE(save && cancel && ok);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(SubstControl<QLineEdit>(*dialog, CAutoSubstDlg::CONTROL_KEY), "qq");
    EXPECT_FALSE(save->isEnabled()) << "an empty pane has nothing to save";
    PasteIntoPane(*dialog, "$\\alpha+\\beta$");
    ASSERT_TRUE(save->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    save->click();
    // The pane gives its content back in its own spelling, with a blank after \alpha that the
    // pasted text did not have. Comparing with the pasted text would fail.
    EXPECT_EQ(LookUp("qq"), "$\\alpha +\\beta$");
    // A stored entry is the key, a 1 and the fragment, joined by commas; the first entry has index
    // 0.
    EXPECT_EQ(StoredEntry(0), "qq,1,$\\alpha +\\beta$");
    EXPECT_EQ(cancel->text(), QString("Close"));
    // After saving, the pane and the table agree again, so there is nothing left to save.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_REMOVE)->isEnabled());
    auto* keys = SubstControl<QListWidget>(*dialog, CAutoSubstDlg::CONTROL_KEYS);
    ASSERT_EQ(keys->count(), 1);
    EXPECT_EQ(keys->item(0)->text(), QString("qq"));
    cancel->click();
    Settle();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(LookUp("qq"), "$\\alpha +\\beta$");
}

// Keys and fragments the rules refuse: Save stays off, or the fragment is refused with a message and the table
// keeps what it had.
TEST_F(AutoSubstDlgTest, RefusedKeysAndFragments) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    // This entry sets up the first two cases: "alpha" begins with the listed "al", and "a" is
    // itself the beginning of "al". Both clash with it, so Save stays off for them.
    Table().MarkAdded("al", 2, "$\\aleph$");
    ASSERT_TRUE(Table().Commit(true));
    // A null message means that none is expected, and a null stored text means that the table must
    // give back the fragment itself. The limit of 229 counts the dollar signs: 228 letters and two
    // signs make 230 and are refused, while 227 letters make exactly 229 and are taken. In the
    // last case the escaped dollar does not end the formula, so the fragment is still one piece.
    const struct {
        const char* key;
        std::string fragment;
        bool canSave;
        const char* message;
        const char* stored;
    } cases[] = {
        {"alpha", "$x$", false, nullptr, "(none)"},
        {"a", "$x$", false, nullptr, "(none)"},
        {"xy", "$" + std::string(228, 'x') + "$", true,
         "The substitution is too long: it may hold at most 229 characters.", "(none)"},
        {"xz", "$a$ $b$", true, "The substitution must be one piece of mathematics, written between two dollar signs.",
         "(none)"},
        {"xw", "$" + std::string(227, 'x') + "$", true, nullptr, nullptr},
        {"xv", "$a\\$b$", true, nullptr, "$a\\$b$"},
    };
    for (const auto& c : cases) {
        QPointer<CAutoSubstDlg> dialog = OpenSubst(*view);
        ASSERT_TRUE(dialog) << c.key;
        m_presenter->m_shown.clear();
        QTest::keyClicks(SubstControl<QLineEdit>(*dialog, CAutoSubstDlg::CONTROL_KEY), c.key);
        PasteIntoPane(*dialog, c.fragment);
        auto* save = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_SAVE);
        EXPECT_EQ(save->isEnabled(), c.canSave) << c.key;
        // OnSave is called directly instead of clicking the button, so it must refuse the clashing
        // keys by itself even though their button is disabled.
        EXPECT_EQ(dialog->OnSave(), c.canSave && !c.message) << c.key;
        EXPECT_EQ(Shown(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.key;
        EXPECT_EQ(LookUp(c.key), c.stored ? c.stored : c.fragment) << c.key;
        // The dialog is closed after each case, so the next one starts with an empty key and pane;
        // entries already saved stay in the table.
        SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_CANCEL)->click();
        Settle();
    }
}

// A listed key chosen shows its fragment, which unchanged leaves Save off; Remove empties its settings value.
TEST_F(AutoSubstDlgTest, ChoosingAndRemovingAListedKey) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    // The order of these two calls fixes the settings index: "ab" is stored at 0 and "cd" at 1.
    Table().MarkAdded("ab", 2, "$\\alpha$");
    Table().MarkAdded("cd", 2, "$\\gamma$");
    ASSERT_TRUE(Table().Commit(true));
    QPointer<CAutoSubstDlg> dialog = OpenSubst(*view);
    ASSERT_TRUE(dialog);
    auto* keys = SubstControl<QListWidget>(*dialog, CAutoSubstDlg::CONTROL_KEYS);
    auto* key = SubstControl<QLineEdit>(*dialog, CAutoSubstDlg::CONTROL_KEY);
    auto* save = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_SAVE);
    auto* remove = SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_REMOVE);
    ASSERT_EQ(keys->count(), 2);
    keys->setCurrentRow(1);
    EXPECT_EQ(key->text(), QString("cd"));
    EXPECT_FALSE(save->isEnabled()) << "the pane holds the stored fragment";
    EXPECT_TRUE(remove->isEnabled());
    // Typing a listed key selects it.
    key->clear();
    QTest::keyClicks(key, "ab");
    EXPECT_EQ(keys->currentRow(), 0);
    EXPECT_FALSE(save->isEnabled());
    remove->click();
    EXPECT_EQ(keys->count(), 1);
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(LookUp("ab"), "(none)");
    // The removed entry leaves an empty value at index 0 and "cd" keeps index 1; later entries are
    // not moved down. All this is stored before the dialog closes.
    EXPECT_EQ(StoredEntry(0), "");
    EXPECT_EQ(StoredEntry(1), "cd,1,$\\gamma$");
    EXPECT_EQ(SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_CANCEL)->text(), QString("Close"));
    dialog->reject();
    Settle();
}

// The check box written with OK only; the dialog does not open on a read-only document.
TEST_F(AutoSubstDlgTest, TheCheckBoxAndReadOnlyDocuments) {
    CTesvikView* view = OpenView("alpha beta");
    ASSERT_NE(view, nullptr);
    // Cancel has to come first: it leaves the setting alone, so the box is ticked again in the
    // second round. After OK it would open unticked and the check on isChecked would fail.
    for (const bool accept : {false, true}) {
        QPointer<CAutoSubstDlg> dialog = OpenSubst(*view);
        ASSERT_TRUE(dialog);
        auto* on = SubstControl<QCheckBox>(*dialog, CAutoSubstDlg::CONTROL_ON);
        EXPECT_TRUE(on->isChecked());
        on->click();
        EXPECT_TRUE(SubstControl<QPushButton>(*dialog, CAutoSubstDlg::CONTROL_OK)->isEnabled());
        SubstControl<QPushButton>(*dialog, accept ? CAutoSubstDlg::CONTROL_OK : CAutoSubstDlg::CONTROL_CANCEL)->click();
        Settle();
        EXPECT_FALSE(dialog);
        int off = -1;
        ASSERT_TRUE(
            g_Settings->GetInt(SECTION_AUTO_SUBSTITUTION, KEY_AUTO_SUBSTITUTION_OFF, off, SETTINGS_LEVEL_USER_MACHINE));
        // The setting is the reverse of the box: unticking it and pressing OK stores 1, while
        // after Cancel the value still reads 0.
        EXPECT_EQ(off, accept ? 1 : 0);
        EXPECT_EQ(Table().IsOff(), accept);
    }

    CTesvikView* readOnly = OpenView("alpha", "docs/r.tex", true);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(OpenSubst(*readOnly), nullptr);
    // OpenSubst also gives null for a dialog of another kind, so this makes sure that no dialog
    // opened at all.
    EXPECT_TRUE(OpenFrames().empty());
}

} // namespace
