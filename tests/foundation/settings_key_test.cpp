/*
 * Checks the two things a settings address is used for here: being printed as text and being
 * compared with another address. The fixture's string table turns ids into names, so an address
 * may be given by ids, by names or by a mix of both, and the tests pass the table to each call
 * that may have to look up a text.
 */
#include "foundation/resource_module.h"
#include "foundation/settings_key.h"

#include <gtest/gtest.h>

namespace {

class SettingsKey : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.SetString(100, "Fonts");
        m_module.SetString(101, "Size");
        m_module.SetString(102, "Face");
    }

    // The ids stay as the default constructor leaves them, so the names alone make up the address.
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
    // The text starts as "> " because ToString appends to what is there and must not clear it.
    for (const auto& c : cases) {
        CCharString text("> ");
        c.key.ToString(&m_module, text);
        EXPECT_EQ(text, CCharString("> ") + c.text);
    }
    CSettingsKey named(100, 101);
    named.SetSectionName("Other");
    EXPECT_EQ(named.GetSectionName(&m_module), "Other") << "an explicit name wins over the id";
    EXPECT_TRUE(named.HasSection());
    EXPECT_FALSE(CSettingsKey().HasSection());
    EXPECT_FALSE(CSettingsKey(100, 0).HasKey());
}

TEST_F(SettingsKey, ComparesByNameIdOrResolvedText) {
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, CSettingsKey(100, 101)), 0);
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, Named("Fonts", "Size")), 0) << "the id's text against the name";
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, Named("fonts", "Size")), CSettingsKey::DIFF_SECTION)
        << "bytes compare exactly";
    EXPECT_EQ(CSettingsKey(100, 101).Compare(&m_module, CSettingsKey(100, 102)), CSettingsKey::DIFF_KEY);
    // The ids agree, so just the three index bits are set: 2, 3 and 4 stand against an address
    // without indexes.
    EXPECT_EQ(CSettingsKey(100, 2, 101, 3, 4).Compare(&m_module, CSettingsKey(100, 101)),
              CSettingsKey::DIFF_SECTION_INDEX | CSettingsKey::DIFF_KEY_INDEX | CSettingsKey::DIFF_LIST_ITEM);
    EXPECT_EQ(CSettingsKey(7, 8).Compare(&m_module, CSettingsKey(100, 101)),
              CSettingsKey::DIFF_SECTION | CSettingsKey::DIFF_KEY)
        << "two ids compare as numbers";
}

TEST_F(SettingsKey, IndexSuffixes) {
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, ".0000"}, {3, ".0003"}, {12345, ".12345"}, {65535, ".-001"}};
    // 65535 is printed as -1 padded to four characters, so the index counts as a signed 16-bit
    // number.
    for (const auto& c : cases) {
        CCharString text;
        CSettingsKey::AppendIndex(text, c.index);
        EXPECT_EQ(text, c.text) << c.index;
    }
}
