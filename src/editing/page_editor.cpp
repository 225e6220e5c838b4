#include "editing/page_editor.h"

#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/para_block.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

CPageEditor::CPageEditor(std::unique_ptr<CPageContext> page) : m_page(std::move(page)) {}

CPageEditor::~CPageEditor() {
    if (m_device && m_editor)
        m_device->ReleaseEditor(m_editor.get());
    // The editor's ranges and the layout's block go before the adaptor takes the table from the content.
    m_editor.reset();
    m_layout.reset();
    m_adaptor.reset();
}

bool CPageEditor::Attach(COutputDevice& device, const CBox& box, int flags, const CCharString* text) {
    m_box = box;
    m_device = &device;
    COutputDevice* drawing = m_device;
    m_device->CreateDocumentAdaptor(text, m_editor, m_layout, m_adaptor, flags, drawing, m_page.get());
    if (drawing)
        m_device = drawing;
    return m_editor != nullptr;
}

void CPageEditor::LayOutText(const CCharString& text, const CBox& box) {
    if (!m_editor)
        return;
    if (m_laidOut) {
        // Drops the selection and lets the caret's range take the new content's tags.
        CCommandMessage reset(CMD_RESET_TO_END, m_adaptor->GetHost());
        m_editor->ProcessMessage(reset);
    }
    m_adaptor->SetContentText(&text);
    m_box = box;
    m_device->SetOrigin(m_editor.get(), DevicePoint{box.width, -box.height - box.depth});
    // The lines laid out before show paragraphs that are gone: the layout starts afresh, also in a box of the same
    // size, where a relayout would keep them.
    m_editor->InitialLayout(m_device, nullptr, m_page.get(), true);
    m_laidOut = true;
}

void CPageEditor::Draw(DevicePoint point, const FixRect& clip) {
    if (!m_editor)
        return;
    m_device->SetSecondaryPoint(m_editor.get(), point);
    m_layout->GetFormatState()->Invalidate(false);
    const FixRect previous = m_device->ClipToRect(m_editor.get(), clip);
    CCommandMessage paint(CMD_SET_PAGE_CONTEXT, m_adaptor->GetHost());
    paint.SetInt(1, clip.left);
    paint.SetInt(2, clip.top);
    paint.SetInt(3, clip.right);
    paint.SetInt(4, clip.bottom);
    paint.SetPointer(5, m_page.get());
    m_editor->ProcessMessage(paint);
    m_device->ClipToRect(m_editor.get(), previous);
}

void CPageEditor::Relayout(bool reset) {
    if (!m_editor)
        return;
    if (m_laidOut) {
        m_editor->RedrawArea(m_box, true, m_page.get(), reset);
        return;
    }
    m_editor->InitialLayout(m_device, nullptr, m_page.get(), reset);
    m_laidOut = true;
}

void CPageEditor::Resize(const CBox& box, bool refresh) {
    m_box = box;
    if (m_editor)
        m_editor->RedrawArea(m_box, refresh, m_page.get(), false);
}

bool CPageEditor::GetPageSize(int32_t& width, int32_t& height) const {
    if (!m_page)
        return false;
    width = m_page->GetWidestLine();
    const CParaBlock* block = m_layout ? m_layout->GetBlock() : nullptr;
    height = block ? block->GetVisibleExtent() : 0;
    return true;
}
