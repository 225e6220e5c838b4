#pragma once

// The resource library's name tables of plot values (ResNameFromId, ResIdFromName): each names the choices of one
// setting, a name's id being the number the setting stores. Each display table lists the same ids with the names a
// chooser shows.
enum PLOT_NAME_TABLE : unsigned {
    RCDATA_CURVE_STYLE_NAMES = 10020,
    RCDATA_CURVE_STYLE_DISPLAY = 10021,
    RCDATA_AXES_STYLE_2D_NAMES = 10022,
    RCDATA_AXES_STYLE_2D_DISPLAY = 10023,
    RCDATA_SURFACE_STYLE_NAMES = 10024,
    RCDATA_SURFACE_STYLE_DISPLAY = 10025,
    RCDATA_SURFACE_MESH_NAMES = 10026,
    RCDATA_SURFACE_MESH_DISPLAY = 10027,
    RCDATA_SURFACE_COLOR_NAMES = 10028,
    RCDATA_SURFACE_COLOR_DISPLAY = 10029,
    RCDATA_AXES_STYLE_3D_NAMES = 10030,
    RCDATA_AXES_STYLE_3D_DISPLAY = 10031,
    RCDATA_LINE_STYLE_NAMES = 10032,
    RCDATA_LINE_STYLE_DISPLAY = 10033,
    RCDATA_LINE_WIDTH_NAMES = 10034,
    RCDATA_LINE_WIDTH_DISPLAY = 10035,
    RCDATA_POINT_STYLE_NAMES = 10036,
    RCDATA_POINT_STYLE_DISPLAY = 10037,
    // The engine's option words: curve colours, plot styles, shadings and symbols; and the alternative axes styles.
    RCDATA_CURVE_COLOR_NAMES = 10046,
    RCDATA_PLOT_STYLE_NAMES = 10047,
    RCDATA_ALT_AXES_STYLE_NAMES = 10048,
    RCDATA_ALT_SURFACE_COLOR_NAMES = 10049,
    RCDATA_ALT_POINT_STYLE_NAMES = 10050,
};
