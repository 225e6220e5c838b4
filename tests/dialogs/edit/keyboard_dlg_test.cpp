/*
 * Checks how function-key combinations are written, read and classed, then works the keyboard
 * dialog on a small style file. The fixture loads that file into a style table and builds the
 * dialog on the table, so a binding can be followed from the captured key to the list line and on
 * to the file. A key code is the modifiers times 256 plus the key number less one, with Shift
 * counting 4 and Ctrl 2: Shift+F5 is 4 * 256 + 4, or 0x0404.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/special_edits.h"
#include "dialogs/edit/function_key_text.h"
#include "dialogs/edit/keyboard_dlg.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "foundation/app_services.h"
#include "foundation/settings_store.h"
#include "storage/style_table.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Theorem starts with two keys, 0x0404 for Shift+F5 and 0x0005 for F6, and Body Text with none, so
// the tests have a tag of each sort.
const char* const KEY_STYLE = "[Defaults]\nFont=Serif\n\n"
                              "[Fkeys]\n0x0404=Theorem\n0x0005=Theorem\n\n"
                              "[Theorem]\nKind=Theorem\nSize=10\n\n"
                              "[Body Text]\nKind=Paragraph\nSize=10\n";

class KeyboardDlgTest : public AnsweredDialogsTest {
protected:
    void SetUp() override {
        AnsweredDialogsTest::SetUp();
        WriteFile("styles/keys.cst", KEY_STYLE);
        // Bound to the program's function-key table, as the program's documents are.
        m_styles = std::make_unique<CDocStyleTable>(g_Settings.get(), m_app.get(), m_app->GetStyleEntryTable());
        ASSERT_TRUE(m_styles->LoadStyleFile(CPathName(Path("styles/keys.cst").c_str())));
        m_dialog = std::make_unique<CKeyboardDlg>(*m_styles);
        SelectTag("Theorem");
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: the dialog was built on the table, and the table on
        // the settings and the application.
        m_dialog.reset();
        m_styles.reset();
        AnsweredDialogsTest::TearDown();
    }
    // The name must match one line exactly. A failed assertion returns from this helper alone, and
    // the caller runs on, marked as failed.
    void SelectTag(const char* name) {
        const auto items = m_dialog->GetTags().findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        m_dialog->GetTags().setCurrentItem(items.front());
    }
    void Press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&m_dialog->GetCapture(), static_cast<Qt::Key>(key), modifiers);
    }
    QString Captured() { return m_dialog->GetCapture().text(); }
    // The buttons carry their decimal id as object name; an id without a button gives null.
    QPushButton* Button(int id) { return m_dialog->findChild<QPushButton*>(QString::number(id)); }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < m_dialog->GetBindings().count(); ++i)
            lines.push_back(m_dialog->GetBindings().item(i)->text().toStdString());
        return lines;
    }
    bool OwnerMayWrite() const {
        return (std::filesystem::status(Path("styles/keys.cst")).permissions() & std::filesystem::perms::owner_write) !=
               std::filesystem::perms::none;
    }

    std::unique_ptr<CDocStyleTable> m_styles;
    std::unique_ptr<CKeyboardDlg> m_dialog;
};

TEST(FunctionKeyTexts, ReadBackToTheirCodes) {
    const FunctionKeyWords words{"Ctrl", "Shift", "Alt"};
    // The text puts Shift before Ctrl before Alt, whatever the order of the flags or of the words.
    EXPECT_EQ(FunctionKeyText(KEY_MOD_CTRL | KEY_MOD_SHIFT, 7, words), "Shift+Ctrl+F7");
    EXPECT_EQ(FunctionKeyText(KEY_MOD_ALT | KEY_MOD_CTRL | KEY_MOD_SHIFT, 24, words), "Shift+Ctrl+Alt+F24");
    EXPECT_EQ(FunctionKeyCodeOfText("Shift+F5", words), 4 * 256 + 4);
    // F1 alone has the code 0, so a failure needs -1; F24 still reads, while F25 and an empty text
    // give -1.
    EXPECT_EQ(FunctionKeyCodeOfText("F1", words), 0);
    EXPECT_EQ(FunctionKeyCodeOfText("Shift+Ctrl+Alt+F24", words), 7 * 256 + 23);
    EXPECT_EQ(FunctionKeyCodeOfText("Shift+F25", words), -1);
    EXPECT_EQ(FunctionKeyCodeOfText("", words), -1);
    // The modifiers decide as much as the key: F10 is reserved but Ctrl+F10 is free, and Alt+F4
    // alone in this list is refused silently.
    const struct {
        const char* text;
        FunctionKeyUse use;
    } uses[] = {{"F1", KEY_RESERVED},        {"Shift+F1", KEY_RESERVED},       {"F10", KEY_RESERVED},
                {"Shift+F10", KEY_RESERVED}, {"Shift+Ctrl+F10", KEY_RESERVED}, {"Ctrl+F4", KEY_RESERVED},
                {"Alt+F6", KEY_RESERVED},    {"Ctrl+F6", KEY_RESERVED},        {"Alt+F4", KEY_REFUSED_SILENTLY},
                {"Ctrl+F1", KEY_FREE},       {"Shift+F5", KEY_FREE},           {"Ctrl+F10", KEY_FREE}};
    for (const auto& u : uses)
        EXPECT_EQ(FunctionKeyUseOf(FunctionKeyCodeOfText(u.text, words)), u.use) << u.text;
}

TEST_F(KeyboardDlgTest, ACapturedCombinationShowsShiftFirstAndReservedOnesAreEmptied) {
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Shift+F5 (this style)", "F6 (this style)"}));
    EXPECT_FALSE(Button(CKeyboardDlg::BIND_STYLE_ID)->isEnabled());
    Press(Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Captured(), "Shift+Ctrl+F7");
    EXPECT_TRUE(Button(CKeyboardDlg::BIND_STYLE_ID)->isEnabled());
    EXPECT_EQ(m_dialog->findChild<QLabel*>(QString::number(CKeyboardDlg::STYLE_TAG_ID))->text(), "(none)");
    Press(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(m_dialog->findChild<QLabel*>(QString::number(CKeyboardDlg::STYLE_TAG_ID))->text(), "Theorem");

    Press(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(Captured(), "");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "This key combination is reserved by the program.");
    EXPECT_FALSE(Button(CKeyboardDlg::BIND_STYLE_ID)->isEnabled());
    Press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(Captured(), "");
    EXPECT_EQ(Shown().size(), 1u) << "emptied silently";
    // The box is empty after Alt+F4, so a key is pressed first for Backspace to act on.
    Press(Qt::Key_F3, Qt::NoModifier);
    Press(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(Captured(), "");
}

TEST_F(KeyboardDlgTest, BindingWritesTheStyleFileAndAListedLineIsNotAddedTwice) {
    SelectTag("Body Text");
    EXPECT_TRUE(Lines().empty());
    // The second round binds the same key to the same tag again, which must leave one line.
    for (int round = 0; round < 2; ++round) {
        Press(Qt::Key_F8, Qt::ShiftModifier);
        Button(CKeyboardDlg::BIND_STYLE_ID)->click();
    }
    EXPECT_EQ(Lines(), std::vector<std::string>{"Shift+F8 (this style)"});
    EXPECT_EQ(Captured(), "");
    // Shift is 4 and F8 is 7, hence 0x0407.
    EXPECT_NE(ReadFile("styles/keys.cst").find("0x0407=Body Text"), std::string::npos);
    // A second table reads the file afresh, so the binding must have reached the disk and not only
    // m_styles.
    CDocStyleTable reread(g_Settings.get(), m_app.get());
    ASSERT_TRUE(reread.LoadStyleFile(CPathName(Path("styles/keys.cst").c_str())));
    CCharString name;
    int kind = 0;
    ASSERT_TRUE(reread.GetKeyTag(4 * 256 + 7, name, kind, CDocStyleTable::KEYS_DOCUMENT));
    EXPECT_EQ(name, "Body Text");

    Press(Qt::Key_F9, Qt::ControlModifier);
    Button(CKeyboardDlg::BIND_PROGRAM_ID)->click();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Shift+F8 (this style)", "Ctrl+F9 (all styles)"}));
    // Ctrl+F9 would be 2 * 256 + 8, or 0x0208.
    EXPECT_EQ(ReadFile("styles/keys.cst").find("0x0208"), std::string::npos) << "kept in the settings";
}

TEST_F(KeyboardDlgTest, RemovingEveryBindingOfAReadOnlyStyleFileAsksOnceAndLeavesItReadOnly) {
    std::filesystem::permissions(Path("styles/keys.cst"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    int choices = 0;
    // Any dialog but the read-only choice is rejected, and choices counts how often that one came
    // up.
    m_answer = [&](QDialog& dialog) {
        auto* choice = dynamic_cast<CReadOnlyChoiceDlg*>(&dialog);
        if (!choice)
            return static_cast<int>(QDialog::Rejected);
        ++choices;
        choice->SetChoice(CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY);
        return PressOk(dialog);
    };
    // Queued before the click, which puts the question while it runs.
    m_presenter->m_answers.push_back(BUTTON_YES);
    m_dialog->GetBindings().setCurrentRow(0);
    ASSERT_TRUE(Button(CKeyboardDlg::REMOVE_ALL_ID)->isEnabled());
    Button(CKeyboardDlg::REMOVE_ALL_ID)->click();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Shown().size(), 1u) << "one question";
    // Two bindings go, yet the choice is asked once for the file.
    EXPECT_EQ(choices, 1);
    EXPECT_FALSE(OwnerMayWrite()) << "read-only again";
    // The file itself is read, since an emptied list alone would not show that the lines left it.
    const std::string text = ReadFile("styles/keys.cst");
    EXPECT_EQ(text.find("0x0404"), std::string::npos);
    EXPECT_EQ(text.find("0x0005"), std::string::npos);
}

} // namespace
