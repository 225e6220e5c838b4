/*
 * Collects rectangles in the order given, refusing one without width or height.
 */
#include "editing/selection_region.h"

bool CSelectionRegion::Add(const FixRect& rect) {
    if (rect.left == rect.right || rect.top == rect.bottom)
        return false;
    m_rects.push_back(rect);
    return true;
}
