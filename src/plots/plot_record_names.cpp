/*
 * Turns stored plot attributes into display names. A typical getter finds the value, with the item
 * taking precedence over the scene or from the view map, and hands it to ValueName, which reads a
 * string table for a choice and the value's own text for other kinds. Missing values and unnamed
 * choices mostly end as an empty string, so a caller cannot tell the two apart. With the
 * `alternative` flag, a choice is first converted to the numbering of a second table.
 */
#include "foundation/resource_strings.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"

#include <string>

namespace {

// Ids outside 1 to 65535 give an empty name. The test has to precede the cast, because 65537 would
// wrap to 1 and fetch an unrelated name.
CCharString TableName(const CResourceModule* resources, unsigned table, int id) {
    CCharString name;
    if (id > 0 && id <= 0xFFFF)
        ResNameFromId(resources, table, static_cast<unsigned short>(id), name);
    return name;
}

// An empty choice list counts as 0, an id that TableName answers with an empty name.
int FirstChoice(const CPlotValue& value) {
    return value.GetChoices().empty() ? 0 : value.GetChoices().front();
}

// A choice named by the table (through `map` when given); any other kind by its own text.
CCharString ValueName(const CResourceModule* resources, const CPlotValue* value, unsigned table,
                      int (*map)(int) = nullptr) {
    CCharString name;
    if (!value)
        return name;
    if (value->GetKind() == PV_CHOICE) {
        const int choice = FirstChoice(*value);
        return TableName(resources, table, map ? map(choice) : choice);
    }
    value->GetText(name);
    return name;
}

} // namespace

CCharString CPlotRecord::GetCurveStyleName(int n) const {
    const CPlotValue* value = FindEffectiveValue(n, PA_CURVE_STYLE);
    // Only a choice or a string has a curve style name; other kinds give an empty result instead
    // of their text.
    if (value && (value->GetKind() == PV_CHOICE || value->GetKind() == PV_STRING))
        return ValueName(m_resources, value, RCDATA_CURVE_STYLE_NAMES);
    return CCharString();
}

CCharString CPlotRecord::GetLineStyleName(int n) const {
    return ValueName(m_resources, FindEffectiveValue(n, PA_LINE_STYLE), RCDATA_LINE_STYLE_NAMES);
}

CCharString CPlotRecord::GetLineWidthName(int n) const {
    const CPlotValue* value = FindEffectiveValue(n, PA_LINE_WIDTH);
    // Kinds other than choice and integer, and a missing value, take the ordinary route through
    // ValueName.
    if (!value || (value->GetKind() != PV_CHOICE && value->GetKind() != PV_INTEGER))
        return ValueName(m_resources, value, RCDATA_LINE_WIDTH_NAMES);
    const int width = value->GetIntegers().empty() ? 0 : value->GetIntegers().front();
    const CCharString name = TableName(m_resources, RCDATA_LINE_WIDTH_NAMES, width);
    // A width without a table entry is shown as its number. An empty integer list counts as 0,
    // which TableName does not look up, so the result is "0".
    return name.IsEmpty() ? CCharString(std::to_string(width).c_str()) : name;
}

CCharString CPlotRecord::GetPointStyleName(int n, bool alternative) const {
    const CPlotValue* value = FindEffectiveValue(n, PA_POINT_STYLE);
    return alternative ? ValueName(m_resources, value, RCDATA_ALT_POINT_STYLE_NAMES, PlotValueMap3)
                       : ValueName(m_resources, value, RCDATA_POINT_STYLE_NAMES);
}

CCharString CPlotRecord::GetAxesStyleName(int id, unsigned table, bool alternative) const {
    const CPlotValue* value = FindViewValue(id);
    return alternative ? ValueName(m_resources, value, RCDATA_ALT_AXES_STYLE_NAMES, AxesStyleToAltName)
                       : ValueName(m_resources, value, table);
}

CCharString CPlotRecord::GetAxesStyle2DName(bool alternative) const {
    return GetAxesStyleName(PA_AXES_STYLE_2D, RCDATA_AXES_STYLE_2D_NAMES, alternative);
}

CCharString CPlotRecord::GetAxesStyle3DName(bool alternative) const {
    return GetAxesStyleName(PA_AXES_STYLE_3D, RCDATA_AXES_STYLE_3D_NAMES, alternative);
}

CCharString CPlotRecord::GetSurfaceStyleName(int n) const {
    return ValueName(m_resources, FindEffectiveValue(n, PA_SURFACE_STYLE), RCDATA_SURFACE_STYLE_NAMES);
}

CCharString CPlotRecord::GetSurfaceMeshName(int n) const {
    return ValueName(m_resources, FindEffectiveValue(n, PA_SURFACE_MESH), RCDATA_SURFACE_MESH_NAMES);
}

CCharString CPlotRecord::GetColorName(const CResourceModule* resources, const CPlotValue& value) {
    // Explicit colours are formatted directly, and a value that holds no colour gives an empty
    // name.
    if (value.GetKind() != PV_CHOICE) {
        const CPlotColor* color = value.GetColor();
        return color ? color->Format() : CCharString();
    }
    // A surface colour's presets are named by its row's table; any other colour by the curve colours' names.
    const int choice = FirstChoice(value);
    const PlotAttributeDescriptor* row = FindPlotAttribute(value.GetAttribute());
    if (row && row->nameTable == RCDATA_SURFACE_COLOR_NAMES)
        return TableName(resources, row->nameTable, choice);
    // Curve colour names are looked up for choices 1 to 12 only; any other number gives an empty
    // name.
    return choice >= 1 && choice <= 12 ? TableName(resources, RCDATA_CURVE_COLOR_NAMES, choice) : CCharString();
}

CCharString CPlotRecord::GetItemColorName(int n, bool alternative) const {
    const CPlotValue* value = FindItemColorValue(n);
    if (!value)
        return CCharString();
    unsigned table = 0;
    const int choice = value->GetColorChoice(table, GetNamedColors());
    // Below 1 there is no preset to name, so the colour's own text is returned. GetPlotShadingName
    // returns an empty string in the same case.
    if (choice < 1)
        return value->GetColorText();
    return alternative ? TableName(m_resources, RCDATA_ALT_SURFACE_COLOR_NAMES, PlotValueMap1(choice))
                       : TableName(m_resources, RCDATA_SURFACE_COLOR_DISPLAY, choice);
}

CCharString CPlotRecord::GetPlotShadingName(int n) const {
    unsigned table = 0;
    const int choice = GetItemColorChoice(n, table);
    if (choice < 1)
        return CCharString();
    // The choice number means something only together with its table: surface presets are
    // renumbered by PlotValueMap1 first, while the rest index the curve colour names directly.
    return table == RCDATA_SURFACE_COLOR_NAMES
               ? TableName(m_resources, RCDATA_ALT_SURFACE_COLOR_NAMES, PlotValueMap1(choice))
               : TableName(m_resources, RCDATA_CURVE_COLOR_NAMES, choice);
}

CCharString CPlotRecord::GetPlotStyleName(int n) const {
    const int code = GetPlotStyleCode(n);
    // GetPlotStyleCode answers -1 when it finds no style, and the range test turns that into an
    // empty name.
    return code >= 0 && code <= 8 ? TableName(m_resources, RCDATA_PLOT_STYLE_NAMES, code) : CCharString();
}
