/*
 * Translates between item kinds and their names, and decides which attributes concern an item of a
 * given style. The relevance answers for colours and for curve and surface styles come from the
 * same two functions that pick an item's colour and style attribute, so the two views cannot
 * disagree. The tests run from special kinds to general rules, and their order matters.
 */
#include "plots/plot_object_kinds.h"

#include "plots/plot_attribute_ids.h"

#include <cstring>
#include <iterator>

namespace {

// Indexed by kind.
constexpr const char* kObjectKindNames[] = {
    "nullObject", "explicitList", "functionGraph", "functionImage", "complexImage", "equality",
    "inequality", "crossSection", "curviLinear",   "vectorField",   "stepped",
};
// Taken from the table, so PO_UNKNOWN_OBJECT (11), one past the last entry, has no name. The
// table's order must follow the enum's numbers.
constexpr int kNamedKinds = static_cast<int>(std::size(kObjectKindNames));

bool IsPlaneImage(const PlotObjectStyle& style) {
    return style.dimension == 2 && style.kind != PO_EXPLICIT_LIST;
}

bool IsSpaceImage(const PlotObjectStyle& style) {
    return style.dimension >= 3 && style.kind != PO_EXPLICIT_LIST;
}

} // namespace

int PlotObjectKindFromName(const char* name) {
    // A null name skips the loop and ends as PO_UNKNOWN_OBJECT.
    for (int kind = 0; name && kind < kNamedKinds; ++kind) {
        if (std::strcmp(kObjectKindNames[kind], name) == 0)
            return kind;
    }
    return PO_UNKNOWN_OBJECT;
}

CCharString PlotObjectKindName(int kind) {
    return kind >= 0 && kind < kNamedKinds ? CCharString(kObjectKindNames[kind]) : CCharString();
}

int ItemColorAttribute(const PlotObjectStyle& style) {
    return style.dimension == 2 ? PA_CURVE_COLOR : PA_SURFACE_COLOR;
}

int ItemStyleAttribute(const PlotObjectStyle& style) {
    // Explicit lists are settled before the dimension is looked at, so a list in space has a curve
    // style too.
    if (style.dimension == 2 || style.kind == PO_EXPLICIT_LIST)
        return PA_CURVE_STYLE;
    if (style.kind == PO_VECTOR_FIELD)
        return PA_SURFACE_STYLE;
    if (style.dimension < 3)
        return PA_CURVE_STYLE;
    if (style.kind != PO_FUNCTION_IMAGE)
        return PA_SURFACE_STYLE;
    // A function image of one parameter is a space curve.
    return style.parameterCount <= 1 ? PA_CURVE_STYLE : PA_SURFACE_STYLE;
}

int PlotAttributeRelevance(const PlotObjectStyle& style, int id) {
    switch (id) {
    case PA_NUM_APPROX_INT_BOXES:
    case PA_APPROX_INT_BOX_TYPE:
        return style.kind == PO_STEPPED ? 2 : 0;
    case PA_RANGE_2D:
    case PA_GRID_SIZE_2D:
        return IsPlaneImage(style) ? 2 : 0;
    case PA_SMOOTHNESS_2D:
        return IsPlaneImage(style) ? 1 : 0;
    // A complex image answers 2 in any dimension, before the other tests. Among spatial items only
    // a function image of at most one parameter, a space curve, has a use for this count.
    case PA_PTS_PER_IMAGE_CURVE:
        if (style.kind == PO_COMPLEX_IMAGE)
            return 2;
        if (style.kind == PO_EXPLICIT_LIST || style.kind == PO_VECTOR_FIELD)
            return 0;
        if (style.dimension < 3)
            return 1;
        return style.kind == PO_FUNCTION_IMAGE && style.parameterCount <= 1 ? 1 : 0;
    // Both ids share one test: a plane item answers 2 for the curve colour and 0 for the surface
    // colour, and a spatial item the reverse.
    case PA_CURVE_COLOR:
    case PA_SURFACE_COLOR:
        return ItemColorAttribute(style) == id ? 2 : 0;
    case PA_CURVE_STYLE:
        return ItemStyleAttribute(style) == PA_CURVE_STYLE ? 2 : 0;
    case PA_SURFACE_STYLE:
    case PA_SURFACE_MESH:
        return ItemStyleAttribute(style) == PA_SURFACE_STYLE ? 2 : 0;
    case PA_RANGE_3D:
    case PA_GRID_SIZE_3D:
        return IsSpaceImage(style) ? 2 : 0;
    case PA_SMOOTHNESS_3D:
        return IsSpaceImage(style) ? 1 : 0;
    default:
        break;
    }
    // Scene attributes never concern an item; fonts, colours, points, lines and titles concern every item.
    if ((id >= PA_SCENE_TITLE && id <= PA_AXIS_FONT_STYLE) || id == PA_BACKGROUND_COLOR ||
        (id >= PA_CONSTRAINED && id <= PA_FOCAL_POINT_3D))
        return 0;
    // Any id not handled above counts as relevant, so a new scene attribute must be added to the
    // exclusions or items will accept it.
    return 1;
}
