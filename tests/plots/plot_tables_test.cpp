/*
 * Pins the ids and words that plot attributes, choices, object kinds and name tables answer to,
 * including what bad input yields. The plain tests are tables of inputs and expected results that
 * go straight into lookup functions. The fixture at the end loads the resource folder anew for
 * each test and goes from id to name and back, so there a failure can come from the resource text
 * as well as from the code. Ids appear as bare numbers in the first tests and as PA_ constants in
 * the later ones.
 */
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_choices.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_object_kinds.h"
#include "plots/plot_value.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Case does not matter for attribute names. An unknown, empty or null name gives 52, which is also
// the id of a real entry, unknownAttribute, so a caller cannot tell a failed lookup from that name
// by the id.
TEST(PlotAttributeTable, NamesAndIdsFindTheirEntries) {
    const struct {
        const char* name;
        int id;
    } names[] = {
        {"lineStyle", 15},     {"LINESTYLE", 15},       {"range3d", 46}, {"sceneTitle", 1}, {"unknownAttribute", 52},
        {"lastAttribute", 52}, {"noSuchAttribute", 52}, {"", 52},        {nullptr, 52},
    };
    for (const auto& c : names)
        EXPECT_EQ(PlotAttributeIdFromName(c.name), c.id) << (c.name ? c.name : "null");

    const struct {
        int id;
        const char* name; // null: no entry
    } ids[] = {
        {46, "range3d"}, {35, "lighting3d"}, {44, "curveColor"}, {1, "sceneTitle"}, {52, "unknownAttribute"},
        {53, nullptr},   {60, nullptr},      {0, nullptr},       {-1, nullptr},
    };
    for (const auto& c : ids) {
        const PlotAttributeDescriptor* entry = FindPlotAttribute(c.id);
        // A null name in the row means that no entry may exist, and the continue keeps the checks
        // below from reading through a null pointer.
        if (!c.name) {
            EXPECT_EQ(entry, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_STREQ(entry->name, c.name);
        EXPECT_EQ(entry->id, c.id);
    }
    // The count is 51 although id 52 has an entry, so a loop over the entries must not take the
    // count for the highest valid id.
    EXPECT_EQ(CountPlotAttributes(), 51);
    EXPECT_EQ(g_PlotAttributeCount, 51);
}

// The function advances its argument in place and returns the same number. It stops at 53, the
// first id without an entry: 52 gives 53, 53 stays, and 70 is pulled back to 53.
TEST(PlotAttributeTable, NextIdStopsOnePastTheLast) {
    const struct {
        int id;
        int next;
    } cases[] = {{1, 2}, {51, 52}, {52, 53}, {53, 53}, {70, 53}};
    for (const auto& c : cases) {
        int id = c.id;
        EXPECT_EQ(NextPlotAttributeId(id), c.next) << c.id;
        EXPECT_EQ(id, c.next);
    }
}

// A choice outside the list gives an empty text instead of an error, and so does an id without
// choices. The first word may stand at 0 or at 1: attribute 20 has "Automatic" at 0, while 18 has
// nothing there and "left" at 1.
TEST(PlotChoices, ChoiceTextsAndNumbers) {
    const struct {
        int id;
        int choice;
        const char* text;
    } texts[] = {
        {18, 0, ""},
        {18, 1, "left"},
        {18, 2, "right"},
        {18, 3, "both"},
        {18, 4, "middle"},
        {18, 5, ""},
        // A choice read from a document may lie anywhere.
        {18, -1, ""},
        {13, -1, ""},
        {13, 1000000, ""},
        {39, 9, "proc3d"},
        {39, 10, ""},
        {20, 0, "Automatic"},
        {1, 0, ""},
        {60, 0, ""},
    };
    for (const auto& c : texts)
        EXPECT_EQ(PlotAttributeChoiceText(c.id, c.choice), c.text) << c.id << " " << c.choice;

    // The search ignores case but not spaces in the text it is given, so " Boxed" fails. An empty
    // text gives -1 even for attribute 18, whose choice 0 reads as empty.
    const struct {
        int id;
        const char* text;
        int choice;
    } numbers[] = {
        {22, "boxed", 2}, {22, " Boxed", -1}, {22, "Boxed", 2},  {18, "", -1},
        {18, "both", 3},  {35, "3", 3},       {60, "boxed", -1}, {22, nullptr, -1},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(PlotAttributeChoiceIndex(c.id, c.text), c.choice) << c.id << " " << (c.text ? c.text : "null");

    // Items are parted by bars, counted from 0 and trimmed of surrounding spaces. A text without a
    // bar is a list of one item.
    EXPECT_EQ(PlotChoiceItem(1, " a | b |c"), "b");
    EXPECT_EQ(PlotChoiceItem(0, "single"), "single");
    EXPECT_EQ(PlotChoiceItem(1, "single"), "");
    EXPECT_EQ(FindPlotChoice("C", " a | b |c"), 2);
}

// Unlike attribute names, kind names must match in case: "FunctionGraph" falls back to 11. That
// number has no name of its own, so an unknown kind does not survive a trip through its name.
TEST(PlotObjectKinds, NamesAndKinds) {
    const struct {
        const char* name;
        int kind;
    } kinds[] = {
        {"functionGraph", 2}, {"FunctionGraph", 11}, {"unknownObject", 11},
        {"nullObject", 0},    {"stepped", 10},       {"", 11},
        {nullptr, 11},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(PlotObjectKindFromName(c.name), c.kind) << (c.name ? c.name : "null");

    const struct {
        int kind;
        const char* name;
    } names[] = {{0, "nullObject"}, {9, "vectorField"}, {10, "stepped"}, {11, ""}, {12, ""}, {-1, ""}};
    for (const auto& c : names)
        EXPECT_EQ(PlotObjectKindName(c.kind), c.name) << c.kind;
}

TEST(PlotObjectKinds, RelevanceFollowsTheItemsShape) {
    const PlotObjectStyle graph{PO_FUNCTION_GRAPH, 2, 1};
    const PlotObjectStyle spaceCurve{PO_FUNCTION_IMAGE, 3, 1};
    const PlotObjectStyle surface{PO_FUNCTION_IMAGE, 3, 2};
    const PlotObjectStyle steps{PO_STEPPED, 2, 1};
    const PlotObjectStyle list{PO_EXPLICIT_LIST, 3, 1};

    // The parameter count decides here, not the dimension: the space curve is 3D but has one
    // parameter and gets 45, while the surface with two gets 48.
    EXPECT_EQ(ItemStyleAttribute(graph), 45);
    EXPECT_EQ(ItemStyleAttribute(spaceCurve), 45);
    EXPECT_EQ(ItemStyleAttribute(surface), 48);
    EXPECT_EQ(ItemStyleAttribute(list), 45);
    EXPECT_EQ(ItemStyleAttribute(PlotObjectStyle{PO_VECTOR_FIELD, 3, 2}), 48);
    EXPECT_EQ(ItemColorAttribute(graph), 44);
    EXPECT_EQ(ItemColorAttribute(surface), 47);

    const struct {
        // The last row binds this reference to a temporary. Brace initialization of an aggregate
        // keeps it alive as long as the table; a constructor taking the reference would not.
        const PlotObjectStyle& style;
        int id;
        int relevance;
    } cases[] = {
        {graph, 44, 2},
        {graph, 47, 0},
        {graph, 45, 2},
        {graph, 48, 0},
        {graph, 40, 2},
        {graph, 42, 1},
        {graph, 43, 1},
        {graph, 17, 0},
        {graph, 3, 0},
        {graph, 52, 1},
        {graph, 11, 0},
        {graph, 10, 1},
        {graph, 39, 1},
        {graph, 36, 0},
        {graph, 0, 1},
        {spaceCurve, 43, 1},
        {spaceCurve, 46, 2},
        {spaceCurve, 50, 1},
        {surface, 43, 0},
        {surface, 51, 2},
        {steps, 17, 2},
        {steps, 18, 2},
        {list, 46, 0},
        {list, 43, 0},
        {PlotObjectStyle{PO_COMPLEX_IMAGE, 2, 1}, 43, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlotAttributeRelevance(c.style, c.id), c.relevance)
            << "kind " << c.style.kind << " dimension " << c.style.dimension << " parameters " << c.style.parameterCount
            << " id " << c.id;
}

// Numbers outside a map have their own fallbacks: AxesStyleFromAltName turns 9 into 1, while
// PlotValueMap1 turns 7 into 0.
TEST(PlotAltNames, MapsAndTheirFallbacks) {
    const struct {
        int (*map)(int);
        int from;
        int to;
    } cases[] = {
        {AxesStyleFromAltName, 1, 2}, {AxesStyleFromAltName, 5, 3},  {AxesStyleFromAltName, 2, 1},
        {AxesStyleFromAltName, 9, 1}, {AxesStyleToAltName, 2, 1},    {AxesStyleToAltName, 5, 4},
        {AxesStyleToAltName, 0, 0},   {PointStyleFromAltName, 4, 5}, {PointStyleFromAltName, 1, 1},
        {PlotValueMap3, 6, 3},        {PlotValueMap3, 7, 4},         {PlotValueMap3, 8, 0},
        {PlotValueMap1, 6, 6},        {PlotValueMap1, 7, 0},         {PlotValueMap1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map(c.from), c.to) << c.from;
}

// The English library as the program loads it.
class PlotNameTables : public ::testing::Test {
protected:
    // A failed assertion here makes the framework skip the test body, so no test runs against an
    // empty module. The folder macro must expand to a string literal, since it is joined to "/ENU"
    // by the compiler.
    void SetUp() override {
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    }

    CCharString Name(unsigned table, int id) const {
        CCharString name;
        ResNameFromId(&m_module, table, static_cast<unsigned short>(id), name);
        return name;
    }
    // A name that is not in the table gives 0, which is why the tables' ids start at 1.
    int Id(unsigned table, const CCharString& name) const { return ResIdFromName(&m_module, table, name.GetString()); }

    CResourceModule m_module;
};

TEST_F(PlotNameTables, EveryChoiceHasANameThatFindsItAgain) {
    const struct {
        unsigned table;
        // 0 means that the table has no display words to check.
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
            EXPECT_EQ(Id(t.table, name), id) << t.table << " " << name;
            if (t.attribute) {
                // Being in the list is enough; the position there is not compared with the id.
                EXPECT_GE(PlotAttributeChoiceIndex(t.attribute, name.GetString()), 0)
                    << name << " is a word of the setting's own choice list";
            }
            if (t.display) {
                EXPECT_FALSE(Name(t.display, id).IsEmpty()) << t.display << " id " << id;
            }
        }
        // This pins the table's length: a name added to the resource needs a higher last in its
        // row.
        EXPECT_TRUE(Name(t.table, t.last + 1).IsEmpty()) << t.table;
    }
}

// The path is style, alternative id, word, id, style. Axes style 2 becomes alternative 1, and that
// word's id 1 maps back to 2.
TEST_F(PlotNameTables, AlternativeNamesReadBackAsTheirChoices) {
    for (int style = 1; style <= 5; ++style) {
        const CCharString alternative = Name(RCDATA_ALT_AXES_STYLE_NAMES, AxesStyleToAltName(style));
        EXPECT_EQ(AxesStyleFromAltName(Id(RCDATA_ALT_AXES_STYLE_NAMES, alternative)), style) << alternative;
        EXPECT_EQ(Id(RCDATA_AXES_STYLE_2D_NAMES, alternative), 0) << "the reader tries the main table first";
    }
    // Style 6 is left out: the alternative table has five names, so six styles could not each read
    // back.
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
        // The table comes back through the reference, so this call must finish before Name reads
        // it. Nested as an argument, it could run after table was already copied.
        const int choice = value.GetColorChoice(table, nullptr);
        EXPECT_EQ(Name(table, choice), c.name) << std::hex << c.rgb;
    }
}

} // namespace
