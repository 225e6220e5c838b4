#pragma once

#include "plot_draw_options.h"

#include "compute/engines/maple/maple_plot_driver_api.h"
#include "plots/plot_geometry.h"

// Draws a plot's geometry through the drawing driver for the plot entry the driver was given: a 2D plot's axes,
// ticks, labels and items inside the Maple plot area insets, mapped from the plot's ranges so that the engine's point
// query inverts the drawing; a 3D plot projected with the orientation's theta and phi, its faces depth-sorted far to
// near and filled by the shading or the lights, its meshes as lines. Null when drawn; else why nothing was drawn.
const char* RenderPlotGeometry(const PlotGeometry& geometry, const PlotDrawOptions& options,
                               const MaplePlotDriver& driver, void* entry);
