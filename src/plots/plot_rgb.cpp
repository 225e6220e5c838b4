/*
 * Converts colours between packed integers, 0-1 fractions, HSL and names. HSLToRGB works in
 * fractions and hands them to ComponentsToRGB, so wrapping and truncation happen in one place.
 * Named colours are stored as ColorValue and change to the plot byte order on the way out.
 */
#include "plots/plot_rgb.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRGBScale = 255.0;
constexpr double kHSLScale = 240.0;

uint32_t Component(uint32_t color, int k) {
    return color >> (16 - 8 * k) & 0xFF;
}

// A component of any size brought into 0-1: its fraction, counted from 1 down when it is negative.
double Wrap(double x) {
    if (!std::isfinite(x))
        return 0.0;
    // -0.25 becomes 0.75 here and 1.25 becomes 0.25 below; exactly 1.0 passes both tests, so full
    // intensity stays 255 instead of wrapping to 0.
    if (x < 0.0)
        return x - std::trunc(x) + 1.0;
    if (x > 1.0)
        return x - std::trunc(x);
    return x;
}

uint32_t Scaled(double x) {
    return static_cast<uint32_t>(std::trunc(kRGBScale * Wrap(x)));
}

} // namespace

uint32_t PlotRGBFromColorValue(ColorValue color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

ColorValue ColorValueFromPlotRGB(uint32_t rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

void RGBToComponents(uint32_t rgb, double& red, double& green, double& blue) {
    red = Component(rgb, 0) / kRGBScale;
    green = Component(rgb, 1) / kRGBScale;
    blue = Component(rgb, 2) / kRGBScale;
}

uint32_t ComponentsToRGB(double red, double green, double blue) {
    return Scaled(red) << 16 | Scaled(green) << 8 | Scaled(blue);
}

uint32_t HSLToRGB(uint32_t hsl) {
    const double hue = Component(hsl, 0) / kHSLScale;
    const double saturation = Component(hsl, 1) / kHSLScale;
    const double lightness = Component(hsl, 2) / kHSLScale;
    // The hue picks two neighbouring primaries and how far it lies between them.
    const double h6 = 6.0 * hue;
    const int n = static_cast<int>(std::trunc(h6 / 2.0));
    const double d = h6 - 2.0 * n;
    double weights[3] = {};
    // Hue 40 gives h6 = 1, n = 0 and d = 1, so red and green both weigh 1. The remainder by 3
    // brings hue 240, where n is 3, back to red.
    weights[n % 3] = std::min(1.0, 2.0 - d);
    weights[(n % 3 + 1) % 3] = std::min(1.0, d);

    // Saturation 0 leaves no spread, a grey. At lightness 0.75 and full saturation base and spread
    // are both 0.5, so the components run from 0.5 to 1.
    double base = (1.0 - saturation) * lightness;
    double spread = 2.0 * lightness;
    if (2.0 * lightness > 1.0) {
        base += (2.0 * lightness - 1.0) * saturation;
        spread = 2.0 - 2.0 * lightness;
    }
    spread *= saturation;
    return ComponentsToRGB(spread * weights[0] + base, spread * weights[1] + base, spread * weights[2] + base);
}

bool LookUpNamedColor(uint32_t& rgb, const char* name, CCustomColors* names) {
    if (!name || !*name || !names)
        return false;
    // The first match wins; without one rgb keeps its value.
    for (const auto& [color, colorName] : names->LoadedTable()) {
        if (colorName.CompareNoCase(name) == 0) {
            rgb = PlotRGBFromColorValue(color);
            return true;
        }
    }
    return false;
}
