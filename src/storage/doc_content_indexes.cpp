/*
 * Maintains the key table and the outline from paragraph notices and from the records themselves.
 * OnParagraphNotice finds the paragraph's record and routes the notice by channel to KeyEvent,
 * HeadingEvent or the form fields. Both handlers consult m_currentOperation, because the same
 * notice means a new entry during an insertion, a mere move during a drag, and nothing new while a
 * paragraph is loaded. When a record goes into an undo step, its keys and fields are collected
 * under the reference text of its undo copy, and restoring finds them again by that text.
 */
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_unescape.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/style_table.h"

#include <cstdlib>
#include <string>

// The indexes the content keeps over its records (keys and headings), as records come and go.

int CDocContent::GetPlainText(const CRecordRef& reference, CCharString& text, bool raw) {
    // Cleared first, so every failure leaves an empty text and returns 0. Only the unescaped form
    // is given the MAX_PLAIN_TEXT limit; a raw body comes back whole.
    text = CCharString();
    CRecordRef at = reference;
    CByteBuffer record;
    ReadCurrentText(at, record);
    // The body is what follows the header: a record of 40 bytes with a header of 12 yields 28. A
    // header as long as the record passes the check and gives an empty body.
    const uint16_t header = CParaRecord(record).HeaderLength();
    if (header == 0 || header > record.GetLength())
        return 0;
    // The body as a text of its own: the unescaping reads up to a terminator.
    const std::string body(reinterpret_cast<const char*>(record.GetData()) + header, record.GetLength() - header);
    if (raw)
        text = CCharString(body.data(), static_cast<int>(body.size()));
    else
        TexUnescapeText(body.c_str(), KeywordCatalogOf(GetAppServices()), text, MAX_PLAIN_TEXT);
    return text.GetLength();
}

int CDocContent::OnParagraphNotice(CParagraph& paragraph, int type, int code, const COwnerNotice& notice) {
    CRecordRef reference;
    const bool loaded = m_cache.FindReference(&paragraph, reference);
    // Print copies and scratch records leave the indexes alone. A paragraph not found in the cache
    // still goes on, with an invalid reference that the handlers must check for themselves.
    if (m_printCopy || (loaded && IsScratchRecord(reference)))
        return 0;
    if (type == NOTICE_CHANNEL_KEYS)
        return KeyEvent(code, notice, reference);
    if (type == CParagraph::NOTICE_CHANNEL_TAGS)
        return HeadingEvent(code, paragraph, reference);
    if (type == NOTICE_CHANNEL_FORMS)
        return FormFieldEvent(code, notice, paragraph);
    return 0;
}

// Returns 2 when the key now belongs to the record, 1 when it was refused (empty, without a valid
// record, or not accepted by the table), and 0 when there is nothing to report.
int CDocContent::KeyEvent(int event, const COwnerNotice& notice, const CRecordRef& reference) {
    const std::string key = notice.text.GetString();
    const int kind = notice.type;
    switch (event) {
    case NOTICE_READ:
        // Removal notices are ignored during a drag, so the key is still in the table and only its
        // record has to be changed.
        if (m_currentOperation == OP_DRAG) {
            m_keys.SetRef(key, kind, reference);
            return 2;
        }
        if (m_currentOperation != OP_INSERT)
            return 0;
        // A key read with inserted text is new to the document and is registered like an added
        // one.
        [[fallthrough]];
    case NOTICE_ADDED:
        // Keys of a paragraph being loaded were registered when the document was read.
        if (m_currentOperation == OP_LOAD_PARAGRAPH)
            return 0;
        return !key.empty() && reference.IsValid() && m_keys.Insert(key, kind, reference) ? 2 : 1;
    case NOTICE_CHANGED:
        if (const CRecordRef* held = m_keys.Find(notice.oldText.GetString(), kind)) {
            // Copied before the removal, since held points into the table's own entry. The renamed
            // key thus keeps the record it had.
            const CRecordRef kept = *held;
            m_keys.Remove(notice.oldText.GetString(), kind);
            m_keys.Insert(key, kind, kept);
        }
        return 0;
    case NOTICE_REATTACHED:
        if (reference.IsValid() && !IsScratchRecord(reference))
            m_keys.SetRef(key, kind, reference);
        return 0;
    case NOTICE_REMOVED:
        // Keys of records going into or coming back from an undo step are the step's.
        if (m_currentOperation != OP_DRAG && m_currentOperation != OP_UNDO_STEP)
            m_keys.Remove(key, kind);
        return 0;
    default:
        return 0;
    }
}

int CDocContent::HeadingEvent(int event, CParagraph& paragraph, const CRecordRef& reference) {
    switch (event) {
    case NOTICE_ADDED:
        // As with keys, loading a paragraph is no change to the document, so the outline is left
        // as it is.
        if (m_currentOperation != OP_LOAD_PARAGRAPH)
            SetHeadingEntry(paragraph, reference, false);
        break;
    case NOTICE_READ:
        // Read notices add an entry only for inserted or dragged text.
        if (m_currentOperation == OP_INSERT || m_currentOperation == OP_DRAG)
            SetHeadingEntry(paragraph, reference, false);
        break;
    case NOTICE_CHANGED:
        UpdateOutlineEntry(paragraph);
        break;
    case NOTICE_REMOVED:
        // For an undo step CollectKeysOfRecord takes the entry out itself. Only records in the
        // document's own store are in the outline, which the store comparison ensures.
        if (m_currentOperation != OP_UNDO_STEP && reference.IsValid() && !IsScratchRecord(reference) &&
            &reference.GetTable()->GetStore() == m_store.get())
            m_outline.Remove(reference);
        break;
    default:
        break;
    }
    return 0;
}

// Takes the level from the live paragraph's tag, 0 without one, and the text from the record. With
// update an existing entry is set, otherwise a new one is added.
bool CDocContent::SetHeadingEntry(CParagraph& paragraph, const CRecordRef& reference, bool update) {
    if (!reference.IsValid() || IsScratchRecord(reference) || &reference.GetTable()->GetStore() != m_store.get())
        return false;
    auto entry = std::make_unique<COutlineEntry>();
    entry->reference = reference;
    GetPlainText(reference, entry->text, false);
    entry->level = paragraph.GetTag() ? paragraph.GetTag()->GetProperty5604() : 0;
    if (update)
        return m_outline.SetEntry(reference, entry->text, entry->level);
    return m_outline.Add(std::move(entry));
}

// Works from the stored record alone, with no paragraph loaded: the tag named in its header is
// looked up in the styles to get the level.
bool CDocContent::AddHeadingEntry(const CRecordRef& reference, CDocStyleTable* styles) {
    if (m_printCopy || !styles || !reference.GetTable() || IsScratchRecord(reference) ||
        &reference.GetTable()->GetStore() != m_store.get())
        return false;
    CRecordRef at = reference;
    CByteBuffer record;
    at.ReadInto(record);
    CCharString tag;
    if (!CParaRecord(record).GetAttribute("tag", 1, tag) || tag.IsEmpty())
        return false;
    const int32_t level = CTagHandle(tag.GetString(), styles).GetProperty5604();
    // A level of 0 means the tag is no heading, so the record gets no entry.
    if (level == 0)
        return false;
    auto entry = std::make_unique<COutlineEntry>();
    entry->reference = reference;
    GetPlainText(reference, entry->text, false);
    entry->level = level;
    return m_outline.Add(std::move(entry));
}

// False only for an unknown handle. A record without an outline entry still succeeds, with an
// empty text and its reference in buffer.
bool CDocContent::GetOutlineEntryText(int handle, CDocStyleTable* styles, CCharString& text, CByteBuffer& buffer,
                                      bool withText) {
    text = CCharString();
    buffer.SetLength(0);
    const CRecordRef* reference = GetReference(handle);
    if (!reference)
        return false;
    if (withText) {
        if (const COutlineEntry* entry = m_outline.GetEntry(m_outline.Find(*reference, false, HeadingDepth(styles))))
            text = entry->text;
    }
    AppendRefText(*reference, buffer);
    return true;
}

void CDocContent::CollectKeysOfRecord(const CRecordRef& record, const CRecordRef& undoCopy, CUndoStep& step) {
    const std::string copyText = FormatRecordRef(undoCopy);
    // Each key is saved as three strings in a row: key, reference text of the undo copy, kind.
    // RestoreKeysOfRecord reads them in this order, so the two must change together.
    for (const auto& [key, kind] : m_keys.TakeKeysOf(record)) {
        step.keys.AppendSz(key.c_str());
        step.keys.AppendSz(copyText.c_str());
        step.keys.AppendSz(std::to_string(kind).c_str());
    }
    if (&record.GetTable()->GetStore() == m_store.get())
        m_outline.Remove(record);
    CollectFieldsOfRecord(record, copyText, step);
}

void CDocContent::RestoreKeysOfRecord(const CRecordRef& undoCopy, const CRecordRef& record, const CUndoStep& step) {
    const std::string copyText = FormatRecordRef(undoCopy);
    uint32_t position = 0;
    CCharString key;
    CCharString savedAt;
    CCharString kind;
    // The three strings are read before the comparison, so entries of other records in the step
    // are stepped over whole.
    while (BufferNextString(step.keys, position, key) && BufferNextString(step.keys, position, savedAt) &&
           BufferNextString(step.keys, position, kind)) {
        // A key another record took meanwhile stays with it.
        if (copyText == savedAt.GetString())
            m_keys.Insert(key.GetString(), std::atoi(kind.GetString()), record);
    }
    RestoreFieldsOfRecord(copyText, record, step);
}
