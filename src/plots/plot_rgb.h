#pragma once

#include "foundation/custom_colors.h"

#include <cstdint>

// Plot colour integers hold their three components in bits 16-23, 8-15 and 0-7: red, green, blue on a 0-255 scale
// (RGB), or hue, saturation, lightness on a 0-240 scale (HSL). The colour choosers' ColorValue keeps red in the low
// byte: these two convert at that boundary, and nothing else does.
uint32_t PlotRGBFromColorValue(ColorValue color);
ColorValue ColorValueFromPlotRGB(uint32_t rgb);

// The components of an RGB integer as fractions of 255, red first.
void RGBToComponents(uint32_t rgb, double& red, double& green, double& blue);
// Each component brought into 0-1 by its fraction (below 0 it counts from 1 down), then scaled to 0-255 and
// truncated; a component that is no number gives 0.
uint32_t ComponentsToRGB(double red, double green, double blue);
// The RGB integer of an HSL integer.
uint32_t HSLToRGB(uint32_t hsl);
// The colour the named colours give the name (without regard to case); false for an empty name, one that is not
// there, and without named colours.
bool LookUpNamedColor(uint32_t& rgb, const char* name, CCustomColors* names);
