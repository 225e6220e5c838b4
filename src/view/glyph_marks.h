#pragma once

#include "document/objects/device_types.h"

#include <cstdint>

// A glyph as the view measures it, in logical units: its advance width, the height and depth of its ink (a depth is
// negative for ink wholly above the baseline) and its italic correction.
struct CGlyphMetrics {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t italic = 0;
};

// What the combining marks of one character cover so far: the height above its base line and the depth below it.
// The marks stack: each mark above sits over what is already above, each mark below under what is below.
struct CMarkStack {
    int32_t above = 0;
    int32_t below = 0;
};

// The offset from the base point at which a mark of the placement class (COutputDevice::COMBINING_*) is drawn; the
// stack grows by the mark. A mark below hangs from what is below by the top of its ink (its height is negative for ink
// below its own base line). `rule` is the font's rule thickness; `xOffset` shifts marks above (over a slanted base); a
// `limit` above 0 caps the height above.
DevicePoint PlaceMarkGlyph(int markClass, char16_t code, const CGlyphMetrics& mark, int32_t rule, int32_t baseWidth,
                           int32_t xOffset, int32_t limit, CMarkStack& stack);

// Grows the stack by what a mark adds to its character's extent: above by the mark and a gap of 1.5 rules, below by
// the mark and 2 rules.
void GrowMarkExtent(int markClass, const CGlyphMetrics& mark, int32_t rule, CMarkStack& stack);

// Whether a unit of a run belongs to the character before it: a combining mark.
bool IsCombiningUnit(char16_t unit);
