/*
 * Pins the plot lookup tables to literal numbers: attribute ids, choice numbers, object kinds,
 * relevance and alternative style numbers. Each test walks local arrays of cases, several of which
 * mix valid input with null, empty, negative or too large values to fix the fallbacks. An unknown
 * attribute name gives 52, an unknown object name 11, an unknown choice text -1 and a number
 * outside a table an empty text. Because the ids are plain numbers here, renumbering a table fails
 * these tests even if the code still agrees with itself.
 */
#include "plots/plot_alt_names.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_choices.h"
#include "plots/plot_object_kinds.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotAttributeTable, NamesAndIdsFindTheirEntries) {
    // Case does not matter, so "LINESTYLE" finds 15 as well. Names without an entry, the empty
    // text and null share the result 52, which is also the id of "unknownAttribute".
    const struct {
        const char* name;
        int id;
    } names[] = {
        {"lineStyle", 15},     {"LINESTYLE", 15},       {"range3d", 46}, {"sceneTitle", 1}, {"unknownAttribute", 52},
        {"lastAttribute", 52}, {"noSuchAttribute", 52}, {"", 52},        {nullptr, 52},
    };
    for (const auto& c : names)
        EXPECT_EQ(PlotAttributeIdFromName(c.name), c.id) << (c.name ? c.name : "null");

    // 52 has an entry although the table counts 51 attributes: it stands for the unknown one. From
    // 53 on, and at 0 and below, there is none.
    const struct {
        int id;
        const char* name; // null: no entry
    } ids[] = {
        {46, "range3d"}, {35, "lighting3d"}, {44, "curveColor"}, {1, "sceneTitle"}, {52, "unknownAttribute"},
        {53, nullptr},   {60, nullptr},      {0, nullptr},       {-1, nullptr},
    };
    for (const auto& c : ids) {
        const PlotAttributeDescriptor* entry = FindPlotAttribute(c.id);
        if (!c.name) {
            EXPECT_EQ(entry, nullptr) << c.id;
            // Cases without an entry end here, before the pointer is used.
            continue;
        }
        // ASSERT, because the next lines read through the pointer.
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_STREQ(entry->name, c.name);
        EXPECT_EQ(entry->id, c.id);
    }
    EXPECT_EQ(CountPlotAttributes(), 51);
    EXPECT_EQ(g_PlotAttributeCount, 51);
}

TEST(PlotAttributeTable, NextIdStopsOnePastTheLast) {
    // Stepping ends at 53: 52 goes to 53, 53 stays, and 70 is brought back to 53. A loop that runs
    // until 53 therefore ends from whatever larger id it starts.
    const struct {
        int id;
        int next;
    } cases[] = {{1, 2}, {51, 52}, {52, 53}, {53, 53}, {70, 53}};
    for (const auto& c : cases) {
        // A copy, since the function moves its argument forward as well as returning the new id,
        // and both results are checked.
        int id = c.id;
        EXPECT_EQ(NextPlotAttributeId(id), c.next) << c.id;
        EXPECT_EQ(id, c.next);
    }
}

TEST(PlotChoices, ChoiceTextsAndNumbers) {
    // Numbers count from 0, and the first text may be empty, as for 18, or a word, as for 20. An
    // attribute without choices (1) and an id without an entry (60) give an empty text.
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

    // Case is ignored, but blanks in the text looked for are not: " Boxed" is not found. An empty
    // text gives -1 for 18, although its choice 0 reads as empty.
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

    // Items are counted from 0 between the bars and lose their outer blanks, so item 1 of " a | b
    // |c" is "b". A list without a bar has the single item 0.
    EXPECT_EQ(PlotChoiceItem(1, " a | b |c"), "b");
    EXPECT_EQ(PlotChoiceItem(0, "single"), "single");
    EXPECT_EQ(PlotChoiceItem(1, "single"), "");
    EXPECT_EQ(FindPlotChoice("C", " a | b |c"), 2);
}

TEST(PlotObjectKinds, NamesAndKinds) {
    // Unlike attribute names, these heed case: "functionGraph" is 2, but "FunctionGraph" falls to
    // 11, the unknown kind.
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

    // The unknown kind has no name to give back: "unknownObject" leads to 11, and 11 leads to an
    // empty text.
    const struct {
        int kind;
        const char* name;
    } names[] = {{0, "nullObject"}, {9, "vectorField"}, {10, "stepped"}, {11, ""}, {12, ""}, {-1, ""}};
    for (const auto& c : names)
        EXPECT_EQ(PlotObjectKindName(c.kind), c.name) << c.kind;
}

TEST(PlotObjectKinds, RelevanceFollowsTheItemsShape) {
    // The numbers are the dimension and the parameter count. The space curve and the surface
    // differ in the second alone.
    const PlotObjectStyle graph{PO_FUNCTION_GRAPH, 2, 1};
    const PlotObjectStyle spaceCurve{PO_FUNCTION_IMAGE, 3, 1};
    const PlotObjectStyle surface{PO_FUNCTION_IMAGE, 3, 2};
    const PlotObjectStyle steps{PO_STEPPED, 2, 1};
    const PlotObjectStyle list{PO_EXPLICIT_LIST, 3, 1};

    // The parameter count and not the dimension separates curves from surfaces: the space curve in
    // 3D still takes 45, and an item with two parameters takes 48. The colours split the same way
    // into 44 and 47.
    EXPECT_EQ(ItemStyleAttribute(graph), 45);
    EXPECT_EQ(ItemStyleAttribute(spaceCurve), 45);
    EXPECT_EQ(ItemStyleAttribute(surface), 48);
    EXPECT_EQ(ItemStyleAttribute(list), 45);
    EXPECT_EQ(ItemStyleAttribute(PlotObjectStyle{PO_VECTOR_FIELD, 3, 2}), 48);
    EXPECT_EQ(ItemColorAttribute(graph), 44);
    EXPECT_EQ(ItemColorAttribute(surface), 47);

    const struct {
        // A reference, so the last case binds to a temporary. Brace initialisation of the array
        // extends that temporary's life to the array's own, which lasts through the loop.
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

TEST(PlotAltNames, MapsAndTheirFallbacks) {
    const struct {
        // The maps share one signature, so a case can carry its function. They are not all
        // inverses of each other: AxesStyleFromAltName takes 5 to 3, AxesStyleToAltName takes 5 to
        // 4.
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
    // The message gives the number put in but not the map, so the case has to be found by its
    // input and result.
    for (const auto& c : cases)
        EXPECT_EQ(c.map(c.from), c.to) << c.from;
}

} // namespace
