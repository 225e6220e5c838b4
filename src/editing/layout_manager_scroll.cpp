/*
 * A scroll-bar command becomes a scroll of the device or of the block. The horizontal bar needs
 * only the device and works before there is a block, while for the vertical bar the code picks the
 * block's operation and its scroll type. Movement marks the caret to be placed again.
 */
#include "document/objects/output_device.h"
#include "editing/busy_scope.h"
#include "editing/layout_manager.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "storage/para_cursor.h"

bool CLayoutManager::Scroll(int bar, int code, int32_t position) {
    // Only messages wait: the scroll repaints what comes into view at once.
    CBusyScope busy(GetMessageService(), CMessageService::BUSY_MESSAGES);
    if (bar != BAR_VERTICAL) {
        if (m_device.ScrollHorizontally(Key(), code, position)) {
            m_device.InvalidateAll(Key());
            m_caretDirty = true;
        }
        return false;
    }
    if (!m_block)
        return false;
    CParaCursor cursor = NewCursor();
    DevicePoint origin = Origin();
    // Lines are painted at this origin, so it has to include the horizontal scroll: an x of 100
    // with an offset of 20 gives 120.
    origin.x += m_device.GetHorizontalOffset(Key());
    bool scrolled = false;
    switch (code) {
    case SCROLL_LINE_BACK:
        scrolled = m_block->ScrollBack(*m_state, cursor, origin, SCROLL_BY_LINES, 1, false);
        break;
    case SCROLL_LINE_FORWARD:
        scrolled = m_block->ScrollForward(*m_state, cursor, origin, SCROLL_BY_LINES, 1, false);
        break;
    case SCROLL_PAGE_BACK:
        scrolled = m_block->ScrollBack(*m_state, cursor, origin, SCROLL_BY_PAGE, 1, false);
        break;
    case SCROLL_PAGE_FORWARD:
        scrolled = m_block->ScrollForward(*m_state, cursor, origin, SCROLL_BY_PAGE, 1, false);
        break;
    case SCROLL_TO_POSITION:
        // Only a jump invalidates the whole window here; line and page scrolls leave the painting
        // to the block.
        if (m_block->ScrollToVirtualLine(*m_state, cursor, origin, position)) {
            m_device.InvalidateAll(Key());
            m_caretDirty = true;
        }
        return true;
    default:
        return false;
    }
    // The caret moved on the screen with the text.
    m_caretDirty |= scrolled;
    return scrolled;
}
