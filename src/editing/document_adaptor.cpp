/*
 * Registers an editor outside a document window with a document's content and passes its questions
 * on to that content. Construction attaches, destruction detaches, and calls about the editor's
 * own table or modified state name it by the adaptor's address. Without content the questions
 * answer false or an empty text.
 */
#include "editing/document_adaptor.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "storage/doc_content.h"

CDocumentAdaptor::CDocumentAdaptor(int flags, CDocContent* content, CDocStyleTable* styles, CDocumentHost* host)
    : m_content(content), m_styles(styles), m_host(host), m_flags(flags) {
    if (m_content)
        m_attached = m_content->AttachEditor(GetContentKey(), m_styles, m_flags);
}

CDocumentAdaptor::~CDocumentAdaptor() {
    // A registration that the content refused is not undone.
    if (m_attached && m_content)
        m_content->DetachEditor(GetContentKey(), m_flags);
}

CEditController* CDocumentAdaptor::GetContentKey() const {
    // The cast only fits the address to the key's type; there is no controller behind it, so it
    // must not be dereferenced as one.
    return reinterpret_cast<CEditController*>(const_cast<CDocumentAdaptor*>(this));
}

void CDocumentAdaptor::ClearModified() {
    m_modified = false;
    if (m_content)
        m_content->ClearModified(GetContentKey());
}

bool CDocumentAdaptor::IsModified() {
    // Without content the kept answer turns false too.
    m_modified = m_content && m_content->IsModified(GetContentKey());
    return m_modified;
}

bool CDocumentAdaptor::IsReadOnly() {
    return m_content && m_content->IsReadOnly();
}

bool CDocumentAdaptor::WriteRecords(int kind) {
    return m_content && m_content->WriteDocRecords(kind, GetContentKey());
}

bool CDocumentAdaptor::GetFirstParagraphBody(CByteBuffer& out, CByteBuffer& work) {
    return m_content && m_content->GetFirstParagraphBody(GetContentKey(), out, work);
}

bool CDocumentAdaptor::GetTableText(CByteBuffer& out) {
    return m_content && m_content->GetTableText(GetContentKey(), out);
}

bool CDocumentAdaptor::SetContentText(const CCharString* text) {
    if (!text || !m_content || !m_attached)
        return false;
    // FLAGS_PRINT_AREA (0xC0C6) contains the 0x4000 bit and takes this way; FLAGS_PICTURE (0xA0C6)
    // lacks it and goes on to the table text.
    if (m_flags & FLAG_PARAGRAPH_ITEMS)
        return m_content->InsertParaItems(GetContentKey(), *text);
    const CByteBuffer blocks(text->GetString());
    return m_content->ReplaceTableWithBlocks(GetContentKey(), blocks, 0, m_styles, TABLE_TEXT_KIND);
}

CCharString CDocumentAdaptor::GetOutlineText(int level) const {
    return m_content ? m_content->GetOutlineText(level, m_styles) : CCharString();
}
