#pragma once

#include "foundation/fix_geometry.h"

#include <vector>

// The area of a view that a selection covers, built line by line from rectangles in device units (y up). Empty
// rectangles add nothing.
class CSelectionRegion {
public:
    // Whether the rectangle was added.
    bool Add(const FixRect& rect);
    const std::vector<FixRect>& GetRects() const { return m_rects; }

private:
    std::vector<FixRect> m_rects;
};
