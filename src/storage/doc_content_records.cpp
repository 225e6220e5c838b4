/*
 * Moves the preamble and the outline between memory and their chunk streams in the record store. A
 * write is skipped while nothing has changed, and the change mark is cleared only after the stream
 * was written, so a failed write is tried again on the next call.
 */
#include "storage/doc_content.h"
#include "storage/typed_record_stream.h"

// The document-level data the content keeps in its working file as chunk streams.

bool CDocContent::WritePreambleRecords() {
    if (!m_store)
        return false;
    if (!m_preamble.IsDirty())
        return true;
    // Lives outside the callback so that the place reached carries over from one chunk to the
    // next.
    CPreamble::ChunkCursor cursor;
    if (!WriteTypedStream(*m_store, CRecordStore::TYPED_PREAMBLE,
                          [&](CByteBuffer& chunk, int) { return m_preamble.WriteChunk(chunk, cursor); }))
        return false;
    m_preamble.ClearDirty();
    return true;
}

bool CDocContent::ReadPreambleRecords() {
    // A result of zero counts as failure here, while the outline's result is ignored.
    return m_store && ReadTypedStream(*m_store, CRecordStore::TYPED_PREAMBLE, [&](const CByteBuffer& chunk, int index) {
                          return m_preamble.ReadChunk(chunk, index);
                      }) > 0;
}

bool CDocContent::WriteOutlineRecords() {
    if (!m_store)
        return false;
    if (!m_outline.IsChanged())
        return true;
    int position = 0;
    if (!WriteTypedStream(*m_store, CRecordStore::TYPED_OUTLINE,
                          [&](CByteBuffer& chunk, int) { return m_outline.Write(chunk, position, DOCUMENT_HEADER); }))
        return false;
    m_outline.ClearChanged();
    return true;
}

bool CDocContent::ReadOutlineRecords() {
    if (!m_store)
        return false;
    // Emptied first, so a store without outline chunks gives an empty outline and still returns
    // true.
    m_outline.Clear();
    const auto readRef = [this](const CByteBuffer& buffer, uint32_t& position, CRecordRef& reference) {
        return ReadRefText(buffer, position, reference);
    };
    ReadTypedStream(*m_store, CRecordStore::TYPED_OUTLINE, [&](const CByteBuffer& chunk, int index) {
        return m_outline.Read(chunk, index, DOCUMENT_HEADER, readRef);
    });
    m_outline.ClearChanged();
    return true;
}
