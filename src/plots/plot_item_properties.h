#pragma once

#include "plots/plot_color.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_object_kinds.h"

#include <memory>

class CObjectList;

// What the item pages hand back for one item at OK: its expression and style and the values they edit.
struct PlotItemProperties {
    int item = 0;
    std::unique_ptr<CObjectList> expression;
    PlotObjectStyle style;
    CPlotColor color;
    CPlotCoordSystem coordSystem;
    int lineStyle = 1;
    int lineWidth = 1;
    int pointStyle = 1;
    // The value of the new style's style attribute: curveStyle or surfaceStyle.
    int styleValue = 1;
    int discontinuity = 0;
};
