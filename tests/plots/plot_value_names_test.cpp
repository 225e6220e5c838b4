/*
 * Checks the words a plot record gives for the styles and colours in effect on its items. Each row
 * of the main table builds a record, changes it through one function and reads a name through
 * another, so the setters, the fallback from item to scene and the name tables are tested as one
 * path. The second test needs no record and names loose colour values through a static function.
 */
#include "plots/plot_record_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds the value in one expression so that it can stand inside a table row. It is also used with
// numbers that have no name, such as 0 and 13 for the curve colour.
CPlotValue Choice(int attribute, int choice) {
    CPlotValue value;
    value.SetChoice(attribute, choice);
    return value;
}

// One name of an effective value: the record's type, what is set on item 1 first, the name read.
struct NameCase {
    const char* what;
    int type;
    // Gets the record as changeable, while the function below gets it as const, so reading a name
    // cannot alter what was set.
    std::function<void(CPlotRecord&)> set;
    std::function<CCharString(const CPlotRecord&)> name;
    const char* expected;
};

TEST_F(PlotRecordTest, ValuesAreNamedInTheirTablesWords) {
    // For rows that test what a new record already holds.
    const auto none = [](CPlotRecord&) {};
    // Writes into the item's attribute map directly, past the setters, so that a row can store a
    // kind of value of its own choosing. The inner function captures copies because it runs long
    // after this call has returned. Item 1 must exist in the made record, as the pointer is not
    // checked.
    const auto setOwn = [](int id, CPlotValue value) {
        return [id, value](CPlotRecord& record) { record.FindItem(1)->attributes[id] = value; };
    };
    // A string value is its own name and comes back as it was stored, without a table.
    CPlotValue dots;
    dots.SetArray(PA_CURVE_STYLE, PV_STRING, PlotElements(std::vector<CCharString>{CCharString("dots")}));
    // Holds the number 2 as a plain integer. The choice 2 is named "Point", but the integer gives
    // an empty name, so the kind of the value matters and not just its number.
    CPlotValue integerStyle;
    integerStyle.SetInteger(PA_CURVE_STYLE, 2);
    // Line width treats integers differently from curve style: 7 has no name in the table and is
    // written as the digits "7".
    CPlotValue integerWidth;
    integerWidth.SetInteger(PA_LINE_WIDTH, 7);
    // Where a reader takes a flag, false asks for the display word and true for the engine's:
    // point style 4 is "Diamond" or "DIAMOND", and the 2D axes style is "Origin" or "NORMAL". A
    // reader that does not fit the plot, such as 3D axes on a 2D record, gives an empty text.
    const std::vector<NameCase> cases = {
        {"curve style choice", PT_RECTANGULAR_2D, [](CPlotRecord& r) { r.SetCurveStyle(1, 2); },
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, "Point"},
        {"curve style string", PT_RECTANGULAR_2D, setOwn(PA_CURVE_STYLE, dots),
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, "dots"},
        {"curve style of another kind", PT_RECTANGULAR_2D, setOwn(PA_CURVE_STYLE, integerStyle),
         [](const CPlotRecord& r) { return r.GetCurveStyleName(1); }, ""},
        {"the scene's curve style for an item without its own", PT_RECTANGULAR_2D,
         [](CPlotRecord& r) {
             // Item 1 must lose its own value first, or the one set on the scene, item 0, would
             // not be reached. The next row erases it without setting the scene and expects an
             // empty name.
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
    for (const NameCase& c : cases) {
        // A new record for each row keeps one row's settings from reaching the next.
        auto record = MakeRecord(c.type);
        c.set(*record);
        EXPECT_EQ(std::string(c.name(*record).GetString()), c.expected) << c.what;
    }
}

// The attribute stored in the value picks the word list: 4 under the surface colour is "ZHUE", 10
// under the curve colour is "red". Numbers outside the list give an empty text, and an explicit
// colour gives its full text form, with the digits in lower case.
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
