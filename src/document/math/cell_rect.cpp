/*
 * Moves, grows and compares cell rectangles on a grid with exclusive right and bottom edges.
 */
#include "document/math/cell_rect.h"

#include <algorithm>

CCellRect& CCellRect::Offset(int dc, int dr) {
    // Both edges move by the same amount, so the spans stay. The casts wrap, so a negative step
    // must not take an edge below 0.
    left = static_cast<uint16_t>(left + dc);
    right = static_cast<uint16_t>(right + dc);
    top = static_cast<uint16_t>(top + dr);
    bottom = static_cast<uint16_t>(bottom + dr);
    return *this;
}

void CCellRect::Grow(int dc, int dr) {
    right = static_cast<uint16_t>(right + dc);
    bottom = static_cast<uint16_t>(bottom + dr);
}

bool CCellRect::Contains(const CCellRect& other) const {
    return other.left >= left && other.top >= top && right >= other.right && bottom >= other.bottom;
}

bool CCellRect::Include(const CCellRect& other) {
    const CCellRect before = *this;
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    // The result is the bounding rectangle: columns 0-1 joined with 2-3 become 0-3, including the
    // column between them.
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
    return !(before == *this);
}

bool CCellRect::IsAboveNested(const CCellRect& other) const {
    // Columns 1-2 nest in 0-3, but 0-2 and 1-3 merely overlap and do not count.
    const bool otherWithin = other.left >= left && other.right <= right;
    const bool thisWithin = left >= other.left && right <= other.right;
    return top < other.top && (otherWithin || thisWithin);
}

bool CCellRect::Touches(const CCellRect& other) const {
    auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    return (in(other.left, left, right) || in(other.right, left, right)) &&
           (in(other.top, top, bottom) || in(other.bottom, top, bottom));
}
