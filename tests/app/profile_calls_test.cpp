/*
 * Checks reading and writing settings by section and entry name, including the defaults for
 * unusable values and the meaning of null arguments. The fixture installs a store as g_Settings
 * before each test, and the calls under test work on that store.
 */
#include "app/profile_calls.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "foundation/settings_key.h"

#include <string>

namespace {

using ProfileCallsTest = SettingsTest;

CCharString Stored(const char* section, const char* entry) {
    CSettingsKey key;
    key.SetSectionName(section);
    key.SetKeyName(entry);
    CCharString text;
    return g_Settings->ReadValue(key, text, SETTINGS_LEVEL_USER_MACHINE) ? text : CCharString("<none>");
}

} // namespace

TEST_F(ProfileCallsTest, IntegersReadBackOnlyWhenTheyAreWholeNumbersOfZeroOrMore) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"7", 7}, {"0", 0}, {"-5", 42}, {"7x", 42}, {"", 42}, {" 7", 42}, {"99999999999", 42}};
    for (const auto& c : cases) {
        // The values are written as text so that malformed ones can be stored. A sign, a trailing
        // letter, a leading space, an empty text or a number too large for an int gives the
        // default 42.
        ASSERT_TRUE(WriteProfileString("Recent File List", "File1", c.stored));
        EXPECT_EQ(GetProfileInt("Recent File List", "File1", 42), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_EQ(GetProfileInt("Recent File List", "Missing", 42), 42);
    EXPECT_EQ(GetProfileInt(nullptr, "File1", 42), 42);
    EXPECT_EQ(GetProfileInt("Recent File List", nullptr, 42), 42);
}

TEST_F(ProfileCallsTest, WritesStoreUnderTheNamesAndNullsDelete) {
    ASSERT_TRUE(WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_STREQ(Stored("Settings", "PreviewPages").GetString(), "2");
    EXPECT_EQ(GetProfileInt("Settings", "PreviewPages", 1), 2);
    // A refused write must leave the 2 stored above as it was.
    EXPECT_FALSE(WriteProfileInt(nullptr, "PreviewPages", 3));
    EXPECT_FALSE(WriteProfileInt("Settings", nullptr, 3));
    EXPECT_EQ(GetProfileInt("Settings", "PreviewPages", 1), 2);

    ASSERT_TRUE(WriteProfileString("Bars", "Visible", "yes"));
    ASSERT_TRUE(WriteProfileString("Bars", "Docked", "left"));
    EXPECT_STREQ(GetProfileString("Bars", "Visible", "no").GetString(), "yes");
    ASSERT_TRUE(WriteProfileString("Bars", "Docked", nullptr));
    EXPECT_STREQ(GetProfileString("Bars", "Docked", "gone").GetString(), "gone") << "a null value deletes the entry";
    EXPECT_STREQ(GetProfileString("Bars", "Visible", "no").GetString(), "yes") << "and only that entry";

    ASSERT_TRUE(WriteProfileString("Bars", nullptr, "ignored"));
    EXPECT_STREQ(Stored("Bars", "Visible").GetString(), "<none>") << "a null entry deletes the section";
    EXPECT_STREQ(Stored("Settings", "PreviewPages").GetString(), "2") << "and only that section";
    EXPECT_FALSE(WriteProfileString(nullptr, "Visible", "yes"));
    EXPECT_STREQ(GetProfileString(nullptr, "Visible", "default").GetString(), "default");
}
