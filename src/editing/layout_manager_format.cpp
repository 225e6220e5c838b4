#include "document/objects/output_device.h"
#include "editing/busy_scope.h"
#include "editing/display_position.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "storage/para_cursor.h"

#include <optional>

void CLayoutManager::Format(const CBox& box, const CEditRange* range, bool useRange, bool force, CPageContext* page,
                            bool keepBlock) {
    CBusyScope busy(GetMessageService());
    m_state->SetPage(page);
    if (force && m_content)
        m_content->DropUndoSteps(m_document, false);
    // The window's height is the block's height and depth together (the block keeps its height at 0).
    const int32_t window = box.height + box.depth;
    CParaCursor cursor = NewCursor();
    std::optional<CEditRange> topLine;
    bool discard = false;
    if (m_block && !keepBlock) {
        const int32_t blockWindow = m_block->GetHeight() + m_block->GetDepth();
        const bool sameWidth = box.width == m_block->GetWidth();
        if (force) {
            discard = true;
        } else if (useRange) {
            // Laid out from the range, whatever the box.
            discard = true;
        } else if (window == blockWindow && sameWidth) {
            m_lastBox = box;
            return;
        } else if (sameWidth && window < blockWindow) {
            m_block->SetDepth(window, 0);
            m_block->UpdateLastVisible(nullptr);
        } else {
            discard = true;
        }
        // The text at the window's top stays there when the lines are laid out again.
        const CDisplayPosition* first = m_block->GetStartPosition();
        if (discard && !useRange && first)
            topLine.emplace(*first);
    }
    const CEditRange* from = nullptr;
    if (useRange) {
        from = range;
    } else if (topLine) {
        from = &*topLine;
    }
    if (discard)
        m_block.reset();
    if (!m_block) {
        std::optional<CEditRange> documentStart;
        if (from && from->GetCursor()) {
            cursor = *from->GetCursor();
        } else if (!from) {
            // The first layout without a range starts at the document's start.
            documentStart.emplace();
            ResetToDocumentStart(*documentStart, CCharString(), nullptr);
            from = &*documentStart;
            if (documentStart->GetCursor())
                cursor = *documentStart->GetCursor();
        }
        const auto grid = static_cast<uint16_t>(m_device.GetCaretUnit(Key()));
        m_block = std::make_unique<CParaBlock>(Key(), m_editorId, GetMessageService());
        m_block->SetModeFlag(false);
        m_block->SetGrid(grid);
        m_block->SetWidth(box.width);
        m_block->SetDepth(window, 0);
        // The range's paragraph is laid out from its start, its line holding the range being the first visible
        // one: a paragraph laid out only from that line would keep its head out of reach of a scroll back.
        m_block->Build(*m_state, cursor, from, 0, !force, page);
        m_caretDirty = true;
    }
    m_lastBox = box;
}
