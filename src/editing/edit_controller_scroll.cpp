/*
 * Converts between layout lines and the scroll bar's fixed scale, and carries out scroll commands.
 * UpdateScrollBar turns the visible lines into a position and page share and remembers them;
 * ScrollRoad compares a requested position with the remembered one and turns it back into a line.
 * Two further codes scroll a page and take the caret along.
 */
#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/para_block.h"
#include "foundation/command_message.h"
#include "foundation/wait_cursor.h"

#include <algorithm>

namespace {

// A share of the line count on the scroll bar's scale.
uint16_t OnScale(int lines, int count) {
    if (count <= 0)
        return 0;
    // The product is formed in 64 bits so that a large line number cannot overflow; 30 of 120
    // lines gives a quarter of the scale.
    const int64_t value = int64_t{lines} * CEditController::SCROLL_SCALE / count;
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, CEditController::SCROLL_SCALE));
}

} // namespace

void CEditController::UpdateScrollBar() {
    int first = 0;
    int last = 0;
    int count = 0;
    m_layout->GetScrollInfo(first, last, count);
    if (count > 1)
        --count;
    const uint16_t position = OnScale(first, count);
    const uint16_t page = OnScale(last - first, count);
    if (position == m_scrollPos && page == m_scrollPage)
        return;
    if (m_device)
        m_device->SetScrollPosition(this, true, position);
    m_scrollPos = position;
    m_scrollPage = page;
}

bool CEditController::ScrollRoad(CCommandMessage& message) {
    int bar = 0;
    int code = 0;
    int position = 0;
    GetMessageValue(message, 0, bar);
    GetMessageValue(message, 1, code);
    GetMessageValue(message, 2, position);
    // Each branch must reach the decrement at the end; an early return would leave the depth
    // raised.
    ++m_scrollDepth;
    if (code == CLayoutManager::SCROLL_TO_POSITION) {
        const CWaitCursor wait(m_layout->GetAppServices());
        if (bar != CLayoutManager::BAR_VERTICAL) {
            m_layout->Scroll(bar, code, position);
        } else if (position != m_scrollPos) {
            if (m_device)
                m_device->SetScrollPosition(this, true, position);
            if (position >= SCROLL_SCALE) {
                // The proportional line only estimates the paragraphs not laid out: the end is shown exactly.
                CEditRange end(*m_caret);
                end.MoveToDocumentEdge(false);
                m_layout->EnsureVisible(end, CParaBlock::REBUILD_SHOW);
            } else {
                int first = 0;
                int last = 0;
                int count = 0;
                m_layout->GetScrollInfo(first, last, count);
                if (count > 0)
                    --count;
                m_layout->Scroll(bar, code, static_cast<int32_t>(int64_t{count} * position / SCROLL_SCALE));
            }
        }
    } else if (code == SCROLL_PAGE_BACK_WITH_CARET || code == SCROLL_PAGE_FORWARD_WITH_CARET) {
        const uint16_t wordBefore = m_displayState;
        const bool hadSelection = HasSelection();
        // The highlight goes before its selection does.
        if (hadSelection)
            SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
        m_layout->Scroll(bar,
                         code == SCROLL_PAGE_BACK_WITH_CARET ? CLayoutManager::SCROLL_PAGE_BACK
                                                             : CLayoutManager::SCROLL_PAGE_FORWARD,
                         0);
        // The old selection belongs to the page left behind; the caret alone moves to the first
        // visible line.
        DropSelection();
        m_layout->SetRangeToFirstLine(*m_caret);
        if (hadSelection)
            SetDisplayState(wordBefore, true);
    } else {
        m_layout->Scroll(bar, code, 0);
    }
    --m_scrollDepth;
    return true;
}
