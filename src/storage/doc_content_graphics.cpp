// The content's answers to the graphics store about the paragraph records that hold frames.
#include "foundation/byte_buffer.h"
#include "storage/doc_content.h"

#include <cstring>

namespace {

// The record a reference text names, in one of the content's tables; false when no such table is open.
bool ParseGraphicsRecord(const CDocContent& content, const char* record, CRecordRef& reference) {
    if (!record)
        return false;
    uint32_t remaining = static_cast<uint32_t>(std::strlen(record));
    return content.ParseRefText(record, remaining, reference);
}

} // namespace

bool CDocContent::RecordIsLive(const char* record) {
    CRecordRef reference;
    return ParseGraphicsRecord(*this, record, reference) && m_cache.Contains(reference) &&
           !m_cache.IsParagraphDetached(reference);
}

bool CDocContent::RecordIsSuppressed(const char* record) {
    CRecordRef reference;
    return ParseGraphicsRecord(*this, record, reference) &&
           (IsScratchRecord(reference) || &reference.GetTable()->GetStore() != m_store.get());
}

bool CDocContent::RecordIsMarked(const char* record) {
    CRecordRef reference;
    return ParseGraphicsRecord(*this, record, reference) && !reference.Find();
}

bool CDocContent::ReadRecordText(const char* record, CByteBuffer& text) {
    CRecordRef reference;
    return ParseGraphicsRecord(*this, record, reference) && reference.Find() && ReadCurrentText(reference, text) > 0;
}

void CDocContent::CommitRecord(const char* record) {
    CRecordRef reference;
    if (!ParseGraphicsRecord(*this, record, reference))
        return;
    if (m_cache.Contains(reference))
        m_cache.MarkModified(reference);
    else
        reference.GetTable()->SetModified();
}
