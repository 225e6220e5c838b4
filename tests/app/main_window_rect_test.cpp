/*
 * Checks how the main window's rectangle is saved, read back and fitted to the screen. The placing
 * test hands its edges straight to RestoredWindowRect, while the other two go through the settings
 * store and read with ReadSavedWindowRect. A rectangle travels as four edges, so the tests compare
 * edges rather than QRect values.
 */
#include "app/main_window_rect.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"

namespace {

using MainWindowRectTest = SettingsTest;

// The rectangle as its four edges, the way the settings keep it.
CSavedWindowRect Edges(const QRect& rect) {
    // The sums are needed because QRect's own right() and bottom() lie one less than left + width
    // and top + height.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void ExpectEdges(const CSavedWindowRect& actual, const CSavedWindowRect& expected, const std::string& label) {
    EXPECT_EQ(actual.m_left, expected.m_left) << label;
    EXPECT_EQ(actual.m_top, expected.m_top) << label;
    EXPECT_EQ(actual.m_right, expected.m_right) << label;
    EXPECT_EQ(actual.m_bottom, expected.m_bottom) << label;
}

int StoredInt(int key) {
    // The start value is neither 0 nor 1, so a flag that is never filled in cannot pass for a
    // stored one.
    int value = -12345;
    g_Settings->GetInt(SECTION_MAIN_WINDOW, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

} // namespace

// Each axis is judged alone, and centring keeps the size. With left -11 and right 589 the width is
// 600, so left becomes (1024 - 600) / 2 = 212 while top stays 100.
TEST(RestoredWindowRectTest, AnEdgeOffTheScreenCentresTheWindowOnThatAxis) {
    const QSize screen(1024, 768);
    const struct {
        const char* label;
        CSavedWindowRect saved;
        CSavedWindowRect expected;
    } cases[] = {
        {"left -11 is off: centred", {-11, 100, 589, 500}, {212, 100, 812, 500}},
        {"left -10 stays", {-10, 100, 590, 500}, {-10, 100, 590, 500}},
        {"left beyond width - 20", {1005, 100, 1405, 500}, {312, 100, 712, 500}},
        {"left at width - 20 stays", {1004, 100, 1404, 500}, {1004, 100, 1404, 500}},
        {"top off: centred vertically only", {50, -11, 450, 389}, {50, 184, 450, 584}},
        {"top beyond height - 20", {50, 749, 450, 849}, {50, 334, 450, 434}},
    };
    for (const auto& c : cases)
        ExpectEdges(Edges(RestoredWindowRect(screen, c.saved)), c.expected, c.label);
    // Without a saved rectangle the window starts at 10, 10 and ends 20 short of the screen: 1024
    // - 20 = 1004 and 768 - 20 = 748.
    ExpectEdges(Edges(RestoredWindowRect(screen, std::nullopt)), {10, 10, 1004, 748}, "nothing saved");
}

TEST_F(MainWindowRectTest, OnlyARectangleOfFourEdgesWithWidthAndHeightIsRead) {
    // A left edge of -11 is off the screen for RestoredWindowRect, yet it is read here: only the
    // order of the edges decides.
    const struct {
        const char* label;
        int left, top, right, bottom;
        bool usable;
    } cases[] = {
        {"a rectangle", -11, 20, 589, 420, true},
        {"right at left", 100, 20, 100, 420, false},
        {"right before left", 100, 20, 50, 420, false},
        {"bottom at top", 100, 20, 500, 20, false},
    };
    for (const auto& c : cases) {
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_LEFT, c.left, SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_TOP, c.top, SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_RIGHT, c.right, SETTINGS_LEVEL_USER);
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_BOTTOM, c.bottom, SETTINGS_LEVEL_USER);
        const std::optional<CSavedWindowRect> saved = ReadSavedWindowRect();
        ASSERT_EQ(saved.has_value(), c.usable) << c.label;
        if (saved)
            ExpectEdges(*saved, {c.left, c.top, c.right, c.bottom}, c.label);
    }
    g_Settings->DeleteKey(CSettingsKey(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_BOTTOM));
    EXPECT_FALSE(ReadSavedWindowRect()) << "an edge is missing";
}

TEST_F(MainWindowRectTest, TheRectangleIsKeptOnlyWhenTheWindowIsLeftNormal) {
    EXPECT_FALSE(ReadSavedWindowRect()) << "a first run has none";
    SaveWindowRect(QRect(-5, 30, 640, 480), true, false);
    // The right edge is -5 + 640 = 635 and the bottom one 30 + 480 = 510.
    ExpectEdges(*ReadSavedWindowRect(), {-5, 30, 635, 510}, "normal");
    EXPECT_EQ(StoredInt(KEY_MAIN_WINDOW_MAXIMIZED), 0);

    // Maximized: the flag changes, the rectangle of the normal window stays.
    SaveWindowRect(QRect(0, 0, 1024, 768), false, true);
    ExpectEdges(*ReadSavedWindowRect(), {-5, 30, 635, 510}, "maximized");
    EXPECT_EQ(StoredInt(KEY_MAIN_WINDOW_MAXIMIZED), 1);
}
