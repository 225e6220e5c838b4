/*
 * Checks how colour combos list, add, rename and save named colours, and how the dialog behind
 * OnMoreButton feeds them. Each test gets a new settings store in a temporary folder, held in
 * g_Settings, whose colour table is filled or read through Names(). Make puts combos on the shared
 * m_dialog, so a change made through one can be looked for in another. The colour dialog is
 * answered by a callback that has to be installed before the call that opens it, while message
 * boxes are read back as text from Shown().
 */
#include "controls_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/custom_color_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"

#include <QColorDialog>
#include <QLineEdit>
#include <filesystem>
#include <stdlib.h>

namespace {

class ColorComboTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_module.SetString(SECTION_CUSTOM_COLORS, "CustomColors");
        m_module.SetString(KEY_CUSTOM_COLORS_COLOR, "Color");
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/tesvik-test-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        // The application's settings store, whose named colours the choosers list.
        const SettingsHiveFiles hives{CPathName((m_folder / "machine.conf").c_str()),
                                      CPathName((m_folder / "config").c_str()), CPathName()};
        g_Settings = std::make_unique<CSettingsStore>(nullptr, &m_module, CPathName((m_folder / "tesvik.ins").c_str()),
                                                      CPathName(), "tesvik", "1.0", hives);
    }
    void TearDown() override {
        // Drops the callback, which may still refer to a local variable of a test body that has
        // ended.
        SetModalAnswerer({});
        // The combos go while g_Settings still exists; left to m_dialog, they would be destroyed
        // only after the store.
        for (CColorCombo* combo : m_combos)
            delete combo;
        g_Settings.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        ControlsTest::TearDown();
    }
    static CustomColorTable& Names() { return g_Settings->GetCustomColors().Table(); }
    CColorCombo& Make(ColorValue color) {
        // The size is read before push_back, so the first combo gets id 6100 and y 10, the second
        // id 6101 and y 50.
        auto* combo = new CColorCombo(&m_dialog, 6100 + static_cast<int>(m_combos.size()), 20, 26);
        combo->setGeometry(10, 10 + 40 * static_cast<int>(m_combos.size()), 300, 24);
        combo->SetNotify([this] { ++m_notified; });
        m_combos.push_back(combo);
        combo->Init(color);
        return *combo;
    }
    // The entries as "name=colour", the shown text in brackets when it differs from the name.
    static std::vector<std::string> Entries(const CColorCombo& combo) {
        std::vector<std::string> entries;
        for (int index = 0; index < combo.count(); ++index) {
            std::string entry =
                std::string(combo.EntryName(index).GetString()) + "=" + std::to_string(combo.EntryColor(index));
            // The angle brackets in the expected strings come from the item text itself; only the
            // separating space is added here.
            if (combo.itemText(index).toStdString() != combo.EntryName(index).GetString())
                entry += " " + combo.itemText(index).toStdString();
            entries.push_back(entry);
        }
        return entries;
    }
    // Answers the colour dialog with the colour and name.
    void AnswerColorDialog(ColorValue color, const char* name) {
        // The name is captured as a pointer, so it must outlive the callback, as the literals
        // passed here do. A dialog of another type makes the cast throw std::bad_cast.
        SetModalAnswerer([color, name](QDialog& dialog) {
            auto& colors = dynamic_cast<CCustomColorDlg&>(dialog);
            colors.GetColorDialog().setCurrentColor(ColorOfValue(color));
            colors.GetNameField().setText(name);
            colors.accept();
            return colors.result();
        });
    }

    std::filesystem::path m_folder;
    std::vector<CColorCombo*> m_combos;
    int m_notified = 0;
};

TEST_F(ColorComboTest, WithoutNamedColoursBlackIsListed) {
    CColorCombo& combo = Make(0);
    EXPECT_EQ(Entries(combo), std::vector<std::string>{"Black=0"});
    EXPECT_EQ(combo.GetColor(), 0u);
    CCharString text;
    EXPECT_STREQ(combo.GetColorText(text).GetString(), "0r,0g,0b");
}

TEST_F(ColorComboTest, AColourNotNamedIsAddedUnnamedToEveryChooser) {
    // Put into the table before any combo is made, so that both find it. With a name in the table,
    // Black is not listed by itself.
    Names()[0xEBCE87] = "Sky";
    CColorCombo& first = Make(0x123456);
    EXPECT_EQ(Entries(first), (std::vector<std::string>{"Sky=15453831", "Unnamed0=1193046 <Unnamed0>"}));
    EXPECT_EQ(first.GetColor(), 0x123456u);
    CColorCombo& second = Make(0xEBCE87);
    EXPECT_EQ(Entries(second), Entries(first));
    EXPECT_EQ(second.GetColor(), 0xEBCE87u);

    // A colour selected in one chooser that none lists is added to both.
    second.SelectColorNotify(0x00FF00);
    // The number counts on from Unnamed0. The first combo gains the entry but keeps its own
    // selection.
    EXPECT_EQ(Entries(first).back(), "Unnamed1=65280 <Unnamed1>");
    EXPECT_EQ(first.GetColor(), 0x123456u);
    EXPECT_EQ(second.GetColor(), 0x00FF00u);
}

TEST_F(ColorComboTest, NamesAreGivenRefusedAndMoved) {
    CColorCombo& first = Make(0x123456);
    CColorCombo& second = Make(0);
    // The reserved name is matched without regard to case.
    EXPECT_FALSE(first.AddNamedColor(CCharString("TRANSPARENT"), 5, true));
    EXPECT_EQ(Shown(), std::vector<std::string>{"reserved Transparent"});

    // The name Black moves to the colour, whose unnamed entry goes.
    EXPECT_TRUE(first.AddNamedColor(CCharString("Black"), 0x123456, true));
    // 0x123456 is 1193046. No Black=0 is left, because a name stands for one colour at a time.
    EXPECT_EQ(Entries(first), std::vector<std::string>{"Black=1193046"});
    EXPECT_EQ(Entries(second), Entries(first));

    first.SaveCustomColors();
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_STREQ(Names()[0x123456].GetString(), "Black");
    first.clear();
    // Saving replaces the old table instead of adding to it: the cleared Black is gone and the
    // unnamed entry is left out, so nothing remains.
    first.AddEntry(CCharString("Unnamed3"), 5, -1);
    first.SaveCustomColors();
    EXPECT_TRUE(Names().empty());
}

TEST_F(ColorComboTest, TheColourDialogNamesThePickedColour) {
    CColorCombo& combo = Make(0);
    AnswerColorDialog(0xEBCE87, "Sky");
    combo.OnMoreButton();
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Black=0", "Sky=15453831"}));
    EXPECT_EQ(combo.GetColor(), 0xEBCE87u);
    EXPECT_GT(m_notified, 0);

    // The reserved name is refused and the dialog stays open.
    int result = -1;
    SetModalAnswerer([&result](QDialog& dialog) {
        auto& colors = dynamic_cast<CCustomColorDlg&>(dialog);
        colors.GetNameField().setText("transparent");
        colors.accept();
        result = colors.result();
        return result;
    });
    combo.OnMoreButton();
    // The variable started as -1, so Rejected shows that the callback ran and that accept() was
    // refused.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Shown(), std::vector<std::string>{"reserved Transparent"});

    // A name another colour has: asked; No keeps both as they are.
    m_presenter.m_answers = {BUTTON_NO};
    AnswerColorDialog(0x0000FF, "Sky");
    combo.OnMoreButton();
    EXPECT_EQ(Shown().back(), "taken Sky");
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Black=0", "Sky=15453831"}));
    m_presenter.m_answers = {BUTTON_YES};
    // The callback installed for the No case is still in place and offers Sky for 0x0000FF again.
    // Answered Yes, the name leaves 15453831 for 255.
    combo.OnMoreButton();
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Black=0", "Sky=255"}));
}

} // namespace
