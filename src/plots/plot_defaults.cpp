/*
 * Looks up plot defaults and puts them into attribute maps where an attribute is absent. A lookup
 * reads one list: the document's property when its flag field reads 0, else the user's setting.
 * The flag moves the document's fields up by one, so a text is only usable together with its
 * offset. FillItemDefaults adds the 2D or 3D style attributes first, then the ranges and grids.
 * Ranges are read separately by ReadRangeDefault, since the settings keep one key per variable
 * while a document packs a whole group into one property.
 */
#include "plots/plot_defaults.h"

#include "foundation/custom_colors.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_types.h"
#include "storage/document_host.h"
#include "storage/preamble.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// How a code reads its field: the field's number in the settings value and the name table of its choice (0: a
// number).
struct DefaultField {
    int code;
    int field;
    unsigned table;
};

// The code a caller passes is not the position in the list: PLOT_2D_LINE_STYLE is code 1 but
// stands in field 2, and PLOT_2D_CURVE_STYLE is code 4 but stands in field 1. Fields count from 1,
// without the document's flag.
constexpr DefaultField k2DFields[] = {
    {PLOT_2D_LINE_STYLE, 2, RCDATA_LINE_STYLE_NAMES},
    {PLOT_2D_LINE_WIDTH, 3, RCDATA_LINE_WIDTH_NAMES},
    {PLOT_2D_POINT_STYLE, 4, RCDATA_POINT_STYLE_NAMES},
    {PLOT_2D_CURVE_STYLE, 1, RCDATA_CURVE_STYLE_NAMES},
    {PLOT_2D_AXES_STYLE, 6, RCDATA_AXES_STYLE_2D_NAMES},
    {PLOT_2D_CURVE_COLOR, 5, 0},
    {PLOT_2D_DISCONTINUITY, 7, 0},
};
// The 3D codes have gaps; a code such as 4 matches no row here and gives the value 1.
constexpr DefaultField k3DFields[] = {
    {PLOT_3D_LINE_STYLE, 1, RCDATA_LINE_STYLE_NAMES},     {PLOT_3D_LINE_WIDTH, 2, RCDATA_LINE_WIDTH_NAMES},
    {PLOT_3D_POINT_STYLE, 3, RCDATA_POINT_STYLE_NAMES},   {PLOT_3D_COLOR, 7, 0},
    {PLOT_3D_AXES_STYLE, 4, RCDATA_AXES_STYLE_3D_NAMES},  {PLOT_3D_SURFACE_STYLE, 5, RCDATA_SURFACE_STYLE_NAMES},
    {PLOT_3D_SURFACE_MESH, 6, RCDATA_SURFACE_MESH_NAMES},
};

// The order matters: FindRangeGroup picks rows by index and GetPlotRangeKind hands them out by
// kind number. Each row lists the settings keys by variable, padded with 0, then the document
// property.
constexpr PlotRangeKind kRangeGroups[PLOT_RANGE_KIND_COUNT] = {
    {{988}, 47},
    {{989}, 48},
    {{990, 991}, 49},
    {{992}, 50},
    {{993, 994}, 51},
    {{995, 996}, 52},
    {{997, 998}, 53},
    {{999, 1000}, 54},
    {{1001, 1002, 1003}, 55},
    {{1004, 1005}, 56},
    {{1006, 1007, 1008}, 57},
    {{1009}, 58},
};

// The group of the type's variables; null for a type without range keys.
const PlotRangeKind* FindRangeGroup(int type) {
    // The logarithmic and box plots share the keys of the rectangular 2D plot, so changing that
    // default changes them too.
    switch (type) {
    case PT_BOXES_LEFT:
    case PT_BOXES_MIDDLE:
    case PT_BOXES_RIGHT:
    case PT_RECTANGULAR_2D:
    case PT_LOG:
    case PT_LOG_LOG:
        return &kRangeGroups[0];
    case PT_PARAMETRIC_2D:
        return &kRangeGroups[1];
    case PT_IMPLICIT_2D:
        return &kRangeGroups[2];
    case PT_POLAR:
        return &kRangeGroups[3];
    case PT_GRADIENT_2D:
    case PT_VECTOR_FIELD_2D:
        return &kRangeGroups[4];
    case PT_CONFORMAL:
        return &kRangeGroups[5];
    case PT_RECTANGULAR_3D:
        return &kRangeGroups[6];
    case PT_SPHERICAL:
        return &kRangeGroups[7];
    case PT_IMPLICIT_3D:
        return &kRangeGroups[8];
    case PT_CYLINDRICAL:
        return &kRangeGroups[9];
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
        return &kRangeGroups[10];
    case PT_TUBE:
        return &kRangeGroups[11];
    default:
        return nullptr;
    }
}

// No key stands in two groups, so the first match is the only one. It leads from a settings key to
// the document property that replaces it.
const PlotRangeKind* FindRangeGroupOfKey(int key) {
    for (const PlotRangeKind& group : kRangeGroups) {
        for (int k : group.keys) {
            if (k == key)
                return &group;
        }
    }
    return nullptr;
}

CCharString ListItem(const CCharString& text, int n) {
    CCharString item;
    CSettingsStore::GetListItem(text, n, item);
    return item;
}

// The document's own value of the property when its first field reads 0; the fields then follow from field 2.
bool ReadDocumentDefaults(CDocumentHost* document, int property, CCharString& text) {
    const CPreamble* properties = document ? document->GetPreamble() : nullptr;
    if (!properties || !properties->GetSlotString(property, text))
        return false;
    // The whole field must read as 0. An empty one is refused first because strtol would also give
    // 0 for it, and the end check refuses texts like "0x" or "abc". On a refusal `text` still
    // holds the document's value, so callers must reset it before using the settings.
    const CCharString flag = ListItem(text, 1);
    char* end = nullptr;
    return !flag.IsEmpty() && std::strtol(flag.GetString(), &end, 10) == 0 && end && *end == 0;
}

template <size_t N>
void GetPlotDefault(const DefaultField (&fields)[N], CDocumentHost* document, CSettingsStore* settings,
                    const CResourceModule* resources, int property, int key, int code, int& value, CCharString& text) {
    // Set before the search, so an unknown code gives 1 and leaves `text` as the caller passed it.
    value = 1;
    for (const DefaultField& field : fields) {
        if (field.code != code)
            continue;
        CCharString defaults;
        const int offset = ReadPlotDefaultsText(document, settings, property, key, defaults);
        // For the 2D line style this is item 2 of the user's setting but item 3 of a document's
        // value, after its flag.
        text = ListItem(defaults, field.field + offset);
        // Base 0 lets a number be written in decimal or as hexadecimal with "0x".
        value = field.table ? ResIdFromName(resources, field.table, text.GetString())
                            : static_cast<int>(std::strtol(text.GetString(), nullptr, 0));
        return;
    }
}

int Get2D(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code) {
    int value = 0;
    CCharString text;
    GetPlot2DDefault(document, settings, resources, code, value, text);
    return value;
}

int Get3D(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code) {
    int value = 0;
    CCharString text;
    GetPlot3DDefault(document, settings, resources, code, value, text);
    return value;
}

// Hands on the text and drops the number, because SetColorText takes a text along with the named
// colours.
CCharString ColorText(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, bool plane) {
    int value = 0;
    CCharString text;
    if (plane)
        GetPlot2DDefault(document, settings, resources, PLOT_2D_CURVE_COLOR, value, text);
    else
        GetPlot3DDefault(document, settings, resources, PLOT_3D_COLOR, value, text);
    return text;
}

void SetChoiceIfAbsent(CPlotAttributeMap& map, int id, int choice) {
    if (!map.contains(id))
        map[id].SetChoice(id, choice);
}

void SetIntegerIfAbsent(CPlotAttributeMap& map, int id, int value) {
    if (!map.contains(id))
        map[id].SetInteger(id, value);
}

void SetColorIfAbsent(CPlotAttributeMap& map, int id, const CCharString& text, CCustomColors* names) {
    if (!map.contains(id))
        map[id].SetColorText(id, text, names);
}

// Decides between line and surface attributes for items that are not 2D. A function image with one
// parameter counts as a curve, with two as a surface; lists and vector fields count as curves
// whatever their parameter count.
bool IsDrawnAsCurve(const PlotObjectStyle& style) {
    return style.kind == PO_EXPLICIT_LIST || style.kind == PO_VECTOR_FIELD ||
           (style.kind == PO_FUNCTION_IMAGE && style.parameterCount <= 1);
}

void Fill2DItemDefaults(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int type,
                        CPlotAttributeMap& map) {
    SetColorIfAbsent(map, PA_CURVE_COLOR, ColorText(document, settings, resources, true), CustomColorsOf(settings));
    // Only these types follow the user's curve style; the others get choice 1. The last test
    // relies on the numbering of the types, so a type added after PT_TUBE joins this group.
    const bool ownCurveStyle = type == PT_RECTANGULAR_2D || type == PT_RECTANGULAR_3D || type == PT_POLAR ||
                               type == PT_NONE || type >= PT_TUBE;
    // The outer test, repeated below, spares reading the defaults for an attribute already
    // present: the helper's argument would be worked out before its own test.
    if (!map.contains(PA_CURVE_STYLE))
        SetChoiceIfAbsent(map, PA_CURVE_STYLE,
                          ownCurveStyle ? Get2D(document, settings, resources, PLOT_2D_CURVE_STYLE) : 1);
    if (!map.contains(PA_LINE_STYLE))
        SetChoiceIfAbsent(map, PA_LINE_STYLE, Get2D(document, settings, resources, PLOT_2D_LINE_STYLE));
    if (!map.contains(PA_LINE_WIDTH))
        SetIntegerIfAbsent(map, PA_LINE_WIDTH, Get2D(document, settings, resources, PLOT_2D_LINE_WIDTH));
    if (!map.contains(PA_POINT_STYLE))
        SetChoiceIfAbsent(map, PA_POINT_STYLE, Get2D(document, settings, resources, PLOT_2D_POINT_STYLE));
    if (!map.contains(PA_DISCONT_BEHAVIOR)) {
        const bool graph = type == PT_RECTANGULAR_2D || type == PT_LOG || type == PT_LOG_LOG;
        // Keeps bits 2 and 4 of the default and turns bit 1 on, so 4 becomes 5 and 0 becomes 1.
        // Types other than these graphs get 0.
        SetIntegerIfAbsent(map, PA_DISCONT_BEHAVIOR,
                           graph ? (Get2D(document, settings, resources, PLOT_2D_DISCONTINUITY) & 6) | 1 : 0);
    }
    if ((type == PT_POLAR || type == PT_POLAR_PARAMETRIC) && !map.contains(PA_COORDINATE_SYSTEM))
        map[PA_COORDINATE_SYSTEM].SetCoordSystemIndex(PCOORD_POLAR);
}

void Fill3DItemDefaults(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int type,
                        const PlotObjectStyle& style, CPlotAttributeMap& map) {
    if (IsDrawnAsCurve(style)) {
        if (!map.contains(PA_CURVE_STYLE)) {
            // The 3D defaults have no curve style field, so the 2D one serves here, with choice 0
            // replaced by 1. Line style and width do come from the 3D defaults.
            const int curveStyle = Get2D(document, settings, resources, PLOT_2D_CURVE_STYLE);
            SetChoiceIfAbsent(map, PA_CURVE_STYLE, curveStyle == 0 ? 1 : curveStyle);
        }
        if (!map.contains(PA_LINE_STYLE))
            SetChoiceIfAbsent(map, PA_LINE_STYLE, Get3D(document, settings, resources, PLOT_3D_LINE_STYLE));
        if (!map.contains(PA_LINE_WIDTH))
            SetIntegerIfAbsent(map, PA_LINE_WIDTH, Get3D(document, settings, resources, PLOT_3D_LINE_WIDTH));
    } else {
        // Read before the mesh, which depends on it: a tube with default surface style 1 gets mesh
        // 2 instead of the default mesh.
        const int surfaceStyle = Get3D(document, settings, resources, PLOT_3D_SURFACE_STYLE);
        SetChoiceIfAbsent(map, PA_SURFACE_STYLE, surfaceStyle);
        if (!map.contains(PA_SURFACE_MESH)) {
            const bool tubeMesh = type == PT_TUBE && surfaceStyle == 1;
            SetChoiceIfAbsent(map, PA_SURFACE_MESH,
                              tubeMesh ? 2 : Get3D(document, settings, resources, PLOT_3D_SURFACE_MESH));
        }
    }
    // Which attribute holds the colour depends on the style, so the id is asked for rather than
    // fixed as in 2D.
    SetColorIfAbsent(map, ItemColorAttribute(style), ColorText(document, settings, resources, false),
                     CustomColorsOf(settings));
    if (!map.contains(PA_POINT_STYLE))
        SetChoiceIfAbsent(map, PA_POINT_STYLE, Get3D(document, settings, resources, PLOT_3D_POINT_STYLE));
    if (!map.contains(PA_COORDINATE_SYSTEM)) {
        if (type == PT_CYLINDRICAL)
            map[PA_COORDINATE_SYSTEM].SetCoordSystemIndex(PCOORD_CYLINDRICAL);
        else if (type == PT_SPHERICAL)
            map[PA_COORDINATE_SYSTEM].SetCoordSystemIndex(PCOORD_SPHERICAL);
    }
}

} // namespace

const PlotRangeKind* GetPlotRangeKind(int kind) {
    return kind >= 0 && kind < PLOT_RANGE_KIND_COUNT ? &kRangeGroups[kind] : nullptr;
}

int ReadPlotDefaultsText(CDocumentHost* document, CSettingsStore* settings, int property, int key, CCharString& text) {
    if (ReadDocumentDefaults(document, property, text))
        return 1;
    // A refused document value may still be in `text`; without this reset it could pass for the
    // user's setting when there is no store.
    text = CCharString();
    if (settings)
        settings->GetString(SECTION_PLOT_DEFAULTS, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return 0;
}

// One missing bound is enough, and ReadRangeDefault then replaces both.
bool IsEmptyRange(const CDecimalRange& range) {
    return !range.GetLow().IsSet() || !range.GetHigh().IsSet();
}

void GetPlot2DDefault(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code,
                      int& value, CCharString& text) {
    GetPlotDefault(k2DFields, document, settings, resources, PROPERTY_PLOT_2D, KEY_PLOT_DEFAULTS_PLOT2_D, code, value,
                   text);
}

void GetPlot3DDefault(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code,
                      int& value, CCharString& text) {
    GetPlotDefault(k3DFields, document, settings, resources, PROPERTY_PLOT_3D, KEY_PLOT_DEFAULTS_PLOT3_D, code, value,
                   text);
}

bool GetPlotGeneralDefault(CDocumentHost* document, CSettingsStore* settings, int field) {
    // The field number is used directly as the list position below, so it must lie within 1 to 3.
    if (field < PLOT_GENERAL_SNAPSHOT || field > PLOT_GENERAL_OPEN_SHEET)
        return false;
    CCharString defaults;
    const int offset =
        ReadPlotDefaultsText(document, settings, PROPERTY_PLOT_GENERAL, KEY_PLOT_DEFAULTS_PLOT_GENERAL, defaults);
    return std::strtol(ListItem(defaults, field + offset).GetString(), nullptr, 10) != 0;
}

void FillItemDefaults(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int type,
                      const PlotObjectStyle& style, CPlotAttributeMap& map, int /*engine*/) {
    // Any dimension other than 2 takes the 3D branch. The engine number has no effect on the
    // result.
    if (style.dimension == 2)
        Fill2DItemDefaults(document, settings, resources, type, map);
    else
        Fill3DItemDefaults(document, settings, resources, type, style, map);
    FillRangeDefaults(document, settings, map, style, type);
}

void FillRangeDefaults(CDocumentHost* document, CSettingsStore* settings, CPlotAttributeMap& map,
                       const PlotObjectStyle& style, int type) {
    // Relies on the three box types having consecutive numbers.
    if (type >= PT_BOXES_LEFT && type <= PT_BOXES_RIGHT) {
        SetIntegerIfAbsent(map, PA_NUM_APPROX_INT_BOXES, 10);
        SetChoiceIfAbsent(map, PA_APPROX_INT_BOX_TYPE, 4);
    }
    if (type == PT_CONFORMAL && !map.contains(PA_PTS_PER_IMAGE_CURVE))
        map[PA_PTS_PER_IMAGE_CURVE].SetArray(PA_PTS_PER_IMAGE_CURVE, PV_INTEGER,
                                             PlotElements(std::vector<int32_t>{15, 15}));
    // A complex variable spans two ranges, as an item's style change counts them.
    int count = std::min(style.parameterCount * (style.complex == 1 ? 2 : 1), 3);
    // One complex parameter gives two ranges; two would give four but are cut to three, the length
    // of a group's key array, which the loop below indexes. A negative count gives none.
    std::vector<CDecimalRange> ranges(static_cast<size_t>(std::max(count, 0)));
    std::vector<int32_t> grids(ranges.size(), 0);
    if (type == PT_ODE || type == PT_ODE_NUMERIC) {
        // Differential equations take one fixed range, 0 to 5 with a grid of 25, whatever the
        // parameter count, and read no defaults.
        ranges.assign(1, CDecimalRange(CDecimal("0"), CDecimal("5")));
        grids.assign(1, 25);
    } else if (const PlotRangeKind* group = FindRangeGroup(type)) {
        for (size_t v = 0; v < ranges.size(); ++v) {
            // A key of 0 means the group has no such variable; its range stays unread and its grid
            // 0. Only the first variable of a log-log plot is moved above 0.
            if (group->keys[v])
                ReadRangeDefault(document, settings, SECTION_PLOT_DEFAULTS, group->keys[v], static_cast<int>(v),
                                 ranges[v], grids[v], v == 0 && type == PT_LOG_LOG);
        }
    }
    if (type == PT_TUBE) {
        // A tube ends with exactly two entries: the first keeps what was read above, and the
        // second has a fixed grid of 10.
        ranges.resize(2);
        grids.resize(2);
        grids[1] = 10;
    }
    const bool space = style.dimension == 3;
    const int gridId = space ? PA_GRID_SIZE_3D : PA_GRID_SIZE_2D;
    const int rangeId = space ? PA_RANGE_3D : PA_RANGE_2D;
    // Grid and range are tested separately, so a map that brings its own ranges still gets default
    // grids. The vectors are moved out here and must not be used afterwards.
    if (!map.contains(gridId))
        map[gridId].SetArray(gridId, PV_INTEGER, PlotElements(std::move(grids)));
    if (!map.contains(rangeId))
        map[rangeId].SetArray(rangeId, PV_RANGE, PlotElements(std::move(ranges)));
}

void ReadRangeDefault(CDocumentHost* document, CSettingsStore* settings, int section, int key, int variable,
                      CDecimalRange& range, int& grid, bool logarithmic) {
    CCharString text;
    int first = 1;
    const PlotRangeKind* group = FindRangeGroupOfKey(key);
    if (group && ReadDocumentDefaults(document, group->property, text)) {
        // A document's property holds low, high and grid for each variable in turn after the flag:
        // variable 0 in fields 2 to 4, variable 1 in 5 to 7, variable 2 in 8 to 10. A settings key
        // holds a single variable, so its fields start at 1.
        first = 2 + 3 * variable;
    } else {
        text = CCharString();
        if (settings)
            settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    }
    if (IsEmptyRange(range)) {
        CDecimal low(ListItem(text, first));
        CDecimal high(ListItem(text, first + 1));
        if (logarithmic && low.IsSet() && high.IsSet() && !CDecimal("0").IsLess(low)) {
            // The old low bound must be subtracted before it is replaced. For -5 to 5, high
            // becomes 10 and then 11, giving 1 to 11 with the width of 10 kept.
            high -= low;
            high += CDecimal(1, 0);
            low = CDecimal(1, 0);
        }
        range.Set(low, high);
    }
    // Filled independently of the range, so a caller's range can be combined with the default
    // grid. An empty or non-numeric field leaves it at 0.
    if (grid == 0)
        grid = std::atoi(ListItem(text, first + 2).GetString());
}
