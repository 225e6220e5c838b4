/*
 * Checks how named colours become setting texts and back, first with the parser and formatter
 * alone, then through a settings store. The store tests write numbered entries, have LoadedTable()
 * read them, change the table and call Write(), then compare the raw values at the same user
 * level.
 */
#include "settings_store_fixture.h"

#include "foundation/custom_colors.h"
#include "foundation/setting_ids.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(CustomColorEntry, TextsParseToNameAndColour) {
    struct Case {
        const char* text;
        bool parsed;
        const char* name;
        ColorValue color;
    };
    // Red sits in the low byte and blue in the high one: 135, 206 and 235 are 0x87, 0xCE and 0xEB,
    // giving 0xEBCE87. Components may come in another order, a missing one counts as 0, and one
    // above 255 is held at 255, even when it exceeds 32 bits. The comma is required, but the name
    // before it may be empty.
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
        if (!c.parsed)
            continue;
        EXPECT_STREQ(name.GetString(), c.name) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
    CCharString text;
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
        // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
        // void.
        ASSERT_TRUE(m_store->WriteValue(CSettingsKey(SECTION_CUSTOM_COLORS, -1, KEY_CUSTOM_COLORS_COLOR, index),
                                        CCharString(text), SETTINGS_LEVEL_USER));
    }
    // The stored values by index, "" for an index without one.
    std::vector<std::string> Stored(int count) {
        std::vector<std::string> values;
        for (int index = 1; index <= count; ++index) {
            CCharString text;
            m_store->ReadValue(CSettingsKey(SECTION_CUSTOM_COLORS, -1, KEY_CUSTOM_COLORS_COLOR, index), text,
                               SETTINGS_LEVEL_USER);
            values.emplace_back(text.GetString());
        }
        return values;
    }
};

TEST_F(CustomColorsTest, StoredColoursAreRenumberedInTheirOrderAndNewOnesFollow) {
    Store(1, "Sky,135r,206g,235b");
    Store(2, "Grass,0r,128g,0b");
    Store(5, "Red,255r,0g,0b");
    Store(6, "no comma");
    Store(7, "Again,135r,206g,235b");
    CustomColorTable& table = Colors().LoadedTable();
    // Five entries give three colours: the gap at 3 and 4 does not end the load, "no comma" is
    // dropped, and index 7 repeats the colour of index 1.
    ASSERT_EQ(table.size(), 3u);
    CCharString name;
    // The later value of the same colour names it.
    EXPECT_STREQ(Colors().GetName(name, 0xEBCE87).GetString(), "Again");
    table[0x000001] = "Dark";
    Colors().Write();
    // "Again" keeps the first place of the colour it renamed, and "Dark" goes last although its
    // value is the smallest, so the order is not by colour. Red moves from 5 to 3, and the old
    // entries past the fourth are emptied.
    const std::vector<std::string> expected = {
        "Again,135r,206g,235b", "Grass,0r,128g,0b", "Red,255r,0g,0b", "Dark,1r,0g,0b", "", "", ""};
    EXPECT_EQ(Stored(7), expected);
}

TEST_F(CustomColorsTest, AnEmptyTableWritesNothing) {
    Store(1, "Sky,135r,206g,235b");
    Colors().Write();
    EXPECT_EQ(Stored(1), std::vector<std::string>{"Sky,135r,206g,235b"});
    EXPECT_EQ(Colors().LoadedTable().size(), 1u);
    // Even after a load, an emptied table leaves the stored entry alone, so clearing the table
    // does not delete colours from the store.
    Colors().Table().clear();
    Colors().Write();
    EXPECT_EQ(Stored(1), std::vector<std::string>{"Sky,135r,206g,235b"});
}

} // namespace
