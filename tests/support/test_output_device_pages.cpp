/*
 * Builds the editing objects for a page or picture area around the test's document, and swaps the
 * clip rectangle while logging each one set.
 */
#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "support/test_output_device.h"

bool CTestOutputDevice::CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                                              std::unique_ptr<CLayoutManager>& layout,
                                              std::unique_ptr<CDocumentAdaptor>& adaptor, int flags,
                                              COutputDevice*& device, CPageContext*) {
    if (!m_document || !m_documentStyles)
        return false;
    if (!adaptor)
        adaptor = std::make_unique<CDocumentAdaptor>(flags, m_document, m_documentStyles, m_documentHost);
    if (text)
        adaptor->SetContentText(text);
    if (!device)
        device = this;
    // The layout needs the adaptor's content key, and the editor takes a raw pointer to the
    // layout, so they are built in this order.
    layout = std::make_unique<CLayoutManager>(m_document, *m_documentStyles, *device, adaptor->GetContentKey());
    editor = std::make_unique<CEditController>(layout.get(), true, nullptr, m_nextEditorId++);
    // False here only means the flag is absent; the objects have been built, unlike the early
    // return above.
    return (flags & CDocumentAdaptor::FLAG_PARAGRAPH_ITEMS) != 0;
}

FixRect CTestOutputDevice::ClipToRect(LayoutKey, const FixRect& clip) {
    // Passing the returned rectangle back restores the clip, and that call is logged too.
    const FixRect previous = m_clip;
    m_clip = clip;
    m_clips.push_back(clip);
    return previous;
}
