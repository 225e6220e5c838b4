/*
 * Checks the two built-in colour tables and how the palette manager arms, selects and drops a
 * pending palette in each mode. SetPalette arms, GetPendingPalette shows what is armed and
 * SelectInto uses it up. The null targets let the tests follow this state without a device.
 */
#include "app/app_palette.h"
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"

#include <gtest/gtest.h>

namespace {

class PaletteTest : public SettingsTest {
protected:
    static constexpr int kSection = 682;
    static constexpr int kModeKey = 693;

    // The mode is stored before the manager is made, because the tests read GetMode() straight
    // after construction.
    std::unique_ptr<CPaletteManager> MakeWithStoredMode(int mode) {
        g_Settings->SetInt(kSection, kModeKey, mode, SETTINGS_LEVEL_USER);
        return std::make_unique<CPaletteManager>();
    }
};

TEST_F(PaletteTest, StandardTableHas252ColoursWithTheSystemColoursAtBothEnds) {
    CPaletteManager palette;
    const CPaletteManager::Palette& table = palette.GetStandardPalette();
    ASSERT_EQ(table.size(), 252);
    const QRgb first[] = {qRgb(0, 0, 0),   qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                          qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192)};
    const QRgb last[] = {qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                         qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table[i], first[i]) << i;
        // The last eight of 252 entries begin at 252 - 8 = 244 and end at 251.
        EXPECT_EQ(table[244 + i], last[i]) << i;
    }
    // The greys follow the first system colours at 8 to 14. Of the entries from 15 to 243 the test
    // checks no values.
    const int greys[] = {31, 49, 70, 93, 144, 217, 241};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(table[8 + i], qRgb(greys[i], greys[i], greys[i])) << i;
    // The same table on every call.
    EXPECT_EQ(&palette.GetStandardPalette(), &table);
}

TEST_F(PaletteTest, GreyTableRisesInEightsToWhite) {
    CPaletteManager palette;
    const CPaletteManager::Palette& table = palette.GetGreyPalette();
    ASSERT_EQ(table.size(), 32);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(table[i], qRgb(8 * i, 8 * i, 8 * i)) << i;
    // The step of eight would give 8 * 31 = 248 here, so the last entry leaves the pattern to
    // reach full white.
    EXPECT_EQ(table[31], qRgb(255, 255, 255));
}

TEST_F(PaletteTest, StandardModeArmsTheStandardTableOnlyUntilFirstSelected) {
    CPaletteManager palette;
    ASSERT_EQ(palette.GetMode(), CPaletteManager::MODE_STANDARD);
    // A null palette still arms the standard table in this mode.
    palette.SetPalette(nullptr);
    EXPECT_EQ(palette.GetPendingPalette(), &palette.GetStandardPalette());
    EXPECT_TRUE(palette.SelectInto(nullptr, false, false));
    EXPECT_EQ(palette.GetPendingPalette(), nullptr);
    // Once selected, a handed-over palette arms nothing: the standard table stays in force.
    palette.SetPalette(std::make_unique<CPaletteManager::Palette>(CPaletteManager::Palette{qRgb(1, 2, 3)}));
    EXPECT_EQ(palette.GetPendingPalette(), nullptr);
    EXPECT_EQ(palette.RealizeInto(nullptr), 0);
}

TEST_F(PaletteTest, HeldModeArmsEachHandedOverPaletteOnce) {
    auto palette = MakeWithStoredMode(1);
    ASSERT_EQ(palette->GetMode(), CPaletteManager::MODE_HELD);
    palette->SetPalette(std::make_unique<CPaletteManager::Palette>(CPaletteManager::Palette{qRgb(1, 2, 3)}));
    ASSERT_NE(palette->GetPendingPalette(), nullptr);
    EXPECT_EQ(palette->GetPendingPalette()->front(), qRgb(1, 2, 3));
    EXPECT_TRUE(palette->SelectInto(nullptr, true, false));
    EXPECT_EQ(palette->GetPendingPalette(), nullptr);
    EXPECT_TRUE(palette->SelectInto(nullptr, false, true));
}

TEST_F(PaletteTest, StoredModesOtherThanOneKeepTheStandardTable) {
    // 2, 7 and -1 are nonzero too, so the mode has to be compared with 1 and not just tested for
    // truth.
    for (int mode : {0, 2, 7, -1})
        EXPECT_EQ(MakeWithStoredMode(mode)->GetMode(), CPaletteManager::MODE_STANDARD) << mode;
}

} // namespace
