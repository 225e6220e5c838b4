#pragma once

#include "plots/plot_area_insets.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a plot command asks for its plot to be drawn: the options of each plot item and of the whole plot, read from
// the command text the Maple engine's plot writer wrote (the engine computes the geometry; these say how it looks).
struct PlotItemDrawOptions {
    enum Style {
        STYLE_DEFAULT,
        STYLE_LINE,
        STYLE_POINT,
        STYLE_PATCH,
        STYLE_PATCH_NO_GRID,
        STYLE_WIREFRAME,
        STYLE_HIDDEN
    };
    // How a surface is coloured: by its coordinates, its x and y, its height in hues or in greys, or in one colour.
    enum Shading { SHADING_XYZ, SHADING_XY, SHADING_Z, SHADING_Z_GREY, SHADING_COLOR };

    uint32_t color = 0;
    int lineStyle = 1;
    int thickness = 1;
    Style style = STYLE_DEFAULT;
    // A marker kind of the drawing driver: a diamond unless the command names one.
    int symbol = 2;
    Shading shading = SHADING_XYZ;
    // The colour of SHADING_COLOR: a named shading, or the item's colour for NONE.
    uint32_t shadingColor = 0;
};

struct PlotLight {
    double phi = 0, theta = 0;
    double red = 0, green = 0, blue = 0;
};

struct PlotDrawOptions {
    enum Axes { AXES_DEFAULT, AXES_NORMAL, AXES_BOXED, AXES_FRAME, AXES_NONE };

    // By item number from 1; an item the command did not name draws with the defaults.
    std::vector<PlotItemDrawOptions> items;
    Axes axes = AXES_DEFAULT;
    // Axis labels x, y, z, without their quotes.
    std::string labels[3];
    // The view of each axis, when the command set it.
    bool viewSet[3] = {};
    double view[6] = {};
    bool constrained = false;
    int theta = 45;
    int phi = 45;
    std::vector<PlotLight> lights;
    double ambient[3] = {};
    // Tick marks per axis; 0 lets the drawing choose.
    int ticks[3] = {};
    bool logX = false;
    bool logY = false;
    // The fractions of the plot kept for the axes, as the engine whose plot it is keeps them.
    std::array<int32_t, 4> insets = kMaplePlotAreaInsets;

    const PlotItemDrawOptions& ItemOptions(int n) const;
};

// The colour 0xRRGGBB of red, green and blue from 0 to 1 (clamped).
uint32_t PlotRgb(double red, double green, double blue);

// The options of a plot command; what it does not say keeps its default.
PlotDrawOptions ReadPlotDrawOptions(std::string_view command);
