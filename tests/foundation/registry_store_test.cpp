/*
 * Checks a settings store that lays a writable user hive over a read-only machine hive, both kept
 * as text files in a temporary folder. The fixture writes the machine file and opens the store;
 * tests then address values through Key, read them back through Read, and pass a level that says
 * which hives take part and in what order. A first successful write creates the user file, which
 * some tests open again as a plain CSettingsHive to see what was stored. The last test stands
 * apart: it checks UserSettingsFolder and changes the process environment.
 */
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <vector>

namespace {

// A machine file with two sections and an empty user hive, both in the test's folder.
class RegistryStore : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Headers in the file use a slash where paths given to the hives use a backslash:
        // [root/Fonts] answers to root\Fonts.
        WriteFile("machine.conf", "[root/Fonts]\n"
                                  "Face=Latin Modern\n"
                                  "Size=10\n"
                                  "[root/Paths]\n"
                                  "Tex=/usr/bin/tex\n");
        m_store = std::make_unique<CRegistryStore>("root", Path("machine.conf").c_str(),
                                                   Path("user/settings.conf").c_str(), nullptr);
    }

    // An index of -1 means no index and leaves the name bare; 3 becomes the suffix .0003.
    static CSettingsKey Key(const char* section, const char* key, int sectionIndex = -1, int keyIndex = -1) {
        CSettingsKey address(0, sectionIndex, 0, keyIndex);
        address.SetSectionName(section);
        address.SetKeyName(key);
        return address;
    }

    // The result of ReadValue is dropped: a read that finds nothing leaves the text alone, so the
    // marker set beforehand tells a missing value from an empty one.
    CCharString Read(const CSettingsKey& key, int level = SETTINGS_LEVEL_USER_MACHINE) {
        CCharString text("<absent>");
        m_store->ReadValue(key, text, level);
        return text;
    }

    static std::vector<std::string> Names(const CByteBuffer& list) {
        std::vector<std::string> names;
        uint32_t position = 0;
        CCharString name;
        while (BufferNextString(list, position, name))
            names.push_back(name.GetString());
        return names;
    }

    std::unique_ptr<CRegistryStore> m_store;
};

} // namespace

TEST_F(RegistryStore, ReadsThroughTheChain) {
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Latin Modern");
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_USER), "<absent>");
    EXPECT_EQ(Read(Key("Fonts", "")), "<absent>") << "an empty key name reads nothing";
    EXPECT_EQ(Read(Key("", "Face")), "<absent>");

    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Face"), "Times", SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Times");
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_MACHINE), "Latin Modern");
    // The level's name gives the search order: with the machine first, the user's Times is never
    // reached.
    EXPECT_EQ(Read(Key("Fonts", "Face"), SETTINGS_LEVEL_MACHINE_USER), "Latin Modern");
}

// A user section hides the machine's section of the same name as a whole, not value by value.
// Without the copy, writing Bold would make Face and Size unreadable through the chain.
TEST_F(RegistryStore, ANewUserSectionStartsAsACopyOfTheMachineSection) {
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Bold"), "1", SETTINGS_LEVEL_USER_MACHINE));
    CSettingsHive user(Path("user/settings.conf").c_str(), false);
    CCharString text;
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Face", text));
    EXPECT_EQ(text, "Latin Modern");
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Size", text));
    EXPECT_TRUE(user.QueryValue("root\\Fonts", "Bold", text));
    EXPECT_FALSE(user.KeyExists("root\\Paths"));
    EXPECT_EQ(ReadFile("machine.conf").find("Bold"), std::string::npos) << "the machine file is never written";

    ASSERT_TRUE(m_store->WriteValue(Key("New", "K"), "v", SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("New", "K")), "v");
}

TEST_F(RegistryStore, TheMachineHiveIsReadOnly) {
    EXPECT_FALSE(m_store->WriteValue(Key("Fonts", "Face"), "x", SETTINGS_LEVEL_MACHINE));
    EXPECT_FALSE(m_store->WriteValue(Key("Other", "K"), "x", SETTINGS_LEVEL_MACHINE_USER))
        << "the section is created in the chain's first hive only";
    EXPECT_FALSE(m_store->Delete(Key("Paths", "Tex"), SETTINGS_LEVEL_MACHINE));
    EXPECT_EQ(Read(Key("Paths", "Tex")), "/usr/bin/tex");
    // A refused write must not even create the user file.
    EXPECT_FALSE(Exists("user/settings.conf"));
}

// Indexes are padded to four digits and longer ones kept whole. Each indexed name is a value of
// its own, so asking for Size without an index does not find Size.0003.
TEST_F(RegistryStore, ValueNamesCarryTheKeyIndex) {
    ASSERT_TRUE(m_store->WriteValue(Key("Sizes", "Size", -1, 3), "12", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Sizes", "Size", 2, 12345), "14", SETTINGS_LEVEL_USER));
    CSettingsHive user(Path("user/settings.conf").c_str(), false);
    CCharString text;
    EXPECT_TRUE(user.QueryValue("root\\Sizes", "Size.0003", text));
    EXPECT_EQ(text, "12");
    EXPECT_TRUE(user.QueryValue("root\\Sizes.0002", "Size.12345", text));
    EXPECT_EQ(text, "14");
    EXPECT_EQ(Read(Key("Sizes", "Size", -1, 3)), "12");
    EXPECT_EQ(Read(Key("Sizes", "Size")), "<absent>");
}

TEST_F(RegistryStore, ValuesOfAnyLengthReadBackWhole) {
    // The lengths lie on both sides of 512 and far beyond it. Each round overwrites the same
    // value, so the enumeration below still meets just one.
    for (int length : {511, 512, 600, 2000, 100000}) {
        const CCharString text('v', length);
        ASSERT_TRUE(m_store->WriteValue(Key("Long", "Text"), text, SETTINGS_LEVEL_USER));
        EXPECT_EQ(Read(Key("Long", "Text")), text) << length;
        // An empty key name starts before the section's first value, so the first step lands on
        // Text and reports a plain key, not a new section.
        auto handle = m_store->BeginEnum(Key("Long", ""), SETTINGS_LEVEL_USER);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(m_store->EnumNext(handle.get()), CRegistryStore::ENUM_KEY);
        CCharString enumerated;
        EXPECT_TRUE(m_store->EnumGetValue(handle.get(), enumerated));
        EXPECT_EQ(enumerated, text) << length;
    }
}

// How much of the address is filled decides what goes: section and key remove one value, a section
// alone goes with its values, and an empty address clears the user hive.
TEST_F(RegistryStore, Deletes) {
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Face"), "Times", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Mine", "K"), "v", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(m_store->Delete(Key("Fonts", "Face"), SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Fonts", "Face")), "<absent>") << "the user section still hides the machine's";
    // This 10 is the copy made when Times was written, not the machine's own value.
    EXPECT_EQ(Read(Key("Fonts", "Size")), "10");
    EXPECT_TRUE(m_store->Delete(Key("Fonts", ""), SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Fonts", "Face")), "Latin Modern");
    EXPECT_FALSE(m_store->Delete(Key("Fonts", ""), SETTINGS_LEVEL_USER));
    EXPECT_FALSE(m_store->Delete(Key("", "K"), SETTINGS_LEVEL_USER));

    EXPECT_TRUE(m_store->Delete(CSettingsKey(), SETTINGS_LEVEL_USER));
    EXPECT_EQ(Read(Key("Mine", "K")), "<absent>");
    EXPECT_EQ(Read(Key("Paths", "Tex")), "/usr/bin/tex");
}

TEST_F(RegistryStore, ListsSections) {
    ASSERT_TRUE(m_store->WriteValue(Key("Mine", "K"), "v", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Paths", "K"), "v", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "K", 2), "v", SETTINGS_LEVEL_USER));
    CByteBuffer list;
    EXPECT_TRUE(m_store->ListSections(CSettingsKey(), list, SETTINGS_LEVEL_USER_MACHINE));
    // User sections come first, then machine sections not yet listed, so Paths, present in both
    // hives, appears once. Names must be compared whole, or Fonts would be dropped because
    // Fonts.0002 is already there.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Mine", "Paths", "Fonts.0002", "Fonts"}))
        << "a name that merely begins like a listed one is listed too";
    // Each name counts its terminating zero and one more zero closes the list: 29 bytes in all.
    EXPECT_EQ(list.GetLength(), 5 + 6 + 11 + 6 + 1u);

    CByteBuffer from;
    // The key name decides whether the start section is included: left empty, the list begins with
    // Paths itself; given, it begins after it.
    EXPECT_TRUE(m_store->ListSections(Key("Paths", ""), from, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Names(from), (std::vector<std::string>{"Paths", "Fonts.0002", "Fonts"}));
    CByteBuffer after;
    EXPECT_TRUE(m_store->ListSections(Key("Paths", "K"), after, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Names(after), (std::vector<std::string>{"Fonts.0002", "Fonts"}));

    CRegistryStore empty("root", Path("none.conf").c_str(), Path("none2.conf").c_str(), nullptr);
    CByteBuffer nothing;
    EXPECT_FALSE(empty.ListSections(CSettingsKey(), nothing, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(nothing.GetLength(), 2u);
}

TEST_F(RegistryStore, EnumeratesFromAValueOnward) {
    // This write creates the user's Fonts and copies Face and Size into it, which is why Size
    // still yields 10 below.
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Size", -1, 1), "11", SETTINGS_LEVEL_USER));
    ASSERT_TRUE(m_store->WriteValue(Key("Fonts", "Size", -1, 2), "12", SETTINGS_LEVEL_USER));
    // The user's Fonts now holds Face, Size, Size.0001 and Size.0002; Paths comes from the machine.
    auto handle = m_store->BeginEnum(Key("Fonts", "Face"), SETTINGS_LEVEL_USER_MACHINE);
    ASSERT_NE(handle, nullptr);
    struct Step {
        int kind;
        const char* section;
        const char* key;
        int keyIndex;
        const char* value;
    };
    // Enumeration begins after the start value, so Face is not reported. A step that changes only
    // the index is ENUM_KEY_INDEX. The machine's Fonts is skipped because the user's hides it, and
    // ENUM_NEW_SECTION already stands on the first value of Paths.
    const Step steps[] = {
        {CRegistryStore::ENUM_KEY, "Fonts", "Size", -1, "10"},
        {CRegistryStore::ENUM_KEY_INDEX, "Fonts", "Size", 1, "11"},
        {CRegistryStore::ENUM_KEY_INDEX, "Fonts", "Size", 2, "12"},
        {CRegistryStore::ENUM_NEW_SECTION, "Paths", "Tex", -1, "/usr/bin/tex"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(m_store->EnumNext(handle.get()), step.kind) << step.key << step.keyIndex;
        CSettingsKey key;
        CCharString value;
        EXPECT_TRUE(m_store->EnumGetKey(handle.get(), key));
        EXPECT_TRUE(m_store->EnumGetValue(handle.get(), value));
        EXPECT_EQ(key.m_sectionName, step.section);
        EXPECT_EQ(key.m_keyName, step.key);
        EXPECT_EQ(key.m_keyIndex, step.keyIndex);
        EXPECT_EQ(value, step.value);
    }
    EXPECT_EQ(m_store->EnumNext(handle.get()), CRegistryStore::ENUM_NO_SECTION);
    m_store->EndEnum(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(m_store->EnumNext(nullptr), CRegistryStore::ENUM_OPEN_FAILED);

    EXPECT_EQ(m_store->BeginEnum(Key("Fonts", "Missing"), SETTINGS_LEVEL_USER_MACHINE), nullptr);
    CSettingsEnum forged;
    // A handle whose m_tag is 0 is refused just like a null one.
    forged.m_tag = 0;
    EXPECT_EQ(m_store->EnumNext(&forged), CRegistryStore::ENUM_OPEN_FAILED);
}

TEST_F(RegistryStore, ParsesAndBuildsKeyPaths) {
    CSettingsKey key;
    EXPECT_TRUE(m_store->ParseKeyPath("root\\Fonts.0012", key));
    EXPECT_EQ(key.m_sectionName, "Fonts");
    EXPECT_EQ(key.m_sectionIndex, 12);
    EXPECT_TRUE(key.m_keyName.IsEmpty());
    // The key object is reused: the second parse must reset the section index from 12 to -1, as
    // this path has no section suffix.
    EXPECT_TRUE(m_store->ParseKeyPath("root\\Fonts\\Size.12345", key));
    EXPECT_EQ(key.m_sectionIndex, -1);
    EXPECT_EQ(key.m_keyName, "Size");
    EXPECT_EQ(key.m_keyIndex, 12345) << "an index of five digits reads back whole";

    CCharString path;
    EXPECT_TRUE(m_store->BuildKeyPath(Key("Fonts", "Size", 12, 3), path, false));
    EXPECT_EQ(path, "root\\Fonts.0012\\Size.0003");
    EXPECT_TRUE(m_store->BuildKeyPath(Key("Fonts", "Size", 12, 3), path, true));
    EXPECT_EQ(path, "root\\Fonts.0012");
    EXPECT_FALSE(m_store->BuildKeyPath(Key("", "Size"), path, false));

    CRegistryStore defaulted("", Path("m").c_str(), Path("u").c_str(), nullptr);
    EXPECT_EQ(defaulted.GetRootPath(), CRegistryStore::DEFAULT_ROOT);
}

TEST(UserSettingsFolder, FollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    // Afterwards saved only tells whether the variable was set, so an unset one is removed again
    // rather than left empty.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(UserSettingsFolder(), "/tmp/xdg-test/tesvik");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // The fallback can be predicted here only when HOME is itself an absolute path.
    if (!home.empty() && home[0] == '/') {
        EXPECT_EQ(UserSettingsFolder(), (home + "/.config/tesvik").c_str());
    }
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}
