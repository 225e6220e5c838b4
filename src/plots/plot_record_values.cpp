/*
 * Stores and looks up the attribute values of a plot record, held in one map for the scene, one
 * for each item and one for the view. Readers mostly ask the item first and the scene second, then
 * apply a default. Writers choose their map through TargetMap, which falls back to the scene, or
 * through OwnMap, which does not. Names are translated to choice numbers through string tables
 * before they are stored, and a plot style code is split into surface style, mesh and curve style.
 */
#include "foundation/resource_strings.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"

#include <vector>

namespace {

// Does not test the value's kind, unlike FirstChoice, so callers that need a true integer must
// check it themselves.
int FirstInteger(const CPlotValue* value, int fallback) {
    if (!value || value->GetIntegers().empty())
        return fallback;
    return value->GetIntegers()[0];
}

int FirstChoice(const CPlotValue* value, int fallback) {
    if (!value || value->GetKind() != PV_CHOICE || value->GetChoices().empty())
        return fallback;
    return value->GetChoices()[0];
}

// Uses find because operator[] would insert an empty entry. The pointer refers to the map's own
// value and lasts until that entry is erased.
const CPlotValue* ValueIn(const CPlotAttributeMap& map, int id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

// What each plot style code stores: surface style, surface mesh and curve style (0: nothing).
struct PlotStyleParts {
    int surfaceStyle;
    int surfaceMesh;
    int curveStyle;
};

// Codes 0 and 1 give the same parts. Code 7 depends on the object: a surface gets surface style 4
// with mesh 1, anything else gets curve style 2. An unknown code yields zeros, so nothing is
// stored.
PlotStyleParts PlotStyleOfCode(int code, bool surface) {
    switch (code) {
    case 0:
    case 1:
        return {1, 2, 0};
    case 2:
        return {1, 1, 0};
    case 3:
        return {1, 5, 0};
    case 4:
        return {2, 2, 0};
    case 5:
        return {2, 5, 0};
    case 6:
        return {3, 2, 0};
    case 7:
        return surface ? PlotStyleParts{4, 1, 0} : PlotStyleParts{0, 0, 2};
    case 8:
        return {0, 0, 1};
    default:
        return {0, 0, 0};
    }
}

} // namespace

// Strict lookup: a missing item or attribute gives null, with no fallback to the scene.
const CPlotValue* CPlotRecord::FindValue(int n, int id) const {
    if (n == 0)
        return ValueIn(m_scene, id);
    const CPlotItem* item = FindItem(n);
    return item ? ValueIn(item->attributes, id) : nullptr;
}

// Falls back to the scene only when the item itself is missing. An existing item without the
// attribute gives null, which is where this differs from FindEffectiveValue.
const CPlotValue* CPlotRecord::FindValueRef(int n, int id) const {
    const CPlotItem* item = FindItem(n);
    return item ? ValueIn(item->attributes, id) : ValueIn(m_scene, id);
}

const CPlotValue* CPlotRecord::FindViewValue(int id) const {
    return ValueIn(m_view, id);
}

// The usual read path: the item's own value hides the scene's, and a missing item or an item
// number below 1 reads the scene.
const CPlotValue* CPlotRecord::FindEffectiveValue(int n, int id) const {
    const CPlotValue* own = n >= 1 ? FindValue(n, id) : nullptr;
    return own ? own : ValueIn(m_scene, id);
}

// Returns -1 when no choice is stored, which keeps that case distinct from a stored 0.
int CPlotRecord::GetViewChoice(int id) const {
    return FirstChoice(FindViewValue(id), -1);
}

int CPlotRecord::GetChoiceValue(int n, int id) const {
    return FirstChoice(FindEffectiveValue(n, id), -1);
}

// If there is no item with this number, the scene map is returned. A write through it then changes
// the default that all items without their own value inherit.
CPlotAttributeMap& CPlotRecord::TargetMap(int n) {
    CPlotItem* item = FindItem(n);
    return item ? item->attributes : m_scene;
}

void CPlotRecord::SetChoice(int n, int id, int choice) {
    // The id is both the map key and the attribute recorded in the value, and the two must agree.
    TargetMap(n)[id].SetChoice(id, choice);
}

void CPlotRecord::SetChoiceByName(int n, int id, unsigned table, const char* name) {
    SetChoice(n, id, ResIdFromName(m_resources, table, name ? name : ""));
}

void CPlotRecord::SetSurfaceStyleByName(int n, const char* name) {
    SetChoiceByName(n, PA_SURFACE_STYLE, RCDATA_SURFACE_STYLE_NAMES, name);
}

void CPlotRecord::SetSurfaceMeshByName(int n, const char* name) {
    SetChoiceByName(n, PA_SURFACE_MESH, RCDATA_SURFACE_MESH_NAMES, name);
}

void CPlotRecord::SetLineStyleByName(int n, const char* name) {
    SetChoiceByName(n, PA_LINE_STYLE, RCDATA_LINE_STYLE_NAMES, name);
}

void CPlotRecord::SetCurveStyleByName(int n, const char* name) {
    SetChoiceByName(n, PA_CURVE_STYLE, RCDATA_CURVE_STYLE_NAMES, name);
}

void CPlotRecord::SetPointStyleByName(int n, const char* name) {
    int choice = ResIdFromName(m_resources, RCDATA_POINT_STYLE_NAMES, name ? name : "");
    // 0 means that the first table has no such name. The alternative names are then tried, and
    // their number is converted to the ordinary numbering before it is stored.
    if (choice == 0)
        choice = PointStyleFromAltName(ResIdFromName(m_resources, RCDATA_ALT_POINT_STYLE_NAMES, name ? name : ""));
    SetChoice(n, PA_POINT_STYLE, choice);
}

void CPlotRecord::SetLineWidth(int n, int width) {
    TargetMap(n)[PA_LINE_WIDTH].SetInteger(PA_LINE_WIDTH, width);
}

// Changes one part of the stored behaviour and returns the previous number, or 0 if there was
// none. Bit 0 and the bits under mask 6 are treated as two separate settings.
int CPlotRecord::SetDiscontBehavior(int n, int value) {
    CPlotAttributeMap* map = n == 0 ? &m_scene : nullptr;
    if (CPlotItem* item = FindItem(n))
        map = &item->attributes;
    if (!map)
        return 0;
    const auto found = map->find(PA_DISCONT_BEHAVIOR);
    if (found != map->end() && !found->second.GetIntegers().empty()) {
        CPlotValue& current = found->second;
        const int old = current.GetIntegers()[0];
        // If `value` has bits under mask 6, they replace the old ones and bit 0 is kept; otherwise
        // `value` is combined with the old mask bits. From 1, setting 4 gives 5, and setting 0
        // after that gives 4.
        const int updated = (value & 6) ? (old & 1) | (value & 6) : value | (old & 6);
        // The stored kind is preserved, so a choice stays a choice.
        if (current.GetKind() == PV_CHOICE)
            current.SetChoice(PA_DISCONT_BEHAVIOR, updated);
        else
            current.SetInteger(PA_DISCONT_BEHAVIOR, updated);
        return old;
    }
    (*map)[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, (value & 6) ? value & 6 : value);
    return 0;
}

void CPlotRecord::SetPlotStyleByName(int n, const char* name) {
    const int code = ResIdFromName(m_resources, RCDATA_PLOT_STYLE_NAMES, name ? name : "");
    // The object's style attribute decides how code 7 is split, so it is read before anything is
    // stored.
    const PlotStyleParts parts = PlotStyleOfCode(code, GetItemStyleAttribute(n) == PA_SURFACE_STYLE);
    // A zero part is skipped, leaving the stored setting alone. Code 5 writes surface style 2 and
    // mesh 5 and does not touch the curve style.
    if (parts.surfaceStyle)
        SetSurfaceStyle(n, parts.surfaceStyle);
    if (parts.surfaceMesh)
        SetSurfaceMesh(n, parts.surfaceMesh);
    if (parts.curveStyle)
        SetCurveStyle(n, parts.curveStyle);
}

int CPlotRecord::GetLineStyle(int n) const {
    return FirstChoice(FindEffectiveValue(n, PA_LINE_STYLE), 1);
}

int CPlotRecord::GetLineWidth(int n) const {
    return FirstInteger(FindEffectiveValue(n, PA_LINE_WIDTH), 1);
}

int CPlotRecord::GetPointStyle(int n) const {
    return FirstChoice(FindEffectiveValue(n, PA_POINT_STYLE), 1);
}

int CPlotRecord::GetDiscontBehavior(int n) const {
    return FirstInteger(FindEffectiveValue(n, PA_DISCONT_BEHAVIOR), 0);
}

bool CPlotRecord::HasDiscontinuities(int n) const {
    const int behavior = GetDiscontBehavior(n);
    // True when bit 4 is on or the number is exactly 1. So 1, 4 and 5 count, while 0, 2 and 3 do
    // not.
    return (behavior & 4) != 0 || behavior == 1;
}

int CPlotRecord::GetCoordinateSystemIndex(int n) const {
    const CPlotCoordSystem* system = GetCoordinateSystem(n);
    return system ? system->GetIndex() : 0;
}

int CPlotRecord::GetPlotStyleCode(int n) const {
    if (GetItemStyleAttribute(n) == PA_CURVE_STYLE)
        return GetChoiceValue(n, PA_CURVE_STYLE);
    const int surface = GetChoiceValue(n, PA_SURFACE_STYLE);
    // With no surface style stored, the curve style decides: 2 gives code 7, another choice gives
    // 8, and none gives -1.
    if (surface == -1) {
        const int curve = GetChoiceValue(n, PA_CURVE_STYLE);
        return curve == -1 ? -1 : curve == 2 ? 7 : 8;
    }
    const int meshChoice = GetChoiceValue(n, PA_SURFACE_MESH);
    // A missing mesh counts as 1, so surface style 1 on its own gives code 2.
    const int mesh = meshChoice == -1 ? 1 : meshChoice;
    switch (surface) {
    case 1:
        // Reverses PlotStyleOfCode for surface style 1. Mesh 2 comes back as code 1, because codes
        // 0 and 1 store the same parts.
        return mesh == 5 ? 3 : mesh == 1 ? 2 : 1;
    case 2:
        return mesh == 5 ? 5 : 4;
    case 3:
        return 6;
    case 4:
        return 7;
    default:
        return -1;
    }
}

// Gives null for a missing item, so a caller can drop the write instead of changing the scene as
// TargetMap would.
CPlotAttributeMap* CPlotRecord::OwnMap(int n) {
    if (n == 0)
        return &m_scene;
    CPlotItem* item = FindItem(n);
    return item ? &item->attributes : nullptr;
}

void CPlotRecord::SetNumApproxIntBoxes(int n, int count) {
    TargetMap(n)[PA_NUM_APPROX_INT_BOXES].SetInteger(PA_NUM_APPROX_INT_BOXES, count);
}

void CPlotRecord::SetApproxIntBoxTypeText(int n, const char* text) {
    TargetMap(n)[PA_APPROX_INT_BOX_TYPE].SetChoiceText(PA_APPROX_INT_BOX_TYPE, text ? text : "");
}

void CPlotRecord::SetCoordinateSystemText(int n, const CCharString& text) {
    TargetMap(n)[PA_COORDINATE_SYSTEM].SetCoordSystemText(text);
}

void CPlotRecord::SetColorText(int n, int id, const CCharString& text) {
    // A colour for an item that does not exist is ignored.
    if (CPlotAttributeMap* map = OwnMap(n))
        (*map)[id].SetColorText(id, text, GetNamedColors());
}

void CPlotRecord::SetIntegers(int n, int id, std::span<const int32_t> values) {
    // The numbers are copied into a new vector before SetArray runs, so a span taken from the same
    // attribute is read before it is replaced.
    TargetMap(n)[id].SetArray(id, PV_INTEGER, PlotElements(std::vector<int32_t>(values.begin(), values.end())));
}

// Sets one number of a per-dimension array. An index outside the plot's dimensions is ignored.
void CPlotRecord::SetIntegerComponent(int n, int id, int k, int32_t value) {
    if (k < 0 || k >= GetDimensionCount())
        return;
    CPlotAttributeMap* own = OwnMap(n);
    const auto found = own ? own->find(id) : CPlotAttributeMap::iterator();
    // An existing integer array is edited in place, which keeps its other components. The item's
    // own map is searched, not the scene's.
    if (own && found != own->end() && found->second.GetKind() == PV_INTEGER && found->second.IsArray()) {
        found->second.SetElement(PV_INTEGER, k, value);
        return;
    }
    // Without a usable array a new one is built with zeros elsewhere: in three dimensions, index 1
    // and value 30 give 0, 30, 0.
    std::vector<int32_t> values(static_cast<size_t>(GetDimensionCount()), 0);
    values[static_cast<size_t>(k)] = value;
    SetIntegers(n, id, values);
}

// Grid sizes live under separate 2D and 3D attributes, so the current plot type decides which one
// is written.
void CPlotRecord::SetGridSizes(int n, std::span<const int32_t> sizes) {
    SetIntegers(n, IsPlotType2D() ? PA_GRID_SIZE_2D : PA_GRID_SIZE_3D, sizes);
}

void CPlotRecord::SetGridSizeComponent(int n, int k, int32_t size) {
    SetIntegerComponent(n, IsPlotType2D() ? PA_GRID_SIZE_2D : PA_GRID_SIZE_3D, k, size);
}

void CPlotRecord::SetPtsPerImageCurve(int n, std::span<const int32_t> counts) {
    SetIntegers(n, PA_PTS_PER_IMAGE_CURVE, counts);
}

void CPlotRecord::SetPtsPerImageCurveComponent(int n, int k, int32_t count) {
    SetIntegerComponent(n, PA_PTS_PER_IMAGE_CURVE, k, count);
}

void CPlotRecord::SetAxesStyleByName(int id, unsigned table, const char* name) {
    int choice = ResIdFromName(m_resources, table, name ? name : "");
    // The style's own table is tried first and the alternative names second, converted to the
    // ordinary numbering.
    if (choice == 0) {
        const int alternative = ResIdFromName(m_resources, RCDATA_ALT_AXES_STYLE_NAMES, name ? name : "");
        choice = alternative ? AxesStyleFromAltName(alternative) : 0;
    }
    // An unknown name leaves the stored axes style unchanged.
    if (choice != 0)
        m_view[id].SetChoice(id, choice);
}

void CPlotRecord::SetAxesStyle2DByName(const char* name) {
    // A 2D axes style is ignored on a 3D plot, and SetAxesStyle3DByName does the reverse.
    if (IsPlotType2D())
        SetAxesStyleByName(PA_AXES_STYLE_2D, RCDATA_AXES_STYLE_2D_NAMES, name);
}

void CPlotRecord::SetAxesStyle3DByName(const char* name) {
    if (!IsPlotType2D())
        SetAxesStyleByName(PA_AXES_STYLE_3D, RCDATA_AXES_STYLE_3D_NAMES, name);
}

// Reads the given item or scene without inheritance, so an item lacking its own count gives 0 even
// if the scene has one.
int CPlotRecord::GetNumApproxIntBoxes(int n) const {
    const CPlotValue* value = FindValue(n, PA_NUM_APPROX_INT_BOXES);
    return value && value->GetKind() == PV_INTEGER ? FirstInteger(value, 0) : 0;
}

int CPlotRecord::GetApproxIntBoxType(int n) const {
    return FirstChoice(FindValue(n, PA_APPROX_INT_BOX_TYPE), 0);
}

// The span does not own its numbers, so use or copy them before the attribute changes. It is empty
// when neither item nor scene has a value.
std::span<const int32_t> CPlotRecord::GetGridSizes(int n) const {
    const CPlotValue* value = FindEffectiveValue(n, IsPlotType2D() ? PA_GRID_SIZE_2D : PA_GRID_SIZE_3D);
    return value ? value->GetIntegers() : std::span<const int32_t>();
}

std::span<const int32_t> CPlotRecord::GetPtsPerImageCurve(int n) const {
    const CPlotValue* value = FindEffectiveValue(n, PA_PTS_PER_IMAGE_CURVE);
    return value ? value->GetIntegers() : std::span<const int32_t>();
}

void CPlotRecord::SetSurfaceStyle(int n, int choice) {
    SetChoice(n, PA_SURFACE_STYLE, choice);
}

void CPlotRecord::SetSurfaceMesh(int n, int choice) {
    SetChoice(n, PA_SURFACE_MESH, choice);
}

void CPlotRecord::SetLineStyle(int n, int choice) {
    SetChoice(n, PA_LINE_STYLE, choice);
}

void CPlotRecord::SetCurveStyle(int n, int choice) {
    SetChoice(n, PA_CURVE_STYLE, choice);
}

void CPlotRecord::SetPointStyle(int n, int choice) {
    SetChoice(n, PA_POINT_STYLE, choice);
}

void CPlotRecord::SetApproxIntBoxType(int n, int choice) {
    SetChoice(n, PA_APPROX_INT_BOX_TYPE, choice);
}

bool CPlotRecord::IsPointPlot(int n) const {
    // Curve style 2 is also what PlotStyleOfCode stores for code 7 on objects that are not
    // surfaces.
    return GetChoiceValue(n, PA_CURVE_STYLE) == 2;
}

int CPlotRecord::GetAxesStyleChoice(bool plane) const {
    return GetViewChoice(plane ? PA_AXES_STYLE_2D : PA_AXES_STYLE_3D);
}

const CPlotCoordSystem* CPlotRecord::GetCoordinateSystem(int n) const {
    const CPlotValue* value = FindEffectiveValue(n, PA_COORDINATE_SYSTEM);
    return value ? value->GetCoordSystem() : nullptr;
}

// Looks only at the item's own value and gives 1 without one, whereas GetLineStyle would first ask
// the scene.
int CPlotRecord::GetItemOwnLineStyle(int n) const {
    return FirstInteger(FindItemOwnValue(FindItem(n), PA_LINE_STYLE), 1);
}
