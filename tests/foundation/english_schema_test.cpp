#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using EnglishSchemaTest = OwnSettingsTest;

// Values written to settings of the English library's schema read back within the ranges their options give; a value
// out of range reads as the default.
TEST_F(EnglishSchemaTest, SettingsReadBackWithinTheirRanges) {
    struct Case {
        int section, key, stored, read;
    };
    const Case cases[] = {
        {SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 4, 4},
        {SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 2, 2},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 1000, 1000},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 1001, 10},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, 0, 10},
        {SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM, 401, 100},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Settings().SetInt(c.section, c.key, c.stored, SETTINGS_LEVEL_USER));
        int value = -1;
        EXPECT_TRUE(Settings().GetInt(c.section, c.key, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, c.read) << c.section << "," << c.key << " = " << c.stored;
    }
}

// The marker colour is a setting of its own: empty (every part 0) until a colour is written, which reads back as it
// was written.
TEST_F(EnglishSchemaTest, TheMarkerColourIsASetting) {
    CCharString text("unread");
    EXPECT_TRUE(
        Settings().GetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(
        Settings().SetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, "0r,128g,255b", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(
        Settings().GetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "0r,128g,255b");
    CSettingsKey byName;
    byName.SetSectionName("MainWindow");
    byName.SetKeyName("MarkerColour");
    CCharString stored;
    EXPECT_TRUE(Settings().ReadValue(byName, stored, SETTINGS_LEVEL_USER));
    EXPECT_EQ(stored, "0r,128g,255b") << "stored under its name";
}

} // namespace
