#include "document/objects/format_state.h"
#include "editing/selection_region.h"
#include "editing/tex_paragraph.h"

#include <algorithm>
#include <climits>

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

int CTexParagraphImpl::AddSelectionRects(CFormatState& state, int lineStart, int nextLineStart, DevicePoint origin,
                                         const CBox& lineBox, int caret, int mode, int a, int b, bool aOutside,
                                         bool bOutside, CSelectionRegion& region) {
    enum : int { OTHER_AT_LINE_START = 0, OTHER_AT_NEXT_LINE = 1, OTHER_AT_CARET = 2, OTHER_AT_RIGHT_END = 3 };
    if (!m_root)
        return 0;
    const CPositionPath* start = LineStartPath(lineStart);
    const CPositionPath* next = LineStartPath(nextLineStart);
    // The x of an end: its stored point, measured from the line start when it is not; an end outside the line
    // stands where the mode says.
    const auto endX = [&](int handle, bool outside) -> int32_t {
        CPositionMark* mark = Mark(handle);
        if (!outside && mark && mark->GetPath()) {
            if (AnchorAtLineStart(*mark, start))
                mark->SetMarkFlags(0);
            if (!(mark->GetFlags() & CPositionMark::MARK_POINT_SET)) {
                mark->SetCaretPoint(OffsetBetween(start, mark->GetPath(), state));
                mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET);
            }
            const int32_t x = mark->GetCaretPoint().x;
            return mark->GetFlags() & CPositionMark::MARK_POINT_IN_VIEW ? x : origin.x + x;
        }
        switch (mode) {
        case OTHER_AT_NEXT_LINE:
            return origin.x + (next ? OffsetBetween(start, next, state).x : lineBox.width);
        case OTHER_AT_CARET: {
            const CPositionMark* at = Mark(caret);
            return at ? origin.x + at->GetCaretPoint().x : origin.x;
        }
        case OTHER_AT_RIGHT_END:
            return origin.x + lineBox.width;
        default:
            return origin.x;
        }
    };
    const int32_t xa = endX(a, aOutside);
    const int32_t xb = endX(b, bOutside);
    if (xa == xb)
        return 0;
    // The objects give the range's rectangle: a range inside one structure covers that structure's part only.
    const CPositionMark* markA = aOutside ? nullptr : Mark(a);
    const CPositionMark* markB = bOutside ? nullptr : Mark(b);
    const CPositionPath* pathA = markA ? markA->GetPath() : nullptr;
    const CPositionPath* pathB = markB ? markB->GetPath() : nullptr;
    const CPositionPath* first = xa < xb ? pathA : pathB;
    const CPositionPath* second = xa < xb ? pathB : pathA;
    const FixRect band{std::min(xa, xb), origin.y + lineBox.height, std::max(xa, xb), origin.y - lineBox.depth};
    FixRect rect = band;
    if (RangeInOneChild(first, second)) {
        rect = m_root->GetRangeCaretX(first, second, {band.left, origin.y}, band.right, state);
        rect.ClipTo(band);
    }
    return region.Add(rect) ? 1 : 0;
}
