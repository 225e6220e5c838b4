/*
 * Draws one laid-out line and answers caret, hit-test and selection questions about it.
 * Coordinates are first turned from the line's top-left origin to its baseline or back; the start
 * position, or the paragraph behind it, then does the work on the content. The drawing, caret and
 * hit-test calls put the paragraph into the format state before asking it anything. SetPositions
 * has to come before these can succeed. RelayoutInPlace renews the box and the paragraph-end flag,
 * and ContainsPosition reads that flag to decide where the line stops.
 */
#include "editing/block_line.h"

#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/output_device.h"
#include "editing/edit_range.h"
#include "editing/selection_region.h"
#include "editing/tex_paragraph.h"

#include <algorithm>

// Device y grows upward, so going down the page subtracts. With origin (100, 500), offset 20,
// space above 5 and height 10 the baseline starts at (120, 485).
DevicePoint CBlockLine::BaselinePoint(DevicePoint origin, bool across) const {
    if (across)
        return {origin.x, origin.y + m_xOffset};
    return {origin.x + m_xOffset, origin.y - m_spaceAbove - m_height};
}

void CBlockLine::MovePast(DevicePoint& origin, bool across) const {
    if (across)
        origin.x += m_width;
    else
        origin.y -= GetExtent(false);
}

void CBlockLine::Draw(CFormatState& state, DevicePoint& origin, bool across, const FixRect&, CPageContext*) {
    if (m_start && m_end) {
        state.SetParagraph(m_start->GetParagraph());
        m_start->DrawLine(state, BaselinePoint(origin, across), *m_end);
    }
    // The origin moves on even when the line has no positions and draws nothing, so that whatever
    // is placed next keeps its place.
    MovePast(origin, across);
}

// On false the point still holds the line's origin. Unlike GetCaretRect, this does not check that
// the range lies in the line.
bool CBlockLine::GetPositionPoint(CEditRange& range, CFormatState& state, bool across, DevicePoint& point) {
    if (!m_start)
        return false;
    state.SetParagraph(m_start->GetParagraph());
    DevicePoint at = BaselinePoint(point, across);
    CBox box;
    if (m_start->GetCaretGeometry(range, state, at, LineBox(), box) != 0)
        return false;
    point = at;
    return true;
}

bool CBlockLine::GetCaretRect(CEditRange& range, CFormatState& state, bool across, DevicePoint& point, CBox& box) {
    DevicePoint unused;
    // A line that does not hold the range moves the point past itself, ready for the next line. A
    // failure of the caret geometry further down leaves the point where it was.
    if (!ContainsPosition(range, unused, across)) {
        MovePast(point, across);
        return false;
    }
    state.SetParagraph(m_start->GetParagraph());
    DevicePoint at = BaselinePoint(point, across);
    if (m_start->GetCaretGeometry(range, state, at, LineBox(), box) != 0)
        return false;
    point = at;
    return true;
}

bool CBlockLine::HitTest(CEditRange& range, CFormatState& state, DevicePoint point, bool across) {
    if (!m_start || !m_end)
        return false;
    // Across, a point above or below the line is pulled to its nearest edge and so still hits it.
    if (across)
        point.y = std::clamp(point.y, -m_depth, m_height);
    else
        point = {point.x - m_xOffset, point.y + m_spaceAbove + m_height};
    // The point is now relative to the baseline: with space above 5 and height 10, a y of -15 from
    // the line's top becomes 0.
    state.SetParagraph(m_start->GetParagraph());
    return m_start->HitTestLine(range, *m_end, state, LineBox(), point);
}

bool CBlockLine::PlaceCaretAtX(CEditRange& range, CFormatState& state, int32_t x) {
    if (!m_start || !m_end)
        return false;
    // With offset 20 and width 300, an x of 10 gives 0 and 400 gives 300. The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires.
    int32_t lineX = std::clamp(x - m_xOffset, 0, std::max(m_width, 0));
    state.SetParagraph(m_start->GetParagraph());
    return m_start->HitTestLineAtX(range, *m_end, state, LineBox(), lineX);
}

int16_t CBlockLine::HitTestRange(CEditRange& range, CEditRange& second, CFormatState& state, DevicePoint point,
                                 bool across) {
    if (!m_start)
        return 0;
    // The point from the line's baseline, as the caret's hit test takes it.
    if (across)
        point.y = std::clamp(point.y, -m_depth, m_height);
    else
        point = {std::clamp(point.x - m_xOffset, 0, std::max(m_width, 0)), point.y + m_spaceAbove + m_height};
    state.SetParagraph(m_start->GetParagraph());
    return m_start->SelectAtPoint(range, second, state, point);
}

// The point and the direction are ignored, which is why callers here pass a dummy point.
bool CBlockLine::ContainsPosition(const CEditRange& range, DevicePoint&, bool) {
    if (!m_start || range.GetParagraph() != m_start->GetParagraph())
        return false;
    return range.IsOnLine(*m_start, m_paragraphEnd ? nullptr : m_end.get());
}

// The step is tried on a copy, and the range takes it only if the copy is still in this line. When
// the paragraph cannot step, the result may still be 0, so callers must look at cannotStep too.
// Without a paragraph, leavesForward is not written.
int CBlockLine::StepCaret(CEditRange& range, CFormatState& state, bool forward, bool& cannotStep, bool& leavesForward,
                          bool skipSpaces) {
    cannotStep = false;
    CTexParagraphImpl* paragraph = range.GetParagraph();
    if (!paragraph)
        return 1;
    state.SetParagraph(paragraph);
    CEditRange stepped(range);
    int direction = 0;
    const bool moved = forward ? paragraph->MoveMarkForward(stepped.GetMark(), &state, direction, skipSpaces)
                               : paragraph->MoveMarkBackward(stepped.GetMark(), &state, direction, skipSpaces);
    cannotStep = !moved;
    leavesForward = direction == 0;
    DevicePoint unused;
    if (!ContainsPosition(stepped, unused, false))
        return 1;
    range = stepped;
    return 0;
}

int CBlockLine::MoveCaretLeft(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                              bool skipSpaces) {
    return StepCaret(range, state, false, cannotStep, leavesForward, skipSpaces);
}

int CBlockLine::MoveCaretRight(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                               bool skipSpaces) {
    return StepCaret(range, state, true, cannotStep, leavesForward, skipSpaces);
}

// The goal x is not used, here or in MoveCaretUp.
int CBlockLine::MoveCaretDown(CEditRange& range, CFormatState& state, int32_t) {
    return StepVertically(range, state, false);
}

int CBlockLine::MoveCaretUp(CEditRange& range, CFormatState& state, int32_t) {
    return StepVertically(range, state, true);
}

int CBlockLine::StepVertically(CEditRange& range, CFormatState& state, bool up) {
    CTexParagraphImpl* paragraph = range.GetParagraph();
    if (!paragraph)
        return 1;
    state.SetParagraph(paragraph);
    const int mark = range.GetMark();
    return (up ? paragraph->MoveMarkUp(mark, state) : paragraph->MoveMarkDown(mark, state)) ? 0 : 1;
}

int CBlockLine::MoveCaretToLineEdge(bool atEnd, CEditRange& range, CFormatState& state) {
    if (m_start && m_end) {
        state.SetParagraph(m_start->GetParagraph());
        m_start->PlaceMarkAtLine(range, *m_end, atEnd, state);
    }
    return 0;
}

bool CBlockLine::IsValid() {
    return m_start && m_start->GetParagraph() && m_start->GetParagraph()->IsLineStartValid(m_start->GetLineStart());
}

bool CBlockLine::IsCurrent(CFormatState& state) {
    if (!m_start || !m_start->GetParagraph())
        return false;
    // Without an end position, 0 is passed as the end of the line.
    return m_start->GetParagraph()->IsLineUnchanged(m_start->GetLineStart(), m_end ? m_end->GetLineStart() : 0, state);
}

void CBlockLine::DrawRange(CFormatState& state, const CEditRange* caret, bool reversed, const CEditRange& start,
                           const CEditRange& end, DevicePoint& origin, bool across) {
    // Kept from before the origin is lowered, because BaselinePoint takes off the space above and
    // the height itself.
    DevicePoint top = origin;
    if (!across)
        origin.y -= m_spaceAbove + m_height;
    if (m_start && m_end && IsIntersecting(start, end)) {
        CTexParagraphImpl* paragraph = m_start->GetParagraph();
        DevicePoint point = BaselinePoint(top, across);
        point.y += m_scrollOffset;
        // Where the selection was drawn to before: at or before the line's start, within the line, or after it.
        int place = 0;
        // The start is tested first, since a caret before the start is also before the end. 0
        // means that no earlier caret was given.
        if (caret)
            place = caret->IsAtOrBeforePosition(*m_start) ? 1 : caret->IsAtOrBeforePosition(*m_end) ? 2 : 3;
        state.SetParagraph(paragraph);
        CSelectionRegion region;
        m_start->AddSelectionRects(state, *m_end, point, GetBox(), caret, place, start, end,
                                   start.GetParagraph() != paragraph, end.GetParagraph() != paragraph, reversed,
                                   region);
        COutputDevice* device = state.GetOutputDevice();
        for (const FixRect& rect : region.GetRects()) {
            // Rectangles without width or height have nothing to invert.
            if (rect.left != rect.right && rect.top != rect.bottom)
                device->InvertArea(state.GetView(), {rect.left, rect.top}, {rect.right, rect.bottom});
        }
    }
    if (across) {
        origin.x += m_width;
        return;
    }
    origin.y -= m_spaceBelow + m_depth;
    // With height 30 and scroll offset 50, the origin goes down 20 more.
    if (m_height < m_scrollOffset)
        origin.y -= m_scrollOffset - m_height;
}

bool CBlockLine::IntersectsRange(const CEditRange& start, const CEditRange& end) {
    return IsIntersecting(start, end);
}

bool CBlockLine::IsIntersecting(const CEditRange& start, const CEditRange& end) const {
    // Both comparisons include equality, so a selection that only touches an end of the line
    // counts as meeting it.
    return m_start && m_end && m_start->IsAtOrBefore(end) && start.IsAtOrBeforePosition(*m_end);
}

void CBlockLine::SetPositions(const CDisplayPosition& start, const CDisplayPosition& end) {
    // This frees the old start before the end is copied, so the end argument must not refer to the
    // line's current start. Pointers got earlier from GetStartPosition and GetEndPosition become
    // invalid.
    m_start = std::make_unique<CDisplayPosition>(start);
    m_end = std::make_unique<CDisplayPosition>(end);
}

void CBlockLine::SetParagraphFlags(bool start, bool end) {
    m_paragraphStart = start;
    m_paragraphEnd = end;
}

int CBlockLine::RelayoutInPlace(CFormatState& state, int32_t width, uint16_t grid, CLineRelayout& out,
                                std::unique_ptr<CDisplayPosition>& end) {
    if (!m_start || !m_end)
        return 1;
    out = CLineRelayout();
    state.SetParagraph(m_start->GetParagraph());
    const bool more = m_start->RelayoutLine(state, width, *m_end, out);
    m_endsPage = out.pageBreak;
    m_paragraphEnd = !more;
    // The old values are saved before the setters run, so the comparison below is between stored
    // heights and depths, after the setters have applied the grid.
    const int32_t height = m_height;
    const int32_t depth = m_depth;
    SetHeight(out.metrics.box.height, grid);
    SetDepth(out.metrics.box.depth, grid);
    SetWidth(out.metrics.box.width);
    SetLayoutExtent(out.metrics.layoutExtent, out.metrics.layoutNote);
    if (m_height != height || m_depth != depth) {
        out.widthBefore = 0;
        out.widthAfter = 0;
    }
    // Copied only after the layout, which is handed the line's end position.
    end = std::make_unique<CDisplayPosition>(*m_end);
    return more ? 1 : 0;
}
