#pragma once

#include "foundation/char_string.h"
#include "storage/doc_table_list.h"
#include "storage/paragraph_cache.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CDocStyleTable;
class CEditController;
class CParagraph;
class CPathName;

// The content of one open document: its working record file with the paragraph tables the editors work on, the
// paragraph handles, and the cache of loaded paragraphs.
class CDocContent {
public:
    // Editor flags of AttachEditor.
    enum : int {
        EDITOR_DROP_TABLE = 0x2,
        EDITOR_SECOND_TAG = 0x100, // the new table's first paragraph takes the second default tag ...
        EDITOR_THIRD_TAG = 0x200,  // ... or, with this flag too, the third
        EDITOR_COPY_ABSTRACT = 0x400,
        EDITOR_SCRATCH = 0x8000,
    };
    // Operation codes of BeginOperation.
    enum : int { OP_INSERT = 1, OP_RANGE_DELETE = 3, OP_DRAG = 4, OP_UNDO_STEP = 5, OP_LOAD_PARAGRAPH = 6 };
    enum : int { ACCESS_READ_ONLY = 1, ACCESS_READ_WRITE = 2 };
    // The cache size setting {682, 689} (five times the paragraphs an editor keeps), when no settings are at hand.
    enum : int { SETTINGS_APPLICATION = 682, SETTING_CACHE_SIZE = 689, DEFAULT_CACHE_SIZE = 150 };
    // Default tag names are cut to this length.
    enum : int { MAX_DEFAULT_TAG = 32 };
    // The record that does not fit its buffer.
    static constexpr unsigned MSG_RECORD_TOO_LONG = CRecordStore::MSG_RECORD_TOO_LONG;

    // The scratch store is the application's temporary record store, in which extra editors' tables are made.
    explicit CDocContent(CRecordStore* scratchStore, bool printCopy = false);
    CDocContent(const CDocContent&) = delete;
    CDocContent& operator=(const CDocContent&) = delete;
    ~CDocContent();

    // The working record file as the open road leaves it.
    void SetRecordStore(std::unique_ptr<CRecordStore> store);
    CRecordStore* GetRecordStore() const { return m_store.get(); }
    CDocTableList& GetTableList() { return m_tables; }
    CDocHandleTable& GetHandleTable() { return m_handles; }
    CParagraphCache& GetParagraphCache() { return m_cache; }

    // Editors and their tables: "MAIN" for the main editor (flags 0), "BIN0001", "BIN0002", ... in the scratch store
    // for the others. An empty table gets one empty paragraph with a default tag.
    bool AttachEditor(CEditController* editor, CDocStyleTable* styles, int flags);
    // Forgets the editor's table, its loaded paragraphs and pending undo step; with EDITOR_DROP_TABLE or
    // EDITOR_COPY_ABSTRACT the table goes from its store too.
    bool DetachEditor(CEditController* editor, int flags);
    // A new table object opened on the name in the current store; null when it cannot be opened.
    CRecordTable* CreateTableView(const CCharString& name, int& handle);
    // Replaces the destination's records with copies of the source's, in order.
    bool CopyTable(CRecordTable* destination, CRecordTable* source);
    int GetEditorFlags(CEditController* editor) const;
    CRecordTable* GetEditorTable(CEditController* editor) const;
    // The first default tag of the style table, the third with EDITOR_THIRD_TAG, else the second with
    // EDITOR_SECOND_TAG; at most MAX_DEFAULT_TAG characters.
    static CCharString DefaultTagName(CDocStyleTable* styles, int flags);

    void SetReadOnly(bool readOnly) { m_accessMode = readOnly ? ACCESS_READ_ONLY : ACCESS_READ_WRITE; }
    bool IsReadOnly() const { return m_accessMode == ACCESS_READ_ONLY || !m_store || !m_store->IsWritable(); }
    bool IsScratchRecord(const CRecordRef& reference) const;
    bool IsScratchEditor(CEditController* editor) const;
    // One operation holds the content at a time.
    bool BeginOperation(int code);
    bool EndOperation(int code);
    int GetCurrentOperation() const { return m_currentOperation; }

    // Reference texts: written with their NUL (0 when the capacity is too small, else the length with the NUL),
    // appended to a buffer (the bytes added), read back from the NUL-terminated text at a position of a buffer or
    // from raw text. A text naming a table that is not open reads as false and leaves the reference as it was.
    uint32_t WriteRefText(const CRecordRef& reference, char* buffer, uint32_t capacity) const;
    uint32_t AppendRefText(const CRecordRef& reference, CByteBuffer& buffer) const;
    uint32_t RefTextSize(const CRecordRef& reference) const { return RecordRefTextSize(reference); }
    bool ReadRefText(const CByteBuffer& buffer, uint32_t& position, CRecordRef& reference) const;
    bool ParseRefText(const char*& text, uint32_t& remaining, CRecordRef& reference) const;

    // Writes the modified loaded paragraphs back (with `makeWritable` also in a read-only content), flushes the
    // working file and copies it to the destination, which is replaced only by a complete copy.
    bool WriteCompanionCopy(const CPathName& destination, bool makeWritable);
    // Writes a loaded paragraph back into its record: the header made to match it, then its body. A record that
    // would outgrow its buffer is refused (message 5006) and the paragraph stays loaded and modified.
    bool WriteParagraphRecord(CParagraph& paragraph);
    // Writes back every modified loaded paragraph; whether all were written (none are in a read-only content).
    bool WriteModifiedParagraphs();
    // Once more than max(N, 32) paragraphs are loaded (N the cache size setting / 5), writes the modified ones back
    // and gives idle ones back; the number given back.
    int TrimParagraphCache();
    static int CacheSizeSetting();

private:
    std::unique_ptr<CRecordStore> m_store;
    CRecordStore* m_scratchStore;
    bool m_printCopy;
    int m_accessMode = ACCESS_READ_WRITE;
    int m_currentOperation = 0;
    // Members go in reverse order: the cache and the handles give their record handles back while the tables live,
    // and the tables go while the store is open.
    CDocTableList m_tables;
    CDocHandleTable m_handles;
    CParagraphCache m_cache;
};
