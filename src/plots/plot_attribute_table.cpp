#include "plots/plot_attribute_table.h"

#include <strings.h>

namespace {

constexpr int kChoiceString = PV_CHOICE | PV_STRING;
constexpr int kStringPosition = PV_STRING | PV_POSITION;
constexpr int kChoiceRange = PV_CHOICE | PV_RANGE;
constexpr int kChoiceColor = PV_CHOICE | PV_COLOR;
constexpr int kChoiceLight = PV_CHOICE | PV_LIGHT;

constexpr char kFontStyles[] = "Normal|Bold|Italic";
constexpr char kAutomatic[] = "Automatic";
constexpr char kAxesStyles[] = "None|Origin|Boxed|Corner|Gridlines";
constexpr char kAxisScalings[] = "Normal|Log";

} // namespace

const PlotAttributeDescriptor g_PlotAttributeTable[] = {
    {"sceneTitle", PA_SCENE_TITLE, PV_STRING, 1, 1, ""},
    {"sceneTitlePosition", PA_SCENE_TITLE_POSITION, kStringPosition, 1, 1, ""},
    {"axesLabeling", PA_AXES_LABELING, PV_FLAG, 1, 1, ""},
    {"axisFontFamily", PA_AXIS_FONT_FAMILY, PV_STRING, 1, 1, ""},
    {"axisFontSize", PA_AXIS_FONT_SIZE, PV_INTEGER, 1, 1, ""},
    {"axisFontStyle", PA_AXIS_FONT_STYLE, kChoiceString, 1, 1, kFontStyles},
    {"fontFamily", PA_FONT_FAMILY, PV_STRING, 1, 1, ""},
    {"fontSize", PA_FONT_SIZE, PV_INTEGER, 1, 1, ""},
    {"fontStyle", PA_FONT_STYLE, kChoiceString, 1, 1, kFontStyles},
    {"drawingColor", PA_DRAWING_COLOR, PV_COLOR, 1, 1, ""},
    {"backgroundColor", PA_BACKGROUND_COLOR, PV_COLOR, 1, 1, ""},
    {"pointWidth", PA_POINT_WIDTH, PV_INTEGER, 1, 1, ""},
    {"pointStyle", PA_POINT_STYLE, PV_CHOICE, 1, 1, "Point|Circle|Cross|Diamond|Box|FilledBox"},
    {"lineWidth", PA_LINE_WIDTH, PV_INTEGER, 1, 1, ""},
    {"lineStyle", PA_LINE_STYLE, PV_CHOICE, 1, 1, "Solid|Dashed|Dotted|DashDot|DashDotDot"},
    {"discontBehavior", PA_DISCONT_BEHAVIOR, PV_INTEGER | PV_FLAG, 1, 1, ""},
    {"numApproxIntBoxes", PA_NUM_APPROX_INT_BOXES, PV_INTEGER, 1, 1, ""},
    // Item 0 is empty, so the four box types are choices 1-4.
    {"approxIntBoxType", PA_APPROX_INT_BOX_TYPE, PV_CHOICE, 1, 1, "|left|right|both|middle"},
    {"constrained", PA_CONSTRAINED, PV_FLAG, 1, 1, ""},
    // Choice 0: the view is computed; otherwise a range per axis.
    {"view2d", PA_VIEW_2D, kChoiceRange, 2, 2, kAutomatic},
    {"axesArrows2d", PA_AXES_ARROWS_2D, PV_FLAG, 2, 2, ""},
    {"axesStyle2d", PA_AXES_STYLE_2D, PV_CHOICE, 1, 1, kAxesStyles},
    {"numAxesTicks2d", PA_NUM_AXES_TICKS_2D, PV_INTEGER, 2, 2, ""},
    {"axesLabelStrings2d", PA_AXES_LABEL_STRINGS_2D, PV_STRING, 2, 2, ""},
    {"axesOrigin2d", PA_AXES_ORIGIN_2D, PV_REAL, 2, 2, ""},
    {"axisScaling2d", PA_AXIS_SCALING_2D, PV_CHOICE, 2, 2, kAxisScalings},
    {"view3d", PA_VIEW_3D, kChoiceRange, 3, 3, kAutomatic},
    {"axesArrows3d", PA_AXES_ARROWS_3D, PV_FLAG, 3, 3, ""},
    {"axesStyle3d", PA_AXES_STYLE_3D, PV_CHOICE, 1, 1, kAxesStyles},
    {"numAxesTicks3d", PA_NUM_AXES_TICKS_3D, PV_INTEGER, 3, 3, ""},
    {"axesLabelStrings3d", PA_AXES_LABEL_STRINGS_3D, PV_STRING, 3, 3, ""},
    {"axesOrigin3d", PA_AXES_ORIGIN_3D, PV_REAL, 3, 3, ""},
    {"axisScaling3d", PA_AXIS_SCALING_3D, PV_CHOICE, 3, 3, kAxisScalings},
    {"cameraPosition3d", PA_CAMERA_POSITION_3D, PV_CAMERA, 1, 1, ""},
    {"range3d", PA_RANGE_3D, PV_RANGE, 3, 3, ""},
    // Otherwise a list of lights.
    {"lighting3d", PA_LIGHTING_3D, kChoiceLight, 0, -1, "Default|1|2|3|4"},
    {"focalPoint3d", PA_FOCAL_POINT_3D, PV_REAL, 3, 3, ""},
    {"objectTitle", PA_OBJECT_TITLE, PV_STRING, 1, 1, ""},
    {"objectTitlePosition", PA_OBJECT_TITLE_POSITION, kStringPosition, 0, 1, ""},
    // The coordinate system numbers 0-9.
    {"coordinateSystem", PA_COORDINATE_SYSTEM, PV_COORDSYS, 0, 1,
     "cartesian2d|polar|polarDegrees|proc2d|cartesian3d|cylindrical|cylindricalDegrees|spherical|sphericalDegrees|"
     "proc3d"},
    {"range2d", PA_RANGE_2D, PV_RANGE, 2, 2, ""},
    {"curveColor", PA_CURVE_COLOR, PV_COLOR, 0, 1, ""},
    {"curveStyle", PA_CURVE_STYLE, PV_CHOICE, 0, 1, "Point|Line"},
    {"gridSize2d", PA_GRID_SIZE_2D, PV_INTEGER, 1, 2, ""},
    {"smoothness2d", PA_SMOOTHNESS_2D, PV_INTEGER, 2, 2, ""},
    {"ptsPerImageCurve", PA_PTS_PER_IMAGE_CURVE, PV_INTEGER, 2, 2, ""},
    // The colour presets 1-6, in this order.
    {"surfaceColor", PA_SURFACE_COLOR, kChoiceColor, 0, 1, "XYZ|XY|Z|ZHUE|ZGREYSCALE|NONE"},
    {"surfaceStyle", PA_SURFACE_STYLE, PV_CHOICE, 1, 1, "Points|WireFrame|HiddenLine|ColorPatch|Transparent"},
    {"gridSize3d", PA_GRID_SIZE_3D, PV_INTEGER, 1, 3, ""},
    {"smoothness3d", PA_SMOOTHNESS_3D, PV_INTEGER, 1, 3, ""},
    {"surfaceMesh", PA_SURFACE_MESH, PV_CHOICE, 1, 1, "None|Mesh|ULine|VLine|Contour"},
    {"unknownAttribute", PA_UNKNOWN_ATTRIBUTE, PV_STRING, 0, 1, ""},
    {"lastAttribute", PA_UNKNOWN_ATTRIBUTE, 0, 0, 0, ""},
};

const int g_PlotAttributeCount = CountPlotAttributes();

namespace {

// The first entry that matches, walking from the first entry up to the end mark, which is found only when it
// matches itself.
template <typename Match>
const PlotAttributeDescriptor* FindEntry(Match match) {
    for (const PlotAttributeDescriptor* entry = g_PlotAttributeTable;; ++entry) {
        if (match(*entry))
            return entry;
        if (entry->id == PA_UNKNOWN_ATTRIBUTE)
            return nullptr;
    }
}

} // namespace

int CountPlotAttributes() {
    int count = 0;
    while (g_PlotAttributeTable[count].id != PA_UNKNOWN_ATTRIBUTE)
        ++count;
    return count;
}

const PlotAttributeDescriptor* FindPlotAttribute(int id) {
    return FindEntry([id](const PlotAttributeDescriptor& entry) { return entry.id == id; });
}

const PlotAttributeDescriptor* FindPlotAttributeByName(const char* name) {
    if (!name)
        return nullptr;
    return FindEntry([name](const PlotAttributeDescriptor& entry) { return strcasecmp(entry.name, name) == 0; });
}

int PlotAttributeIdFromName(const char* name) {
    const PlotAttributeDescriptor* entry = FindPlotAttributeByName(name);
    return entry ? entry->id : PA_UNKNOWN_ATTRIBUTE;
}

int NextPlotAttributeId(int& id) {
    id = id >= PA_LAST_ATTRIBUTE - 1 ? PA_LAST_ATTRIBUTE : id + 1;
    return id;
}
