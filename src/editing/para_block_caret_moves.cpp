/*
 * Moves the caret between the lines of a block and reports by a CARET_ code what the caller has
 * left to do. Each move first finds the caret's line with FindCaretLine, then lets that line try
 * the step, where 0 means the caret moved within it and EnsureCaretVisible follows. Otherwise the
 * move looks for a neighbouring line to enter, and returns CARET_SCROLL_LINE when the window has
 * to scroll first or CARET_NO_PARAGRAPH when the document ends there. Some paths place the caret
 * and still ask for a scroll.
 */
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "storage/para_cursor.h"

namespace {

// Whether the document has a paragraph after (or before) the range's.
bool HasParagraphBeyond(const CEditRange& range, bool forward) {
    if (!range.GetCursor())
        return false;
    // The search moves a copy, so the range keeps its own cursor.
    CParaCursor cursor(*range.GetCursor());
    return forward ? cursor.MoveNext() : cursor.MovePrevious();
}

} // namespace

// Returns the caret's line, or -1 with a zero origin. Besides the visible lines it tries the one
// at acceptedOutside; a negative value limits the search to the visible ones.
int CParaBlock::FindCaretLine(const CEditRange& range, int acceptedOutside, DevicePoint& origin) {
    origin = {};
    if (ContainsPosition(range, origin, false))
        return m_caretLine;
    // The scroll that took the caret's line out of the window took it out of the cache too: the line answers.
    CBlockLine* outside = acceptedOutside >= 0 ? LineAt(acceptedOutside) : nullptr;
    DevicePoint unused;
    if (!outside || !outside->ContainsPosition(range, unused, m_across))
        return -1;
    // A line above the window starts one extent before the first visible line, which holds only
    // for the line directly above. For one below, the visible extents add up: 300 and 250 give an
    // offset of 550 and an origin of y -550.
    int32_t offset = acceptedOutside < m_firstVisible ? -outside->GetExtent(m_across) : 0;
    for (int index = m_firstVisible; index >= 0 && index < acceptedOutside; ++index)
        offset += LineAt(index)->GetExtent(m_across);
    origin = m_across ? DevicePoint{offset, 0} : DevicePoint{0, -offset};
    return acceptedOutside;
}

int CParaBlock::MoveCaretAcross(CEditRange& range, CFormatState& state, bool right, bool& cannotStep,
                                bool& leavesForward, bool skipSpaces) {
    // A caret just beyond the window on the side the move comes from may still step into it.
    DevicePoint origin;
    const int index = FindCaretLine(range, right ? m_firstVisible - 1 : m_lastVisible + 1, origin);
    if (index < 0)
        return CARET_NOT_SHOWN;
    CBlockLine& line = *LineAt(index);
    const int stepped = right ? line.MoveCaretRight(range, state, cannotStep, leavesForward, skipSpaces)
                              : line.MoveCaretLeft(range, state, cannotStep, leavesForward, skipSpaces);
    if (stepped == 0) {
        EnsureCaretVisible(range, state);
        return CARET_MOVED;
    }
    // A left move enters the next line at its end, a right move at its start, whichever way the step left.
    const bool atEnd = !right;
    const int count = m_lines.GetCount();
    if (leavesForward) {
        // On the last line, only a right move checks that another paragraph follows; a left move
        // asks for a scroll at once.
        if (index == count - 1)
            return !right || HasParagraphBeyond(range, true) ? CARET_SCROLL_LINE : CARET_NO_PARAGRAPH;
        for (int next = index + 1; next < count; ++next) {
            CBlockLine& candidate = *LineAt(next);
            if (!candidate.CanHoldCaret())
                continue;
            if (next > m_lastVisible)
                return CARET_SCROLL_LINE;
            // Here the caret comes from above a window showing a single line. It enters that line,
            // and a scroll is still asked for if more lines follow.
            if (next == m_lastVisible && m_firstVisible == m_lastVisible) {
                candidate.MoveCaretToLineEdge(atEnd, range, state);
                return next + 1 < count ? CARET_SCROLL_LINE : CARET_MOVED;
            }
            return candidate.MoveCaretToLineEdge(atEnd, range, state) == 0 ? CARET_MOVED : CARET_SCROLL_LINE;
        }
        // No later line can hold the caret. If the visible lines fit the window, the last visible
        // one takes it.
        if (FitsWindow())
            return LineAt(m_lastVisible)->MoveCaretToLineEdge(atEnd, range, state) == 0 ? CARET_MOVED
                                                                                        : CARET_SCROLL_LINE;
        return CARET_SCROLL_LINE;
    }
    if (m_across)
        return CARET_SCROLL_LINE;
    for (int previous = index - 1; previous >= 0; --previous) {
        // The line above is out of the window, so the caret stays put until the scroll.
        if (previous < m_firstVisible)
            return CARET_SCROLL_LINE;
        CBlockLine& candidate = *LineAt(previous);
        if (candidate.CanHoldCaret())
            return candidate.MoveCaretToLineEdge(atEnd, range, state) == 0 ? CARET_MOVED : CARET_SCROLL_LINE;
    }
    // Reached when no line above can take the caret. The paragraph is sought in the direction of
    // the move: after for right, before for left.
    return HasParagraphBeyond(range, right) ? CARET_SCROLL_LINE : CARET_NO_PARAGRAPH;
}

int CParaBlock::MoveCaretLeft(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                              bool skipSpaces) {
    return MoveCaretAcross(range, state, false, cannotStep, leavesForward, skipSpaces);
}

int CParaBlock::MoveCaretRight(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                               bool skipSpaces) {
    return MoveCaretAcross(range, state, true, cannotStep, leavesForward, skipSpaces);
}

// Adds whole line extents, so a total equal to the window's height fits, and so does a block with
// no visible line.
bool CParaBlock::FitsWindow() {
    int32_t used = 0;
    for (int index = m_firstVisible; index >= 0 && index <= m_lastVisible; ++index)
        used += LineAt(index)->GetExtent(false);
    return used <= WindowHeight();
}

int32_t CParaBlock::CaretHeight(const CFormatState& state) const {
    return state.GetOutputDevice()->GetCaretSize(state.GetView()).height;
}

int CParaBlock::MoveCaretDown(CEditRange& range, CFormatState& state, int32_t goalX) {
    DevicePoint origin;
    const int index = FindCaretLine(range, m_firstVisible - 1, origin);
    if (index < 0 || index > m_lastVisible)
        return CARET_NOT_SHOWN;
    CBlockLine& line = *LineAt(index);
    const int32_t window = WindowHeight();
    // A line too low in the window for the caret is scrolled before the caret leaves it: window
    // 200 and caret 300 stop here at scroll offset 0, but at offset 120 the 180 left fits and the
    // move goes on.
    if (index >= m_firstVisible && window < CaretHeight(state) - line.GetScrollOffset())
        return CARET_PARTIAL_LINE;
    // The line expects the goal relative to its own start when lines stand side by side.
    if (m_across)
        goalX -= origin.x;
    if (line.MoveCaretDown(range, state, goalX) == 0) {
        EnsureCaretVisible(range, state);
        return CARET_MOVED;
    }
    if (m_across)
        return CARET_SCROLL_LINE;
    // How far the bottom of each line lies below the window's top.
    int32_t below = -line.GetScrollOffset();
    if (index < m_firstVisible) {
        below -= line.GetExtent(false);
    } else {
        // With a scroll offset of 50 and the caret on the second of two lines of 300, below
        // becomes 550.
        for (int passed = m_firstVisible; passed <= index; ++passed)
            below += LineAt(passed)->GetExtent(false);
    }
    const bool startedAbove = index < m_firstVisible;
    for (int next = index + 1; next < m_lines.GetCount(); ++next) {
        if (next > m_lastVisible)
            return CARET_SCROLL_LINE;
        CBlockLine& candidate = *LineAt(next);
        const int32_t extent = candidate.GetExtent(false);
        below += extent;
        // The candidate's bottom is cut off. In a window of 800, 550 plus a line of 300 gives 850,
        // so the caret waits for the scroll. A line taller than the window could never show whole,
        // so it takes the caret first.
        if (below > window) {
            if (extent > window) {
                candidate.PlaceCaretAtX(range, state, goalX);
                return CARET_SCROLL_LINE;
            }
            if (!startedAbove)
                return CARET_SCROLL_LINE;
        }
        // A line that refuses the caret is passed over and the next one tried.
        if (candidate.PlaceCaretAtX(range, state, goalX))
            return CARET_MOVED;
    }
    return HasParagraphBeyond(range, true) ? CARET_SCROLL_LINE : CARET_NO_PARAGRAPH;
}

int CParaBlock::MoveCaretUp(CEditRange& range, CFormatState& state, int32_t goalX) {
    DevicePoint origin;
    // Visible lines are tried first; the line below the window counts only when they fail.
    const int index = FindCaretLine(range, -1, origin);
    if (index < 0) {
        // With one line shown, a caret just below it goes up into it.
        const int below = FindCaretLine(range, m_lastVisible + 1, origin);
        if (below >= 0 && m_firstVisible >= 0 && m_firstVisible == m_lastVisible) {
            LineAt(m_firstVisible)->PlaceCaretAtX(range, state, goalX);
            return CARET_MOVED;
        }
        return CARET_NOT_SHOWN;
    }
    CBlockLine& line = *LineAt(index);
    // Unlike the downward move, this one stops for any scroll offset other than zero while the
    // window is lower than the caret.
    if (WindowHeight() < CaretHeight(state) && line.GetScrollOffset() != 0)
        return CARET_PARTIAL_LINE;
    if (m_across)
        goalX -= origin.x;
    if (line.MoveCaretUp(range, state, goalX) == 0) {
        EnsureCaretVisible(range, state);
        return CARET_MOVED;
    }
    if (m_across)
        return CARET_SCROLL_LINE;
    for (int previous = index - 1; previous >= m_firstVisible; --previous) {
        CBlockLine& candidate = *LineAt(previous);
        if (candidate.PlaceCaretAtX(range, state, goalX)) {
            DevicePoint unused;
            // Placing by x can leave a position that the line does not count as its own; the caret
            // then goes to the line's end edge.
            if (!candidate.ContainsPosition(range, unused, false))
                candidate.MoveCaretToLineEdge(true, range, state);
            return CARET_MOVED;
        }
    }
    // No check for an earlier paragraph is made here, so the caller gets the same code at the top
    // of the document.
    return CARET_SCROLL_LINE;
}

// Works on visible lines only and passes the line's own result on unchanged.
int CParaBlock::MoveCaretToLineEdge(bool atEnd, CEditRange& range, CFormatState& state) {
    DevicePoint origin;
    const int index = FindCaretLine(range, -1, origin);
    return index < 0 ? CARET_NOT_SHOWN : LineAt(index)->MoveCaretToLineEdge(atEnd, range, state);
}
