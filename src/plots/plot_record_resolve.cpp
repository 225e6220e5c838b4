/*
 * Works out which attributes apply to a scene or an item and what value each has. The id lists are
 * built first, then the collect methods resolve the ids one by one and write the results into an
 * attribute map. An item attribute comes from the item, then the scene, and finally from the
 * record's own fields, such as tick counts, labels and view angles. A false result means that the
 * attribute has no value, and the collectors then store nothing for it.
 */
#include "plots/plot_defaults.h"
#include "plots/plot_record.h"

#include <vector>

namespace {

// Both ends are included. Callers name only the first and last id, so changing the order of the
// attribute constants changes what these lists contain.
void AppendIds(std::vector<int>& ids, int first, int last) {
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
}

// Leaves `out` untouched when there is no value, which lets callers chain sources with ||.
bool CopyValue(const CPlotValue* value, CPlotValue& out) {
    if (!value)
        return false;
    out = *value;
    return true;
}

} // namespace

// Appends without clearing the list, and picks the 2D or 3D block by plot type.
void CPlotRecord::SceneAttributeIds(std::vector<int>& ids) const {
    AppendIds(ids, PA_SCENE_TITLE, PA_CONSTRAINED);
    if (IsPlotType2D())
        AppendIds(ids, PA_VIEW_2D, PA_AXIS_SCALING_2D);
    else
        AppendIds(ids, PA_VIEW_3D, PA_FOCAL_POINT_3D);
    ids.push_back(PA_UNKNOWN_ATTRIBUTE);
}

void CPlotRecord::ItemAttributeIds(const PlotObjectStyle& style, std::vector<int>& ids) const {
    AppendIds(ids, PA_FONT_FAMILY, PA_FONT_STYLE);
    AppendIds(ids, PA_POINT_WIDTH, PA_LINE_STYLE);
    AppendIds(ids, PA_OBJECT_TITLE, PA_COORDINATE_SYSTEM);
    const bool plane = IsPlotType2D();
    // The loop walks a block of consecutive ids and keeps those relevant to the item's style. The
    // ids appended before it are not filtered here; CollectItemAttributes tests them later.
    for (int id = plane ? PA_RANGE_2D : PA_CURVE_COLOR; id <= (plane ? PA_CURVE_STYLE : PA_SURFACE_MESH); ++id) {
        if (PlotAttributeRelevance(style, id) != 0)
            ids.push_back(id);
    }
    // Box attributes apply only to the box plot types, which must stay adjacent between
    // PT_BOXES_LEFT and PT_BOXES_RIGHT.
    if (plane && m_plotType >= PT_BOXES_LEFT && m_plotType <= PT_BOXES_RIGHT)
        AppendIds(ids, PA_NUM_APPROX_INT_BOXES, PA_APPROX_INT_BOX_TYPE);
    if (plane && m_plotType == PT_CONFORMAL)
        ids.push_back(PA_PTS_PER_IMAGE_CURVE);
    ids.push_back(PA_UNKNOWN_ATTRIBUTE);
}

bool CPlotRecord::ResolveSceneAttribute(int id, CPlotValue& out) const {
    const int dimensions = GetDimensionCount();
    const auto ranges = [&](int first) {
        std::vector<CDecimalRange> views;
        for (int k = 0; k < dimensions; ++k) {
            CDecimalRange range;
            // Every dimension needs a non-empty range, otherwise the whole attribute is withheld.
            // Ranges are requested in plain form, so a logarithmic view stored as 0 to 3 is
            // reported as 1 to 1000.
            if (!GetRange(first + k, 0, range, false) || IsEmptyRange(range))
                return false;
            views.push_back(range);
        }
        return out.SetArray(IsPlotType2D() ? PA_VIEW_2D : PA_VIEW_3D, PV_RANGE, PlotElements(std::move(views)));
    };
    const auto integers = [&](std::vector<int32_t> values) {
        return out.SetArray(id, PV_INTEGER, PlotElements(std::move(values)));
    };
    const auto labels = [&](int count) {
        return out.SetArray(id, PV_STRING,
                            PlotElements(std::vector<CCharString>(m_axisLabels.begin(), m_axisLabels.begin() + count)));
    };
    switch (id) {
    case PA_AXES_LABELING:
        // A stored setting takes precedence; without one the flag is derived from whether ticks
        // are disabled.
        if (CopyValue(FindViewValue(id), out))
            return true;
        out.SetFlag(id, m_ticksDisabled ? 0 : 1);
        return true;
    case PA_POINT_WIDTH:
    case PA_POINT_STYLE:
    case PA_LINE_WIDTH:
    case PA_LINE_STYLE:
        // The view map is asked before the scene, so a view's own setting hides the scene's.
        return CopyValue(FindViewValue(id), out) || CopyValue(FindValue(0, id), out);
    case PA_DISCONT_BEHAVIOR:
        // One item with discontinuities is enough to report 1 for the whole scene.
        for (int n = 1; n <= GetItemCount(); ++n) {
            if (HasDiscontinuities(n)) {
                out.SetInteger(id, 1);
                return true;
            }
        }
        return false;
    case PA_CONSTRAINED:
        out.SetFlag(id, m_constrained);
        return true;
    case PA_VIEW_2D:
        // Besides the matching plot type, at least one of the RANGE_SET_BITS must be on before
        // views are reported.
        return IsPlotType2D() && (m_optionBits & RANGE_SET_BITS) && ranges(AXIS_VIEW_X);
    case PA_VIEW_3D:
        return !IsPlotType2D() && (m_optionBits & RANGE_SET_BITS) && ranges(AXIS_VIEW_X);
    case PA_AXES_ARROWS_2D:
    case PA_AXES_STYLE_2D:
    case PA_AXES_ARROWS_3D:
    case PA_AXES_STYLE_3D:
        return CopyValue(FindViewValue(id), out);
    case PA_NUM_AXES_TICKS_2D:
        return IsPlotType2D() && m_tickMode == 1 && integers({m_tickCounts[0], m_tickCounts[1]});
    case PA_NUM_AXES_TICKS_3D:
        return !IsPlotType2D() && m_tickMode == 1 && integers({m_tickCounts[0], m_tickCounts[1], m_tickCounts[2]});
    case PA_AXES_LABEL_STRINGS_2D:
        // One overridden label is enough to report the labels of both axes, because the attribute
        // is a single array.
        return (m_labelOverrides & 3) && labels(2);
    case PA_AXES_LABEL_STRINGS_3D:
        return (m_labelOverrides & 7) && labels(3);
    case PA_AXIS_SCALING_2D:
        if (m_plotType != PT_LOG && m_plotType != PT_LOG_LOG)
            return false;
        // The second axis gets 1 in both cases, the first only for PT_LOG_LOG: PT_LOG gives 0, 1
        // and PT_LOG_LOG gives 1, 1.
        return out.SetArray(id, PV_CHOICE, PlotElements(std::vector<int32_t>{m_plotType == PT_LOG_LOG ? 1 : 0, 1}));
    case PA_CAMERA_POSITION_3D: {
        // Far away, so that the view is a parallel projection from the record's angles.
        const PlotPoint position{1e13, static_cast<double>(m_phi), static_cast<double>(m_theta)};
        out.SetCamera(id, PCOORD_SPHERICAL_DEGREES, &position, nullptr, nullptr);
        return true;
    }
    case PA_LIGHTING_3D:
        if (IsPlotType2D())
            return false;
        out.SetChoice(id, m_lighting);
        return true;
    case PA_GRID_SIZE_2D:
    case PA_SMOOTHNESS_2D:
    case PA_PTS_PER_IMAGE_CURVE:
    case PA_CURVE_STYLE:
    case PA_SURFACE_COLOR:
    case PA_SURFACE_STYLE:
    case PA_GRID_SIZE_3D:
    case PA_SMOOTHNESS_3D:
    case PA_SURFACE_MESH:
        // These have no derived form, so only a value stored in the scene counts.
        return CopyValue(FindValue(0, id), out);
    default:
        return false;
    }
}

bool CPlotRecord::ResolveItemAttribute(int n, int id, CPlotValue& out) const {
    // An item must exist and the attribute must be relevant to its style. Item number 0 means the
    // scene and skips both tests.
    if (n >= 1 && (!FindItem(n) || PlotAttributeRelevance(GetItemStyle(n), id) == 0))
        return false;
    return CopyValue(FindEffectiveValue(n, id), out) || ResolveSceneAttribute(id, out);
}

bool CPlotRecord::CollectSceneAttributes(const std::vector<int>& ids, CPlotAttributeMap& map) const {
    bool any = false;
    for (int id : ids) {
        CPlotValue value;
        if (ResolveSceneAttribute(id, value)) {
            // Only resolved ids are written, so entries already in the map under other ids remain.
            map[id] = value;
            any = true;
        }
    }
    return any;
}

bool CPlotRecord::CollectItemAttributes(int n, const std::vector<int>& ids, CPlotAttributeMap& map) const {
    bool any = false;
    const PlotObjectStyle style = GetItemStyle(n);
    for (int id : ids) {
        CPlotValue value;
        if (FindItem(n) && PlotAttributeRelevance(style, id) == 0) {
            // An irrelevant attribute is erased even if the map held it before, while a relevant
            // one that cannot be resolved keeps its old entry.
            map.erase(id);
        } else if (ResolveItemAttribute(n, id, value)) {
            map[id] = value;
            any = true;
        }
    }
    return any;
}

// Filters by the same relevance rule as CollectItemAttributes, but over whatever the map holds.
// Without an item there is no style to judge by, and the map stays as it is.
void CPlotRecord::RemoveIrrelevantAttributes(int n, CPlotAttributeMap& map) const {
    if (!FindItem(n))
        return;
    const PlotObjectStyle style = GetItemStyle(n);
    std::erase_if(map, [&style](const auto& entry) { return PlotAttributeRelevance(style, entry.first) == 0; });
}
