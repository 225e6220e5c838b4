#pragma once

#include "foundation/char_string.h"
#include "foundation/decimal_range.h"
#include "plots/plot_attribute_map.h"
#include "plots/plot_object_kinds.h"

#include <array>

class CDocumentHost;
class CResourceModule;
class CSettingsStore;

// The plot defaults: the user's settings (section 982) or, when a document carries its own (first field 0), the
// document's properties. Each reader takes the settings store to read (null reads nothing) and the document (null
// has none of its own). New items and new or just-read records take from them only the attributes they lack.

// Fields of the 2D defaults that GetPlot2DDefault reads.
enum : int {
    PLOT_2D_LINE_STYLE = 1,
    PLOT_2D_LINE_WIDTH = 2,
    PLOT_2D_POINT_STYLE = 3,
    PLOT_2D_CURVE_STYLE = 4,
    PLOT_2D_AXES_STYLE = 5,
    PLOT_2D_CURVE_COLOR = 6,
    PLOT_2D_DISCONTINUITY = 7,
};
// Fields of the 3D defaults that GetPlot3DDefault reads.
enum : int {
    PLOT_3D_LINE_STYLE = 1,
    PLOT_3D_LINE_WIDTH = 2,
    PLOT_3D_POINT_STYLE = 3,
    PLOT_3D_COLOR = 6,
    PLOT_3D_AXES_STYLE = 8,
    PLOT_3D_SURFACE_STYLE = 9,
    PLOT_3D_SURFACE_MESH = 10,
};
// Fields of the general plot defaults, each on (non-zero) or off: new frames keep a snapshot, a plot whose items
// claim no dependency is recomputed as well, a new plot opens its properties sheet.
enum : int { PLOT_GENERAL_SNAPSHOT = 1, PLOT_GENERAL_RECOMPUTE = 2, PLOT_GENERAL_OPEN_SHEET = 3 };
// The document properties of the frame, 2D, 3D and general defaults (the range groups have 47-58).
enum : int { PROPERTY_PLOT_FRAME = 43, PROPERTY_PLOT_2D = 44, PROPERTY_PLOT_3D = 45, PROPERTY_PLOT_GENERAL = 46 };

// The default ranges of one kind of plot: the settings keys of its one to three variables in section 982 (0 past
// the last) and the document property that holds all of them behind its flag. Every engine reads the same keys.
struct PlotRangeKind {
    std::array<int, 3> keys;
    int property;
};
enum : int { PLOT_RANGE_KIND_COUNT = 12 };
// Kinds 0-5 are the 2D plots' (rectangular, parametric, implicit, polar, fields, conformal), 6-11 the 3D plots'
// (rectangular, spherical, implicit, cylindrical, fields, tube); null for a number that is none.
const PlotRangeKind* GetPlotRangeKind(int kind);

// The text of one value of section 982 and the offset of its fields: the document's own value of the property (offset
// 1) when its first field reads 0, else the user's settings (offset 0).
int ReadPlotDefaultsText(CDocumentHost* document, CSettingsStore* settings, int property, int key, CCharString& text);
// One field of the 2D (3D) defaults: its text, and in `value` its id in its name table of the resource library, its
// number for the colour and the discontinuity, 1 for a code that names no field.
void GetPlot2DDefault(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code,
                      int& value, CCharString& text);
void GetPlot3DDefault(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int code,
                      int& value, CCharString& text);
// One field of the general defaults; false for a field that is none.
bool GetPlotGeneralDefault(CDocumentHost* document, CSettingsStore* settings, int field);
// Fills an item's map for the plot type, its style and the engine.
void FillItemDefaults(CDocumentHost* document, CSettingsStore* settings, const CResourceModule* resources, int type,
                      const PlotObjectStyle& style, CPlotAttributeMap& map, int engine);
// Fills a map's ranges and grids (an item's, or the scene's of a new record).
void FillRangeDefaults(CDocumentHost* document, CSettingsStore* settings, CPlotAttributeMap& map,
                       const PlotObjectStyle& style, int type);
// One variable's range and grid from the settings key of its group (variable 0-2 is its place in the document's
// property); each is filled only while it is still empty (0). With `logarithmic` a low bound not above 0 moves the
// range to start at 1, keeping its width.
void ReadRangeDefault(CDocumentHost* document, CSettingsStore* settings, int section, int key, int variable,
                      CDecimalRange& range, int& grid, bool logarithmic);

// A range without both of its bounds.
bool IsEmptyRange(const CDecimalRange& range);
