/*
 * Converts a distance to 1/10000 of the screen and back to an edge, multiplying in 64 bits.
 */
#include "dialogs/framework/dialog_placement.h"

#include <cstdint>

int PlacementFraction(int distance, int screenSize) {
    if (screenSize <= 0)
        return 0;
    const int64_t rounding = screenSize > 1 ? 1 : 0;
    return static_cast<int>((static_cast<int64_t>(distance) * 10000 + rounding) / screenSize);
}

int PlacementEdge(int mainEdge, int fraction, int screenSize, int frameSize) {
    int edge = mainEdge + static_cast<int>((static_cast<int64_t>(screenSize) * fraction + 5000) / 10000);
    // The right side is pulled in first, so a frame wider than the screen ends at 0.
    if (edge + frameSize > screenSize)
        edge = screenSize - frameSize;
    return edge < 0 ? 0 : edge;
}
