/*
 * Exercises the items of a plot record: adding and removing them, changing their style, and
 * reading and writing their attributes. Values may sit in an item, counted from 1, or in the scene
 * at index 0, and many checks turn on whether a call falls back from a missing item or value to
 * the scene or does nothing. MakeRecord fills an item with defaults, so tests of the fallback
 * erase the item's own value first. The last tests turn stored values into the names used in
 * dialogs and by the engine.
 */
#include "document/objects/object_list.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record_fixture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

// Lists the attribute ids only, so comparing two such lists shows added or removed attributes but
// not changed values.
std::vector<int> Ids(const CPlotAttributeMap& map) {
    std::vector<int> ids;
    for (const auto& [id, value] : map)
        ids.push_back(id);
    return ids;
}

// Takes a copy of the expression, which the local pointer frees, and writes it as LaTeX. A missing
// item gives "null", which cannot be confused with an empty expression.
std::string Expression(const CPlotRecord& record, int n) {
    std::unique_ptr<CObjectList> copy = record.GetItemExpressionCopy(n, nullptr);
    return copy ? PlotListLatex(record.GetKeywordCatalog(), *copy) : "null";
}

// AppendItem drops an item whose expression was never set, so the count stays 1. AddItemFromObject
// with a null list still creates an item, because it gives it an empty expression.
TEST_F(PlotRecordTest, AnItemWithoutExpressionIsNotAppended) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->AppendItem(std::make_unique<CPlotItem>(GetPlotTypeStyle(PT_RECTANGULAR_2D)));
    EXPECT_EQ(record->GetItemCount(), 1);
    record->AddItemFromObject(&m_document, nullptr);
    EXPECT_EQ(record->GetItemCount(), 2) << "an empty list is an expression";
}

// Index 0 has two meanings here. FindItem answers null for it, as it stands for the scene, while
// RemoveItem and the expression calls take it as the first item.
TEST_F(PlotRecordTest, FindItemTakesZeroForTheSceneAndRemoveItemForTheFirst) {
    auto record = MakeRecord(PT_RECTANGULAR_2D, "$x$");
    record->AddItemFromLatex(&m_document, "$y$", 3, nullptr);
    EXPECT_EQ(record->FindItem(0), nullptr);
    EXPECT_NE(record->FindItem(2), nullptr);
    EXPECT_EQ(record->FindItem(3), nullptr);
    record->RemoveItem(3);
    EXPECT_EQ(record->GetItemCount(), 2);
    // Removing "$x$" moves "$y$" from position 2 to 1, so item numbers held across a removal are
    // no longer valid.
    record->RemoveItem(0);
    ASSERT_EQ(record->GetItemCount(), 1);
    EXPECT_EQ(Expression(*record, 1), "$y$");
    EXPECT_EQ(Expression(*record, 0), "$y$") << "the expression operations take 0 for the first item";
    EXPECT_EQ(Expression(*record, 2), "null");
}

// The radius is an expression of its own, not a number, so it reads as "$0$". Other plot types
// have none, and null is returned instead of a default.
TEST_F(PlotRecordTest, ATubeItemStartsWithARadiusOfZero) {
    auto record = MakeRecord(PT_TUBE, "$t$");
    std::unique_ptr<CObjectList> radius = record->GetItemRadiusCopy(1, nullptr);
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(PlotListLatex(record->GetKeywordCatalog(), *radius), "$0$");
    EXPECT_EQ(MakeRecord(PT_RECTANGULAR_2D)->GetItemRadiusCopy(1, nullptr), nullptr);
}

// The second number of a style is the dimension and the third the count of variables. Going from
// plane to space drops the 2D range, and going from one variable to two adds a second range and
// grid.
TEST_F(PlotRecordTest, AStyleChangeKeepsWhatTheNewStyleUses) {
    const PlotObjectStyle function2D{PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0};
    const PlotObjectStyle surface{PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0};
    const PlotObjectStyle spaceCurve{PO_FUNCTION_IMAGE, 3, 1, 1, 0, 0};
    const PlotObjectStyle spaceSurface{PO_FUNCTION_IMAGE, 3, 2, 1, 0, 0};

    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    plane->SetItemStyle(1, function2D);
    ASSERT_TRUE(plane->FindValue(1, PA_RANGE_2D));
    plane->SetItemStyle(1, surface);
    EXPECT_EQ(plane->FindValue(1, PA_RANGE_2D), nullptr);
    EXPECT_EQ(plane->GetItemStyle(1), surface);
    // Goes through everything the item still has, so an attribute left over from the old style
    // fails here even if no other check names it.
    for (int id : Ids(plane->FindItem(1)->attributes))
        EXPECT_NE(PlotAttributeRelevance(surface, id), 0) << id;

    auto space = MakeRecord(PT_RECTANGULAR_3D);
    // A curve has one variable, so the surface's two ranges are cut to one. That gives the next
    // change something to extend.
    space->SetItemStyle(1, spaceCurve);
    ASSERT_EQ(space->FindValue(1, PA_RANGE_3D)->GetRanges().size(), 1u);
    space->SetItemStyle(1, spaceSurface);
    // The span refers to values inside the record, so it is read before the item is changed again.
    const std::span<const CDecimalRange> ranges = space->FindValue(1, PA_RANGE_3D)->GetRanges();
    ASSERT_EQ(ranges.size(), 2u);
    // The added range has the bounds of the first one, and below the added grid size equals the
    // first.
    EXPECT_EQ(ranges[1].GetLow().GetDigits(), ranges[0].GetLow().GetDigits());
    EXPECT_EQ(ranges[1].GetHigh().GetDigits(), ranges[0].GetHigh().GetDigits());
    const std::span<const int32_t> grids = space->FindValue(1, PA_GRID_SIZE_3D)->GetIntegers();
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[1], grids[0]);
}

// A conformal plot has the single default variable z but two ranges, so a style change must not
// cut the ranges down to the number of variables.
TEST_F(PlotRecordTest, AConformalItemKeepsTwoRanges) {
    auto record = MakeRecord(PT_CONFORMAL, "$z^{2}$");
    EXPECT_EQ(record->FindValue(1, PA_RANGE_2D)->GetRanges().size(), 2u);
    PlotObjectStyle style = record->GetItemStyle(1);
    style.gradient = 1;
    record->SetItemStyle(1, style);
    EXPECT_EQ(record->FindValue(1, PA_RANGE_2D)->GetRanges().size(), 2u);
}

// A name is stored as given and trimmed only by GetVarNameOrDefault: "  t " comes back as "t"
// there and unchanged from GetItemVarName. When the item has no name for a variable, the record's
// own is used.
TEST_F(PlotRecordTest, VariableNamesAndTheirDisplayTexts) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetItemVarName(1, 1, "  t ");
    EXPECT_EQ(record->GetVarNameOrDefault(1, 1), "t");
    record->SetVarName2(" s ");
    EXPECT_EQ(record->GetVarNameOrDefault(1, 2), "s") << "the record's default, trimmed";
    // Neither item 0 nor variable 4 exists for these calls, so both are ignored and the name set
    // above stays.
    record->SetItemVarName(0, 1, "u");
    record->SetItemVarName(1, 4, "u");
    EXPECT_EQ(record->GetItemVarName(1, 1), "  t ");
    EXPECT_EQ(record->GetItemVarName(1, 4), "");

    // The display text is the plain form of the LaTeX, "theta" without the dollar signs and
    // backslash. A missing item or a variable without a display name gives an empty text.
    record->SetItemVarDisplayName(1, 1, "$\\theta$");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 1), "theta");
    EXPECT_EQ(record->GetItemVarDisplayText(0, 1), "");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 2), "");
}

// Only variable 1 has a name, so the name stays where it is; both have a display name, so these
// change places. Moving a lone name would leave variable 1 without one.
TEST_F(PlotRecordTest, ExchangingVariablesMovesOnlyWhatBothHave) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetItemVarName(1, 1, "a");
    record->SetItemVarDisplayName(1, 1, "$a$");
    record->SetItemVarDisplayName(1, 2, "$b$");
    record->ExchangeItemVariables(1, 1, 2);
    EXPECT_EQ(record->GetItemVarName(1, 1), "a");
    EXPECT_EQ(record->GetItemVarName(1, 2), "");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 1), "b");
    EXPECT_EQ(record->GetItemVarDisplayText(1, 2), "a");
}

// The last argument is a mask of the bits to be replaced, and the new bits are returned. For the
// scene, mask 7 turns 2 into 5; for the item, mask 4 adds 4 to the 1 already there and gives 5. A
// missing item returns 0.
TEST_F(PlotRecordTest, RangeSetBitsOfItemsAndScene) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    // The scene keeps its range bits in the same option word as the view bits, so a view bit is
    // set as well to show that the mask protects it.
    record->SetOptionBits(CPlotRecord::VIEW_SET_X | 2);
    EXPECT_EQ(record->SetRangeSetBits(0, 5, 7), 5);
    EXPECT_EQ(record->GetOptionBits(), CPlotRecord::VIEW_SET_X | 5) << "the view bits stay";
    EXPECT_EQ(record->SetRangeSetBits(1, 1, 6), 1);
    EXPECT_EQ(record->SetRangeSetBits(1, 4, 4), 5);
    EXPECT_EQ(record->GetRangeSetBits(1), 5);
    EXPECT_EQ(record->SetRangeSetBits(2, 4, 4), 0);
}

// Builds the values an item page would hand over. Line style 2 differs from the default 1, so an
// item that should have been left alone gives itself away. The single style value goes to the
// curve style or the surface style, depending on the style passed in.
PlotItemProperties PageValues(int item, const PlotObjectStyle& style) {
    PlotItemProperties properties;
    properties.item = item;
    properties.expression = ReadPlotList("$x^2$", 5, nullptr, nullptr, nullptr);
    properties.style = style;
    const uint32_t green = 0x0000FF00;
    properties.color.InitWithEntries(PCS_FLAT, 0, std::span<const uint32_t>(&green, 1));
    properties.coordSystem = CPlotCoordSystem(PCOORD_POLAR, CCharString());
    properties.lineStyle = 2;
    properties.lineWidth = 3;
    properties.pointStyle = 4;
    properties.styleValue = 2;
    properties.discontinuity = 5;
    return properties;
}

// The style decides whether the style value 2 is stored for a curve or a surface. The colour does
// not follow it: a space curve in a 3D plot has a curve style but keeps its colour in the surface
// attribute.
TEST_F(PlotRecordTest, TheItemPagesSetAnItemAtOnce) {
    const struct {
        const char* what;
        int type;
        PlotObjectStyle style;
        int styleAttribute;
        int colorAttribute;
    } cases[] = {
        {"a curve stays a curve",
         PT_RECTANGULAR_2D,
         {PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0},
         PA_CURVE_STYLE,
         PA_CURVE_COLOR},
        {"a surface becomes a space curve, coloured as a 3D item",
         PT_RECTANGULAR_3D,
         {PO_FUNCTION_IMAGE, 3, 1, 1, 0, 0},
         PA_CURVE_STYLE,
         PA_SURFACE_COLOR},
        {"a surface stays a surface",
         PT_RECTANGULAR_3D,
         {PO_FUNCTION_GRAPH, 3, 2, 1, 0, 0},
         PA_SURFACE_STYLE,
         PA_SURFACE_COLOR},
    };
    // The expected text goes through the same reader and writer as the item's expression, so the
    // comparison does not depend on how the writer puts braces around an exponent.
    const std::string expected = PlotListLatex(nullptr, *ReadPlotList("$x^2$", 5, nullptr, nullptr, nullptr));
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        record->SetItemProperties(PageValues(1, c.style));
        EXPECT_EQ(Expression(*record, 1), expected) << c.what;
        EXPECT_EQ(record->GetItemStyle(1), c.style) << c.what;
        EXPECT_EQ(record->GetLineStyle(1), 2) << c.what;
        EXPECT_EQ(record->GetPointStyle(1), 4) << c.what;
        EXPECT_EQ(record->GetChoiceValue(1, c.styleAttribute), 2) << c.what;
        uint32_t rgb = 0;
        // The attribute is checked for null first, because the next line reads the colour through
        // it.
        ASSERT_NE(record->FindValue(1, c.colorAttribute), nullptr) << c.what;
        EXPECT_TRUE(record->FindValue(1, c.colorAttribute)->GetFirstColorRGB(rgb, nullptr)) << c.what;
        EXPECT_EQ(rgb, 0x0000FF00u) << c.what;
        EXPECT_EQ(record->GetLineWidth(1), 3) << c.what;
        EXPECT_EQ(record->GetCoordinateSystemIndex(1), PCOORD_POLAR) << c.what;
        EXPECT_EQ(record->GetDiscontBehavior(1), 5) << c.what;
        // Attributes that only the former style used must be gone. A surface turned into a curve,
        // for instance, may not keep a mesh if the new style has no use for it.
        for (const auto& [id, value] : record->FindItem(1)->attributes)
            EXPECT_NE(PlotAttributeRelevance(c.style, id), 0) << c.what << ": attribute " << id;
    }
}

// Here 0 does not stand for the scene: both 0 and 2 count as missing, and neither the scene nor
// item 1 may take the values.
TEST_F(PlotRecordTest, TheItemPagesChangeNothingForAMissingItem) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    // The scene's attributes are copied before the calls, since a reference would follow the
    // changes it is meant to reveal.
    const CPlotAttributeMap scene = record->GetSceneAttributes();
    for (const int n : {0, 2}) {
        record->SetItemProperties(PageValues(n, GetPlotTypeStyle(PT_RECTANGULAR_2D)));
        EXPECT_EQ(record->GetItemCount(), 1) << n;
        EXPECT_EQ(Expression(*record, 1), "$x$") << n;
        EXPECT_EQ(Ids(record->GetSceneAttributes()), Ids(scene)) << n;
        EXPECT_EQ(record->GetLineStyle(1), 1) << n;
    }
}

// The record reports how many colours it has and fills the array, which has room for four. Only
// that part is copied, so unused zero entries do not look like black.
std::vector<uint32_t> ItemRGBs(const CPlotRecord& record, int n) {
    std::array<uint32_t, 4> rgbs{};
    const int count = record.GetItemColorRGBs(n, rgbs);
    return std::vector<uint32_t>(rgbs.begin(), rgbs.begin() + std::min<int>(count, 4));
}

// FindItemOwnValue takes the item itself and so cannot see the scene. It also accepts null, which
// lets the result of FindItem be passed on without a check.
TEST_F(PlotRecordTest, AnItemsOwnValueIsNeverTheScenes) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->FindItem(1)->attributes.erase(PA_LINE_STYLE);
    record->SetLineStyle(0, 3);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(record->FindItem(1), PA_LINE_STYLE), nullptr);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(nullptr, PA_LINE_STYLE), nullptr);
    record->SetLineStyle(1, 2);
    EXPECT_EQ(CPlotRecord::FindItemOwnValue(record->FindItem(1), PA_LINE_STYLE)->GetChoices()[0], 2);
}

// The plain red of a new curve can be read as an RGB value, as components and as choice 10 of the
// curve names. GetItemColorComponents returns the number of colours, here 1, and not the size of
// the arrays.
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
    // With the item's colour erased and none in the scene, the call returns false. The variable
    // rgb then holds no result, so only the return value is checked.
    EXPECT_FALSE(surface->GetItemFirstColorRGB(1, rgb)) << "no colour anywhere";
    EXPECT_EQ(surface->GetItemColorChoice(1, table), 0);
    EXPECT_EQ(table, RCDATA_SURFACE_COLOR_NAMES);
    EXPECT_EQ(ItemRGBs(*surface, 2), std::vector<uint32_t>{});
}

// Setting preset 5 after preset 4 must shorten the list from three colours to one, so nothing of
// the earlier preset may stay behind.
TEST_F(PlotRecordTest, ColourPresetsGoIntoTheOwnValueOfTheItemOrTheScene) {
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    const uint32_t rgbs[] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    record->SetItemColorPreset(1, 4, rgbs);
    unsigned table = 0;
    EXPECT_EQ(record->GetItemColorChoice(1, table), 4);
    EXPECT_EQ(ItemRGBs(*record, 1), (std::vector<uint32_t>{0x000000FF, 0x0000FF00, 0x00FF0000}));
    record->SetItemColorPreset(1, 5, rgbs);
    EXPECT_EQ(ItemRGBs(*record, 1), std::vector<uint32_t>{0x000000FF}) << "greyscale keeps the first alone";
    // The null check of the scene has to come before the preset for index 0, which creates the
    // scene's value.
    record->SetItemColorPreset(2, 3, rgbs);
    EXPECT_EQ(record->FindValue(0, PA_SURFACE_COLOR), nullptr) << "a missing item sets nothing";
    record->SetItemColorPreset(0, 2, rgbs);
    EXPECT_EQ(record->FindValue(0, PA_SURFACE_COLOR)->GetColorChoice(table, nullptr), 2);
}

// Both spellings, with "GRAY" and with "GREY", lead to preset 5. A name that is not found, an
// empty one and null leave the colour alone, so the value's kind is then something other than a
// choice.
TEST_F(PlotRecordTest, ShadingNamesSetSurfacePresets) {
    const struct {
        const char* name;
        int preset; // -1: the default colour stays
    } cases[] = {
        {"ZGRAYSCALE", 5}, // the engine's word
        {"ZGREYSCALE", 5}, // the preset's own name
        {"XYZ", 1},        {"Sepia", -1}, {"", -1}, {nullptr, -1},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_3D);
        record->SetPlotShadingByName(1, c.name);
        const CPlotValue* value = record->FindValue(1, PA_SURFACE_COLOR);
        ASSERT_NE(value, nullptr);
        if (c.preset < 0) {
            EXPECT_NE(value->GetKind(), PV_CHOICE) << (c.name ? c.name : "null");
            // Without a preset there is no choice to compare, so the row ends here.
            continue;
        }
        ASSERT_EQ(value->GetKind(), PV_CHOICE) << c.name;
        EXPECT_EQ(value->GetChoices()[0], c.preset) << c.name;
    }
}

// A shading name sets a preset, and ApplyDefaultSurfaceColors then supplies its RGBs while the
// preset itself, 4 for "ZHUE", stays. The document passed to that call decides the colours, not
// the one the record was made with.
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
    for (const auto& c : cases) {
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_3D, c.property);
        auto record = MakeRecord(PT_RECTANGULAR_3D);
        // The second item gets no preset, which shows that the call below passes over surfaces
        // with a plain colour.
        record->AddItemFromLatex(nullptr, "$y$", 3, nullptr);
        record->SetPlotShadingByName(1, "ZHUE");
        record->ApplyDefaultSurfaceColors(&document);
        unsigned table = 0;
        EXPECT_EQ(record->GetItemColorChoice(1, table), 4) << c.what << ": the preset stays";
        EXPECT_EQ(ItemRGBs(*record, 1), c.expected) << c.what;
        EXPECT_EQ(record->GetItemColorChoice(2, table), 6) << c.what << ": a colour that is no preset is kept";
    }
    auto curve = MakeRecord(PT_RECTANGULAR_2D);
    // The curve is given a choice as well, so it is left alone for being a curve and not for
    // lacking a preset.
    curve->FindItem(1)->attributes[PA_CURVE_COLOR].SetChoice(PA_CURVE_COLOR, 2);
    curve->ApplyDefaultSurfaceColors(&m_document);
    EXPECT_EQ(curve->FindValue(1, PA_CURVE_COLOR)->GetKind(), PV_CHOICE) << "curves are not surfaces";
}

// A span has no comparison operator, so the values are copied into a vector.
std::vector<int32_t> Integers(std::span<const int32_t> values) {
    return std::vector<int32_t>(values.begin(), values.end());
}

// Reading looks at the item first and then at the scene. The value of the item is erased so that
// the scene's 3 shows through.
TEST_F(PlotRecordTest, AnItemsOwnValueWinsOverTheScenes) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->FindItem(1)->attributes.erase(PA_LINE_STYLE);
    record->SetLineStyle(0, 3);
    EXPECT_EQ(record->GetLineStyle(1), 3) << "the scene's";
    record->SetLineStyleByName(1, "Dotted");
    EXPECT_EQ(record->GetLineStyle(1), 3);
    // "Dotted" is 3 as well, so this check shows that the scene still holds its value after the
    // item was given its own.
    EXPECT_EQ(record->GetChoiceValue(0, PA_LINE_STYLE), 3);
    // An unknown name does not bring back the scene's style: the item now holds 0, which hides the
    // scene's 3.
    record->SetLineStyleByName(1, "Wavy");
    EXPECT_EQ(record->GetLineStyle(1), 0) << "a name the table lacks stores 0";
    // FindValue is strict about a missing item and returns null, while FindValueRef returns the
    // scene's value for it.
    EXPECT_EQ(record->FindValue(2, PA_LINE_STYLE), nullptr);
    EXPECT_EQ(record->FindValueRef(2, PA_LINE_STYLE), record->FindValue(0, PA_LINE_STYLE));
    record->SetPointStyle(5, 4);
    EXPECT_EQ(record->GetPointStyle(0), 4) << "an index without an item sets the scene";
    EXPECT_EQ(record->GetLineWidth(7), 1) << "absent";
}

// Unlike the point style, a colour for a missing item does not go to the scene. Item 2 is tried
// first, while the scene has no colour yet, so a stray write would be seen.
TEST_F(PlotRecordTest, ColoursAreSetOnlyForTheSceneOrAnItem) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    record->SetCurveColorText(2, CCharString("0x00FF0000"));
    EXPECT_EQ(record->FindValue(0, PA_CURVE_COLOR), nullptr);
    record->SetCurveColorText(0, CCharString("0x00FF0000"));
    EXPECT_EQ(record->FindValue(0, PA_CURVE_COLOR)->GetColorText(), "[flat::RGB:0x00ff0000]");
}

// Components count from 0, so setting component 1 of 25, 25 gives 25, 40. With no value left,
// setting component 2 creates the list and fills the places before it with 0. Component 3 is past
// the last dimension and is ignored.
TEST_F(PlotRecordTest, GridComponentsGrowOrChangeInPlace) {
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    record->SetGridSizeComponent(1, 1, 40);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{25, 40}));
    record->FindItem(1)->attributes.erase(PA_GRID_SIZE_3D);
    record->SetGridSizeComponent(1, 2, 9);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{0, 0, 9}));
    record->SetGridSizeComponent(1, 3, 9);
    EXPECT_EQ(Integers(record->GetGridSizes(1)), (std::vector<int32_t>{0, 0, 9})) << "beyond the dimensions";
    const int32_t counts[] = {7, 8};
    // The counts are stored in the scene and read through item 1, which has none of its own.
    record->SetPtsPerImageCurve(0, counts);
    EXPECT_EQ(Integers(record->GetPtsPerImageCurve(1)), (std::vector<int32_t>{7, 8}));
}

// A 3D axes style is ignored by a 2D plot, so no value appears. An unknown name keeps the former
// 4, in contrast to line styles, where it stores 0.
TEST_F(PlotRecordTest, AxesStylesByNameOnlyForTheirDimensions) {
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    plane->SetAxesStyle3DByName("Boxed");
    EXPECT_EQ(plane->FindViewValue(PA_AXES_STYLE_3D), nullptr);
    plane->SetAxesStyle2DByName("Gridlines");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 4);
    plane->SetAxesStyle2DByName("Sideways");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 4) << "a name of neither table changes nothing";
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    space->SetAxesStyle3DByName("Corner");
    EXPECT_EQ(space->GetViewChoice(PA_AXES_STYLE_3D), 3);
}

// The scene and the item each hold a number of boxes, both 10 at first. Setting 20 at index 0
// changes the scene alone, so callers have to ask for the index they mean.
TEST_F(PlotRecordTest, BoxesAreTheScenesOwn) {
    auto record = MakeRecord(PT_BOXES_MIDDLE);
    EXPECT_EQ(record->GetNumApproxIntBoxes(0), 10);
    EXPECT_EQ(record->GetApproxIntBoxType(0), 4);
    record->SetNumApproxIntBoxes(0, 20);
    record->SetApproxIntBoxTypeText(0, "both");
    EXPECT_EQ(record->GetNumApproxIntBoxes(0), 20);
    EXPECT_EQ(record->GetApproxIntBoxType(0), 3);
    EXPECT_EQ(record->GetNumApproxIntBoxes(1), 10) << "the item's own defaults";
}

// Only behaviours 1, 4 and 5 count as having discontinuities. The number is not a simple on or off
// switch, so a test for nonzero would be wrong for 2 and 3.
TEST_F(PlotRecordTest, DiscontinuitiesOfAnItem) {
    const struct {
        int behavior;
        bool has;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->FindItem(1)->attributes[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, c.behavior);
        EXPECT_EQ(record->HasDiscontinuities(1), c.has) << c.behavior;
    }
}

// ResolveSceneAttribute returns values that are partly worked out from the plot type, the option
// bits and the items. Its false result means that there is nothing to write. The one value object
// is reused, so it is read only after a call has returned true.
TEST_F(PlotRecordTest, SceneAttributesForTheCommandWriters) {
    auto logPlot = MakeRecord(PT_LOG);
    auto logLog = MakeRecord(PT_LOG_LOG);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    CPlotValue value;
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    ASSERT_TRUE(logPlot->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    // One entry for each axis: 0 is linear and 1 logarithmic, so a log plot has 0, 1 and a log-log
    // plot 1, 1.
    EXPECT_EQ(Integers(value.GetChoices()), (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(logLog->ResolveSceneAttribute(PA_AXIS_SCALING_2D, value));
    EXPECT_EQ(Integers(value.GetChoices()), (std::vector<int32_t>{1, 1}));

    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_AXES_LABELING, value));
    EXPECT_EQ(Integers(value.GetFlags()), (std::vector<int32_t>{1}));
    // Labeling is the opposite of the stored setting: disabling the ticks turns the flag from 1 to
    // 0.
    plane->SetTicksDisabled(1);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_AXES_LABELING, value));
    EXPECT_EQ(Integers(value.GetFlags()), (std::vector<int32_t>{0}));

    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_VIEW_2D, value)) << "no range set";
    // A 2D view needs both the option bit and a range for each axis. The bit alone is not enough,
    // because y is no variable of the plot and has no view until one is set for index 4.
    plane->SetOptionBits(1);
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_VIEW_2D, value)) << "no y view";
    plane->SetRangeFromTexts(4, 0, "-1", "1", false);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_VIEW_2D, value));
    EXPECT_EQ(value.GetRanges().size(), 2u);

    plane->SetTickMode(1);
    plane->SetTickCount(0, 4);
    plane->SetTickCount(1, 6);
    // A third count is stored too, but the 2D attribute returns only the first two, 4 and 6, and
    // the 3D attribute stays unavailable for a plane plot.
    plane->SetTickCount(2, 8);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_NUM_AXES_TICKS_2D, value));
    EXPECT_EQ(Integers(value.GetIntegers()), (std::vector<int32_t>{4, 6}));
    EXPECT_FALSE(plane->ResolveSceneAttribute(PA_NUM_AXES_TICKS_3D, value));

    ASSERT_TRUE(space->ResolveSceneAttribute(PA_CAMERA_POSITION_3D, value));
    ASSERT_EQ(value.GetCameras().size(), 1u);
    // No camera was set, so this is the default position that a command writer gets for a 3D plot.
    EXPECT_EQ(value.GetCameras()[0].position, (PlotPoint{1e13, 45, 45}));
    EXPECT_FALSE(space->ResolveSceneAttribute(PA_SCENE_TITLE, value));

    // The scene reports 1 although the item holds 4: the scene's value says that an item has
    // discontinuities, not which behaviour it uses.
    plane->FindItem(1)->attributes[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, 4);
    ASSERT_TRUE(plane->ResolveSceneAttribute(PA_DISCONT_BEHAVIOR, value));
    EXPECT_EQ(Integers(value.GetIntegers()), (std::vector<int32_t>{1}));
}

// The id list ends with PA_UNKNOWN_ATTRIBUTE, which marks its end and has no relevance of its own.
// Ids below PA_RANGE_2D are skipped as well, so the relevance rule is checked only from there on.
TEST_F(PlotRecordTest, ItemAttributesKeepOnlyWhatTheStyleUses) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    std::vector<int> ids;
    record->ItemAttributeIdsOf(1, ids);
    for (int id : ids) {
        if (id != PA_UNKNOWN_ATTRIBUTE && id >= PA_RANGE_2D) {
            EXPECT_NE(PlotAttributeRelevance(record->GetItemStyle(1), id), 0) << id;
        }
    }
    EXPECT_EQ(ids.back(), PA_UNKNOWN_ATTRIBUTE);
    CPlotAttributeMap map;
    // The mesh is put into the map beforehand to show that collecting also removes an entry the
    // item's style does not use, instead of just not adding it.
    map[PA_SURFACE_MESH].SetChoice(PA_SURFACE_MESH, 2);
    EXPECT_TRUE(record->CollectItemAttributes(1, {PA_LINE_STYLE, PA_SURFACE_MESH}, map));
    EXPECT_TRUE(map.contains(PA_LINE_STYLE));
    EXPECT_FALSE(map.contains(PA_SURFACE_MESH)) << "a plane curve has no mesh";
    CPlotValue value;
    EXPECT_FALSE(record->ResolveItemAttribute(2, PA_LINE_STYLE, value)) << "no item 2";

    std::vector<int> sceneIds;
    record->SceneAttributeIds(sceneIds);
    EXPECT_EQ(sceneIds.size(), 19u + 7u + 1u);
}

// The attribute is stored with the choice because the same number means different things: 4 is a
// shading for a surface colour, while 10 is red for a curve colour.
CPlotValue Choice(int attribute, int choice) {
    CPlotValue value;
    value.SetChoice(attribute, choice);
    return value;
}

// One name of an effective value: the record's type, what is set on item 1 first, the name read.
struct NameCase {
    const char* what;
    int type;
    std::function<void(CPlotRecord&)> set;
    std::function<CCharString(const CPlotRecord&)> name;
    const char* expected;
};

// Each row sets one value and reads its name. A string style is returned as it is, and a style of
// an unexpected kind gives an empty name, but a line width without a name is written as its
// number, here 7. Where a getter takes a flag, true selects the engine's word, such as "DIAMOND"
// for "Diamond".
TEST_F(PlotRecordTest, ValuesAreNamedInTheirTablesWords) {
    const auto none = [](CPlotRecord&) {};
    // The value is captured by copy, so the returned function can be kept in the table and run
    // later on a record that does not exist yet.
    const auto setOwn = [](int id, CPlotValue value) {
        return [id, value](CPlotRecord& record) { record.FindItem(1)->attributes[id] = value; };
    };
    CPlotValue dots;
    dots.SetArray(PA_CURVE_STYLE, PV_STRING, PlotElements(std::vector<CCharString>{CCharString("dots")}));
    CPlotValue integerStyle;
    integerStyle.SetInteger(PA_CURVE_STYLE, 2);
    CPlotValue integerWidth;
    integerWidth.SetInteger(PA_LINE_WIDTH, 7);
    const std::vector<NameCase> cases = {
        {"curve style choice", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetCurveStyle(1, 2); },
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, "Point"},
        {"curve style string", PT_RECTANGULAR_2D, setOwn(PA_CURVE_STYLE, dots),
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, "dots"},
        {"curve style of another kind", PT_RECTANGULAR_2D, setOwn(PA_CURVE_STYLE, integerStyle),
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, ""},
        {"the scene's curve style for an item without its own", PT_RECTANGULAR_2D,
         [](CPlotRecord& r) {
             // The item's default style has to go first, or it would hide the scene's 2 and the
             // name would not be "Point".
             r.FindItem(1)->attributes.erase(PA_CURVE_STYLE);
             r.SetCurveStyle(0, 2);
         },
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, "Point"},
        {"no curve style at all", PT_RECTANGULAR_2D,
         [](CPlotRecord& r) { r.FindItem(1)->attributes.erase(PA_CURVE_STYLE); },
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, ""},
        {"line style", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetLineStyle(1, 3); },
         [](const CPlotRecord& r) { return r.GetLineStyleName(1); }, "Dotted"},
        {"line width named", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetLineWidth(1, 2); },
         [](const CPlotRecord& r) { return r.GetLineWidthName(1); }, "Medium"},
        {"line width without a name", PT_RECTANGULAR_2D, setOwn(PA_LINE_WIDTH, integerWidth),
         [](const CPlotRecord& r) { return r.GetLineWidthName(1); }, "7"},
        {"line width choice", PT_RECTANGULAR_2D, setOwn(PA_LINE_WIDTH, Choice(PA_LINE_WIDTH, 3)),
         [](const CPlotRecord& r) { return r.GetLineWidthName(1); }, "Thick"},
        {"point style", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetPointStyle(1, 4); },
         [](const CPlotRecord& r) { return r.GetPointStyleName(1, false); }, "Diamond"},
        {"point style in the engine's words", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetPointStyle(1, 4); },
         [](const CPlotRecord& r) { return r.GetPointStyleName(1, true); }, "DIAMOND"},
        {"2D axes style", PT_RECTANGULAR_2D, none, [](const CPlotRecord& r) { return r.GetAxesStyle2DName(false); },
         "Origin"},
        {"2D axes style in the engine's words", PT_RECTANGULAR_2D, none,
         [](const CPlotRecord& r) { return r.GetAxesStyle2DName(true); }, "NORMAL"},
        {"3D axes style of a 2D plot", PT_RECTANGULAR_2D, none,
         [](const CPlotRecord& r) { return r.GetAxesStyle3DName(false); }, ""},
        {"3D axes style", PT_RECTANGULAR_3D, none, [](const CPlotRecord& r) { return r.GetAxesStyle3DName(false); },
         "Boxed"},
        {"3D axes style in the engine's words", PT_RECTANGULAR_3D, none,
         [](const CPlotRecord& r) { return r.GetAxesStyle3DName(true); }, "BOXED"},
        {"surface style", PT_RECTANGULAR_3D, none, [](const CPlotRecord& r) { return r.GetSurfaceStyleName(1); },
         "ColorPatch"},
        {"surface mesh", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetSurfaceMesh(1, 5); },
         [](const CPlotRecord& r) { return r.GetSurfaceMeshName(1); }, "Contour"},
        {"plot style of a patch with contours", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetSurfaceMesh(1, 5); },
         [](const CPlotRecord& r) { return r.GetPlotStyleName(1); }, "PATCHCONTOUR"},
        {"plot style of a surface of points", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetSurfaceStyle(1, 4); },
         [](const CPlotRecord& r) { return r.GetPlotStyleName(1); }, "POINT"},
        {"a curve's plot style is its curve style's code", PT_RECTANGULAR_2D,
         [](CPlotRecord& r) { r.SetCurveStyle(1, 2); }, [](const CPlotRecord& r) { return r.GetPlotStyleName(1); },
         "PATCHNOGRID"},
        {"plot style beyond the table", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetSurfaceStyle(1, 9); },
         [](const CPlotRecord& r) { return r.GetPlotStyleName(1); }, ""},
        {"item colour as a preset", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetPlotShadingByName(1, "ZHUE"); },
         [](const CPlotRecord& r) { return r.GetItemColorName(1, false); }, "Z hue"},
        {"item colour as the engine's shading", PT_RECTANGULAR_3D,
         [](CPlotRecord& r) { r.SetPlotShadingByName(1, "ZGREYSCALE"); },
         [](const CPlotRecord& r) { return r.GetItemColorName(1, true); }, "ZGRAYSCALE"},
        {"a single surface colour", PT_RECTANGULAR_3D, none,
         [](const CPlotRecord& r) { return r.GetItemColorName(1, false); }, "None"},
        {"shading of a preset", PT_RECTANGULAR_3D, [](CPlotRecord& r) { r.SetPlotShadingByName(1, "XY"); },
         [](const CPlotRecord& r) { return r.GetPlotShadingName(1); }, "XY"},
        {"shading of a curve colour", PT_RECTANGULAR_2D, none,
         [](const CPlotRecord& r) { return r.GetPlotShadingName(1); }, "red"},
    };
    // Every row gets its own record, because its set function changes the item or the scene. The
    // change has to come before the name is read.
    for (const NameCase& c : cases) {
        auto record = MakeRecord(c.type);
        c.set(*record);
        // The text is turned into a std::string so that characters are compared with the expected
        // literal, not pointers.
        EXPECT_EQ(std::string(c.name(*record).GetString()), c.expected) << c.what;
    }
}

// A surface choice is named by its shading, so 4 gives "ZHUE", and a curve choice by its colour.
// Choices 0 and 13 have no curve colour name and give an empty text, while a colour that is no
// choice is returned as its full colour text.
TEST_F(PlotRecordTest, ColourValuesAreNamedByTheirAttribute) {
    CPlotValue color;
    color.SetColorText(PA_CURVE_COLOR, CCharString("0x00FF0000"), nullptr);
    const struct {
        CPlotValue value;
        const char* expected;
    } cases[] = {
        {Choice(PA_SURFACE_COLOR, 4), "ZHUE"}, {Choice(PA_CURVE_COLOR, 10), "red"}, {Choice(PA_CURVE_COLOR, 13), ""},
        {Choice(PA_CURVE_COLOR, 0), ""},       {color, "[flat::RGB:0x00ff0000]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CPlotRecord::GetColorName(&m_module, c.value).GetString()), c.expected) << c.expected;
}

} // namespace
