/*
 * Turns a point, or an x position alone, into a caret or range on a block's visible lines. Both
 * point tests ask LineAtPoint for the line, which also makes their copy of the point relative to
 * it, and the line finishes the test. Below the last visible line, the caret goes to that line's
 * edge.
 */
#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tex_paragraph.h"

namespace {

// Whether the paragraph still knows the position as a line start.
bool IsLineStartValid(const CDisplayPosition* position) {
    return position && position->GetParagraph() && position->GetParagraph()->IsLineStartValid(position->GetLineStart());
}

} // namespace

int CParaBlock::LineAtPoint(DevicePoint& point) {
    if (!LineAt(m_firstVisible))
        return -1;
    point.x -= m_xOffset;
    point.y += LineAt(m_firstVisible)->GetScrollOffset();
    int32_t top = 0;
    for (int index = m_firstVisible; index <= m_lastVisible; ++index) {
        // Downwards y falls: with extents 10 and 20, y = -15 is not above the first bottom, -10,
        // but is above the second, -30, and becomes -5.
        const int32_t bottom = top - LineAt(index)->GetExtent(false);
        if (point.y > bottom) {
            point.y -= top;
            return index;
        }
        top = bottom;
    }
    // Below the visible lines the count is returned, which callers recognise as past
    // m_lastVisible.
    return m_lines.GetCount();
}

bool CParaBlock::HitTest(CEditRange& range, CFormatState& state, DevicePoint point, bool across) {
    const int index = LineAtPoint(point);
    if (index < 0)
        return false;
    if (index <= m_lastVisible)
        return LineAt(index)->HitTest(range, state, point, across);
    CBlockLine& last = *LineAt(m_lastVisible);
    if (IsLineStartValid(last.GetEndPosition()))
        last.MoveCaretToLineEdge(true, range, state);
    return true;
}

int16_t CParaBlock::HitTestRange(CEditRange& range, CEditRange& second, CFormatState& state, DevicePoint point,
                                 bool across) {
    const int index = LineAtPoint(point);
    if (index < 0)
        return 0;
    if (index <= m_lastVisible)
        return LineAt(index)->HitTestRange(range, second, state, point, across);
    // Only second is set here; range stays as passed in.
    LineAt(m_lastVisible)->MoveCaretToLineEdge(true, second, state);
    return 1;
}

bool CParaBlock::PlaceCaretAtX(CEditRange& range, CFormatState& state, int32_t x) {
    for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index) {
        if (LineAt(index)->PlaceCaretAtX(range, state, x))
            return true;
    }
    return false;
}
