/*
 * Ties the parts of an open document together: it gives editors their record tables, writes loaded
 * paragraphs back into records, and turns record references into text and back. AttachEditor finds
 * or makes a table in the document's store or the scratch store, and DetachEditor clears the
 * lists, cache and handles that refer to it. Edits live in cached paragraphs until
 * WriteModifiedParagraphs passes them to WriteParagraphRecord, which trimming and companion copies
 * therefore call for first. The graphics store is optional and is told when records are copied,
 * rewritten or dropped, so that its entries follow them. SetRecordStore has to come before the
 * main editor is attached.
 */
#include "storage/doc_content.h"

#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/file_operations.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/graphics_store.h"
#include "storage/para_record.h"
#include "storage/record_ref.h"
#include "storage/style_table.h"

#include <cstdio>
#include <cstring>

// The statistics setting is read once here, whereas the cache size is read anew at each trim.
CDocContent::CDocContent(CRecordStore* scratchStore, CSettingsStore* settings, bool printCopy)
    : m_scratchStore(scratchStore), m_settings(settings), m_printCopy(printCopy) {
    int statistics = 0;
    m_showCacheStatistics = !printCopy && settings &&
                            settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_STATISTICS, statistics,
                                             SETTINGS_LEVEL_USER_MACHINE) &&
                            statistics != 0;
}

// The cache is emptied while all members still exist. Left to the member destructors it would go
// after the keys, forms and outline, which are declared later, and a paragraph's notice would find
// those gone.
CDocContent::~CDocContent() {
    // Loaded paragraphs may still tell their owner of what they drop.
    m_cache.Clear();
}

// The assignment frees a former store at once, so the table list's raw pointer is set anew right
// after it.
void CDocContent::SetRecordStore(std::unique_ptr<CRecordStore> store) {
    m_store = std::move(store);
    m_tables.SetCurrentStore(m_store.get());
}

// EDITOR_THIRD_TAG counts only together with EDITOR_SECOND_TAG: 0x300 gives the third name, 0x200
// alone the first. Without a style table the name is empty, and AttachEditor then writes a header
// without a tag.
CCharString CDocContent::DefaultTagName(CDocStyleTable* styles, int flags) {
    char name[MAX_DEFAULT_TAG + 1] = {};
    if (!styles)
        return CCharString();
    if (!(flags & EDITOR_SECOND_TAG))
        styles->GetDefaultTagName(name, sizeof name);
    else if (flags & EDITOR_THIRD_TAG)
        styles->GetSecondSpecialTagName(name, sizeof name);
    else
        styles->GetSpecialTagName(name, sizeof name);
    return CCharString(name);
}

bool CDocContent::AttachEditor(CEditController* editor, CDocStyleTable* styles, int flags) {
    int known = 0;
    // An editor that has a table already keeps it, and the flags passed now are ignored.
    if (m_tables.GetEditorTable(editor, known))
        return true;
    // Any flag at all sends the table to the scratch store. CreateTableView opens in the current
    // store, so this must be set before it, and it stays set afterwards.
    m_tables.SetCurrentStore(flags ? m_scratchStore : m_store.get());
    if (!m_tables.GetCurrentStore())
        return false;
    char name[16] = "MAIN";
    if (flags)
        snprintf(name, sizeof name, "BIN%04d", m_scratchStore->TakeTableNumber());
    int handle = m_tables.FindByName(name);
    CRecordTable* table = handle ? m_tables.Get(handle) : CreateTableView(name, handle);
    if (!table)
        return false;
    // The editor works on a copy of the front matter. If there is no such table, this one stays
    // empty and gets its first paragraph below.
    if (flags & EDITOR_COPY_ABSTRACT) {
        if (const int abstract = m_tables.FindByName(CCharString(ABSTRACT_TABLE)))
            CopyTable(table, m_tables.Get(abstract));
    }
    CRecordRef reference;
    reference.Attach(table);
    if (!reference.MoveFirst()) {
        CByteBuffer record;
        const CCharString tag = DefaultTagName(styles, flags);
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, tag.IsEmpty() ? nullptr : tag.GetString());
        reference.InsertWithData(record, false, false);
    }
    return m_tables.AttachEditor(editor, flags, handle);
}

CRecordTable* CDocContent::CreateTableView(const CCharString& name, int& handle) {
    CRecordStore* store = m_tables.GetCurrentStore();
    if (!store)
        return nullptr;
    // Remembered before the table is opened, because the flag is cleared below only if it was
    // clear here; earlier changes must stay marked.
    const bool wasModified = store->IsModified();
    handle = m_tables.Add(0);
    CRecordTable* table = m_tables.Get(handle);
    char openText[64];
    snprintf(openText, sizeof openText, CRecordTable::PARAGRAPH_TABLE_OPEN_TEXT, name.GetString());
    if (!table || !table->Open(openText)) {
        m_tables.Remove(handle);
        handle = 0;
        return nullptr;
    }
    // Opening a table does not change the document.
    if (!wasModified)
        store->ClearModified();
    return table;
}

// The two tables must differ, since the destination is emptied before the source is read. On a
// failed append the old records are gone and those copied so far remain.
bool CDocContent::CopyTable(CRecordTable* destination, CRecordTable* source) {
    if (!destination || !source)
        return false;
    CRecordRef to;
    to.Attach(destination);
    // The frames of the records replaced leave with them.
    for (bool more = m_graphics && to.MoveFirst(); more; more = to.MoveNext())
        m_graphics->ReleaseRecord(FormatRecordRef(to).c_str());
    // Comes after the loop above, which needs the old records to form their reference texts.
    if (!destination->Clear())
        return false;
    CRecordRef from;
    from.Attach(source);
    CByteBuffer record;
    CByteBuffer renamed;
    std::string key;
    for (bool more = from.MoveFirst(); more; more = from.MoveNext()) {
        from.ReadInto(record);
        // The copy's frames take entries of their own, bound to its records.
        if (m_graphics && m_graphics->CopyRecordReferences(FormatRecordRef(from).c_str(), record, renamed, false))
            record = renamed;
        // A record that cannot be written stops the copy: a table with a gap would pass for whole.
        if (!destination->AppendRecord(record, key))
            return false;
        // The last record is the one just appended. Its reference text exists only now, so the
        // entries made by CopyRecordReferences wait as pending until this point.
        if (m_graphics && to.MoveLast())
            m_graphics->AttachPendingEntries(FormatRecordRef(to).c_str());
    }
    return true;
}

bool CDocContent::DetachEditor(CEditController* editor, int flags) {
    int attached = 0;
    const int handle = m_tables.GetEditorTable(editor, attached);
    CRecordTable* table = m_tables.Get(handle);
    if (!table)
        return false;
    // These removals take the table's address, so they run before the table list lets the editor
    // go. WriteModifiedParagraphs is not called here; a caller who wants the edits kept writes
    // them first.
    m_outline.RemoveTable(table);
    m_keys.RemoveTable(table);
    m_forms.RemoveTable(table);
    m_undoSteps.erase(table);
    table->SetAttachedValue(nullptr);
    m_ranges.RemoveEditor(editor);
    m_cache.RemoveTable(table);
    // The remembered ordinal means nothing without its record, so both are reset together.
    if (m_ordinalRef.GetTable() == table) {
        m_ordinalRef.Release();
        m_ordinal = 0;
    }
    // Handles into the table stay with their holders but stand nowhere once it is gone.
    for (int h = m_handles.NextHandle(0); h; h = m_handles.NextHandle(h)) {
        if (m_handles.GetPtr(h)->GetTable() == table)
            *m_handles.GetPtr(h) = CRecordRef();
    }
    // Goes by the flags passed in, not by those stored when the editor was attached. A copy of the
    // front matter is dropped as well, and its records are released before Drop, while they can
    // still be walked.
    if (flags & (EDITOR_DROP_TABLE | EDITOR_COPY_ABSTRACT)) {
        // The frames of the table's records leave the document with it.
        if (m_graphics) {
            CRecordRef record;
            record.Attach(table);
            for (bool more = record.MoveFirst(); more; more = record.MoveNext())
                m_graphics->ReleaseRecord(FormatRecordRef(record).c_str());
        }
        table->Drop();
    }
    return m_tables.DetachEditor(editor);
}

int CDocContent::GetEditorFlags(CEditController* editor) const {
    int flags = 0;
    m_tables.GetEditorTable(editor, flags);
    return flags;
}

CRecordTable* CDocContent::GetEditorTable(CEditController* editor) const {
    int flags = 0;
    return m_tables.Get(m_tables.GetEditorTable(editor, flags));
}

// Tests the EDITOR_SCRATCH bit, not the store the table lies in: a table attached with
// EDITOR_COPY_ABSTRACT alone is in the scratch store but does not count. In a print copy every
// record counts.
bool CDocContent::IsScratchRecord(const CRecordRef& reference) const {
    int flags = 0;
    return m_printCopy || (m_tables.FindEditorFlags(reference.GetTable(), flags) && (flags & EDITOR_SCRATCH));
}

bool CDocContent::IsScratchEditor(CEditController* editor) const {
    return m_printCopy || (GetEditorFlags(editor) & EDITOR_SCRATCH);
}

// Operations do not nest: a second begin is refused even with the same code. 0 means idle, so a
// code must not be 0.
bool CDocContent::BeginOperation(int code) {
    if (m_currentOperation != 0)
        return false;
    m_currentOperation = code;
    return true;
}

// A code that is not the running one is refused and leaves the operation running.
bool CDocContent::EndOperation(int code) {
    if (code != m_currentOperation)
        return false;
    m_currentOperation = 0;
    return true;
}

uint32_t CDocContent::WriteRefText(const CRecordRef& reference, char* buffer, uint32_t capacity) const {
    const std::string text = FormatRecordRef(reference);
    // The text is written whole or not at all; 11 characters need a capacity of at least 12, and
    // the answer is then 12.
    if (!buffer || capacity < RecordRefTextSize(reference) || capacity < text.size() + 1)
        return 0;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<uint32_t>(text.size() + 1);
}

uint32_t CDocContent::AppendRefText(const CRecordRef& reference, CByteBuffer& buffer) const {
    const std::string text = FormatRecordRef(reference);
    const uint32_t before = buffer.GetLength();
    buffer.Append(text.c_str(), static_cast<int>(text.size() + 1));
    return buffer.GetLength() - before;
}

bool CDocContent::ParseRefText(const char*& text, uint32_t& remaining, CRecordRef& reference) const {
    // Parsing works on copies, so a text that does not parse or names an unknown table leaves the
    // caller's position where it was.
    const char* at = text;
    uint32_t left = remaining;
    CRecordRefText parsed;
    if (!ParseRecordRef(at, left, parsed))
        return false;
    const int handle = m_tables.FindByName(CCharString(parsed.name.c_str()));
    if (!handle)
        return false;
    // From here on the caller's position has moved past the text, even if attaching or setting the
    // cell fails.
    text = at;
    remaining = left;
    return reference.Attach(m_tables.Get(handle)) &&
           reference.SetCell(parsed.recordNumber, parsed.key.c_str(), parsed.undo);
}

bool CDocContent::ReadRefText(const CByteBuffer& buffer, uint32_t& position, CRecordRef& reference) const {
    if (position >= buffer.GetLength())
        return false;
    const char* text = reinterpret_cast<const char*>(buffer.GetData()) + position;
    const uint32_t available = buffer.GetLength() - position;
    // The search stops at the buffer's end; a last text without a NUL runs up to there.
    const void* end = memchr(text, 0, available);
    const uint32_t length = end ? static_cast<uint32_t>(static_cast<const char*>(end) - text) : available;
    const char* at = text;
    uint32_t remaining = length;
    if (!ParseRefText(at, remaining, reference))
        return false;
    // Skips the whole text and its NUL, not just the part parsed: from position 10, a text of 11
    // characters leads to 22.
    position += length + (end ? 1 : 0);
    return true;
}

int CDocContent::CacheSizeSetting(CSettingsStore* settings) {
    int value = DEFAULT_CACHE_SIZE;
    // The default is set again on failure, so the answer does not depend on what GetInt left in
    // `value`.
    if (!settings ||
        !settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, value, SETTINGS_LEVEL_USER_MACHINE))
        value = DEFAULT_CACHE_SIZE;
    return value;
}

// Reads the stored record, fits its header to the paragraph, has the body written and stores the
// result. An early return leaves the paragraph marked modified, so a later pass tries it again.
bool CDocContent::WriteParagraphRecord(CParagraph& paragraph) {
    CRecordRef reference;
    if (!m_cache.FindReference(&paragraph, reference))
        return false;
    CByteBuffer record;
    if (reference.ReadInto(record) == 0)
        return false;
    const uint16_t header = UpdateRecordHeader(paragraph, record);
    if (header == 0)
        return false;
    bool done = false;
    uint16_t bodyLength = 0;
    paragraph.WriteBody(done, record, header, bodyLength);
    // A frame copied as an object takes its picture under aliases of its own.
    const std::string name = FormatRecordRef(reference);
    if (m_graphics)
        m_graphics->TakeOwnAliases(name.c_str(), record);
    // A paragraph longer than a record goes on in parts of it (CRecordTable::WriteData).
    if (!reference.WriteFrom(record))
        return false;
    // Told after the write succeeded, so the store follows text that is really in the record.
    if (m_graphics)
        m_graphics->FollowRecordText(name.c_str(), record);
    paragraph.SetModified(false);
    return true;
}

bool CDocContent::WriteModifiedParagraphs() {
    if (m_accessMode == ACCESS_READ_ONLY)
        return false;
    // Every trim of the cache asks first: the walk below costs a pass over the cache for each paragraph.
    if (!m_cache.HasModified())
        return true;
    bool written = true;
    int counter = 0;
    CRecordRef reference;
    while (CParagraph* paragraph = m_cache.NextEntry(counter, reference)) {
        // The call stands before the &&, so one failure does not keep the remaining paragraphs
        // from being written. Detached paragraphs are passed over and do not count as failures.
        if (paragraph->IsModified() && !paragraph->IsDetached())
            written = WriteParagraphRecord(*paragraph) && written;
    }
    return written;
}

int CDocContent::TrimParagraphCache() {
    const int setting = CacheSizeSetting(m_settings);
    // With the default 150 the fifth is 30, so 32 applies: 32 paragraphs are left alone, 33 start
    // a trim. A setting of 500 gives 100.
    if (m_cache.GetCount() <= std::max(setting / 5, 32))
        return 0;
    // Written first so that edits are in their records before Trim lets paragraphs go. The answer
    // is not used: in a read-only content nothing is written and the trim still runs.
    WriteModifiedParagraphs();
    const int released = m_cache.Trim(setting);
    if (m_showCacheStatistics)
        ShowStatusTextId(AppServicesOf(m_host), STRING_CACHE_TRIMMED, released, m_cache.GetCount());
    return released;
}

bool CDocContent::WriteCompanionCopy(const CPathName& destination, bool makeWritable) {
    if (!m_store)
        return false;
    // The access mode is lifted just for the paragraphs, as WriteModifiedParagraphs refuses a
    // read-only content, and put back whatever the outcome.
    const int accessMode = m_accessMode;
    if (makeWritable)
        m_accessMode = ACCESS_READ_WRITE;
    bool written = WriteModifiedParagraphs();
    m_accessMode = accessMode;
    if (m_store->IsWritable())
        written = WriteDocumentRecords(SAVE_QUIET) && written;
    // The flush comes before the copy, which reads the file at the store's path. After any failure
    // nothing is copied.
    return written && m_store->Flush() && CopyPathItem(m_store->GetPath(), destination);
}

void CDocContent::SetPreamble(const CPreamble& source) {
    m_preamble.Assign(source);
    // IsReadOnly is also true without a store, so the pointer is set past this test. The preamble
    // itself is replaced even in a read-only content.
    if (!IsReadOnly())
        m_store->SetModified();
}
