/*
 * Checks that the store uses file names exactly as given, even with a colon or a backslash in
 * them.
 */
#include "settings_store_fixture.h"

#include "foundation/settings_key.h"

namespace {

class SettingsPaths : public SettingsStoreTest {};

// The settings folder and the user's state file may bear any name that the file system allows.
TEST_F(SettingsPaths, SettingsFilesLieWhereTheirNamesSay) {
    const SettingsHiveFiles hives{PathName("machine.conf"), PathName("my:config\\1/tesvik"), PathName("state:1")};
    m_store = std::make_unique<CSettingsStore>(&m_schema, &m_module, PathName("program/tesvik.ins"), CPathName(),
                                               "root", "1.0", hives);
    ASSERT_TRUE(m_store->SetString(100, 101, "70", SETTINGS_LEVEL_USER));
    m_store.reset();
    EXPECT_TRUE(Exists("my:config\\1/tesvik/settings.conf"));
    EXPECT_FALSE(Exists("my"));

    WriteFile("state:1", "colon");
    // A decoy: this is the file that would go if the colon in "state:1" were taken for a folder
    // separator. It must survive the delete.
    WriteFile("state/1", "slash");
    CSettingsStore store(&m_schema, &m_module, PathName("program/tesvik.ins"), CPathName(), "root", "1.0", hives);
    EXPECT_TRUE(store.DeletePath(nullptr));
    EXPECT_FALSE(Exists("state:1"));
    EXPECT_EQ(ReadFile("state/1"), "slash");
}

} // namespace
