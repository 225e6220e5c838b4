/*
 * Checks the free helper functions that dialogs share: name validation, duplicate combo entries,
 * window placement, switching lists of controls, and converting pixels to twips. The tests do not
 * depend on each other; those that need controls create them on the fixture's m_dialog. Rules with
 * many cases are written as tables of input and expected result, run in a loop.
 */
#include "controls_fixture.h"

#include "dialogs/controls/dialog_items.h"
#include "dialogs/controls/name_checks.h"
#include "foundation/char_string.h"

#include <QComboBox>
#include <QPushButton>
#include <QRect>

namespace {

class DialogHelpersTest : public ControlsTest {};

TEST_F(DialogHelpersTest, KeyNamesAndLinkNamesRefuseTheirOwnCharacters) {
    struct Case {
        const char* name;
        bool key;
        bool link;
    };
    // Both kinds refuse braces, percent, hash, tab, the byte 0xE9 and an empty name, yet accept
    // 0x7F. Only key names refuse dollar, tilde and backslash; only link names refuse the double
    // quote and the greater-than sign.
    const Case cases[] = {
        {"word", true, true},      {"two words", true, true}, {"a{b", false, false}, {"a}b", false, false},
        {"50%", false, false},     {"a#b", false, false},     {"a$b", false, true},  {"a~b", false, true},
        {"a\\b", false, true},     {"a\"b", true, false},     {"a>b", true, false},  {"a\x7f", true, true},
        {"caf\xe9", false, false}, {"", false, false},        {"tab\there", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidKeyName(CCharString(c.name)), c.key) << c.name;
        EXPECT_EQ(IsValidLinkName(CCharString(c.name)), c.link) << c.name;
    }
}

TEST_F(DialogHelpersTest, ADuplicateComboEntryIsRefusedOnlyWhenItMatchesExactly) {
    m_module.SetString(MSG_DUPLICATE_ENTRY, "duplicate");
    auto* combo = new QComboBox(&m_dialog);
    combo->setEditable(true);
    // The exact match for "alpha" stands behind an entry that differs only in case, so a search
    // that gave up after the first caseless hit would miss it.
    combo->addItems({"Alpha", "alpha", "Beta"});
    EXPECT_TRUE(RejectDuplicateComboText(combo, CCharString("ALPHA")));
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(RejectDuplicateComboText(combo, CCharString("alpha")));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "duplicate");
    combo->setEditText("Beta");
    // With an empty string the combo's own edit text is checked instead: Beta is listed and
    // refused, Gamma is not listed and passes.
    EXPECT_FALSE(RejectDuplicateComboText(combo, CCharString()));
    combo->setEditText("Gamma");
    EXPECT_TRUE(RejectDuplicateComboText(combo, CCharString()));
}

TEST_F(DialogHelpersTest, AWindowIsCentredOnItsReferenceOrSlidBelowItsTop) {
    const QRect desktop(0, 0, 1280, 900);
    struct Case {
        QRect window;
        QRect reference;
        QPoint placed;
    };
    // The first window is centred: x is 100 + (600 - 200) / 2 = 300, y is 100 + (400 - 100) / 2 =
    // 250. The second lands at y 150, and the third would need 900 pixels where 800 are left.
    const Case cases[] = {
        {QRect(0, 0, 200, 100), QRect(100, 100, 600, 400), QPoint(300, 250)},
        // As wide and tall as the reference: an eighth of the room below its top.
        {QRect(0, 0, 600, 400), QRect(100, 100, 600, 400), QPoint(100, 100 + (900 - 100 - 400) / 8)},
        // No room below: it stays where it was, its size kept.
        {QRect(5, 5, 700, 900), QRect(100, 100, 600, 400), QPoint(5, 5)},
    };
    for (const Case& c : cases) {
        QRect window = c.window;
        PlaceWindowRect(window, c.reference, desktop);
        EXPECT_EQ(window.topLeft(), c.placed) << c.window.width();
        EXPECT_EQ(window.size(), c.window.size());
    }
}

TEST_F(DialogHelpersTest, ItemListsChangeOnlyTheItemsNamedUpToTheirEnd) {
    auto* first = new QPushButton(&m_dialog);
    first->setObjectName("6064");
    auto* second = new QPushButton(&m_dialog);
    second->setObjectName("6065");
    // Zero ends a list. 9999 matches no control and is passed over, so 6065 behind it is still
    // reached, whereas 6064 in the other list comes after the end.
    const int both[] = {6064, 9999, 6065, 0};
    const int none[] = {0, 6064};
    EnableDlgItems(&m_dialog, both, false);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EnableDlgItems(&m_dialog, none, true);
    EXPECT_FALSE(first->isEnabled());
    // A child of a hidden window is never visible, so without this the check after ShowDlgItems
    // would fail.
    m_dialog.show();
    HideDlgItems(&m_dialog, both);
    EXPECT_FALSE(first->isVisible());
    ShowDlgItems(&m_dialog, both);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(DialogHelpersTest, PixelsBecomeTwipsAtTheWindowsResolution) {
    QSize size(96, 48);
    EXPECT_FALSE(PixelsToTwips(nullptr, size));
    ASSERT_TRUE(PixelsToTwips(&m_dialog, size));
    // An inch of pixels is 1440 twips.
    if (m_dialog.logicalDpiX() == 96 && m_dialog.logicalDpiY() == 96) {
        EXPECT_EQ(size, QSize(1440, 720));
    } else {
        EXPECT_GT(size.width(), 0);
    }
}

} // namespace
