#include "view/glyph_marks.h"

#include "document/objects/output_device.h"

#include <algorithm>

namespace {

// Marks below that keep clear of a descender by two rules more: the macron below and the dot below.
bool DropsFurther(char16_t code) {
    return code == 0x0331 || code == 0x0323;
}

// The base line of a mark above what reaches `above`. An accent's glyph is drawn for a base of the x-height: as TeX
// sets it, it rises by what is below it beyond the x-height (never sinking below the base line), and it clears what
// is below it by 1.5 rules at least.
int32_t RaiseOfMarkAbove(const CGlyphMetrics& mark, int32_t rule, int32_t xHeight, int32_t above) {
    return std::max({above - xHeight, 0, above + rule + rule / 2 + mark.depth});
}

} // namespace

DevicePoint PlaceMarkGlyph(int markClass, char16_t code, const CGlyphMetrics& mark, int32_t rule, int32_t xHeight,
                           int32_t baseWidth, int32_t xOffset, int32_t limit, CMarkStack& stack) {
    const int32_t centred =
        mark.inkRight > mark.inkLeft ? (baseWidth - mark.inkLeft - mark.inkRight) / 2 : (baseWidth - mark.width) / 2;
    if (markClass == COutputDevice::COMBINING_ABOVE) {
        int32_t y = RaiseOfMarkAbove(mark, rule, xHeight, stack.above);
        stack.above = y + mark.height;
        if (limit > 0 && stack.above > limit) {
            stack.above = limit;
            y = limit - mark.height;
        }
        return {xOffset + centred, y};
    }
    if (markClass == COutputDevice::COMBINING_BELOW) {
        int32_t depth = stack.below + mark.height;
        if (DropsFurther(code))
            depth += 2 * rule;
        stack.below = depth + mark.depth;
        return {centred, -depth};
    }
    return {centred, 0};
}

void GrowMarkExtent(int markClass, const CGlyphMetrics& mark, int32_t rule, int32_t xHeight, CMarkStack& stack) {
    if (markClass == COutputDevice::COMBINING_ABOVE)
        stack.above = std::max(stack.above, RaiseOfMarkAbove(mark, rule, xHeight, stack.above) + mark.height);
    else if (markClass == COutputDevice::COMBINING_BELOW)
        stack.below = std::max(stack.below, stack.below + mark.height + mark.depth + 2 * rule);
}

bool IsCombiningUnit(char16_t unit) {
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x20D0 && unit <= 0x20F0) ||
           (unit >= 0xE0C0 && unit <= 0xE0CA);
}
