#include "editing/edit_controller.h"

#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/saved_edit_position.h"

CEditController::CEditController(CLayoutManager* layout, bool noDisplay, const CSavedEditPosition* saved, int editorId)
    : m_layout(layout), m_noDisplay(noDisplay) {
    m_layout->SetEditor(this, editorId);
    m_caret = std::make_unique<CEditRange>();
    CDocumentHost* host = saved ? saved->host : nullptr;
    m_layout->ResetToDocumentStart(*m_caret, saved ? saved->caretPath : CCharString(), host);
    if (saved && !saved->otherPath.IsEmpty()) {
        m_other = std::make_unique<CEditRange>();
        m_layout->ResetToDocumentStart(*m_other, saved->otherPath, host);
        if (m_other->Differs(*m_caret))
            SetStateByParagraphs();
        else
            m_other.reset();
    }
    m_hoverRange = std::make_unique<CEditRange>(*m_caret);
}

CEditController::~CEditController() {
    if ((m_flags & EDIT_OBJECT_ACTIVE) && m_caret)
        m_caret->DropViewState(this);
}
