// What the view's update handlers and its read-only guard ask the editor about the caret and the selection.

#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/tex_paragraph.h"

bool CEditController::CanCutAtCaret() const {
    return m_caret->HasViewState(this);
}

bool CEditController::CanPasteHere() const {
    return m_caret->CanPaste(HasSelection() ? m_other.get() : nullptr);
}

bool CEditController::IsInEditableField() const {
    // Without a selection the caret alone must stand in the field's text.
    return m_caret && m_caret->IsInSameField(HasSelection() ? *m_other : *m_caret);
}

bool CEditController::IsDocumentEmpty() const {
    return m_caret->IsTableEmpty(m_layout->GetFormatState());
}

bool CEditController::GetCaretDisplayBlock(int& number, int& count) const {
    CParaCursor* cursor = m_caret ? m_caret->GetCursor() : nullptr;
    return cursor && cursor->GetOrdinal(number, count);
}

bool CEditController::CaretParagraphHasMath() const {
    CTexParagraphImpl* paragraph = m_caret->GetParagraph();
    return paragraph && paragraph->ContainsMathStructure();
}

bool CEditController::HasPendingRedraw() const {
    return m_layout->HasPendingRedraw();
}
