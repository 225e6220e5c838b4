/*
 * Brings the working file up to date with what is held in memory: modified paragraphs first, then
 * the document-level records, with the store header committed last. A part that fails to write
 * does not stop the parts after it; the failure is carried along in a flag and returned at the
 * end. The change marks handled here are cleared only after a successful write, so the failed part
 * is still due next time.
 */
#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "foundation/file_operations.h"
#include "foundation/resource_strings.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/typed_record_stream.h"

bool CDocContent::WriteBackParagraphs(int mode, CEditController* editor) {
    const CRecordTable* table = GetEditorTable(editor);
    if (!table || !table->CanWrite())
        return false;
    if (mode != SAVE_QUIET && mode != SAVE_FOR_TYPESETTING && IsModified(nullptr))
        ShowStatusTextId(AppServicesOf(m_host), STRING_WRITING_PARAGRAPHS);
    const bool readOnly = IsReadOnly();
    bool written = true;
    int counter = 0;
    int number = 0;
    CRecordRef reference;
    while (CParagraph* paragraph = m_cache.NextEntry(counter, reference)) {
        if (reference.GetTable() != table)
            continue;
        // Counts unmodified paragraphs of this table too, so the progress shows a position, not a
        // total: if only the third cached paragraph is modified, the status shows 3.
        ++number;
        if (paragraph->IsDetached() || !paragraph->IsModified() || readOnly)
            continue;
        // A paragraph that could not be written stays loaded and modified.
        if (!WriteParagraphRecord(*paragraph)) {
            written = false;
            continue;
        }
        if (mode != SAVE_QUIET)
            ShowStatusTextId(AppServicesOf(m_host), STRING_PARAGRAPH_PROGRESS, number);
    }
    return written;
}

bool CDocContent::WriteDocRecords(int mode, CEditController* editor) {
    int flags = 0;
    if (!m_store || !m_store->IsWritable() || IsScratchEditor(editor) || !m_tables.GetEditorTable(editor, flags))
        return false;
    // A read-only document has nothing to write back, which counts as success.
    bool written = IsReadOnly() || WriteBackParagraphs(mode, editor);
    if (flags == 0) {
        // Read before the document records are written, because afterwards an earlier change could
        // not be told from one this write made.
        const bool wasModified = m_store->IsModified();
        written = WriteDocumentRecords(mode) && written;
        // An export for typesetting does not make the document modified.
        if (mode == SAVE_FOR_TYPESETTING && !wasModified)
            m_store->ClearModified();
    }
    // The abstract's table is created if the document has none, then filled from the editor's
    // table; a failed copy returns at once, without marking the store modified.
    if (flags & EDITOR_COPY_ABSTRACT) {
        int handle = m_tables.FindByName(CCharString(ABSTRACT_TABLE));
        CRecordTable* abstract = handle ? m_tables.Get(handle) : CreateTableView(CCharString(ABSTRACT_TABLE), handle);
        if (!abstract || !CopyTable(abstract, GetEditorTable(editor)))
            return false;
        m_store->SetModified();
    }
    return written;
}

bool CDocContent::WriteDocumentRecords(int mode) {
    // ExportLatex sets this again once a saved LaTeX file is in place.
    m_upToDate = false;
    unsigned char header[4];
    WriteLe32(DOCUMENT_HEADER, header);
    CByteBuffer record;
    record.Append(header, sizeof header);
    bool written = m_store->WriteTyped(record, CRecordStore::TYPED_DOCUMENT_HEADER, 0);
    // The call stands before the && so that it runs even when an earlier part failed; the other
    // way round it would be skipped.
    written = WritePreambleRecords() && written;
    if (m_keys.IsModified()) {
        const bool keys = WriteKeyRecords();
        if (keys)
            m_keys.ClearModified();
        written = keys && written;
    }
    if (m_graphics && (m_graphics->IsModified() || m_graphicsUnwritten)) {
        const bool keep = (m_preamble.GetFlags() & CPreamble::FLAG_KEEP_WORKING_COPY) && mode != SAVE_FOR_TYPESETTING;
        const bool graphics = WriteGraphicsRecords(keep);
        if (graphics)
            m_graphicsUnwritten = false;
        written = graphics && written;
    }
    written = WriteOutlineRecords() && written;
    if (m_forms.IsModified()) {
        const bool fields = WriteFormFieldRecords();
        if (fields)
            m_forms.ClearModified();
        written = fields && written;
    }
    // Committed even after a failed part, but the result is then still false.
    return m_store->CommitHeader(static_cast<int>(DOCUMENT_HEADER)) && written;
}

bool CDocContent::WriteGraphicsRecords(bool keep) {
    return WriteTypedStream(*m_store, CRecordStore::TYPED_GRAPHICS, [&](CByteBuffer& chunk, int index) {
        return m_graphics->WriteChunk(chunk, index, DOCUMENT_HEADER, keep);
    });
}
