#include "editing/picture_driver.h"

#include "document/objects/output_device.h"
#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"

CPictureDriver::CPictureDriver(CDocContent* content, CDocumentHost* host, const CPageStyle& style,
                               const CPathName& path, COutputDevice& device, uint32_t options, uint32_t outputFlags)
    : CFormatterDriver(nullptr, nullptr, device, content, options, style, path, host, outputFlags) {}

CPictureDriver::~CPictureDriver() {
    // The editor and its layout read the adaptor's table: they go first.
    if (m_editor)
        m_device.ReleaseEditor(m_editor.get());
    m_editor.reset();
    m_layout.reset();
    m_adaptor.reset();
}

bool CPictureDriver::Attach(const CCharString& range) {
    COutputDevice* drawing = &m_device;
    m_device.CreateDocumentAdaptor(&range, m_editor, m_layout, m_adaptor, CDocumentAdaptor::FLAGS_PICTURE, drawing,
                                   m_pageContext.get());
    if (!m_editor)
        return false;
    // The pages start afresh: a layout the device made with the editor set knew no pages and may have ended the text
    // on none.
    m_current = m_first - 1;
    m_lastPage = NO_LAST_PAGE;
    return GoToPage(m_first, nullptr, true);
}
