/*
 * Each caret move is first asked of the block, and the block's answer decides what follows. A
 * position that is not shown is brought into view, and an answer that asks for a scroll moves the
 * window one line and may try the step again. Left and right share one path and up and down
 * another, the direction being a flag. The busy scope spans the whole move, so the scroll and the
 * second step fall under it too.
 */
#include "document/objects/output_device.h"
#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "storage/para_cursor.h"

// Uses the block unchecked, as does ScrollLine, so callers test for a block first.
void CLayoutManager::BringIntoView(const CEditRange& range, int mode, int kind) {
    CParaCursor cursor = NewCursor();
    DevicePoint origin = Origin();
    if (m_block->RebuildAround(*m_state, cursor, range, origin, mode, kind)) {
        m_device.InvalidateAll(Key());
        m_caretDirty = true;
    }
}

bool CLayoutManager::ScrollLine(bool forward, bool partial) {
    CParaCursor cursor = NewCursor();
    DevicePoint origin = Origin();
    return forward ? m_block->ScrollForward(*m_state, cursor, origin, SCROLL_FOR_CARET, 1, partial)
                   : m_block->ScrollBack(*m_state, cursor, origin, SCROLL_FOR_CARET, 1, partial);
}

bool CLayoutManager::MoveCaretAcross(CEditRange& range, bool right, bool skipSpaces) {
    if (!m_block)
        return false;
    CBusyScope busy(GetMessageService());
    const auto move = [&](bool& leavesForward) {
        bool cannotStep = false;
        return right ? m_block->MoveCaretRight(range, *m_state, cannotStep, leavesForward, skipSpaces)
                     : m_block->MoveCaretLeft(range, *m_state, cannotStep, leavesForward, skipSpaces);
    };
    // Filled in by the step itself: the block, not `right`, says which way the window has to
    // scroll.
    bool leavesForward = false;
    switch (move(leavesForward)) {
    case CParaBlock::CARET_NOT_SHOWN:
        BringIntoView(range, SCROLL_BY_LINES, CParaBlock::REBUILD_SHOW);
        return true;
    // The order matters, since the second step is made only if the window scrolled. That step must
    // answer CARET_MOVED; any other answer, even CARET_NOT_SHOWN, makes the move fail without a
    // further try.
    case CParaBlock::CARET_SCROLL_LINE:
        // The caret stays until the window has moved; then the step is made again.
        return ScrollLine(leavesForward, false) && move(leavesForward) == CParaBlock::CARET_MOVED;
    default:
        return true;
    }
}

bool CLayoutManager::MoveCaretLeft(CEditRange& range, bool skipSpaces) {
    return MoveCaretAcross(range, false, skipSpaces);
}

bool CLayoutManager::MoveCaretRight(CEditRange& range, bool skipSpaces) {
    return MoveCaretAcross(range, true, skipSpaces);
}

bool CLayoutManager::MoveCaretVertically(CEditRange& range, bool down, int32_t goalX) {
    if (!m_block)
        return false;
    CBusyScope busy(GetMessageService());
    const auto move = [&] {
        return down ? m_block->MoveCaretDown(range, *m_state, goalX) : m_block->MoveCaretUp(range, *m_state, goalX);
    };
    const int result = move();
    switch (result) {
    // Moving down, CARET_SCROLL_LINE passes `partial` as false and CARET_PARTIAL_LINE passes it as
    // true; moving up, both pass true.
    case CParaBlock::CARET_SCROLL_LINE:
    case CParaBlock::CARET_PARTIAL_LINE: {
        // A line cut off at the window's edge is scrolled within; up moves may always scroll within a line.
        const bool scrolled = ScrollLine(down, !down || result == CParaBlock::CARET_PARTIAL_LINE);
        // For a partial line the scroll is the whole move: no second step is made, and success
        // means that the window scrolled.
        if (result == CParaBlock::CARET_PARTIAL_LINE)
            return scrolled;
        // The step is tried again whatever the scroll answered, so this second answer alone
        // decides the result.
        switch (move()) {
        case CParaBlock::CARET_MOVED:
            return true;
        case CParaBlock::CARET_NOT_SHOWN:
            BringIntoView(range, SCROLL_FOR_CARET, CParaBlock::REBUILD_SHOW);
            return true;
        default:
            return false;
        }
    }
    case CParaBlock::CARET_NOT_SHOWN:
        BringIntoView(range, SCROLL_BY_LINES, CParaBlock::REBUILD_SHOW);
        return true;
    // The move fails here, but the caret is still put right; what EnsureCaretVisible answers does
    // not change the result.
    case CParaBlock::CARET_NO_PARAGRAPH:
        m_block->EnsureCaretVisible(range, *m_state);
        return false;
    default:
        return true;
    }
}

bool CLayoutManager::MoveCaretUp(CEditRange& range, int32_t goalX) {
    return MoveCaretVertically(range, false, goalX);
}

bool CLayoutManager::MoveCaretDown(CEditRange& range, int32_t goalX) {
    return MoveCaretVertically(range, true, goalX);
}

// No scroll or rebuild follows this move: any answer but CARET_MOVED simply gives false.
bool CLayoutManager::MoveCaretToLineEdge(bool atEnd, CEditRange& range) {
    if (!m_block)
        return false;
    CBusyScope busy(GetMessageService());
    return m_block->MoveCaretToLineEdge(atEnd, range, *m_state) == CParaBlock::CARET_MOVED;
}

bool CLayoutManager::EnsureCaretVisible(CEditRange& range) {
    if (!m_block)
        return false;
    CBusyScope busy(GetMessageService());
    return m_block->EnsureCaretVisible(range, *m_state);
}
