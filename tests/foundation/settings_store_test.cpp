#include "buffer_bytes.h"
#include "settings_store_fixture.h"

#include "foundation/settings_store.h"
#include "support/file_size_limit.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

class SettingsStore : public SettingsStoreTest {};

} // namespace

TEST_F(SettingsStore, IntegersHonourChecksAndRanges) {
    CSettingsStore& store = Start();
    const struct {
        int key;
        const char* stored;
        int expected;
    } cases[] = {
        {101, "70", 70}, {101, "250", 50},  {101, "-5", 50}, {101, "12a", 50},
        {101, "", 0},    {101, "100", 100}, {102, "5", 5},   {102, "6", 5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.SetString(100, c.key, c.stored, SETTINGS_LEVEL_USER));
        int value = -1;
        EXPECT_TRUE(store.GetInt(100, c.key, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, c.expected) << c.key << " holding \"" << c.stored << "\"";
    }

    int count = -1;
    store.ApplyDefaults(count);
    EXPECT_EQ(UserValue("Opts", "Five"), "6") << "the defaults pass takes minimum = maximum as no range";
    store.SetString(100, 101, "250", SETTINGS_LEVEL_USER);
    store.ApplyDefaults(count);
    EXPECT_EQ(UserValue("Opts", "Percent"), "50") << "but it does mend a value out of a real range";
    EXPECT_EQ(count, 0);

    int value = -1;
    EXPECT_TRUE(store.GetInt(100, 199, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 0) << "a key neither in the schema nor stored reads as 0";
    int minimum = 0, maximum = 0;
    EXPECT_TRUE(store.GetRange(100, 101, minimum, maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    EXPECT_FALSE(store.GetRange(100, 103, minimum, maximum));
    EXPECT_FALSE(store.GetRange(100, 199, minimum, maximum));
}

TEST_F(SettingsStore, AMissingKeyBringsTheDefaultsIn) {
    CSettingsStore& store = Start();
    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 0)));
    EXPECT_EQ(UserValue("Opts", "Percent"), "<absent>");
    int value = -1;
    EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 50);
    EXPECT_EQ(UserValue("Opts", "Percent"), "50");
    EXPECT_EQ(UserValue("Opts", "Name"), "dflt");
    EXPECT_EQ(UserValue("Opts", "Digits"), "");
    EXPECT_EQ(UserValue("Opts", "Raw"), "<absent>") << "plain keys take no part in the defaults pass";
    EXPECT_EQ(UserValue("List.0000", "Count"), "7") << "keys of a list section are kept at section index 0";
}

// With a settings folder that cannot be written, every read of a missing key would try the defaults pass again.
TEST_F(SettingsStore, TheDefaultsPassRunsOncePerStart) {
    CSettingsStore& store = Start();
    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 0)));
    std::filesystem::remove(m_root / "config/tesvik/tesvik.ins");
    int value = -1;
    {
        const CFileSizeLimit unwritable(1);
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
            EXPECT_EQ(value, 50);
        }
    }
    EXPECT_EQ(m_presenter.m_shown.size(), 1u) << "one failed write is reported, not one per read";
    EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 50);
    EXPECT_EQ(UserValue("Opts", "Percent"), "<absent>") << "not tried again in the same start";
    EXPECT_FALSE(Exists("config/tesvik/tesvik.ins"));

    Start();
    EXPECT_TRUE(m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(UserValue("Opts", "Percent"), "50") << "the next start brings the defaults in";
}

// The settings file is read only up to 64 MiB: a value that would make it larger is refused, and the other settings
// are still there at the next start.
TEST_F(SettingsStore, AValueTheReaderWouldRefuseIsNotWritten) {
    CSettingsStore& store = Start();
    ASSERT_TRUE(store.SetInt(100, 101, 70, SETTINGS_LEVEL_USER));
    EXPECT_FALSE(store.SetString(100, 103, CCharString('x', 65 << 20), SETTINGS_LEVEL_USER));
    CCharString name;
    EXPECT_TRUE(store.GetString(100, 103, name, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(name, "dflt");
    Start();
    int value = -1;
    EXPECT_TRUE(m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 70);
}

TEST_F(SettingsStore, StringsHonourChecks) {
    CSettingsStore& store = Start();
    CCharString text("unchanged");
    ASSERT_TRUE(store.SetString(100, 104, "12a", SETTINGS_LEVEL_USER));
    EXPECT_FALSE(store.GetString(100, 104, text, SETTINGS_LEVEL_USER_MACHINE)) << "no default text to fall back on";
    EXPECT_EQ(text, "12a");
    ASSERT_TRUE(store.SetString(100, 104, "123", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetString(100, 104, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "123");

    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 103)));
    EXPECT_TRUE(store.GetString(100, 103, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "dflt");

    text = "unchanged";
    EXPECT_FALSE(store.GetString(100, 199, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "unchanged");
    ASSERT_TRUE(store.SetString(100, 199, "free text", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetString(100, 199, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "free text");
}

TEST_F(SettingsStore, WithoutASchemaOnlyStoredValuesCount) {
    CSettingsStore& store = Start("1.0", false);
    int value = 42;
    EXPECT_FALSE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 42);
    ASSERT_TRUE(store.SetInt(100, 101, 250, SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 250);
    int minimum = 0, maximum = 0;
    EXPECT_FALSE(store.GetRange(100, 101, minimum, maximum));
}

TEST_F(SettingsStore, ListItems) {
    const struct {
        const char* text;
        int n;
        const char* item;
    } reads[] = {{"a,b", 1, "a"}, {"a,b", 2, "b"}, {"a,b", 3, ""}, {"", 1, ""}, {"a,,c", 3, "c"}, {"a", 0, ""}};
    for (const auto& r : reads) {
        CCharString item("x");
        CSettingsStore::GetListItem(r.text, r.n, item);
        EXPECT_EQ(item, r.item) << r.text << " item " << r.n;
    }
    const struct {
        const char* text;
        int n;
        const char* item;
        const char* result;
    } writes[] = {{"a,b", 4, "x", "a,b,,x"}, {"a,b,c", 2, "x", "a,x,c"}, {"", 1, "x", "x"}, {"a,b", 1, "", ",b"}};
    for (const auto& w : writes) {
        CCharString text(w.text);
        CSettingsStore::SetListItem(text, w.n, w.item);
        EXPECT_EQ(text, w.result) << w.text << " item " << w.n;
    }

    CSettingsStore& store = Start();
    ASSERT_TRUE(store.SetString(100, 199, "a,b", SETTINGS_LEVEL_USER));
    CCharString item("x");
    EXPECT_TRUE(store.ReadValue(CSettingsKey(100, -1, 199, -1, 3), item, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(item, "");
    EXPECT_TRUE(store.WriteValue(CSettingsKey(100, -1, 199, -1, 4), "x", SETTINGS_LEVEL_USER));
    CCharString whole;
    EXPECT_TRUE(store.ReadValue(CSettingsKey(100, 199), whole, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(whole, "a,b,,x");
}

TEST_F(SettingsStore, EnumeratesASectionIntoABuffer) {
    CSettingsStore& store = Start();
    CSettingsKey single(0, 0);
    single.SetSectionName("Single");
    CSettingsKey value = single;
    value.SetKeyName("K");
    ASSERT_TRUE(store.WriteValue(value, "v", SETTINGS_LEVEL_USER));
    CByteBuffer buffer;
    EXPECT_TRUE(store.EnumToBuffer(single, buffer, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Bytes(buffer), std::string("K=v\0\0", 5));

    ASSERT_TRUE(store.DeleteKey(value));
    CByteBuffer empty;
    EXPECT_TRUE(store.EnumToBuffer(single, empty, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(Bytes(empty), std::string("\0\0", 2));

    ASSERT_TRUE(store.SetInt(100, 101, 3, SETTINGS_LEVEL_USER));
    CSettingsKey indexed(100, -1, 199, 2);
    ASSERT_TRUE(store.WriteValue(indexed, "two", SETTINGS_LEVEL_USER));
    CByteBuffer opts;
    EXPECT_TRUE(store.EnumToBuffer(CSettingsKey(100, 0), opts, SETTINGS_LEVEL_USER_MACHINE));
    const std::string text = Bytes(opts);
    EXPECT_NE(text.find(std::string("Percent=3\0", 10)), std::string::npos);
    EXPECT_NE(text.find(std::string("Extra.0002=two\0", 15)), std::string::npos);
    EXPECT_EQ(text.find("List"), std::string::npos) << "the next section ends the entries";

    CSettingsKey missing(0, 0);
    missing.SetSectionName("Missing");
    CByteBuffer none;
    EXPECT_FALSE(store.EnumToBuffer(missing, none, SETTINGS_LEVEL_USER_MACHINE));
}

TEST_F(SettingsStore, ExpandsMacros) {
    CSettingsStore& store = Start();
    const auto set = [&](const char* key, const char* value) {
        CSettingsKey address(120, 0);
        address.SetKeyName(key);
        ASSERT_TRUE(store.WriteValue(address, value, SETTINGS_LEVEL_USER));
    };
    set("INS_A", "1");
    set("INS_B", "<%INS_A%>");
    set("INS_SELF", "[%INS_SELF%]");
    set("INS_TWICE", "%INS_TWICE%%INS_TWICE%");

    const struct {
        const char* text;
        const char* result;
        bool replaced;
    } cases[] = {
        {"x%INS_A%y%INS_A%", "x1y1", true}, {"%INS_B%", "<1>", true},  {"%INS_MISSING%!", "!", true},
        {"x%INS_A", "x%INS_A", false},      {"plain", "plain", false},
    };
    for (const auto& c : cases) {
        CCharString text(c.text);
        EXPECT_EQ(store.ExpandMacros(text, 120, "%INS_"), c.replaced) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }

    CCharString self("%INS_SELF%");
    EXPECT_TRUE(store.ExpandMacros(self, 120, "%INS_")) << "a value naming its own macro ends";
    EXPECT_EQ(self.Left(16), "[[[[[[[[[[[[[[[[");
    CCharString twice("%INS_TWICE%");
    EXPECT_TRUE(store.ExpandMacros(twice, 120, "%INS_"));
    EXPECT_LE(twice.GetLength(), 1 << 18) << "and so does one that doubles at every round";
}

TEST_F(SettingsStore, AChangedVersionClearsTheUserSettingsOnce) {
    Start("1.0").SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    EXPECT_EQ(UserValue("Setup", "ProgramVersion"), "1.0");
    WriteFile("state.dat", "state");

    int value = 0;
    Start("1.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 70) << "the same version keeps the settings";
    EXPECT_TRUE(Exists("state.dat"));

    Start("2.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 50) << "a new version starts from the defaults";
    EXPECT_FALSE(Exists("state.dat")) << "and the per-user state file goes";

    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start("2.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 80) << "the next start of the new version clears nothing";
    EXPECT_EQ(UserValue("Setup", "ProgramVersion"), "2.0");
}

TEST_F(SettingsStore, AStaleMachineStampClearsNothing) {
    WriteFile("machine.conf", "[root/Setup]\nProgramVersion=0.9\n[root/Opts]\nPercent=20\n");
    Start("1.0").SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    int value = 0;
    Start("1.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 70) << "the read-only machine file cannot take the new stamp, so nothing is cleared for it";
}

TEST_F(SettingsStore, FindsTheLastSectionRecordOfAnId) {
    m_schema = Words({2, 100, 0, 0, 9999, 4, 101, 0, 1, 9999, 1, 0, 9, //
                      2, 100, 0, 0, 9999, 4, 101, 0, 1, 9999, 2, 0, 9, 0});
    CSettingsStore& store = Start();
    int value = 0;
    ASSERT_TRUE(store.SetString(100, 101, "x", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 2);
}

TEST_F(SettingsStore, ABrokenSchemaEndsWhereItStopsMakingSense) {
    const CByteBuffer schemas[] = {
        Words({4, 101}),                        // a record cut short
        Words({2, 100, 0, 0, 9999, 7, 101, 0}), // an unknown record type
        Words({2, 100, 0, 0}),                  // a section cut short
    };
    for (const CByteBuffer& schema : schemas) {
        m_schema = schema;
        CSettingsStore& store = Start();
        int value = 5;
        EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, 0);
    }
}

TEST_F(SettingsStore, TheRealSchemaKnowsTheFoundationsSettings) {
    CResourceModule english;
    CCharString error;
    ASSERT_TRUE(english.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error;
    const CByteBuffer* resource = english.FindData(CResourceModule::TYPE_RCDATA, 10003);
    ASSERT_NE(resource, nullptr);
    const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
    ASSERT_EQ(static_cast<uint32_t>(length + 2), resource->GetLength());
    m_schema = CByteBuffer();
    m_schema.Append(resource->GetData() + 2, length);

    CSettingsStore& store = Start("1.0", true, "", &english);
    const struct {
        int section, key, value, minimum, maximum;
    } cases[] = {
        {626, 633, 10, 0, 60}, {682, 687, 10, 1, 1000}, {682, 688, 10, 1, 1000},
        {682, 693, 0, 0, 1},   {788, 789, 1, 0, 1},     {850, 853, 0, 0, 2},
    };
    for (const auto& c : cases) {
        int value = -1, minimum = 1, maximum = 1;
        EXPECT_TRUE(store.GetInt(c.section, c.key, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, c.value) << c.section << "," << c.key;
        EXPECT_TRUE(store.GetRange(c.section, c.key, minimum, maximum));
        EXPECT_EQ(minimum, c.minimum) << c.section << "," << c.key;
        EXPECT_EQ(maximum, c.maximum) << c.section << "," << c.key;
    }
    EXPECT_EQ(UserValue("Application", "MaxMatrixRows"), "10");
}
