#include "document/objects/format_state.h"
#include "editing/selection_region.h"
#include "editing/tex_paragraph.h"

#include <algorithm>
#include <climits>
#include <utility>

bool CTexParagraphImpl::IsLineUnchanged(int lineStart, int nextLineStart, CFormatState& state) {
    if (!lineStart || !nextLineStart)
        return true;
    if (IsDetached() || !IsLineStartValid(lineStart) || !IsLineStartValid(nextLineStart) || !m_root)
        return false;
    return m_root->AreBoxesValidInRange(LineStartPath(lineStart), LineStartPath(nextLineStart), state.GetView());
}

void CTexParagraphImpl::DrawLine(CFormatState& state, DevicePoint origin, int lineStart, int nextLineStart) {
    if (!m_root)
        return;
    const CPositionPath* start = LineStartPath(lineStart);
    const CPositionPath* next = LineStartPath(nextLineStart);
    // The line ends where the next one starts; the last line runs to the paragraph's end.
    int32_t remaining = next ? OffsetBetween(start, next, state).x : INT32_MAX;
    int32_t skip = 0;
    m_root->Draw(state, origin, start, skip, remaining);
}

void CTexParagraphImpl::DrawLinePart(CFormatState& state, DevicePoint origin, int lineStart, int32_t offset,
                                     int32_t width) {
    if (!m_root)
        return;
    int32_t skip = offset;
    int32_t remaining = width;
    m_root->Draw(state, origin, LineStartPath(lineStart), skip, remaining);
}

namespace {

// Adds to the region what differs between two selected rectangles of one line: inverting the result turns the
// stretch drawn as the first into the second. The number of rectangles added.
int AddDifference(const FixRect& one, const FixRect& two, CSelectionRegion& region) {
    const auto add = [&](const FixRect& rect) { return region.Add(rect) ? 1 : 0; };
    if (one.top != two.top || one.bottom != two.bottom)
        return add(one) + add(two);
    const auto span = [&](int32_t left, int32_t right) { return FixRect{left, one.top, right, one.bottom}; };
    if (one.left == one.right)
        return add(two);
    if (two.left == two.right)
        return add(one);
    if (one.left == two.left && one.right == two.right)
        return 0;
    const bool oneInside = two.left <= one.left && one.right <= two.right;
    if (oneInside || (one.left <= two.left && two.right <= one.right)) {
        // The outer span less the inner one: its right part, its left part, or both.
        const FixRect& inner = oneInside ? one : two;
        const FixRect& outer = oneInside ? two : one;
        return add(span(inner.right, outer.right)) + add(span(outer.left, inner.left));
    }
    // Side by side: the part between their far ends; overlapping or apart: both, the overlap inverted twice.
    if (one.right == two.left || two.right == one.left)
        return add(span(std::min(one.left, two.left), std::max(one.right, two.right)));
    return add(one) + add(two);
}

} // namespace

int CTexParagraphImpl::AddSelectionRects(CFormatState& state, int lineStart, int nextLineStart, DevicePoint origin,
                                         const CBox& lineBox, int caret, int mode, int a, int b, bool aOutside,
                                         bool bOutside, bool reversed, CSelectionRegion& region) {
    enum : int { NO_OTHER_END = 0, OTHER_AT_NEXT_LINE = 1, OTHER_AT_CARET = 2, OTHER_AT_RIGHT_END = 3 };
    if (!m_root)
        return 0;
    const CPositionPath* start = LineStartPath(lineStart);
    const CPositionPath* next = LineStartPath(nextLineStart);
    struct CEnd {
        int32_t x;
        const CPositionPath* path;
    };
    // The line's edges: its start, and where the next line starts (the last line runs its box's width).
    const CEnd lineFrom{origin.x, start};
    const CEnd lineTo{origin.x + (next ? OffsetBetween(start, next, state).x : lineBox.width), next};
    // The other end of the stretch drawn before, where the mode puts it; without one, the line's start.
    const CEnd other = [&]() -> CEnd {
        switch (mode) {
        case OTHER_AT_NEXT_LINE:
            return lineTo;
        case OTHER_AT_CARET: {
            const CPositionMark* at = Mark(caret);
            if (!at)
                return lineFrom;
            const int32_t x = at->GetCaretPoint().x;
            return {at->GetFlags() & CPositionMark::MARK_POINT_IN_VIEW ? x : origin.x + x, at->GetPath()};
        }
        case OTHER_AT_RIGHT_END:
            return {origin.x + lineBox.width, next};
        default:
            return lineFrom;
        }
    }();
    // A selection end: an end beyond one of the line's edges stands at that edge, so that a line lying wholly
    // between the ends is covered whole whatever the mode. An end in another paragraph lies before the line when it
    // is the selection's start (a), after it when it is its end (b). An end on the line has its stored point,
    // measured from the line start when it is not.
    const auto selectionEnd = [&](int handle, bool outside, bool isEnd) -> CEnd {
        CPositionMark* mark = Mark(handle);
        if (outside || !mark || !mark->GetPath())
            return isEnd ? lineTo : lineFrom;
        const CPositionPath& path = *mark->GetPath();
        if (start && path.IsBefore(*start))
            return lineFrom;
        if (next && path.IsAfterOrEqual(*next))
            return lineTo;
        if (AnchorAtLineStart(*mark, start))
            mark->SetMarkFlags(0);
        if (!(mark->GetFlags() & CPositionMark::MARK_POINT_SET)) {
            mark->SetCaretPoint(OffsetBetween(start, &path, state));
            mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET);
        }
        const int32_t x = mark->GetCaretPoint().x;
        return {mark->GetFlags() & CPositionMark::MARK_POINT_IN_VIEW ? x : origin.x + x, &path};
    };
    // The objects give a range's rectangle inside the line's band: a range inside one structure covers that
    // structure's part only, one across its parts may cover it whole. `later` stands after `earlier` in the content.
    const FixRect band{INT32_MIN, origin.y + lineBox.height, INT32_MAX, origin.y - lineBox.depth};
    const auto rangeRect = [&](const CEnd& earlier, const CEnd& later) {
        FixRect rect{std::min(earlier.x, later.x), band.top, std::max(earlier.x, later.x), band.bottom};
        if (rect.left != rect.right && RangeInOneChild(earlier.path, later.path)) {
            // Each end's own x goes with its path: in a structure the later end may stand left of the earlier one.
            rect = m_root->GetRangeCaretX(earlier.path, later.path, {earlier.x, origin.y}, later.x, state);
            if (rect.left > rect.right)
                std::swap(rect.left, rect.right);
            rect.ClipTo(band);
        }
        return rect;
    };
    const CEnd endA = selectionEnd(a, aOutside, false);
    const CEnd endB = selectionEnd(b, bOutside, true);
    if (mode == NO_OTHER_END)
        return region.Add(reversed ? rangeRect(endB, endA) : rangeRect(endA, endB)) ? 1 : 0;
    // The stretches from the other end to each selection end, in content order; what differs is added.
    const auto fromOther = [&](const CEnd& end) { return reversed ? rangeRect(other, end) : rangeRect(end, other); };
    return AddDifference(fromOther(endA), fromOther(endB), region);
}
