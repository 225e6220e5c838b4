#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/saved_edit_position.h"

void CEditController::InitialLayout(COutputDevice* device, const CSavedEditPosition* saved, CPageContext* page,
                                    bool reset) {
    if (!m_device)
        m_device = device;
    if (!m_device)
        return;
    const int32_t offset = m_device->GetHorizontalOffset(this);
    const CBox box{m_device->GetOriginDepth(this), offset,
                   m_device->GetOriginX(this) - m_device->GetCaretSize(this).width};
    m_layout->SetOrigin(DevicePoint{offset, offset});
    m_layout->GetFormatState()->Invalidate(false);
    if (saved) {
        CEditRange start;
        m_layout->ResetToDocumentStart(start, saved->caretPath, saved->host);
        m_layout->Format(box, &start, true, false, page, false);
        return;
    }
    if (reset)
        m_layout->ResetToDocumentStart(*m_caret, CCharString(), nullptr);
    m_layout->Format(box, m_caret.get(), true, false, page, false);
}
