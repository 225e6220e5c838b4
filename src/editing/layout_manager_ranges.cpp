/*
 * Ranges are set here from the document's first paragraph or from the positions the block holds
 * for the window's lines. Where there is no such paragraph, block or position, the caller's range
 * is left as it was.
 */
#include "editing/display_position.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/para_block.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/tag_format_state.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_message.h"
#include "storage/para_cursor.h"

void CLayoutManager::ResetToDocumentStart(CEditRange& range, const CCharString& description, CDocumentHost* target) {
    CParaCursor cursor = NewCursor();
    if (!cursor.MoveFirst())
        return;
    auto* paragraph = dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph());
    // The range's mark keeps the paragraph loaded; the cursor's own use is not kept.
    cursor.ReleaseParagraph();
    if (!paragraph)
        return;
    // From here on the range stands at the first paragraph, so a description that is applied below
    // starts from there.
    range.Set(&cursor, paragraph, m_editorId);
    if (description.GetLength() == 0)
        return;
    // The description travels in slot 0 of a command that the range applies to itself, with this
    // manager receiving the layout updates the edit asks for.
    CCommandMessage message(CODE_GOTO_POSITION, target);
    message.SetString(0, description);
    range.ApplyEdit(message, *this);
}

void CLayoutManager::SetToFirstLine(CEditRange& range) {
    const CDisplayPosition* start = m_block ? m_block->GetStartPosition() : nullptr;
    if (start)
        range = CEditRange(*start);
}

void CLayoutManager::SetRangeToFirstLine(CEditRange& range) {
    const CDisplayPosition* start = m_block ? m_block->GetFirstVisiblePosition(false) : nullptr;
    if (!start)
        return;
    CEditRange fresh(*start);
    fresh.SetToLineStart(*start, m_block->GetFirstVisiblePosition(true));
    range = fresh;
}

void CLayoutManager::SetRangeToVisibleEdge(CEditRange& range, bool includePartial) {
    const CDisplayPosition* edge = m_block ? m_block->GetLastVisiblePosition(includePartial) : nullptr;
    if (!edge)
        return;
    // The step is made on a separate range, so the caller's range changes once, straight to the
    // final position.
    CEditRange fresh(*edge);
    if (!includePartial)
        fresh.StepForward(m_state.get());
    range = fresh;
}
