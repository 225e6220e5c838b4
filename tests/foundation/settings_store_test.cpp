/*
 * Runs the settings store, its addresses, list settings, named colours and file type lists against
 * files in a temporary folder. Values are written through the store and read back either through
 * it, where the schema's checks and defaults apply, or through UserValue, which opens the user's
 * settings file by itself and shows what was really stored. Start stands for a program start: it
 * drops the old store and makes a new one over the same files, so the files are what carries state
 * from one start to the next. Lists, colours and file types are all comma-separated texts kept
 * under keys of that store.
 */
#include "buffer_bytes.h"
#include "settings_store_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/custom_colors.h"
#include "foundation/file_type_list.h"
#include "foundation/list_settings.h"
#include "foundation/resource_module.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "support/file_size_limit.h"
#include "support/settings_fixture.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SettingsStore : public SettingsStoreTest {};

} // namespace

TEST_F(SettingsStore, IntegersHonourChecksAndRanges) {
    CSettingsStore& store = Start();
    // SetString takes each text as it stands; the checks act on reading. 250, -5 and 12a fail the
    // digits check or the range 0-100 and give the default 50, while 100 is still inside. An empty
    // text reads as 0, not as the default.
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

    // Key 102 still holds 6 from the last case. GetInt just answered 5 for it, yet the pass leaves
    // the 6 in the file, so the two judge a range of 5-5 differently and cannot share one range
    // check.
    int count = -1;
    store.ApplyDefaults(count);
    EXPECT_EQ(UserValue("Opts", "Five"), "6") << "the defaults pass takes minimum = maximum as no range";
    store.SetString(100, 101, "250", SETTINGS_LEVEL_USER);
    store.ApplyDefaults(count);
    EXPECT_EQ(UserValue("Opts", "Percent"), "50") << "but it does mend a value out of a real range";
    // Replacing 250 by 50 does not raise the count.
    EXPECT_EQ(count, 0);

    // This holds while a schema is present: GetInt succeeds with 0 for an unknown key, whereas
    // GetString fails for the same key, and without a schema GetInt fails too.
    int value = -1;
    EXPECT_TRUE(store.GetInt(100, 199, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 0) << "a key neither in the schema nor stored reads as 0";
    int minimum = 0, maximum = 0;
    EXPECT_TRUE(store.GetRange(100, 101, minimum, maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    // Key 103 is in the schema but is a string, and 199 is not there at all; neither has a range
    // to give.
    EXPECT_FALSE(store.GetRange(100, 103, minimum, maximum));
    EXPECT_FALSE(store.GetRange(100, 199, minimum, maximum));
}

TEST_F(SettingsStore, AMissingKeyBringsTheDefaultsIn) {
    CSettingsStore& store = Start();
    // A key id of 0 names no key, so the delete takes the whole section. The GetInt below then
    // finds nothing stored under 101 and starts the defaults pass, which fills in Name and Digits
    // as well, not just the key that was asked for.
    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 0)));
    EXPECT_EQ(UserValue("Opts", "Percent"), "<absent>");
    int value = -1;
    EXPECT_TRUE(store.GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 50);
    EXPECT_EQ(UserValue("Opts", "Percent"), "50");
    EXPECT_EQ(UserValue("Opts", "Name"), "dflt");
    // The schema gives Digits no default text, but the pass still stores an empty value. That
    // differs from "<absent>", which UserValue returns when the file has no such key.
    EXPECT_EQ(UserValue("Opts", "Digits"), "");
    EXPECT_EQ(UserValue("Opts", "Raw"), "<absent>") << "plain keys take no part in the defaults pass";
    EXPECT_EQ(UserValue("List.0000", "Count"), "7") << "keys of a list section are kept at section index 0";
}

// With a settings folder that cannot be written, every read of a missing key would try the defaults pass again.
TEST_F(SettingsStore, TheDefaultsPassRunsOncePerStart) {
    CSettingsStore& store = Start();
    // Both the section and tesvik.ins are taken away first, so that the checks after the loop can
    // tell whether the pass was tried a second time in this start.
    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 0)));
    std::filesystem::remove(m_root / "config/tesvik/tesvik.ins");
    int value = -1;
    {
        // The limit lasts until this block closes. Writing works again after it, so a value still
        // absent then shows that the pass was not repeated, rather than that it failed once more.
        const CFileSizeLimit unwritable(1);
        // Nothing can be stored, but each read still succeeds with the schema's default.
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

    // Start destroys the store that the local reference names, so the lines below must go through
    // m_store.
    Start();
    EXPECT_TRUE(m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(UserValue("Opts", "Percent"), "50") << "the next start brings the defaults in";
}

// The settings file is read only up to 64 MiB: a value that would make it larger is refused, and the other settings
// are still there at the next start.
TEST_F(SettingsStore, AValueTheReaderWouldRefuseIsNotWritten) {
    CSettingsStore& store = Start();
    ASSERT_TRUE(store.SetInt(100, 101, 70, SETTINGS_LEVEL_USER));
    // 65 << 20 is 68,157,440 characters, just over the limit of 64 MiB, which is 67,108,864 bytes.
    EXPECT_FALSE(store.SetString(100, 103, CCharString('x', 65 << 20), SETTINGS_LEVEL_USER));
    CCharString name;
    // The refused text must not linger in memory either: the running store still answers with the
    // default.
    EXPECT_TRUE(store.GetString(100, 103, name, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(name, "dflt");
    Start();
    int value = -1;
    EXPECT_TRUE(m_store->GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(value, 70);
}

TEST_F(SettingsStore, StringsHonourChecks) {
    CSettingsStore& store = Start();
    // The preset text shows whether a failing read touched its output. With 12a stored, GetString
    // returns false and yet hands over the 12a; for the unknown key 199 it returns false and
    // leaves the output alone. Callers can't take false to mean "unchanged".
    CCharString text("unchanged");
    ASSERT_TRUE(store.SetString(100, 104, "12a", SETTINGS_LEVEL_USER));
    EXPECT_FALSE(store.GetString(100, 104, text, SETTINGS_LEVEL_USER_MACHINE)) << "no default text to fall back on";
    EXPECT_EQ(text, "12a");
    ASSERT_TRUE(store.SetString(100, 104, "123", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetString(100, 104, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "123");

    // The schema holds string id 900 as the default of key 103, and "dflt" is the text of that id
    // in the string table.
    ASSERT_TRUE(store.DeleteKey(CSettingsKey(100, 103)));
    EXPECT_TRUE(store.GetString(100, 103, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "dflt");

    text = "unchanged";
    EXPECT_FALSE(store.GetString(100, 199, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "unchanged");
    // Key 199 has no schema record, so a stored text is returned without a check.
    ASSERT_TRUE(store.SetString(100, 199, "free text", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(store.GetString(100, 199, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "free text");
}

TEST_F(SettingsStore, WithoutASchemaOnlyStoredValuesCount) {
    CSettingsStore& store = Start("1.0", false);
    // A missing key leaves the caller's 42 in place here, where a store with a schema would have
    // written a value. With no range known, the stored 250 is returned too, although the test
    // schema would have turned it into 50.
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
    // Items count from 1. Item 0 and an item past the end both give an empty text, and item starts
    // as "x" so that an output left untouched would show. Empty items keep their place: in "a,,c"
    // the third item is "c".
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
    // Writing past the end fills the gap with empty items: item 4 of "a,b" gives "a,b,,x", where
    // item 3 is the empty one. Writing an empty text clears an item but keeps its comma, so the
    // items after it do not move.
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
    // The fifth argument picks one list item inside the value, and -1 stands for no index. Item 3
    // of "a,b" does not exist, yet the read succeeds with an empty text. Writing item 4 rewrites
    // the whole stored value, which the address without an item number then shows.
    EXPECT_TRUE(store.ReadValue(CSettingsKey(100, -1, 199, -1, 3), item, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(item, "");
    EXPECT_TRUE(store.WriteValue(CSettingsKey(100, -1, 199, -1, 4), "x", SETTINGS_LEVEL_USER));
    CCharString whole;
    EXPECT_TRUE(store.ReadValue(CSettingsKey(100, 199), whole, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(whole, "a,b,,x");
}

TEST_F(SettingsStore, EnumeratesASectionIntoABuffer) {
    CSettingsStore& store = Start();
    // Both ids are 0, so the section is addressed by its name alone. The copy made from it adds a
    // key name, and the section address itself is used for the enumeration.
    CSettingsKey single(0, 0);
    single.SetSectionName("Single");
    CSettingsKey value = single;
    value.SetKeyName("K");
    ASSERT_TRUE(store.WriteValue(value, "v", SETTINGS_LEVEL_USER));
    CByteBuffer buffer;
    EXPECT_TRUE(store.EnumToBuffer(single, buffer, SETTINGS_LEVEL_USER_MACHINE));
    // Each entry ends in a NUL and one more NUL closes the buffer. The expected string is given
    // its length, 5, because it would otherwise stop at the first NUL.
    EXPECT_EQ(Bytes(buffer), std::string("K=v\0\0", 5));

    // Deleting the last key leaves an empty section behind. Enumerating that succeeds with two
    // NULs, while the section "Missing" further down, which was never written, makes the call
    // fail.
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
    // The lengths 10 and 15 take in the closing NUL, so the search also proves that the value ends
    // there: "Percent=3" has 9 characters and "Extra.0002=two" has 14. The key index is part of
    // the entry's name.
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
    // Stores a macro's value in section 120 under the macro's name. A failed ASSERT in here
    // returns from the lambda and not from the test, so the cases below would still run.
    const auto set = [&](const char* key, const char* value) {
        CSettingsKey address(120, 0);
        address.SetKeyName(key);
        ASSERT_TRUE(store.WriteValue(address, value, SETTINGS_LEVEL_USER));
    };
    set("INS_A", "1");
    set("INS_B", "<%INS_A%>");
    set("INS_SELF", "[%INS_SELF%]");
    set("INS_TWICE", "%INS_TWICE%%INS_TWICE%");

    // A macro runs from the prefix "%INS_" to the next percent sign. One without a stored value is
    // cut out and still counts as replaced; one without a closing sign stays as it is. Inserted
    // text is expanded in turn: "%INS_B%" becomes "<%INS_A%>" and then "<1>".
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

    // Each round puts one more pair of brackets around the macro: "[%INS_SELF%]", then
    // "[[%INS_SELF%]]". Comparing just the first 16 characters proves repeated expansion without
    // tying the test to the exact number of rounds.
    CCharString self("%INS_SELF%");
    EXPECT_TRUE(store.ExpandMacros(self, 120, "%INS_")) << "a value naming its own macro ends";
    EXPECT_EQ(self.Left(16), "[[[[[[[[[[[[[[[[");
    // The macro is 11 characters long, and after n full doublings the text is 11 * 2^n long.
    // Fifteen of them would give 360,448 characters, more than the 262,144 allowed here, so
    // expansion has to stop before that.
    CCharString twice("%INS_TWICE%");
    EXPECT_TRUE(store.ExpandMacros(twice, 120, "%INS_"));
    EXPECT_LE(twice.GetLength(), 1 << 18) << "and so does one that doubles at every round";
}

TEST_F(SettingsStore, AChangedVersionClearsTheUserSettingsOnce) {
    Start("1.0").SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    EXPECT_EQ(UserValue("Setup", "ProgramVersion"), "1.0");
    // The fixture names state.dat as the user's state file. It is put there now so that the start
    // with the same version can be seen to keep it and the start with a new version to delete it.
    WriteFile("state.dat", "state");

    int value = 0;
    Start("1.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 70) << "the same version keeps the settings";
    EXPECT_TRUE(Exists("state.dat"));

    Start("2.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 50) << "a new version starts from the defaults";
    EXPECT_FALSE(Exists("state.dat")) << "and the per-user state file goes";

    // The 80 is stored after the start that cleared the settings. If that start had not also
    // written the stamp 2.0, the next one would see a changed version again, clear the 80 and read
    // 50.
    m_store->SetInt(100, 101, 80, SETTINGS_LEVEL_USER);
    Start("2.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 80) << "the next start of the new version clears nothing";
    EXPECT_EQ(UserValue("Setup", "ProgramVersion"), "2.0");
}

TEST_F(SettingsStore, AStaleMachineStampClearsNothing) {
    // The machine file carries a version that differs from the program's at each start. If that
    // difference counted, the user's 70 would be cleared every time. The read also shows that the
    // user's value goes before the machine's 20.
    WriteFile("machine.conf", "[root/Setup]\nProgramVersion=0.9\n[root/Opts]\nPercent=20\n");
    Start("1.0").SetInt(100, 101, 70, SETTINGS_LEVEL_USER);
    int value = 0;
    Start("1.0").GetInt(100, 101, value, SETTINGS_LEVEL_USER_MACHINE);
    EXPECT_EQ(value, 70) << "the read-only machine file cannot take the new stamp, so nothing is cleared for it";
}

TEST_F(SettingsStore, FindsTheLastSectionRecordOfAnId) {
    // Both records describe section 100 and key 101 with the range 0-9 and differ in their
    // default, 1 or 2. The stored "x" fails the digits check, so the read falls back on a default
    // and thereby tells which record was found. The schema has to be replaced before Start, which
    // makes the store from it.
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
        // Success with 0 is also the answer for a key that a sound schema does not hold. A broken
        // record thus ends the schema without an error. The preset 5 shows that the 0 was really
        // written.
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
    // The resource starts with its own length in two bytes, low byte first: the bytes 34 12 in hex
    // would mean 0x1234, or 4660. The count leaves out these two bytes, hence the + 2 in the check
    // below.
    const int length = resource->GetData()[0] | resource->GetData()[1] << 8;
    ASSERT_EQ(static_cast<uint32_t>(length + 2), resource->GetLength());
    m_schema = CByteBuffer();
    // The length is left off, since the store takes a schema that starts at its first record, as
    // the fixture's Words builds it.
    m_schema.Append(resource->GetData() + 2, length);

    // The English library replaces m_module here because the names of these sections and keys come
    // from it; the fixture's table does not have them.
    CSettingsStore& store = Start("1.0", true, "", &english);
    const struct {
        int section, key, value, minimum, maximum;
    } cases[] = {
        {626, 633, 10, 0, 60}, {682, 687, 10, 1, 1000}, {682, 688, 10, 1, 1000},
        {682, 693, 0, 0, 1},   {788, 789, 1, 0, 1},     {850, 853, 0, 0, 2},
    };
    for (const auto& c : cases) {
        // The presets differ from the expected results, so a call that returned true without
        // writing its outputs would be noticed.
        int value = -1, minimum = 1, maximum = 1;
        EXPECT_TRUE(store.GetInt(c.section, c.key, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, c.value) << c.section << "," << c.key;
        EXPECT_TRUE(store.GetRange(c.section, c.key, minimum, maximum));
        EXPECT_EQ(minimum, c.minimum) << c.section << "," << c.key;
        EXPECT_EQ(maximum, c.maximum) << c.section << "," << c.key;
    }
    // Reading the values also stored the defaults, under the names that the English library gives.
    EXPECT_EQ(UserValue("Application", "MaxMatrixRows"), "10");
}

namespace {

// A string table for the address tests, without a store or any files. It has texts for ids 100 to
// 102; the ids 7 and 8 used further down have none.
class SettingsKey : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.SetString(100, "Fonts");
        m_module.SetString(101, "Size");
        m_module.SetString(102, "Face");
    }

    // Builds an address from names alone, with no ids set, so that a comparison with an address
    // made of ids has to look up their texts.
    static CSettingsKey Named(const char* section, const char* key) {
        CSettingsKey address;
        address.SetSectionName(section);
        address.SetKeyName(key);
        return address;
    }

    CResourceModule m_module;
};

} // namespace

TEST_F(SettingsKey, PrintsItsAddress) {
    // Indexes are filled up to four digits, so 3 prints as ".0003", while 12345 keeps all five. A
    // section id of 0 drops the section and its colon, but a missing key keeps the colon: "Fonts:"
    // is a section without a key.
    const struct {
        CSettingsKey key;
        const char* text;
    } cases[] = {
        {CSettingsKey(100, 101), "Fonts:Size"},
        {CSettingsKey(100, 3, 101, 12345), "Fonts.0003:Size.12345"},
        {CSettingsKey(0, -1, 101, 7), "Size.0007"},
        {CSettingsKey(100, 0), "Fonts:"},
        {Named("Mine", "K"), "Mine:K"},
    };
    for (const auto& c : cases) {
        // The text already holds "> ", which must still be there afterwards: ToString appends.
        CCharString text("> ");
        c.key.ToString(&m_module, text);
        EXPECT_EQ(text, CCharString("> ") + c.text);
    }
    // The id 100 would give "Fonts"; setting a name on the same address overrides it.
    CSettingsKey named(100, 101);
    named.SetSectionName("Other");
    EXPECT_EQ(named.GetSectionName(&m_module), "Other") << "an explicit name wins over the id";
    EXPECT_TRUE(named.HasSection());
    EXPECT_FALSE(CSettingsKey().HasSection());
    EXPECT_FALSE(CSettingsKey(100, 0).HasKey());
}

TEST_F(SettingsKey, ComparesByNameIdOrResolvedText) {
    // Compare returns 0 for equal addresses and otherwise one bit for each part that differs, so a
    // caller can tell a different section from a different key.
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, CSettingsKey(100, 101)), 0);
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, Named("Fonts", "Size")), 0) << "the id's text against the name";
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, Named("fonts", "Size")), CSettingsKey::DIFF_SECTION)
        << "bytes compare exactly";
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, CSettingsKey(100, 102)), CSettingsKey::DIFF_KEY);
    // Section and key ids match, so their bits stay clear; the three indexes 2, 3 and 4 face an
    // address that has none, and each sets its own bit.
    EXPECT_EQ(CSettingsKey(100, 2, 101, 3, 4).Compare(&m_module, CSettingsKey(100, 101)),
              CSettingsKey::DIFF_SECTION_INDEX | CSettingsKey::DIFF_KEY_INDEX | CSettingsKey::DIFF_LIST_ITEM);
    // Neither 7 nor 8 has a text in the table, and none is needed when both sides carry ids.
    EXPECT_EQ(CSettingsKey(7, 8).Compare(&m_module, CSettingsKey(100, 101)),
              CSettingsKey::DIFF_SECTION | CSettingsKey::DIFF_KEY)
        << "two ids compare as numbers";
}

TEST_F(SettingsKey, IndexSuffixes) {
    // The last case shows the range: 65535 comes out as -1 in four places, as a signed 16-bit
    // number would, so an index that large does not print as itself.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, ".0000"}, {3, ".0003"}, {12345, ".12345"}, {65535, ".-001"}};
    for (const auto& c : cases) {
        CCharString text;
        CSettingsKey::AppendIndex(text, c.index);
        EXPECT_EQ(text, c.text) << c.index;
    }
}

namespace {

class SettingsPaths : public SettingsStoreTest {};

// The settings folder and the user's state file may bear any name that the file system allows.
TEST_F(SettingsPaths, SettingsFilesLieWhereTheirNamesSay) {
    // Only the slash parts folders here. "my:config\1" is a single folder name, which is why no
    // folder "my" may appear.
    const SettingsHiveFiles hives{PathName("machine.conf"), PathName("my:config\\1/tesvik"), PathName("state:1")};
    m_store = std::make_unique<CSettingsStore>(&m_schema, &m_module, PathName("program/tesvik.ins"), CPathName(),
                                               "root", "1.0", hives);
    ASSERT_TRUE(m_store->SetString(100, 101, "70", SETTINGS_LEVEL_USER));
    m_store.reset();
    EXPECT_TRUE(Exists("my:config\\1/tesvik/settings.conf"));
    EXPECT_FALSE(Exists("my"));

    WriteFile("state:1", "colon");
    // A second file lies where "state:1" would lead if its colon were read as a separator.
    // DeletePath with a null argument has to delete the first file and leave this one.
    WriteFile("state/1", "slash");
    CSettingsStore store(&m_schema, &m_module, PathName("program/tesvik.ins"), CPathName(), "root", "1.0", hives);
    EXPECT_TRUE(store.DeletePath(nullptr));
    EXPECT_FALSE(Exists("state:1"));
    EXPECT_EQ(ReadFile("state/1"), "slash");
}

using EnglishSchemaTest = OwnSettingsTest;

// Values written to settings of the English library's schema read back within the ranges their options give; a value
// out of range reads as the default.
TEST_F(EnglishSchemaTest, SettingsReadBackWithinTheirRanges) {
    struct Case {
        int section, key, stored, read;
    };
    // The rows case runs up to the edge: 1000 is the highest value accepted, and 1001 gives the
    // default 10. A columns value of 0 lies below its range and a zoom of 401 above, so they read
    // as their defaults 10 and 100.
    const Case cases[] = {
        {SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 4, 4},
        {SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 2, 2},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 1000, 1000},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 1001, 10},
        {SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, 0, 10},
        {SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_ZOOM, 401, 100},
    };
    for (const Case& c : cases) {
        // SetInt succeeds for values out of range as well; the range takes effect in GetInt.
        ASSERT_TRUE(Settings().SetInt(c.section, c.key, c.stored, SETTINGS_LEVEL_USER));
        int value = -1;
        EXPECT_TRUE(Settings().GetInt(c.section, c.key, value, SETTINGS_LEVEL_USER_MACHINE));
        EXPECT_EQ(value, c.read) << c.section << "," << c.key << " = " << c.stored;
    }
}

// The marker colour is a setting of its own: empty (every part 0) until a colour is written, which reads back as it
// was written.
TEST_F(EnglishSchemaTest, TheMarkerColourIsASetting) {
    // The preset text shows that GetString really writes the empty value, and returns true for it.
    CCharString text("unread");
    EXPECT_TRUE(
        Settings().GetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(
        Settings().SetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, "0r,128g,255b", SETTINGS_LEVEL_USER));
    EXPECT_TRUE(
        Settings().GetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, text, SETTINGS_LEVEL_USER_MACHINE));
    EXPECT_EQ(text, "0r,128g,255b");
    // The value was written by ids. Reading it by name at the user level shows which section and
    // key names it was filed under.
    CSettingsKey byName;
    byName.SetSectionName("MainWindow");
    byName.SetKeyName("MarkerColour");
    CCharString stored;
    EXPECT_TRUE(Settings().ReadValue(byName, stored, SETTINGS_LEVEL_USER));
    EXPECT_EQ(stored, "0r,128g,255b") << "stored under its name";
}

// Section 864 "Lists" with the lists under the key 865 "List".
class ListSettingsTest : public SettingsStoreTest {
protected:
    // The base class makes the folder and the string table first, then the two names used here are
    // added, and the store comes last so that it finds them.
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_module.SetString(864, "Lists");
        m_module.SetString(865, "List");
        Start();
    }

    // Reads the file directly under a name such as "List.0001". An index without a value gives
    // "<absent>".
    std::string Stored(int index) {
        CCharString name("List");
        CSettingsKey::AppendIndex(name, index);
        return UserValue("Lists", name.GetString()).GetString();
    }
    // No list item is named, so the text is stored whole, commas included, as a settings file
    // might hold it.
    void Store(int index, const char* text) {
        ASSERT_TRUE(
            m_store->WriteValue(CSettingsKey(864, CSettingsKey::NO_INDEX, 865, index), text, SETTINGS_LEVEL_USER));
    }
    // An unknown name and a list without items both give an empty vector. A test that has to tell
    // them apart looks at m_lists itself.
    static std::vector<std::string> Items(const CListSettings& lists, const char* name) {
        std::vector<std::string> items;
        const auto found = lists.m_lists.find(name);
        if (found != lists.m_lists.end())
            for (const CCharString& item : found->second)
                items.emplace_back(item.GetString());
        return items;
    }
};

} // namespace

TEST_F(ListSettingsTest, ListsAreStoredInNameOrderWithoutTrailingEmptyItems) {
    CListSettings lists(864, 865);
    // The lists go out sorted by name and are numbered from 1, whatever the order they were added
    // in. The empty item at the end of "name" is dropped, but the one at the start of "alpha" has
    // to stay as "alpha,,x", or "x" would move to the first place.
    lists.m_lists["name"] = {"a", "b", ""};
    lists.m_lists["alpha"] = {"", "x"};
    lists.m_lists["bare"] = {};
    SaveListSettings(lists, *m_store);
    EXPECT_EQ(Stored(1), "alpha,,x");
    EXPECT_EQ(Stored(2), "bare");
    EXPECT_EQ(Stored(3), "name,a,b");

    CListSettings loaded(864, 865);
    LoadListSettings(loaded, *m_store);
    EXPECT_EQ(loaded.m_valuesRead, 3);
    EXPECT_EQ(Items(loaded, "name"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Items(loaded, "alpha"), (std::vector<std::string>{"", "x"}));
    // Items would be empty here either way, so the count proves that a list without items survives
    // being saved and loaded.
    EXPECT_EQ(loaded.m_lists.count("bare"), 1u);
}

TEST_F(ListSettingsTest, LoadingKeepsFiveItemsAndSkipsListsWithoutAName) {
    // Seven items are two more than a list keeps, the second value has no name before its comma,
    // and the last two share a name. All four values count as read, although just two lists come
    // of them.
    Store(1, "seven,1,2,3,4,5,6,7");
    Store(2, ",orphan");
    Store(3, "twice,old");
    Store(4, "twice,new");
    CListSettings lists(864, 865);
    LoadListSettings(lists, *m_store);
    EXPECT_EQ(lists.m_valuesRead, 4);
    EXPECT_EQ(Items(lists, "seven"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Items(lists, "twice"), std::vector<std::string>{"new"}) << "a repeated name replaces the items";
    EXPECT_EQ(lists.m_lists.size(), 2u);
}

TEST_F(ListSettingsTest, SavingFewerListsDeletesTheValuesBeyond) {
    Store(1, "a,1");
    Store(2, "b,2");
    Store(3, "c,3");
    CListSettings lists(864, 865);
    // The load comes before the change, as it does in use, and finds three values. Saving the
    // remaining two closes the gap, so "c" moves from index 3 to 2; the old value at 3 has to go,
    // or the next load would read "c" twice.
    LoadListSettings(lists, *m_store);
    lists.m_lists.erase("b");
    SaveListSettings(lists, *m_store);
    EXPECT_EQ(Stored(1), "a,1");
    EXPECT_EQ(Stored(2), "c,3");
    EXPECT_EQ(Stored(3), "<absent>");
}

namespace {

TEST(CustomColorEntry, TextsParseToNameAndColour) {
    struct Case {
        const char* text;
        bool parsed;
        const char* name;
        ColorValue color;
    };
    // Red is the lowest byte, then green, then blue: 135, 206 and 235 are 0x87, 0xCE and 0xEB,
    // which gives 0xEBCE87. A part above 255 is held at 255, even when the number is too long for
    // an int, and does not wrap around. Parts may come in any order, and a missing one is 0. An
    // empty name is accepted, but a text without a comma is not.
    const Case cases[] = {
        {"Sky,135r,206g,235b", true, "Sky", 0xEBCE87},
        {"Black,", true, "Black", 0},
        {"Red,300r,0g,0b", true, "Red", 0x0000FF},
        {"Odd,99999999999r,1g", true, "Odd", 0x0001FF},
        {"Blue,255b,10r", true, "Blue", 0xFF000A},
        {"NoComma", false, "", 0},
        {",1r", true, "", 1},
    };
    for (const Case& c : cases) {
        CCharString name;
        ColorValue color = 0;
        EXPECT_EQ(ParseCustomColorEntry(CCharString(c.text), name, color), c.parsed) << c.text;
        // After a failed parse the name and colour are not looked at.
        if (!c.parsed)
            continue;
        EXPECT_STREQ(name.GetString(), c.name) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
    CCharString text;
    // The way back writes all three parts, red first.
    EXPECT_STREQ(FormatCustomColorEntry(text, CCharString("Sky"), 0xEBCE87).GetString(), "Sky,135r,206g,235b");
}

// The named colours of a settings store that names the colours' section and key.
class CustomColorsTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_module.SetString(SECTION_CUSTOM_COLORS, "CustomColors");
        m_module.SetString(KEY_CUSTOM_COLORS_COLOR, "Color");
        Start();
    }
    CCustomColors& Colors() { return m_store->GetCustomColors(); }
    void Store(int index, const char* text) {
        ASSERT_TRUE(m_store->WriteValue(CSettingsKey(SECTION_CUSTOM_COLORS, -1, KEY_CUSTOM_COLORS_COLOR, index),
                                        CCharString(text), SETTINGS_LEVEL_USER));
    }
    // The stored values by index, "" for an index without one.
    std::vector<std::string> Stored(int count) {
        std::vector<std::string> values;
        for (int index = 1; index <= count; ++index) {
            // A fresh text for each index, so that a missing value gives "" and not the text of
            // the index before it.
            CCharString text;
            m_store->ReadValue(CSettingsKey(SECTION_CUSTOM_COLORS, -1, KEY_CUSTOM_COLORS_COLOR, index), text,
                               SETTINGS_LEVEL_USER);
            values.emplace_back(text.GetString());
        }
        return values;
    }
};

TEST_F(CustomColorsTest, StoredColoursAreRenumberedInTheirOrderAndNewOnesFollow) {
    // The values leave a gap at 3 and 4, one has no comma, and the last repeats the colour of the
    // first. That leaves three colours.
    Store(1, "Sky,135r,206g,235b");
    Store(2, "Grass,0r,128g,0b");
    Store(5, "Red,255r,0g,0b");
    Store(6, "no comma");
    Store(7, "Again,135r,206g,235b");
    CustomColorTable& table = Colors().LoadedTable();
    ASSERT_EQ(table.size(), 3u);
    CCharString name;
    // The later value of the same colour names it.
    EXPECT_STREQ(Colors().GetName(name, 0xEBCE87).GetString(), "Again");
    // 0x000001 is the smallest colour in the table and is still written last, so the order is that
    // of loading and adding, not of the colour values.
    table[0x000001] = "Dark";
    // Writing numbers the four colours from 1 without gaps and removes what was stored beyond
    // them. "Again" takes the first place, because the repeated colour renamed its entry without
    // moving it.
    Colors().Write();
    const std::vector<std::string> expected = {
        "Again,135r,206g,235b", "Grass,0r,128g,0b", "Red,255r,0g,0b", "Dark,1r,0g,0b", "", "", ""};
    EXPECT_EQ(Stored(7), expected);
}

TEST_F(CustomColorsTest, AnEmptyTableWritesNothing) {
    Store(1, "Sky,135r,206g,235b");
    // Nothing has been loaded yet, so the table is empty and the stored colour must not be wiped.
    // LoadedTable then still finds it. Clearing the loaded table gives the same result: Write does
    // not take an empty table as an order to delete.
    Colors().Write();
    EXPECT_EQ(Stored(1), std::vector<std::string>{"Sky,135r,206g,235b"});
    EXPECT_EQ(Colors().LoadedTable().size(), 1u);
    Colors().Table().clear();
    Colors().Write();
    EXPECT_EQ(Stored(1), std::vector<std::string>{"Sky,135r,206g,235b"});
}

// File types as the settings hold them: values of section 714 beside a program folder of the test's.
class FileTypeListTest : public OwnSettingsTest {
protected:
    // The key id 0 gives way to the name, so each test picks its own key names within the section.
    void Add(const char* name, const std::string& text) {
        CSettingsKey key(SECTION_DOCUMENT_TYPES, 0);
        key.SetKeyName(name);
        ASSERT_TRUE(Settings().WriteValue(key, CCharString(text.c_str()), SETTINGS_LEVEL_USER));
    }
    CPathName Folder() const {
        CPathName folder = PathName("program");
        folder.AddTrailingSeparator();
        return folder;
    }
    // The filter bytes, NULs as "|".
    static std::string Filter(const CFileTypeList& list, int id, int& position, int& count) {
        CByteBuffer buffer;
        count = list.BuildFilter(buffer, id, position);
        // The length is passed along because the filter has NULs inside; a plain C string would
        // end at the first of them.
        std::string text(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        for (char& c : text)
            if (c == 0)
                c = '|';
        return text;
    }
    static std::vector<std::string> Descriptions(const CFileTypeList& list) {
        std::vector<std::string> names;
        // NextEntry returns the entry whose id is in the cursor and moves the cursor on to the
        // next one. The walk therefore starts from the first entry's id, and -1 for an empty list
        // makes it end at once.
        int cursor = list.First() ? list.First()->GetId() : -1;
        CCharString field;
        while (const CFileTypeEntry* entry = list.NextEntry(cursor)) {
            entry->GetField(1, field);
            names.emplace_back(field.GetString());
        }
        return names;
    }
};

} // namespace

TEST_F(FileTypeListTest, AnEntryIsTakenByKindUseAndAProgramThatExists) {
    // Only article.so exists, so D and E fail where programs are checked. For opening, B has no
    // "I" among its uses and F is of another kind, which leaves A and C.
    WriteFile("program/article.so", "");
    Add("A", "LaTeX document,T,article.so,IO,latex,.tex");
    Add("B", "Saved only,T,article.so,SO,latex,.ltx");
    Add("C", "Hidden,T,article.so,0I,latex,.htx");
    Add("D", "Missing program,T,absent.so,I,latex,.mtx");
    Add("E", "Exempt,T,absent.so,I,web,.wtx");
    Add("F", "Picture,G,article.so,I,latex,.png");

    CFileTypeList open(SECTION_DOCUMENT_TYPES);
    open.Load(&Settings(), "T", "I", Folder());
    EXPECT_EQ(Descriptions(open), (std::vector<std::string>{"LaTeX document", "Hidden"}));
    int position = 0;
    int count = 0;
    // Each entry gives its description and its pattern, each ended by a NUL, and one more NUL
    // closes the filter. The id 1 is the first entry, hence position 1.
    EXPECT_EQ(Filter(open, 1, position, count), "LaTeX document (*.tex)|*.tex|Hidden (*.htx)|*.htx||");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(position, 1);
    CCharString patterns;
    open.BuildPatternList(patterns);
    EXPECT_EQ(std::string(patterns.GetString()), "*.tex") << "a \"0\" keeps an entry out of the combined pattern";

    CFileTypeList save(SECTION_DOCUMENT_TYPES);
    // One matching letter is enough: "LaTeX document" has the "O" of "SO" but no "S".
    save.Load(&Settings(), "T", "SO", Folder());
    EXPECT_EQ(Descriptions(save), (std::vector<std::string>{"LaTeX document", "Saved only"}));

    CFileTypeList exempt(SECTION_DOCUMENT_TYPES);
    // The last argument names the entries, by their fourth field, that are kept without their
    // program. E has "web" there and gets in; D lacks its program too and stays out.
    exempt.LoadSections(&Settings(), "T", "I", Folder(), CCharString("web"));
    EXPECT_EQ(Descriptions(exempt), (std::vector<std::string>{"LaTeX document", "Hidden", "Exempt"}));

    CFileTypeList anywhere(SECTION_DOCUMENT_TYPES);
    // With no folder and both kinds asked for, all entries but B are kept. They are numbered 1 to
    // 5, with no number left out for B.
    anywhere.Load(&Settings(), "TG", "I", CPathName());
    EXPECT_EQ(anywhere.NthEntry(6, position), nullptr) << "an empty folder checks no program: 5 entries";
    EXPECT_NE(anywhere.NthEntry(5, position), nullptr);
    EXPECT_EQ(position, 5) << "ids count the kept entries only";
}

TEST_F(FileTypeListTest, AnEmptyListsFilterIsOneNul) {
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    // No entry was added, so the list stays empty. The presets of count and id make sure that both
    // are written even when there is nothing to find.
    list.Load(&Settings(), "T", "I", Folder());
    int position = 0;
    int count = -1;
    EXPECT_EQ(Filter(list, 1, position, count), "|");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(position, 0);
    int id = 0;
    EXPECT_EQ(list.NthEntry(1, id), nullptr);
    EXPECT_EQ(id, -1);
}

TEST_F(FileTypeListTest, FindByFieldComparesFieldsOneTwoAndFiveWithoutCase) {
    Add("A", "LaTeX document,T,article.so,IO,latex,.tex");
    Add("B", "Other,T,other.so,I,plain,.TEX");
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    list.Load(&Settings(), "T", "I", CPathName());
    struct Case {
        const char* text;
        int field;
        int start;
        bool found;
        int id;
    };
    // The start is the id at which the search begins, that entry included, and -1 begins at the
    // front: ".tex" finds entry 1, but from id 2 on it finds the ".TEX" of entry 2. "IO" and
    // "latex" do stand in entry 1, but fields 3 and 4 are not searched. A failed search sets the
    // id to -1.
    const Case cases[] = {
        {"latex DOCUMENT", 1, -1, true, 1}, {"OTHER.SO", 2, -1, true, 2},
        {".tex", 5, -1, true, 1},           {".tex", 5, 2, true, 2},
        {"IO", 3, -1, false, -1},           {"latex", 4, -1, false, -1},
        {".doc", 5, -1, false, -1},
    };
    for (const Case& test : cases) {
        int id = 99;
        EXPECT_EQ(list.FindByField(CCharString(test.text), test.field, id, test.start), test.found) << test.text;
        EXPECT_EQ(id, test.id) << test.text;
    }
}

TEST_F(FileTypeListTest, FieldsRunToTheNextCommaAndAreNeverEmpty) {
    struct Case {
        const char* text;
        char kind;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Desc,T,prog.so,IO,key,.tex", 'T', {"Desc", "prog.so", "IO", "key", ".tex"}},
        // A field that starts with a comma takes it: each field ends at a comma after its first character, and the
        // fields after the last one are empty.
        {"Desc,T,,,x,.e", 'T', {"Desc", ",", "x", ".e", ""}},
        {"Only", 0, {"Only", "", "", "", ""}},
    };
    for (const Case& test : cases) {
        // The kind is the second part of the text but is not among the numbered fields, so field 2
        // is the program. In the second case ",,x,.e" is left after the kind: the first comma is
        // taken as content, the second ends the field, and "x" is next.
        const CFileTypeEntry entry(CCharString(test.text), 1);
        EXPECT_EQ(entry.GetKind(), test.kind) << test.text;
        for (int n = 1; n <= 5; ++n) {
            CCharString field;
            ASSERT_TRUE(entry.GetField(n, field));
            EXPECT_EQ(std::string(field.GetString()), test.fields[n - 1]) << test.text << " field " << n;
        }
        CCharString field;
        // Field numbers run from 1 to 5; the numbers on either side are refused.
        EXPECT_FALSE(entry.GetField(0, field));
        EXPECT_FALSE(entry.GetField(6, field));
    }
}

TEST_F(FileTypeListTest, AddRemoveAndASortThatKeepsEqualFieldsInOrder) {
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    // The second argument decides whether the entry keeps its own id. Without it the 7 is ignored
    // and the first entry gets 1; with it the 7 stays. The next entry then gets 8, one above the
    // highest so far, and not its own 3.
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("b,T,x,I,k,.b"), 7), false), 1);
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("a,T,x,I,k,.a1"), 7), true), 7);
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("a,T,x,I,k,.a2"), 3), false), 8);
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("b,T,x,I,k,.b"), 9), false), 1) << "an equal entry is found";
    // Both "a" entries have the same description and keep the order in which they were added, and
    // "b" moves behind them. The ids stay with their entries.
    list.SortByField(1);
    std::vector<std::string> extensions;
    for (int n = 1, id = 0; const CFileTypeEntry *entry = list.NthEntry(n, id); ++n) {
        CCharString field;
        entry->GetField(5, field);
        extensions.emplace_back(field.GetString());
    }
    EXPECT_EQ(extensions, (std::vector<std::string>{".a1", ".a2", ".b"}));
    EXPECT_TRUE(list.RemoveById(7));
    EXPECT_FALSE(list.RemoveById(7));
    EXPECT_EQ(list.FindById(7), nullptr);
    // Entry 8 is followed by entry 1, so the walk follows the sorted list and not the ids. At the
    // end the cursor becomes -1, and a further call returns null and leaves it there.
    int cursor = 8;
    EXPECT_NE(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, 1);
    EXPECT_NE(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, -1);
    EXPECT_EQ(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, -1);
}
