/*
 * Builds a dialog from a constant table of controls, then checks the widgets it yields and the
 * link between a check box and a stored setting. Ids in the table become object names, by which
 * the first test finds the widgets. The binding test stores a value, opens the dialog, flips the
 * check, closes the dialog and reads the setting again.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/described_dlg.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// An integer setting without a range of its own.
constexpr int kSection = 626;
constexpr int kKey = 632;

// A field with its label and spin control, and a group holding a check bound to the setting.
constexpr CDialogControl kControls[] = {
    {6174, CDialogControl::LABEL, STRING_OK, 0, 0, 0, 1, 1, 0, 0},
    {6035, CDialogControl::SPIN, 0, 0, 0, 1, 1, 1, 0, 0},
    {6207, CDialogControl::SPIN_BUTTON, 0, 6035, 0, 0, 1, 1, 0, 0},
    {6002, CDialogControl::GROUP, STRING_OK, 0, 1, 0, 1, 2, 0, 0},
    {6100, CDialogControl::CHECK, STRING_OK, 6002, 0, 0, 1, 1, kSection, kKey},
};
// OK_CANCEL brings the two buttons named 1 and 2, which have no row in kControls.
constexpr CDialogDescription kDescription{6417, STRING_OK, CDialogDescription::OK_CANCEL, kControls};

using DescribedDlgTest = DialogsTest;

TEST_F(DescribedDlgTest, TheControlsAreNamedByTheirIdsAndSitWhereDescribed) {
    CDescribedDlg dialog(kDescription, nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("6417"));
    for (const char* name : {"6174", "6035", "6207", "6002", "6100", "1", "2"})
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // The fourth field of a row ties it to another control: 6207 becomes the button of spin field
    // 6035, and check 6100 a child of group 6002.
    auto& field = dialog.GetControl<CSpinEdit>(6035);
    EXPECT_EQ(field.GetButton().objectName(), QStringLiteral("6207"));
    EXPECT_EQ(dialog.LabelOf(6035), &dialog.GetControl<QLabel>(6174)) << "a label names the control after it";
    EXPECT_EQ(dialog.GetControl<QCheckBox>(6100).parentWidget(), &dialog.GetControl<QGroupBox>(6002));
}

// The bound check shows the setting on opening; OK stores it, Cancel keeps the setting as it was.
TEST_F(DescribedDlgTest, ABoundCheckReadsItsSettingAndOkWritesItBack) {
    // With 1 stored the box opens checked and is flipped off, so OK leaves 0 and Cancel leaves 1.
    const struct {
        int stored;
        bool ok;
        int after;
    } cases[] = {{1, true, 0}, {0, true, 1}, {1, false, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_Settings->SetInt(kSection, kKey, c.stored, SETTINGS_LEVEL_USER));
        CDescribedDlg dialog(kDescription, nullptr);
        auto& check = dialog.GetControl<QCheckBox>(6100);
        EXPECT_EQ(check.isChecked(), c.stored != 0) << c.stored;
        check.setChecked(!check.isChecked());
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        // No case expects -1, so a read that left it untouched would show up.
        int stored = -1;
        ASSERT_TRUE(g_Settings->GetInt(kSection, kKey, stored, SETTINGS_LEVEL_USER));
        EXPECT_EQ(stored, c.after) << c.stored << (c.ok ? " OK" : " Cancel");
    }
}

} // namespace
