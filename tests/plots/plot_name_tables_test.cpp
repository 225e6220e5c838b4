/*
 * Takes the English resource library's name tables through round trips: an id becomes a name, and
 * that name must lead back to the same id or plot setting. The fixture loads the library anew for
 * each test, and its two helpers do the lookups in either direction, so the round trips need no
 * literal words. An empty name and id 0 both mean no match. For colours the plot value itself
 * picks the table to look in.
 */
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_choices.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_value.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The English library as the program loads it.
class PlotNameTables : public ::testing::Test {
protected:
    // A failed load is fatal, so gtest skips the test body and no lookup meets an unloaded module.
    void SetUp() override {
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    }

    CCharString Name(unsigned table, int id) const {
        CCharString name;
        ResNameFromId(&m_module, table, static_cast<unsigned short>(id), name);
        return name;
    }
    int Id(unsigned table, const CCharString& name) const { return ResIdFromName(&m_module, table, name.GetString()); }

    CResourceModule m_module;
};

// Ids run from 1 without gaps: the curve styles must have names for 1 and 2 and an empty one for
// 3. A table that gains an entry needs its last raised here too.
TEST_F(PlotNameTables, EveryChoiceHasANameThatFindsItAgain) {
    const struct {
        unsigned table;
        unsigned display;
        int attribute; // whose choice list holds the names; 0: none
        int last;      // the ids are 1 to last
    } tables[] = {
        {RCDATA_CURVE_STYLE_NAMES, RCDATA_CURVE_STYLE_DISPLAY, PA_CURVE_STYLE, 2},
        {RCDATA_AXES_STYLE_2D_NAMES, RCDATA_AXES_STYLE_2D_DISPLAY, PA_AXES_STYLE_2D, 5},
        {RCDATA_SURFACE_STYLE_NAMES, RCDATA_SURFACE_STYLE_DISPLAY, PA_SURFACE_STYLE, 5},
        {RCDATA_SURFACE_MESH_NAMES, RCDATA_SURFACE_MESH_DISPLAY, PA_SURFACE_MESH, 5},
        {RCDATA_SURFACE_COLOR_NAMES, RCDATA_SURFACE_COLOR_DISPLAY, PA_SURFACE_COLOR, 6},
        {RCDATA_AXES_STYLE_3D_NAMES, RCDATA_AXES_STYLE_3D_DISPLAY, PA_AXES_STYLE_3D, 5},
        {RCDATA_LINE_STYLE_NAMES, RCDATA_LINE_STYLE_DISPLAY, PA_LINE_STYLE, 5},
        {RCDATA_LINE_WIDTH_NAMES, RCDATA_LINE_WIDTH_DISPLAY, 0, 3},
        {RCDATA_POINT_STYLE_NAMES, RCDATA_POINT_STYLE_DISPLAY, PA_POINT_STYLE, 6},
        {RCDATA_CURVE_COLOR_NAMES, 0, 0, 12},
        {RCDATA_PLOT_STYLE_NAMES, 0, 0, 8},
        {RCDATA_ALT_AXES_STYLE_NAMES, 0, 0, 5},
        {RCDATA_ALT_SURFACE_COLOR_NAMES, 0, 0, 6},
        {RCDATA_ALT_POINT_STYLE_NAMES, 0, 0, 5},
    };
    for (const auto& t : tables) {
        for (int id = 1; id <= t.last; ++id) {
            const CCharString name = Name(t.table, id);
            ASSERT_FALSE(name.IsEmpty()) << t.table << " id " << id;
            // Two ids sharing one word would fail here, as the word can lead back to only one of
            // them.
            EXPECT_EQ(Id(t.table, name), id) << t.table << " " << name;
            if (t.attribute) {
                EXPECT_GE(PlotAttributeChoiceIndex(t.attribute, name.GetString()), 0)
                    << name << " is a word of the setting's own choice list";
            }
            if (t.display) {
                EXPECT_FALSE(Name(t.display, id).IsEmpty()) << t.display << " id " << id;
            }
        }
        EXPECT_TRUE(Name(t.table, t.last + 1).IsEmpty()) << t.table;
    }
}

TEST_F(PlotNameTables, AlternativeNamesReadBackAsTheirChoices) {
    for (int style = 1; style <= 5; ++style) {
        // The conversion gives an id in the alternative table, not a word, so the word is looked
        // up there first.
        const CCharString alternative = Name(RCDATA_ALT_AXES_STYLE_NAMES, AxesStyleToAltName(style));
        EXPECT_EQ(AxesStyleFromAltName(Id(RCDATA_ALT_AXES_STYLE_NAMES, alternative)), style) << alternative;
        EXPECT_EQ(Id(RCDATA_AXES_STYLE_2D_NAMES, alternative), 0) << "the reader tries the main table first";
    }
    // Stops at 5, the size of the alternative point table, though the main one has 6 styles.
    for (int style = 1; style <= 5; ++style) {
        const CCharString alternative = Name(RCDATA_ALT_POINT_STYLE_NAMES, PlotValueMap3(style));
        EXPECT_EQ(PointStyleFromAltName(Id(RCDATA_ALT_POINT_STYLE_NAMES, alternative)), style) << alternative;
        EXPECT_EQ(Id(RCDATA_POINT_STYLE_NAMES, alternative), 0) << alternative;
    }
    for (int preset = 1; preset <= 6; ++preset)
        EXPECT_EQ(PlotValueMap1(Id(RCDATA_ALT_SURFACE_COLOR_NAMES, Name(RCDATA_ALT_SURFACE_COLOR_NAMES, preset))),
                  preset);
}

TEST_F(PlotNameTables, ColourChoicesAreNamedByTheirTable) {
    const struct {
        int attribute;
        uint32_t rgb;
        const char* name;
    } cases[] = {
        {PA_CURVE_COLOR, 0x00ff0000, "red"},   {PA_CURVE_COLOR, 0x000000ff, "blue"},
        {PA_CURVE_COLOR, 0x0000007f, "navy"},  {PA_CURVE_COLOR, 0x00ffffff, "gray"},
        {PA_CURVE_COLOR, 0x00000000, "black"}, {PA_SURFACE_COLOR, 0x00ff0000, "NONE"},
    };
    for (const auto& c : cases) {
        CPlotValue value;
        value.SetColorEntries(c.attribute, std::span<const uint32_t>(&c.rgb, 1), PCS_FLAT, 0);
        unsigned table = 0;
        // The choice is an id within the table reported through the first argument, so the word
        // needs both: the same red is "red" for a curve but "NONE" for a surface.
        const int choice = value.GetColorChoice(table, nullptr);
        EXPECT_EQ(Name(table, choice), c.name) << std::hex << c.rgb;
    }
}

} // namespace
