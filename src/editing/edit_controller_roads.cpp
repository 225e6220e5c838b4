#include "editing/edit_controller.h"
#include "editing/edit_range.h"

void CEditController::DropSelection() {
    m_other.reset();
    m_selectionState = SELECTION_NONE;
}

void CEditController::SetStateByParagraphs() {
    m_selectionState =
        m_other && m_other->GetParagraph() == m_caret->GetParagraph() ? SELECTION_IN_PARAGRAPH : SELECTION_ACROSS;
}
