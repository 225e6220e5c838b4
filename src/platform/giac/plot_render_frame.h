#pragma once

#include "plot_draw_options.h"

#include "plots/plot_geometry.h"

// The plot's rectangle in kernel coordinates and the ranges of its axes, as both kinds of plot drawing share them.
struct PlotRenderFrame {
    // The whole plot and the area inside the insets (left, bottom, right, top; y upwards).
    int width = 0;
    int height = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
    // Low and high of x, y, z after the view, logarithms and constrained scaling.
    double ranges[6] = {};
};

// The frame of a plot of the size; the ranges are the command's view where it set one, else the engine's, widened
// when flat as the engine's reported ranges are.
PlotRenderFrame MakePlotRenderFrame(const PlotGeometry& geometry, const PlotDrawOptions& options, int width,
                                    int height);
// A coordinate on a logarithmic axis is its base-10 logarithm (not a number for one not above 0).
double AxisValue(double v, bool logarithmic);
