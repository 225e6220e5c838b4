/*
 * Pins down where the starting values of a new plot come from: the document's property when its
 * flag allows it, otherwise the settings, shaped by the plot type. Properties and settings are
 * stored before MakeRecord is called, because the record takes its defaults while it is made.
 * Results are then read at index 0 for the scene and index 1 for the first item. The remaining
 * tests check default names of variables and axes, and the lists a new user's settings hold.
 */
#include "document/objects/object_list.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_record_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A null value gives an empty list, so a missing attribute fails a comparison with the expected
// ranges instead of being dereferenced.
std::vector<std::string> Ranges(const CPlotValue* value) {
    std::vector<std::string> texts;
    for (const CDecimalRange& range : value ? value->GetRanges() : std::span<const CDecimalRange>())
        texts.push_back(RangeText(range));
    return texts;
}

// Copies the integers into a vector so that they compare directly with an expected list; null
// gives an empty one.
std::vector<int32_t> Integers(const CPlotValue* value) {
    if (!value)
        return {};
    return std::vector<int32_t>(value->GetIntegers().begin(), value->GetIntegers().end());
}

// The leading 1 or 0 decides for the whole property: with "1,Point,..." the curve style stays 1,
// "Line", from the settings, and with "0,Point,..." it is 2, "Point". Names turn into their table
// numbers, such as "Thick" into 3, while the colour and the discontinuity are read as numbers.
TEST_F(PlotRecordTest, ADocumentsDefaultsApplyOnlyWhenItsFlagIsZero) {
    const struct {
        const char* property;
        int code;
        int value;
        const char* text;
    } cases[] = {
        {nullptr, PLOT_2D_CURVE_STYLE, 1, "Line"},
        {"1,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_STYLE, 1, "Line"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_STYLE, 2, "Point"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_LINE_STYLE, 2, "Dashed"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_LINE_WIDTH, 3, "Thick"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_POINT_STYLE, 2, "Circle"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_AXES_STYLE, 2, "Boxed"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_CURVE_COLOR, 0xFF00, "0x0000FF00"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", PLOT_2D_DISCONTINUITY, 4, "4"},
        {"0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4", 9, 1, ""},
        {nullptr, PLOT_2D_AXES_STYLE, 1, "Origin"},
    };
    // The document is new for each row, because a property set for one row would otherwise still
    // be there for the rows that expect none.
    for (const auto& c : cases) {
        CPlotTestDocument document;
        if (c.property)
            document.SetProperty(PROPERTY_PLOT_2D, c.property);
        // Starting from -1 makes a call that writes nothing fail, since no row expects -1.
        int value = -1;
        CCharString text;
        GetPlot2DDefault(&document, &Settings(), &m_module, c.code, value, text);
        EXPECT_EQ(value, c.value) << c.code << " " << (c.property ? c.property : "none");
        // The row with code 9 is compared by its number alone, so the empty text in it is not a
        // promise about the output text.
        if (c.code != 9) {
            EXPECT_EQ(text, c.text) << c.code;
        }
    }
}

// A document default reaches an item only where its type uses it. "Point" gives curve style 2 to
// polar, rectangular and space curves, but gradient and implicit plots stay at 1. The property's
// discontinuity 4 reads back as 5 on the rectangular 2D item and as 0 on the other types. A tube
// has mesh 2 although the property says "None". In the table -1 stands for an attribute the item
// does not have.
TEST_F(PlotRecordTest, NewItemsTakeTheDefaultsTheirTypeUses) {
    // Both properties must be in place before the first MakeRecord, since a record does not look
    // them up again for items it already holds.
    m_document.SetProperty(PROPERTY_PLOT_2D, "0,Point,Dashed,Thick,Circle,0x0000FF00,Boxed,4");
    m_document.SetProperty(PROPERTY_PLOT_3D, "0,Dotted,Medium,Cross,Corner,ColorPatch,None,0x00FF00FF");
    const struct {
        int type;
        int curveStyle;
        int coordinateSystem;
        int surfaceMesh;
        int discontinuity;
    } cases[] = {
        {PT_POLAR, 2, 1, -1, 0},          {PT_GRADIENT_2D, 1, 0, -1, 0},
        {PT_RECTANGULAR_2D, 2, 0, -1, 5}, {PT_IMPLICIT_2D, 1, 0, -1, 0},
        {PT_TUBE, -1, 0, 2, 0},           {PT_RECTANGULAR_3D, -1, 0, 1, 0},
        {PT_CYLINDRICAL, -1, 5, 1, 0},    {PT_SPHERICAL, -1, 7, 1, 0},
        {PT_SPACE_CURVE, 2, 0, -1, 0},    {PT_POLAR_PARAMETRIC, 2, 1, -1, 0},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        EXPECT_EQ(record->GetChoiceValue(1, PA_CURVE_STYLE), c.curveStyle) << c.type;
        EXPECT_EQ(record->GetCoordinateSystemIndex(1), c.coordinateSystem) << c.type;
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_MESH), c.surfaceMesh) << c.type;
        EXPECT_EQ(record->GetDiscontBehavior(1), c.discontinuity) << c.type;
    }
    // The last check of each record reads the axes style from the view, not from the item:
    // "Corner" is 3 in the 3D table and "Boxed" is 2 in the 2D one. Colours come back in their
    // full form, with "0x00FF00FF" written as a flat RGB entry in lower case.
    auto space = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(space->GetChoiceValue(1, PA_POINT_STYLE), 3);
    EXPECT_EQ(space->FindValue(1, PA_SURFACE_COLOR)->GetColorText(), "[flat::RGB:0x00ff00ff]");
    EXPECT_EQ(space->GetViewChoice(PA_AXES_STYLE_3D), 3);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(plane->GetLineWidth(1), 3);
    EXPECT_EQ(plane->FindValue(1, PA_CURVE_COLOR)->GetColorText(), "[flat::RGB:0x0000ff00]");
    EXPECT_EQ(plane->GetViewChoice(PA_AXES_STYLE_2D), 2);
}

// FillItemDefaults adds what the map lacks, here the line style, and leaves present entries alone.
// The colour and range are therefore put in first, with values that differ from the defaults.
TEST_F(PlotRecordTest, AnItemKeepsTheValuesItAlreadyHas) {
    CPlotAttributeMap map;
    map[PA_CURVE_COLOR].SetColorText(PA_CURVE_COLOR, CCharString("0x00123456"), nullptr);
    map[PA_RANGE_2D].SetArray(PA_RANGE_2D, PV_RANGE,
                              PlotElements(std::vector<CDecimalRange>{CDecimalRange(CDecimal("0.1"), CDecimal("2"))}));
    FillItemDefaults(&m_document, &Settings(), &m_module, PT_RECTANGULAR_2D, GetPlotTypeStyle(PT_RECTANGULAR_2D), map,
                     1);
    EXPECT_EQ(map[PA_CURVE_COLOR].GetColorText(), "[flat::RGB:0x00123456]");
    EXPECT_EQ(Ranges(&map[PA_RANGE_2D]), (std::vector<std::string>{"0.1..2"}));
    EXPECT_TRUE(map.contains(PA_LINE_STYLE));
}

// The stored text "-2,3,40" is low, high and grid size. A log-log plot cannot start at -2, so its
// range moves to 1..6, which keeps the width of 5. A log plot scales only y logarithmically and
// keeps -2..3 for x. The second range of a tube has no bounds, shown as "..", but still has a grid
// size of 10.
TEST_F(PlotRecordTest, RangeAndGridDefaultsByPlotType) {
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("-2,3,40"), SETTINGS_LEVEL_USER_MACHINE));
    const struct {
        int type;
        int rangeId;
        std::vector<std::string> ranges;
        std::vector<int32_t> grids;
    } cases[] = {
        {PT_RECTANGULAR_2D, PA_RANGE_2D, {"-2..3"}, {40}},
        {PT_LOG_LOG, PA_RANGE_2D, {"1..6"}, {40}},
        {PT_LOG, PA_RANGE_2D, {"-2..3"}, {40}},
        {PT_ODE, PA_RANGE_2D, {"0..5"}, {25}},
        {PT_RECTANGULAR_3D, PA_RANGE_3D, {"-2..2", "-2..2"}, {25, 25}},
        {PT_TUBE, PA_RANGE_3D, {"0..6.2832", ".."}, {50, 10}},
        {PT_CONFORMAL, PA_RANGE_2D, {"-1..1", "-1..1"}, {11, 11}},
        {PT_IMPLICIT_3D, PA_RANGE_3D, {"-2..2", "-2..2", "-2..2"}, {5, 5, 5}},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        // Range and grid attributes come in 2D and 3D pairs, so the range id in the row also
        // decides which grid id is read.
        const int gridId = c.rangeId == PA_RANGE_2D ? PA_GRID_SIZE_2D : PA_GRID_SIZE_3D;
        EXPECT_EQ(Ranges(record->FindValue(0, c.rangeId)), c.ranges) << c.type;
        EXPECT_EQ(Integers(record->FindValue(0, gridId)), c.grids) << c.type;
        // The item holds the same ranges as the scene, so both have to be filled from the same
        // defaults.
        EXPECT_EQ(Ranges(record->FindValue(1, c.rangeId)), c.ranges) << c.type;
    }
}

// After the flag the property holds one triple of low, high and grid size for each variable:
// "-1,1,10" for the first and "0.5,4.5,12" for the second.
TEST_F(PlotRecordTest, ADocumentsRangeGroupGivesEachVariableItsTriple) {
    m_document.SetProperty(53, "0,-1,1,10,0.5,4.5,12");
    auto record = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(Ranges(record->FindValue(0, PA_RANGE_3D)), (std::vector<std::string>{"-1..1", "0.5..4.5"}));
    EXPECT_EQ(Integers(record->FindValue(0, PA_GRID_SIZE_3D)), (std::vector<int32_t>{10, 12}));
    // With flag 1 the same triples are ignored and a new record gets -2..2 from the settings.
    m_document.SetProperty(53, "1,-1,1,10,0.5,4.5,12");
    auto user = MakeRecord(PT_RECTANGULAR_3D);
    EXPECT_EQ(Ranges(user->FindValue(0, PA_RANGE_3D)), (std::vector<std::string>{"-2..2", "-2..2"}));
}

// The three box plots start with 10 boxes of type 4, and a conformal plot with one image curve
// count for each of its two ranges. For a plot that uses neither, the value is absent rather than
// zero, which is why null is expected.
TEST_F(PlotRecordTest, BoxAndImageCurveCountsByPlotType) {
    for (int type : {PT_BOXES_LEFT, PT_BOXES_MIDDLE, PT_BOXES_RIGHT}) {
        auto record = MakeRecord(type);
        EXPECT_EQ(Integers(record->FindValue(0, PA_NUM_APPROX_INT_BOXES)), (std::vector<int32_t>{10})) << type;
        EXPECT_EQ(record->GetChoiceValue(0, PA_APPROX_INT_BOX_TYPE), 4) << type;
    }
    auto conformal = MakeRecord(PT_CONFORMAL);
    EXPECT_EQ(Integers(conformal->FindValue(0, PA_PTS_PER_IMAGE_CURVE)), (std::vector<int32_t>{15, 15}));
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(plane->FindValue(0, PA_NUM_APPROX_INT_BOXES), nullptr);
    EXPECT_EQ(plane->FindValue(0, PA_PTS_PER_IMAGE_CURVE), nullptr);
}

// The view of a log-log plot is kept in logarithms: the range 1..6 becomes log10(1) = 0 to
// log10(6) = 0.7781. Index 3 is the x view and 4 the y view.
TEST_F(PlotRecordTest, InitialViewsFollowTheVariableRangesOnce) {
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("-2,3,40"), SETTINGS_LEVEL_USER_MACHINE));
    auto logLog = MakeRecord(PT_LOG_LOG);
    const CDecimalRange* view = logLog->FindRange(3, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RangeText(*view), "0..0.7781");
    CDecimalRange plain;
    // Passing false returns the bound in plain coordinates. The tolerance leaves room for a
    // logarithm of four places, since 10 to the power 0.7781 is about 5.9993.
    ASSERT_TRUE(logLog->GetRange(3, 0, plain, false));
    EXPECT_NEAR(plain.GetHighDouble(), 6.0, 0.001);
    auto plane = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_EQ(RangeText(*plane->FindRange(3, 0)), "-2..3");
    EXPECT_EQ(RangeText(*plane->FindRange(4, 0)), "..") << "y is no variable of the plot";
}

// The record is built by hand instead of by MakeRecord, so that names, range, axes style and item
// are there before InitDefaults runs. InitDefaults may fill gaps only; overwriting would lose what
// was read for the plot.
TEST_F(PlotRecordTest, InitDefaultsKeepsWhatABlockSupplied) {
    CPlotRecord record(nullptr, &m_session, &Settings(), &m_module);
    record.SetPlotType(PT_POLAR);
    record.SetVarName1("w");
    record.SetVarDisplayName1("$w$", 3);
    record.SetRangeFromTexts(3, 0, "-0.5", "0.5", false);
    record.ViewMap()[PA_AXES_STYLE_2D].SetChoice(PA_AXES_STYLE_2D, 5);
    record.AddItemFromLatex(&m_document, "$\\cos t$", 8, nullptr);
    record.InitDefaults(&m_document, PT_POLAR);
    EXPECT_STREQ(record.GetVarName(1), "w");
    EXPECT_EQ(PlotListLatex(record.GetKeywordCatalog(), *record.GetVarDisplayName(1)), "$w$");
    EXPECT_EQ(RangeText(*record.FindRange(3, 0)), "-0.5..0.5");
    EXPECT_EQ(record.GetViewChoice(PA_AXES_STYLE_2D), 5);
    EXPECT_EQ(record.GetVarName(2), nullptr) << "one variable";
}

// Which name a variable gets depends on the type, the kind of object and the engine. The second
// variable of a cylindrical function is "z" for engine 1 but "r" for engine 2. Greek letters have
// an internal name and a separate display form, such as "v952" shown as theta. A variable the plot
// does not have gives empty strings, not an error.
TEST(PlotTypes, DefaultVariableNames) {
    const struct {
        int type;
        int kind;
        int variable;
        int engine;
        const char* name;
        const char* display;
    } cases[] = {
        {PT_POLAR, PO_FUNCTION_GRAPH, 1, 1, "v952", "$\\theta$"},
        {PT_POLAR, PO_EQUALITY, 2, 1, "r", "$r$"},
        {PT_POLAR, PO_FUNCTION_IMAGE, 1, 1, "t", "$t$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 2, 1, "z", "$z$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 2, 2, "r", "$r$"},
        {PT_CYLINDRICAL, PO_INEQUALITY, 3, 4, "r", "$r$"},
        {PT_CYLINDRICAL, PO_INEQUALITY, 3, 2, "z", "$z$"},
        {PT_CYLINDRICAL, PO_FUNCTION_GRAPH, 3, 1, "", ""},
        {PT_SPHERICAL, PO_EQUALITY, 3, 1, "v961", "$\\rho$"},
        {PT_SPHERICAL, PO_FUNCTION_GRAPH, 2, 1, "v966", "$\\phi$"},
        {PT_RECTANGULAR_3D, PO_FUNCTION_IMAGE, 2, 1, "v", "$v$"},
        {PT_RECTANGULAR_3D, PO_EQUALITY, 3, 1, "z", "$z$"},
        {PT_RECTANGULAR_2D, PO_FUNCTION_IMAGE, 1, 1, "t", "$t$"},
        {PT_LOG, PO_EQUALITY, 2, 1, "y", "$y$"},
        {PT_CONFORMAL, PO_COMPLEX_IMAGE, 1, 1, "z", "$z$"},
        {PT_SPACE_CURVE, PO_FUNCTION_IMAGE, 1, 1, "", ""},
        {PT_TUBE, PO_CURVI_LINEAR, 1, 1, "t", "$t$"},
        {PT_GRADIENT_3D, PO_VECTOR_FIELD, 4, 1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultPlotVarName(c.type, c.variable, c.kind, c.engine), c.name)
            << c.type << " " << c.kind << " " << c.variable << " " << c.engine;
        EXPECT_EQ(DefaultPlotVarDisplayName(c.type, c.variable, c.kind, c.engine), c.display)
            << c.type << " " << c.kind << " " << c.variable << " " << c.engine;
    }
}

// The order argument rearranges the same names: cylindrical gives theta, z, r for 1 and r, theta,
// z for 0. A polar plot has names only for order 1.
TEST(PlotTypes, CoordinateNames) {
    const struct {
        int type;
        int order;
        const char* names[3];
    } cases[] = {
        {PT_CYLINDRICAL, 1, {"v952", "z", "r"}},
        {PT_CYLINDRICAL, 0, {"r", "v952", "z"}},
        {PT_SPHERICAL, 0, {"v961", "v952", "v966"}},
        {PT_POLAR, 0, {"", "", ""}},
        {PT_POLAR, 1, {"v952", "r", ""}},
        {PT_CONFORMAL, 0, {"z", "w", ""}},
        {PT_TUBE, 0, {"x", "y", "z"}},
        {PT_RECTANGULAR_2D, 0, {"x", "y", ""}},
        {PT_SPACE_CURVE, 0, {"", "", ""}},
    };
    for (const auto& c : cases) {
        // Axes count from 1, the names in the table from 0. An axis beyond those of the type gives
        // an empty name.
        for (int axis = 1; axis <= 3; ++axis)
            EXPECT_EQ(PlotCoordinateName(c.type, axis, c.order), c.names[axis - 1]) << c.type << " " << axis;
    }
}

} // namespace

namespace {

TEST_F(PlotRecordTest, ANewUsersFrameAndGeneralDefaultsReadThroughTheirTables) {
    CCharString frame;
    ASSERT_TRUE(
        Settings().GetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_FRAME, frame, SETTINGS_LEVEL_USER_MACHINE));
    // List items count from 1, and a number past the end leaves the text empty, which the check of
    // item 13 relies on. The lambda refers to frame, so it reads the text fetched above.
    const auto item = [&frame](int n) {
        CCharString text;
        CSettingsStore::GetListItem(frame, n, text);
        return text;
    };
    const struct {
        int item;
        unsigned table; // 0: a number
        int expected;
    } cases[] = {
        {1, 0, 0},     {2, 0, 4320}, {3, 0, 2880}, {4, 10040, 1}, {5, 10042, 1}, {6, 10042, 2},
        {7, 10044, 2}, {8, 0, 0},    {9, 0, 1},    {10, 0, 1},    {11, 0, 1},    {12, 0, 1},
    };
    for (const auto& c : cases) {
        const CCharString text = item(c.item);
        // An empty text has to stop the test here: atoi turns it into 0, which would pass for
        // items 1 and 8.
        ASSERT_FALSE(text.IsEmpty()) << "item " << c.item;
        const int value = c.table ? ResIdFromName(&m_module, c.table, text.GetString()) : std::atoi(text.GetString());
        EXPECT_EQ(value, c.expected) << "item " << c.item << " " << text.GetString();
    }
    EXPECT_TRUE(item(13).IsEmpty()) << "twelve items";
    // New plots keep a snapshot; they are neither recomputed on opening nor given their sheet.
    EXPECT_TRUE(GetPlotGeneralDefault(nullptr, &Settings(), PLOT_GENERAL_SNAPSHOT));
    // The loop relies on the general fields being numbered without gaps from the snapshot field to
    // the open sheet field; a field added between them is expected to be off as well.
    for (int field = PLOT_GENERAL_SNAPSHOT + 1; field <= PLOT_GENERAL_OPEN_SHEET; ++field)
        EXPECT_FALSE(GetPlotGeneralDefault(nullptr, &Settings(), field)) << field;
}

} // namespace
