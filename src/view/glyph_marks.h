#pragma once

#include "document/objects/device_types.h"

#include <cstdint>

// A glyph as the view measures it, in logical units: its advance width, the height and depth of its ink (a depth is
// negative for ink wholly above the baseline), its italic correction and, for a mark, how far its ink reaches left
// and right of its origin (both 0 when not known).
struct CGlyphMetrics {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t italic = 0;
    int32_t inkLeft = 0;
    int32_t inkRight = 0;
};

// What the combining marks of one character cover so far: the height above its base line and the depth below it.
// The marks stack: each mark above sits over what is already above, each mark below under what is below.
struct CMarkStack {
    int32_t above = 0;
    int32_t below = 0;
};

// The offset from the base point at which a mark of the placement class (COutputDevice::COMBINING_*) is drawn, its
// ink centred over the base's width (a combining mark's glyph has no advance, its ink left of its origin); the
// stack grows by the mark. A mark below hangs from what is below by the top of its ink (its height is negative for ink
// below its own base line). `rule` is the font's rule thickness and `xHeight` its x-height, the base height an
// accent's glyph is drawn for: a mark above rises by what is below it beyond the x-height, as TeX places accents, and
// clears it by 1.5 rules at least. `xOffset` shifts marks above (over a slanted base); a `limit` above 0 caps the
// height above.
DevicePoint PlaceMarkGlyph(int markClass, char16_t code, const CGlyphMetrics& mark, int32_t rule, int32_t xHeight,
                           int32_t baseWidth, int32_t xOffset, int32_t limit, CMarkStack& stack);

// Grows the stack by what a mark adds to its character's extent: above to the top of the mark where PlaceMarkGlyph
// puts it, below by the mark and 2 rules.
void GrowMarkExtent(int markClass, const CGlyphMetrics& mark, int32_t rule, int32_t xHeight, CMarkStack& stack);

// Whether a unit of a run belongs to the character before it: a combining mark.
bool IsCombiningUnit(char16_t unit);
