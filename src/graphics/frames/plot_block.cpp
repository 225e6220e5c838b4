#include "graphics/frames/plot_block.h"

#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/decimal_range.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "graphics/frames/property_value.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The key ids of the record's entries.
enum : int32_t {
    KEY_FUNCTION = 5,
    KEY_RADIUS = 6,
    KEY_PHI = 8,
    KEY_THETA = 9,
    KEY_XMIN = 10,
    KEY_ZMAX = 15,
    KEY_XVIEWMIN = 16,
    KEY_ZVIEWMAX = 21,
    KEY_XRANGE = 22,
    KEY_ZRANGE = 24,
    KEY_VAR1RANGE = 25,
    KEY_VAR3RANGE = 27,
    KEY_VIEWSET = 28,
    KEY_RANGESET = 29,
    KEY_RECOMPUTE = 30,
    KEY_MUST_RECOMPUTE = 31,
    KEY_XIS = 32,
    KEY_ZIS = 34,
    KEY_VAR1NAME = 35,
    KEY_VAR3NAME = 37,
    KEY_PLOTTYPE = 38,
    KEY_PLOTTICKS = 39,
    KEY_PLOTTICKDISABLE = 40,
    KEY_NUM_X_TICKS = 41,
    KEY_NUM_Z_TICKS = 43,
    KEY_LABELOVERRIDES = 44,
    KEY_X_LABEL = 45,
    KEY_Z_LABEL = 47,
    KEY_NUMPOINTS = 48,
    KEY_NUM_X_GRIDLINES = 49,
    KEY_NUM_Z_GRIDLINES = 51,
    KEY_NUMPTS_XGRIDLINE = 52,
    KEY_NUMPTS_YGRIDLINE = 53,
    KEY_BOXTYPE = 54,
    KEY_APPROX_INT_BOX_TYPE = 55,
    KEY_NUMBOXES = 56,
    KEY_PLOTSTYLE = 57,
    KEY_SURFACE_STYLE = 58,
    KEY_SURFACE_MESH = 59,
    KEY_LIGHTING = 60,
    KEY_AXESSTYLE = 61,
    KEY_AXESSTYLE2D = 62,
    KEY_AXESSTYLE3D = 63,
    KEY_PLOTSHADING = 64,
    KEY_LINECOLOR = 65,
    KEY_CURVE_STYLE = 66,
    KEY_CURVE_COLOR = 67,
    KEY_SURFACE_COLOR = 68,
    KEY_LINESTYLE = 69,
    KEY_LINE_ATTRIBUTES = 70,
    KEY_LINETHICKNESS = 71,
    KEY_POINTSTYLE = 72,
    KEY_POINTPLOT = 73,
    KEY_CONSTRAINED = 74,
    KEY_DISCONT = 100,
    KEY_COORDINATE_SYSTEM = 101,
    KEY_LAST_ENGINE = 102,
};

constexpr const char* kAxisLetters = "XYZ";
constexpr const char* kMinKeys[] = {"xmin", "ymin", "zmin"};
constexpr const char* kMaxKeys[] = {"xmax", "ymax", "zmax"};
constexpr const char* kViewMinKeys[] = {"xviewmin", "yviewmin", "zviewmin"};
constexpr const char* kViewMaxKeys[] = {"xviewmax", "yviewmax", "zviewmax"};
constexpr const char* kGridKeys[] = {"num-x-gridlines", "num-y-gridlines", "num-z-gridlines"};
constexpr const char* kVarRangeKeys[] = {"var1range", "var2range", "var3range"};

void Key(CByteBuffer& out, const char* key, const std::string& value) {
    out.Append(key);
    out.Append(" ");
    out.Append(value.c_str());
    out.Append(";");
}

void Number(CByteBuffer& out, const char* key, int value) {
    Key(out, key, std::to_string(value));
}

void Boolean(CByteBuffer& out, const char* key, bool value) {
    Key(out, key, value ? "TRUE" : "FALSE");
}

// A quoted name; nothing for an empty one.
void Name(CByteBuffer& out, const char* key, const CCharString& name) {
    if (!name.IsEmpty())
        Key(out, key, "\"" + std::string(name.GetString()) + "\"");
}

void Latex(const CResourceCatalog* keywords, CByteBuffer& out, const char* key, const CObjectList* list) {
    if (!list)
        return;
    Key(out, key, "\\TEXUX{" + PlotListLatex(keywords, const_cast<CObjectList&>(*list)) + "}");
}

// The letters of the set bits: X for the first, Y, Z; the key is followed by the quoted letters without a blank.
void AxisLetters(CByteBuffer& out, const char* key, int bits) {
    std::string letters;
    for (int k = 0; k < 3; ++k)
        if (bits & (1 << k))
            letters += kAxisLetters[k];
    out.Append(key);
    out.Append(("\"" + letters + "\";").c_str());
}

std::string BoundText(const CDecimal& bound) {
    CCharString text;
    bound.ToText(text, 0, true);
    return "\"" + std::string(text.GetString()).substr(0, 16) + "\"";
}

// The bounds of a range value's first three components that are not empty.
void Bounds(CByteBuffer& out, const CPlotValue* value, const char* const* minKeys, const char* const* maxKeys) {
    if (!value)
        return;
    const auto ranges = value->GetRanges();
    for (size_t k = 0; k < ranges.size() && k < 3; ++k) {
        if (IsEmptyRange(ranges[k]))
            continue;
        Key(out, minKeys[k], BoundText(ranges[k].GetLow()));
        Key(out, maxKeys[k], BoundText(ranges[k].GetHigh()));
    }
}

CCharString TableName(const CPlotRecord& record, unsigned table, int choice) {
    CCharString name;
    if (choice >= 0)
        ResNameFromId(record.GetResources(), table, static_cast<unsigned short>(choice), name);
    return name;
}

CCharString EngineName(const CPlotRecord& record) {
    const int engine = record.GetEngineId();
    const unsigned id = (engine & 1)   ? STRING_ENGINE_MAPLE
                        : (engine & 4) ? STRING_ENGINE_MUPAD
                        : (engine & 2) ? STRING_ENGINE_MATHEMATICA
                                       : STRING_ENGINE_NONE;
    return ResString(record.GetResources(), id);
}

bool WritesDiscont(int behavior) {
    return (behavior & 6) != 0;
}

void Discont(CByteBuffer& out, int behavior) {
    Boolean(out, "discont", (behavior & 4) != 0 || behavior == 1);
}

// One attribute value of an item as its key, nothing for an attribute without one.
void WriteItemAttribute(CByteBuffer& out, const CPlotRecord& record, int n, const CPlotValue& value) {
    const int kind = value.GetKind();
    const bool integral = kind == PV_INTEGER || kind == PV_CHOICE;
    const auto integers = value.GetIntegers();
    switch (value.GetAttribute()) {
    case PA_POINT_STYLE:
        Name(out, "pointstyle", record.GetPointStyleName(n, true));
        return;
    case PA_LINE_WIDTH:
        if (integral && !integers.empty())
            Number(out, "linethickness", integers[0]);
        return;
    case PA_LINE_STYLE:
        if (kind == PV_CHOICE && !integers.empty())
            Name(out, "lineAttributes", TableName(record, RCDATA_LINE_STYLE_NAMES, integers[0]));
        return;
    case PA_DISCONT_BEHAVIOR:
        if (integral && !integers.empty() && WritesDiscont(integers[0]))
            Discont(out, integers[0]);
        return;
    case PA_NUM_APPROX_INT_BOXES:
        if (kind == PV_INTEGER && !integers.empty())
            Number(out, "numboxes", integers[0]);
        return;
    case PA_APPROX_INT_BOX_TYPE: {
        CCharString text;
        if (value.GetText(text))
            Name(out, "approxIntBoxType", text);
        return;
    }
    case PA_COORDINATE_SYSTEM:
        if (const CPlotCoordSystem* system = value.GetCoordSystem())
            Name(out, "coordinateSystem", system->Format());
        return;
    case PA_RANGE_2D:
    case PA_RANGE_3D: {
        const auto ranges = value.GetRanges();
        for (size_t k = 0; k < ranges.size() && k < 3; ++k) {
            if (IsEmptyRange(ranges[k]))
                continue;
            CCharString low;
            CCharString high;
            ranges[k].GetLow().ToText(low, 0, true);
            ranges[k].GetHigh().ToText(high, 0, true);
            Key(out, kVarRangeKeys[k], "\"" + std::string(low.GetString()) + "," + high.GetString() + "\"");
        }
        return;
    }
    case PA_GRID_SIZE_2D:
    case PA_GRID_SIZE_3D:
        for (size_t k = 0; k < integers.size() && k < 3; ++k)
            if (integers[k] != 0)
                Number(out, kGridKeys[k], integers[k]);
        return;
    case PA_PTS_PER_IMAGE_CURVE:
        for (size_t k = 0; k < integers.size() && k < 2; ++k)
            if (integers[k] != 0)
                Number(out, k == 0 ? "numpts-xgridline" : "numpts-ygridline", integers[k]);
        return;
    case PA_CURVE_COLOR:
    case PA_SURFACE_COLOR:
        Name(out, value.GetAttribute() == PA_CURVE_COLOR ? "curveColor" : "surfaceColor",
             CPlotRecord::GetColorName(record.GetResources(), value));
        return;
    case PA_CURVE_STYLE:
    case PA_SURFACE_STYLE:
    case PA_SURFACE_MESH: {
        const int id = value.GetAttribute();
        const unsigned table = id == PA_CURVE_STYLE     ? RCDATA_CURVE_STYLE_NAMES
                               : id == PA_SURFACE_STYLE ? RCDATA_SURFACE_STYLE_NAMES
                                                        : RCDATA_SURFACE_MESH_NAMES;
        const char* key = id == PA_CURVE_STYLE ? "curveStyle" : id == PA_SURFACE_STYLE ? "surfaceStyle" : "surfaceMesh";
        CCharString text;
        if (kind == PV_CHOICE && !integers.empty())
            text = TableName(record, table, integers[0]);
        else
            value.GetText(text);
        Name(out, key, text);
        return;
    }
    default:
        return;
    }
}

void WriteItem(CByteBuffer& out, const CPlotRecord& record, int n) {
    const CPlotItem* item = record.FindItem(n);
    Latex(record.GetKeywordCatalog(), out, "function", item->expression.get());
    unsigned table = 0;
    const int colour = record.GetItemColorChoice(n, table);
    if (colour != 0 && table == RCDATA_CURVE_COLOR_NAMES)
        Name(out, "linecolor", TableName(record, table, colour));
    const CPlotValue* lineStyle = CPlotRecord::FindItemOwnValue(item, PA_LINE_STYLE);
    Number(out, "linestyle", lineStyle && !lineStyle->GetIntegers().empty() ? lineStyle->GetIntegers()[0] : 1);
    if (record.IsPointPlot(n))
        Boolean(out, "pointplot", true);
    if (record.GetPlotType() == PT_TUBE && item->radius)
        Latex(record.GetKeywordCatalog(), out, "radius", item->radius.get());
    const int discont = record.GetDiscontBehavior(n);
    if (WritesDiscont(discont))
        Discont(out, discont);
    for (const auto& [id, value] : item->attributes) {
        if (id == PA_LINE_STYLE || id == PA_DISCONT_BEHAVIOR)
            continue;
        if (id == PA_COORDINATE_SYSTEM) {
            const int index = record.GetCoordinateSystemIndex(n);
            if (index == 0 || index == 4)
                continue;
        } else if (PlotAttributeRelevance(item->style, id) == 0) {
            continue;
        }
        WriteItemAttribute(out, record, n, value);
    }
    if (item->rangeSetBits & 7)
        AxisLetters(out, "rangeset", item->rangeSetBits);
}

const CPlotValue* OwnRangeValue(const CPlotRecord& record) {
    const int id = record.IsPlotType2D() ? PA_RANGE_2D : PA_RANGE_3D;
    if (const CPlotValue* own = CPlotRecord::FindItemOwnValue(record.FindItem(1), id))
        return own;
    const auto& scene = record.GetSceneAttributes();
    const auto found = scene.find(id);
    return found == scene.end() ? nullptr : &found->second;
}

// The bits of the letters X, Y, Z in either case.
int LetterBits(const char* text) {
    int bits = 0;
    for (const char* c = text; c && *c; ++c) {
        const char* at = std::strchr(kAxisLetters, std::toupper(static_cast<unsigned char>(*c)));
        if (at && *at)
            bits |= 1 << (at - kAxisLetters);
    }
    return bits;
}

// "low<separator>high": the low bound from the start, the high one after the separator when it is there.
CDecimalRange ParseRangeText(const char* text, const char* separator) {
    CDecimalRange range;
    const std::string whole = text ? text : "";
    const size_t at = whole.find(separator);
    range.Low().SetText(whole.substr(0, at).c_str());
    if (at != std::string::npos)
        range.High().SetText(whole.substr(at + std::strlen(separator)).c_str());
    range.UpdateWidthDigits(3);
    return range;
}

uint16_t TextLength(const char* text) {
    return static_cast<uint16_t>(std::min<size_t>(std::strlen(text), UINT16_MAX));
}

} // namespace

void WritePlotSettings(const CPlotRecord& record, CByteBuffer& out) {
    const bool plane = record.IsPlotType2D();
    Boolean(out, "mustRecompute", record.GetMustRecompute());
    Name(out, "lastEngine", EngineName(record));
    Bounds(out, OwnRangeValue(record), kMinKeys, kMaxKeys);
    const auto& view = record.GetViewAttributes();
    if (const auto found = view.find(plane ? PA_VIEW_2D : PA_VIEW_3D); found != view.end())
        Bounds(out, &found->second, kViewMinKeys, kViewMaxKeys);
    if (record.optionBits & CPlotRecord::VIEW_SET_BITS)
        AxisLetters(out, "viewset", (record.optionBits & CPlotRecord::VIEW_SET_BITS) >> 3);
    if (record.optionBits & CPlotRecord::RANGE_SET_BITS)
        AxisLetters(out, "rangeset", record.optionBits & CPlotRecord::RANGE_SET_BITS);
    if (!plane) {
        Number(out, "phi", record.phi);
        Number(out, "theta", record.theta);
    }
    Number(out, "plottype", record.GetPlotType());
    if (record.tickMode != 0)
        Number(out, "plotticks", record.tickMode);
    if (record.ticksDisabled)
        Boolean(out, "plottickdisable", true);
    const char* tickKeys[] = {"num-x-ticks", "num-y-ticks", "num-z-ticks"};
    for (int k = 0; k < 3; ++k)
        if (record.tickCounts[k] != 0)
            Number(out, tickKeys[k], record.tickCounts[k]);
    if (record.labelOverrides != 0)
        Number(out, "labeloverrides", record.labelOverrides);
    const char* labelKeys[] = {"x-label", "y-label", "z-label"};
    for (int k = 0; k < 3; ++k)
        if (record.labelOverrides & (1 << k))
            Name(out, labelKeys[k], record.GetAxisLabelText(k));
    if (record.constrained)
        Boolean(out, "constrained", true);
    // The scene's grid and points per image curve, under the keys the reader gives them.
    const auto grid = record.GetGridSizes(0);
    const bool conformal = record.GetPlotType() == PT_CONFORMAL;
    if (grid.size() < 2 || grid[1] == 0) {
        if (!grid.empty() && grid[0] != 0)
            Number(out, "numpoints", grid[0]);
    } else {
        for (size_t k = 0; k < grid.size() && k < 3; ++k)
            if (grid[k] != 0)
                Number(out, kGridKeys[k], grid[k]);
    }
    if (conformal) {
        const auto points = record.GetPtsPerImageCurve(0);
        for (size_t k = 0; k < points.size() && k < 2; ++k)
            Number(out, k == 0 ? "numpts-xgridline" : "numpts-ygridline", points[k]);
    }
    CCharString style = record.GetPlotStyleName(1);
    if (style.IsEmpty())
        style = record.GetCurveStyleName(1);
    Name(out, "plotstyle", style);
    Name(out, "axesstyle", plane ? record.GetAxesStyle2DName(true) : record.GetAxesStyle3DName(true));
    if (!plane) {
        Name(out, "plotshading", record.GetPlotShadingName(1));
        const CPlotValue* lighting = record.FindViewValue(PA_LIGHTING_3D);
        if (lighting && (lighting->GetKind() == PV_CHOICE || lighting->GetKind() == PV_INTEGER) &&
            !lighting->GetIntegers().empty())
            Number(out, "lighting", lighting->GetIntegers()[0]);
        else if (record.lighting != 0)
            Number(out, "lighting", record.lighting);
    }
    const char* isKeys[] = {"xis", "yis", "zis"};
    for (int v = 1; v <= 3; ++v)
        if (const char* name = record.GetVarName(v))
            Key(out, isKeys[v - 1], "\\TEXUX{" + std::string(name) + "}");
    const char* nameKeys[] = {"var1name", "var2name", "var3name"};
    for (int v = 1; v <= 3; ++v)
        Latex(record.GetKeywordCatalog(), out, nameKeys[v - 1], record.GetVarDisplayName(v));
    if (const int boxes = record.GetNumApproxIntBoxes(1); boxes > 0) {
        if (const int type = record.GetApproxIntBoxType(1); type != 0)
            Number(out, "boxtype", type);
        Number(out, "numboxes", boxes);
    }
    for (int n = 1; n <= record.GetItemCount(); ++n)
        WriteItem(out, record, n);
}

bool ReadPlotSetting(CPlotRecord& record, const CPropertyValue& value) {
    const int32_t id = value.GetId();
    const char* text = value.GetText() ? value.GetText() : "";
    const int number = value.GetNumber();
    const int n = record.GetItemCount();
    if (id >= KEY_XMIN && id <= KEY_ZMAX) {
        const int axis = (id - KEY_XMIN) / 2;
        for (int i = 0; i <= n; ++i)
            std::invoke((id - KEY_XMIN) % 2 ? &CPlotRecord::SetRangeHighText : &CPlotRecord::SetRangeLowText, record,
                        axis, i, text, false);
        return true;
    }
    if (id >= KEY_XVIEWMIN && id <= KEY_ZVIEWMAX) {
        // Written as stored, logarithms on a logarithmic axis, and read back in that same form.
        const int axis = CPlotRecord::AXIS_VIEW_X + (id - KEY_XVIEWMIN) / 2;
        std::invoke((id - KEY_XVIEWMIN) % 2 ? &CPlotRecord::SetRangeHighText : &CPlotRecord::SetRangeLowText, record,
                    axis, 0, text, record.IsLogViewAxis(axis));
        return true;
    }
    if (id >= KEY_XRANGE && id <= KEY_ZRANGE) {
        const CDecimalRange range = ParseRangeText(text, "..");
        for (int i = 0; i <= n; ++i)
            record.SetRange(id - KEY_XRANGE, i, range, false);
        return true;
    }
    if (id >= KEY_VAR1RANGE && id <= KEY_VAR3RANGE) {
        record.SetRange(id - KEY_VAR1RANGE, n, ParseRangeText(text, ","), false);
        return true;
    }
    if (id >= KEY_NUM_X_TICKS && id <= KEY_NUM_Z_TICKS) {
        record.tickCounts[id - KEY_NUM_X_TICKS] = static_cast<uint16_t>(number);
        return true;
    }
    if (id >= KEY_X_LABEL && id <= KEY_Z_LABEL) {
        const int axis = id - KEY_X_LABEL;
        std::invoke(axis == 0   ? &CPlotRecord::SetAxisLabelTextX
                    : axis == 1 ? &CPlotRecord::SetAxisLabelTextY
                                : &CPlotRecord::SetAxisLabelTextZ,
                    record, text);
        return true;
    }
    if (id >= KEY_XIS && id <= KEY_ZIS) {
        const int v = id - KEY_XIS;
        std::invoke(v == 0   ? &CPlotRecord::SetVarName1
                    : v == 1 ? &CPlotRecord::SetVarName2
                             : &CPlotRecord::SetVarName3,
                    record, text);
        return true;
    }
    if (id >= KEY_VAR1NAME && id <= KEY_VAR3NAME) {
        const int v = id - KEY_VAR1NAME;
        std::invoke(v == 0   ? &CPlotRecord::SetVarDisplayName1
                    : v == 1 ? &CPlotRecord::SetVarDisplayName2
                             : &CPlotRecord::SetVarDisplayName3,
                    record, text, TextLength(text));
        return true;
    }
    if (id == KEY_NUMPOINTS || (id >= KEY_NUM_X_GRIDLINES && id <= KEY_NUM_Z_GRIDLINES)) {
        record.SetGridSizeComponent(n, id == KEY_NUMPOINTS ? 0 : id - KEY_NUM_X_GRIDLINES, number);
        return true;
    }
    switch (id) {
    case KEY_FUNCTION:
        record.AddItemFromLatex(nullptr, text, TextLength(text), nullptr);
        return true;
    case KEY_RADIUS:
        record.SetItemRadiusFromLatex(n, text, TextLength(text), nullptr);
        return true;
    case KEY_PHI:
        record.phi = number;
        return true;
    case KEY_THETA:
        record.theta = number;
        return true;
    case KEY_VIEWSET:
        record.optionBits = (record.optionBits & ~CPlotRecord::VIEW_SET_BITS) | (LetterBits(text) << 3);
        return true;
    case KEY_RANGESET: {
        const int bits = LetterBits(text);
        record.SetRangeSetBits(n, bits, 7);
        return true;
    }
    case KEY_RECOMPUTE:
    case KEY_MUST_RECOMPUTE:
        record.SetMustRecompute(value.GetBoolean() ? 1 : 0);
        return true;
    case KEY_PLOTTYPE:
        record.SetPlotType(number);
        return true;
    case KEY_PLOTTICKS:
        record.tickMode = static_cast<uint16_t>(number);
        return true;
    case KEY_PLOTTICKDISABLE:
        record.ticksDisabled = value.GetBoolean() ? 1 : 0;
        return true;
    case KEY_LABELOVERRIDES:
        record.labelOverrides = number;
        return true;
    case KEY_NUMPTS_XGRIDLINE:
    case KEY_NUMPTS_YGRIDLINE:
        if (record.GetPlotType() == PT_CONFORMAL)
            record.SetPtsPerImageCurveComponent(n, id - KEY_NUMPTS_XGRIDLINE, number);
        return true;
    case KEY_BOXTYPE:
        record.SetApproxIntBoxType(n, number);
        return true;
    case KEY_APPROX_INT_BOX_TYPE:
        record.SetApproxIntBoxTypeText(n, text);
        return true;
    case KEY_NUMBOXES:
        record.SetNumApproxIntBoxes(n, number);
        return true;
    case KEY_PLOTSTYLE:
        record.SetPlotStyleByName(n, text);
        return true;
    case KEY_SURFACE_STYLE:
        record.SetSurfaceStyleByName(n, text);
        return true;
    case KEY_SURFACE_MESH:
        record.SetSurfaceMeshByName(n, text);
        return true;
    case KEY_LIGHTING:
        record.lighting = static_cast<uint16_t>(number);
        return true;
    case KEY_AXESSTYLE:
        std::invoke(record.IsPlotType2D() ? &CPlotRecord::SetAxesStyle2DByName : &CPlotRecord::SetAxesStyle3DByName,
                    record, text);
        return true;
    case KEY_AXESSTYLE2D:
        record.SetAxesStyle2DByName(text);
        return true;
    case KEY_AXESSTYLE3D:
        record.SetAxesStyle3DByName(text);
        return true;
    case KEY_PLOTSHADING:
        record.SetPlotShadingByName(n, text);
        return true;
    case KEY_LINECOLOR:
    case KEY_CURVE_COLOR:
        record.SetCurveColorText(n, CCharString(text));
        return true;
    case KEY_SURFACE_COLOR:
        record.SetSurfaceColorText(n, CCharString(text));
        return true;
    case KEY_CURVE_STYLE:
        record.SetCurveStyleByName(n, text);
        return true;
    case KEY_LINESTYLE:
        record.SetLineStyle(n, number);
        return true;
    case KEY_LINE_ATTRIBUTES:
        record.SetLineStyleByName(n, text);
        return true;
    case KEY_LINETHICKNESS:
        record.SetLineWidth(n, number);
        return true;
    case KEY_POINTSTYLE:
        record.SetPointStyleByName(n, text);
        return true;
    case KEY_POINTPLOT:
        record.SetCurveStyle(n, value.GetBoolean() ? 2 : 1);
        return true;
    case KEY_CONSTRAINED:
        record.constrained = value.GetBoolean() ? 1 : 0;
        return true;
    case KEY_DISCONT:
        record.SetDiscontBehavior(n, value.GetBoolean() ? 4 : 2);
        return true;
    case KEY_COORDINATE_SYSTEM:
        record.SetCoordinateSystemText(n, CCharString(text));
        return true;
    case KEY_LAST_ENGINE:
        record.SetLastEngineByName(text);
        return true;
    default:
        return false;
    }
}
