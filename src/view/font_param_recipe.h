#pragma once

#include <cstdint>

// The paragraph mark, whose width is a font parameter and which marks a paragraph's end on screen.
inline constexpr char16_t PILCROW = 0x00B6;

// What the font parameters 22 to 44 are measured on: the font's height (ascent + descent) shifted right, the advance
// width of a reference character, or a scaled design extent of one, times a fraction. They are measured once per
// realised font and cached with it.
struct CFontParamRecipe {
    enum Source : uint8_t { HEIGHT, WIDTH, HEIGHT_EXTENT, DEPTH_EXTENT };

    Source source = WIDTH;
    // The reference character (not used for HEIGHT).
    char16_t character = 0;
    // HEIGHT: the shift; otherwise the fraction numerator / denominator.
    uint8_t shift = 0;
    uint16_t numerator = 1;
    uint16_t denominator = 1;

    // The parameter from its measurement: widths and extents scaled in unsigned 16-bit arithmetic, as the cached
    // parameters always were, and only by a fraction other than 1.
    int32_t Apply(int32_t measured) const;
};

// The recipe of a parameter from 22 to 44; null for any other number.
const CFontParamRecipe* FindFontParamRecipe(int number);
