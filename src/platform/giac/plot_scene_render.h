#pragma once

#include "plot_draw_options.h"
#include "plot_driver_calls.h"
#include "plot_render_frame.h"

#include "plots/plot_geometry.h"

// A 3D plot through the drawing driver: every point projected by the orientation (theta about the z axis, phi from
// it) onto the area inside the insets, faces and lines depth-sorted and drawn far to near, faces filled by the
// item's shading or lit by the command's lights, then the axes the command asks for.
void RenderPlotScene(const CPlotDriverCalls& calls, const PlotRenderFrame& frame, const PlotGeometry& geometry,
                     const PlotDrawOptions& options);
