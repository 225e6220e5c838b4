#include "../dialogs_fixture.h"

#include "dialogs/framework/dialog_look.h"
#include "dialogs/framework/zj_custom_dlg.h"

#include <QPalette>
#include <gtest/gtest.h>

namespace {

// A control without an entry takes the dialog's (control 0); a code with neither takes its fallback code's dialog
// entry, never a fallback's control entry.
TEST(DialogLook, ReadsTheControlThenTheDialogThenTheFallback) {
    CDialogLook look;
    EXPECT_FALSE(look.HasAttributesFor(0));
    ASSERT_TRUE(look.SetValueAttribute(CDialogLook::LOOK_TEXT, 0x0000FF, 0));
    ASSERT_TRUE(look.SetValueAttribute(CDialogLook::LOOK_EDIT_TEXT, 0x00FF00, 0));
    ASSERT_TRUE(look.SetValueAttribute(CDialogLook::LOOK_EDIT_TEXT, 0xFF0000, 6100));
    ASSERT_TRUE(look.SetValueAttribute(CDialogLook::LOOK_BACKGROUND, 0x123456, 6100));
    struct Case {
        int code;
        int control;
        std::optional<int> value;
    } cases[] = {
        {CDialogLook::LOOK_EDIT_TEXT, 6100, 0xFF0000},  // the control's own
        {CDialogLook::LOOK_EDIT_TEXT, 6101, 0x00FF00},  // the dialog's
        {CDialogLook::LOOK_LIST_TEXT, 6100, 0x0000FF},  // the fallback's dialog entry
        {CDialogLook::LOOK_DIALOG_BACKGROUND, 6100, std::nullopt}, // a fallback's control entry does not count
        {CDialogLook::LOOK_CAPTION_FONT, 0, std::nullopt},         // no fallback
    };
    for (const Case& c : cases)
        EXPECT_EQ(look.GetValueAttribute(c.code, c.control), c.value) << c.code << " " << c.control;
    EXPECT_TRUE(look.HasAttributesFor(6100));
    EXPECT_FALSE(look.HasAttributesFor(6101));
}

// Brush codes keep a solid brush of their colour; the menu bitmap is not kept.
TEST(DialogLook, BrushesFollowTheirColourAndBitmapsAreRefused) {
    CDialogLook look;
    ASSERT_TRUE(look.SetValueAttribute(CDialogLook::LOOK_DIALOG_BACKGROUND, 0x0000FF, 0));
    EXPECT_EQ(look.BrushOf(CDialogLook::LOOK_DIALOG_BACKGROUND, 0).color(), QColor(255, 0, 0));
    ASSERT_TRUE(look.SetObjectAttribute(CDialogLook::LOOK_EDIT_BACKGROUND, QBrush(QColor(0, 0, 255)), 0));
    EXPECT_EQ(look.GetValueAttribute(CDialogLook::LOOK_EDIT_BACKGROUND, 0), 0xFF0000);
    EXPECT_FALSE(look.SetValueAttribute(CDialogLook::LOOK_MENU_BITMAP, 10500, 0));
    EXPECT_EQ(look.GetObjectAttribute(CDialogLook::LOOK_MENU_BITMAP, 0), nullptr);
}

// Pane controls (6215 to 6225) take the pane class and masks; others the control ones.
TEST(DialogLook, PaneControlsTakeThePaneClassAndMasks) {
    CDialogLook look;
    look.SetObjectAttribute(CDialogLook::LOOK_PANE_CLASS, CCharString("CTesvikView"), 0);
    look.SetValueAttribute(CDialogLook::LOOK_PANE_AND_MASK, 0x00310000, 0);
    look.SetValueAttribute(CDialogLook::LOOK_PANE_OR_MASK, 0x50800000, 0);
    for (const int id : {6215, 6225}) {
        EXPECT_STREQ(look.GetControlClass(id).GetString(), "CTesvikView") << id;
        uint32_t style = 0x00B30000;
        EXPECT_TRUE(look.ApplyStyleMasks(style, id));
        EXPECT_EQ(style, 0x50B10000u) << id;
    }
    EXPECT_TRUE(look.GetControlClass(6226).IsEmpty());
    uint32_t style = 0x00B30000;
    EXPECT_FALSE(look.ApplyStyleMasks(style, 6214));
    EXPECT_EQ(style, 0x00B30000u);
}

// The dialog's own colours reach its palette; without a look the palette stays the application's.
TEST_F(DialogsTest, TheDialogsLookColoursReachItsPalette) {
    CZJCustomDlg plain(7000, nullptr);
    EXPECT_EQ(plain.GetLook(), nullptr);
    CZJCustomDlg dialog(7000, nullptr);
    dialog.SetLookValue(CDialogLook::LOOK_DIALOG_TEXT, 0x00FF00, 0);
    ASSERT_NE(dialog.GetLook(), nullptr);
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(dialog.palette().color(QPalette::Base), plain.palette().color(QPalette::Base));
}

} // namespace
