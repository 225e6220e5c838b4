/*
 * Checks how the colour of a plot item is read, replaced by a preset and filled from the defaults.
 * Index 0 means the scene and 1 the first item; curves keep their colour in one attribute and
 * surfaces in another, and the name table reported with a choice follows that difference. Presets
 * are set first and receive their RGB values afterwards from ApplyDefaultSurfaceColors.
 */
#include "plots/plot_defaults.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The count is capped at 4, the size of the array, so the copy cannot run past its end. A count of
// 0 gives an empty list.
std::vector<uint32_t> ItemRGBs(const CPlotRecord& record, int n) {
    std::array<uint32_t, 4> rgbs{};
    const int count = record.GetItemColorRGBs(n, rgbs);
    return std::vector<uint32_t>(rgbs.begin(), rgbs.begin() + std::min<int>(count, 4));
}

// MakeRecord gives the item its own line style, so it is erased first. The scene's 3 must then not
// show up in its place.
TEST_F(PlotRecordTest, AnItemsOwnValueIsNeverTheScenes) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->FindItem(1)->attributes.erase(PA_LINE_STYLE);
    record->SetLineStyle(0, 3);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(record->FindItem(1), PA_LINE_STYLE), nullptr);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(nullptr, PA_LINE_STYLE), nullptr);
    record->SetLineStyle(1, 2);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(record->FindItem(1), PA_LINE_STYLE)->GetChoices()[0], 2);
}

// The default red is stored as a colour, yet it is recognised as choice 10 of the curve names. For
// a surface without a colour the choice is 0, but the table is still set.
TEST_F(PlotRecordTest, AnItemsColourIsReadThroughItsColourAttribute) {
    auto curve = MakeRecord(PT_RECTANGULAR_2D);
    uint32_t rgb = 0;
    EXPECT_TRUE(curve->GetItemFirstColorRGB(1, rgb));
    EXPECT_EQ(rgb, 0x00FF0000u) << "the 2D default";
    EXPECT_EQ(ItemRGBs(*curve, 1), std::vector<uint32_t>{0x00FF0000u});
    std::array<double, 2> red{}, green{}, blue{};
    EXPECT_EQ(curve->GetItemColorComponents(1, red, green, blue), 1);
    unsigned table = 0;
    EXPECT_EQ(curve->GetItemColorChoice(1, table), 10);
    EXPECT_EQ(table, RCDATA_CURVE_COLOR_NAMES);

    auto surface = MakeRecord(PT_RECTANGULAR_3D);
    surface->FindItem(1)->attributes.erase(PA_SURFACE_COLOR);
    EXPECT_FALSE(surface->GetItemFirstColorRGB(1, rgb)) << "no colour anywhere";
    EXPECT_EQ(surface->GetItemColorChoice(1, table), 0);
    EXPECT_EQ(table, RCDATA_SURFACE_COLOR_NAMES);
    EXPECT_EQ(ItemRGBs(*surface, 2), std::vector<uint32_t>{});
}

// Preset 4 keeps all three colours passed in, preset 5 only the first. Item 2 does not exist, and
// its preset must not land in the scene by mistake, so the scene is checked before it is set on
// purpose.
TEST_F(PlotRecordTest, ColourPresetsGoIntoTheOwnValueOfTheItemOrTheScene) {
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    const uint32_t rgbs[] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    record->SetItemColorPreset(1, 4, rgbs);
    unsigned table = 0;
    EXPECT_EQ(record->GetItemColorChoice(1, table), 4);
    EXPECT_EQ(ItemRGBs(*record, 1), (std::vector<uint32_t>{0x000000FF, 0x0000FF00, 0x00FF0000}));
    record->SetItemColorPreset(1, 5, rgbs);
    EXPECT_EQ(ItemRGBs(*record, 1), std::vector<uint32_t>{0x000000FF}) << "greyscale keeps the first alone";
    record->SetItemColorPreset(2, 3, rgbs);
    EXPECT_EQ(record->FindValue(0, PA_SURFACE_COLOR), nullptr) << "a missing item sets nothing";
    record->SetItemColorPreset(0, 2, rgbs);
    EXPECT_EQ(record->FindValue(0, PA_SURFACE_COLOR)->GetColorChoice(table, nullptr), 2);
}

TEST_F(PlotRecordTest, ShadingNamesSetSurfacePresets) {
    const struct {
        const char* name;
        int preset; // -1: the default colour stays
    } cases[] = {
        {"ZGRAYSCALE", 5}, // the engine's word
        {"ZGREYSCALE", 5}, // the preset's own name
        {"XYZ", 1},        {"Sepia", -1}, {"", -1}, {nullptr, -1},
    };
    // A new surface already has a plain colour, so a value is present even when the name is
    // unknown, empty or null; only its kind tells whether a preset was stored.
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_3D);
        record->SetPlotShadingByName(1, c.name);
        const CPlotValue* value = record->FindValue(1, PA_SURFACE_COLOR);
        ASSERT_NE(value, nullptr);
        if (c.preset < 0) {
            EXPECT_NE(value->GetKind(), PV_CHOICE) << (c.name ? c.name : "null");
            continue;
        }
        // The kind must be right before the first choice is read below.
        ASSERT_EQ(value->GetKind(), PV_CHOICE) << c.name;
        EXPECT_EQ(value->GetChoices()[0], c.preset) << c.name;
    }
}

TEST_F(PlotRecordTest, SurfacePresetsTakeTheDefaultColoursRGBs) {
    const struct {
        const char* what;
        const char* property; // the document's 3D defaults, or null for the settings
        std::vector<uint32_t> expected;
    } cases[] = {
        {"the settings' single colour", nullptr, {0x000000FF}},
        {"at most two of the document's colours",
         "0,Solid,Thin,Point,Boxed,ColorPatch,Mesh,"
         "[linear:XY:RGB:0x00112233:0x00445566:0x00778899]",
         {0x00112233, 0x00445566}},
    };
    // Item 1 becomes a preset and takes the default RGBs, at most two: of the three colours in the
    // property the third is dropped. Item 2 keeps its plain colour, which reads as choice 6.
    for (const auto& c : cases) {
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_3D, c.property);
        auto record = MakeRecord(PT_RECTANGULAR_3D);
        record->AddItemFromLatex(nullptr, "$y$", 3, nullptr);
        record->SetPlotShadingByName(1, "ZHUE");
        record->ApplyDefaultSurfaceColors(&document);
        unsigned table = 0;
        EXPECT_EQ(record->GetItemColorChoice(1, table), 4) << c.what << ": the preset stays";
        EXPECT_EQ(ItemRGBs(*record, 1), c.expected) << c.what;
        EXPECT_EQ(record->GetItemColorChoice(2, table), 6) << c.what << ": a colour that is no preset is kept";
    }
    auto curve = MakeRecord(PT_RECTANGULAR_2D);
    curve->FindItem(1)->attributes[PA_CURVE_COLOR].SetChoice(PA_CURVE_COLOR, 2);
    curve->ApplyDefaultSurfaceColors(&m_document);
    EXPECT_EQ(curve->FindValue(1, PA_CURVE_COLOR)->GetKind(), PV_CHOICE) << "curves are not surfaces";
}

} // namespace
