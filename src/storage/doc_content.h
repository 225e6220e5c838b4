#pragma once

#include "document/objects/paragraph.h"
#include "foundation/char_string.h"
#include "storage/doc_table_list.h"
#include "storage/key_table.h"
#include "storage/outline_list.h"
#include "storage/paragraph_cache.h"
#include "storage/paragraph_change_list.h"
#include "storage/range_list.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"
#include "storage/undo_step.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CByteBuffer;
class CDocStyleTable;
class CEditController;
class CInputState;
class CPathName;
class CRegisteredRange;

// The content of one open document: its working record file with the paragraph tables the editors work on, the
// paragraph handles, the cache of loaded paragraphs, the keys and headings found in them, the registered edit ranges
// and the pending undo steps. It owns the paragraphs it loads.
class CDocContent : public CParagraphOwner {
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
    // When set at construction, trimming the cache shows its counts in the status bar (string 4039).
    enum : int { SETTING_CACHE_STATISTICS = 694 };
    static constexpr unsigned STRING_CACHE_TRIMMED = 4039;
    // Default tag names are cut to this length.
    enum : int { MAX_DEFAULT_TAG = 32 };
    // The record that does not fit its buffer; the tag of a record without one.
    static constexpr unsigned MSG_RECORD_TOO_LONG = CRecordStore::MSG_RECORD_TOO_LONG;
    static constexpr unsigned STRING_DEFAULT_TAG = 4201;
    // The heading level property of a tag, and the level taken into account when the style sets none.
    enum : int { PROP_HEADING_LEVEL = 5604, DEFAULT_HEADING_DEPTH = 3 };
    enum : int { MAX_PLAIN_TEXT = 200 };
    // Makes the paragraph object of a "texpara" record: the editing engine's paragraph, installed by whoever makes
    // the content.
    using ParagraphConstructor = std::function<std::unique_ptr<CParagraph>(int id, CParagraphOwner* owner)>;

    // The scratch store is the application's temporary record store, in which extra editors' tables are made.
    explicit CDocContent(CRecordStore* scratchStore, bool printCopy = false);
    CDocContent(const CDocContent&) = delete;
    CDocContent& operator=(const CDocContent&) = delete;
    ~CDocContent() override;

    void SetParagraphConstructor(ParagraphConstructor constructor) { m_makeParagraph = std::move(constructor); }

    // The working record file as the open road leaves it.
    void SetRecordStore(std::unique_ptr<CRecordStore> store);
    CRecordStore* GetRecordStore() const { return m_store.get(); }
    CDocTableList& GetTableList() { return m_tables; }
    CDocHandleTable& GetHandleTable() { return m_handles; }
    CParagraphCache& GetParagraphCache() { return m_cache; }
    CKeyTable& GetKeyTable() { return m_keys; }
    COutlineList& GetOutlineList() { return m_outline; }
    CRangeList& GetRangeList() { return m_ranges; }

    // Editors and their tables: "MAIN" for the main editor (flags 0), "BIN0001", "BIN0002", ... in the scratch store
    // for the others. An empty table gets one empty paragraph with a default tag.
    bool AttachEditor(CEditController* editor, CDocStyleTable* styles, int flags);
    // Forgets the editor's table, its loaded paragraphs, headings, keys, registered ranges and pending undo step, and
    // leaves the paragraph handles into it standing nowhere; with EDITOR_DROP_TABLE or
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
    bool IsReadOnly() override { return m_accessMode == ACCESS_READ_ONLY || !m_store || !m_store->IsWritable(); }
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
    // and gives idle ones back; the number given back. With the cache statistics setting the status bar tells.
    int TrimParagraphCache();
    static int CacheSizeSetting();

    // The paragraph cursor's operations by paragraph handle (para_cursor.h); a handle whose reference has no table
    // fails them all.
    int OpenCursor(CEditController* editor);
    int DuplicateHandle(int handle) { return m_handles.Add(handle); }
    void ReleaseHandle(int handle) { m_handles.Remove(handle); }
    bool IsValidHandle(int handle) const { return GetReference(handle) != nullptr; }
    CRecordRef* GetReference(int handle) const;
    // CRecordTable::MOVE_FIRST, MOVE_LAST, MOVE_NEXT or MOVE_PREVIOUS.
    bool Move(int handle, int how);
    bool MoveBy(int handle, bool relative, int count, bool forward);
    CParagraph* GetParagraph(int handle, CDocStyleTable* styles);
    bool IsLoaded(int handle) const;
    bool ReleaseParagraph(int handle);
    // Gives the record's loaded paragraph back: written into its record first when modified, then dropped from the
    // cache unless something still refers into it. Whether it went.
    bool CloseParagraph(int handle);
    bool SetToParagraph(int handle, const CParagraph* paragraph);
    // The record as it stands now: a modified loaded paragraph is written into the buffer (not into the record).
    uint32_t GetRecordText(int handle, CByteBuffer& buffer);
    uint16_t GetRecordHeader(int handle, CByteBuffer& buffer);
    // A header-only record of the kind (tagged with the editor's default tag when a style table is given) after the
    // handle's record; the handle moves to it.
    bool InsertParagraphRecord(int handle, CEditController* editor, int kind, CDocStyleTable* styles);
    // The record in the buffer after the handle's record; the handle moves to it. A record whose tags the editor
    // does not take gets a plain header with the editor's default tag (its body stays).
    // With `registerHeading` a written record of the document's body whose tag is a heading gets its outline entry.
    bool InsertRecordText(int handle, CEditController* editor, CByteBuffer& buffer, bool shortKey,
                          CDocStyleTable* styles, bool registerHeading = false);
    // Deletes the loaded paragraph's record and detaches it: 2 when nothing refers into it any more (it is then
    // deleted), 1 when it stays loaded, 0 when it is not loaded or its table cannot be written.
    int DeleteParagraph(int handle, CParagraph* paragraph);
    bool DeleteAndMove(int handle, bool forward);
    bool GotoKey(int handle, const char* key);
    bool GotoRefText(int handle, const char*& text, uint32_t& remaining);
    bool GotoOutline(int handle, int how, int index, CDocStyleTable* styles);
    // The record's place (from 1) and the table's record count.
    bool GetOrdinal(int handle, int& ordinal, int& count);
    bool GetRefText(int handle, CCharString& text) const;
    bool SetFromRefText(int handle, const char* text);
    int CompareRecords(int a, int b) const;
    bool SetModified(int handle);
    // Begins an undo step of the handle's table: the records from first to last are kept in the undo companion,
    // their loaded paragraphs detached (and noted as removed in the change list), and then deleted. While a held step
    // is pending the records are deleted without a copy, the record is freed and the answer is false.
    bool BeginUndoStep(int handle, std::unique_ptr<CUndoStepRecord> record, int first, int last,
                       CParagraphChangeList* changes = nullptr);
    CUndoStep* GetUndoStep(int handle) const;
    bool HoldUndoStep(int handle, bool held);
    CUndoStepRecord* GetUndoRecord(int handle) const;
    bool DiscardUndoStep(int handle);
    // Frees the pending undo step of every table, held or not (the display is laid out anew from scratch).
    void DropUndoSteps();
    // Puts the records the step kept back after the handle's record, in order, with the keys they held and, for
    // headings of the document's body, their outline entries; whether there were any.
    bool RestoreUndoStep(int handle, CDocStyleTable* styles);
    // Input-state value 1 the kind of the pending undo step (0 without one); values 5 and 6 where the record stands
    // among the headings (COutlineList::SetNavigationState), -1 and 0 outside the body or without headings.
    bool UpdateInputState(int handle, CInputState& input, CDocStyleTable* styles);
    // The handle's record's reference text appended to the buffer and, with `withText`, the text of the heading at
    // or before the record (within the style's heading depth) into `text`.
    bool GetOutlineEntryText(int handle, CDocStyleTable* styles, CCharString& text, CByteBuffer& buffer, bool withText);
    // The body of the record as it stands now (a modified loaded paragraph written out): as written with `raw`,
    // else its escapes resolved and cut to MAX_PLAIN_TEXT characters; the text's length.
    int GetPlainText(const CRecordRef& reference, CCharString& text, bool raw);
    // Tells every loaded paragraph of the handle's table of the code (CParagraph::NotifyContent with the document
    // host); the flags they report are ORed into `flags`. Whether any was reported.
    bool NotifyParagraphs(int handle, int code, int& flags);

    // Registered ranges across a structural edit between two ranges of one editor (a missing one is the other):
    // every other range from the first up to the second (or in the second's paragraph) goes into `moved`, with its
    // paragraph noted in the change list and its mark kept relative to the edit. Whether any was.
    bool UpdateRanges(CRegisteredRange* first, CRegisteredRange* second, CRangeList* moved,
                      CParagraphChangeList* changes);
    // After the edit: the changes take their replacements and every range of `moved` still registered follows
    // them; ranges no longer registered leave `moved`.
    void RebindRanges(CRangeList* moved, CParagraphChangeList* changes, CRegisteredRange* first,
                      CRegisteredRange* second);

    // As the owner of the paragraphs it loads.
    // Keys (channel 1) and headings (channel 2) that the paragraphs' objects report; form fields (channel 3) are
    // not kept yet. For a key made or read: 2 registered, 1 in use already.
    int OnParagraphNotice(CParagraph& paragraph, int type, int code, const COwnerNotice& notice) override;
    int GetListLabel(CParagraph&, CCharString&, int, CDocObject*) override { return 0; }
    CDocumentHost* GetDocumentHost() override { return nullptr; }

private:
    bool StandOn(int handle, const CRecordRef& target);
    // The text of the paragraph's record: its header made to match, then its body; its length, 0 on failure.
    uint32_t BuildRecordText(CRecordRef& reference, CParagraph& paragraph, CByteBuffer& record);
    // The record's text as it stands now: a modified loaded paragraph written out, else the record as stored.
    uint32_t ReadCurrentText(CRecordRef& reference, CByteBuffer& buffer);
    // The remembered ordinal follows inserts and deletes made through the content.
    void NoteInserted(const CRecordRef& reference);
    void NoteDeleted(const CRecordRef& reference);
    int HeadingDepth(CDocStyleTable* styles) const;
    // An outline entry for a record of the document's body whose tag is a heading; whether one was added.
    bool AddHeadingEntry(const CRecordRef& reference, CDocStyleTable* styles);
    int KeyEvent(int event, const COwnerNotice& notice, const CRecordRef& reference);
    int HeadingEvent(int event, CParagraph& paragraph, const CRecordRef& reference);
    // The paragraph's heading entry with its current text and level, added or (`update`) replacing the one there.
    bool SetHeadingEntry(CParagraph& paragraph, const CRecordRef& reference, bool update);
    // The keys and the outline entry of a record that goes into an undo step: the keys are kept in the step under
    // the reference text of the record's undo copy.
    void CollectKeysOfRecord(const CRecordRef& record, const CRecordRef& undoCopy, CUndoStep& step);
    // The kept keys of an undo copy, registered again for the record restored from it.
    void RestoreKeysOfRecord(const CRecordRef& undoCopy, const CRecordRef& record, const CUndoStep& step);

    std::unique_ptr<CRecordStore> m_store;
    CRecordStore* m_scratchStore;
    bool m_printCopy;
    int m_accessMode = ACCESS_READ_WRITE;
    int m_currentOperation = 0;
    bool m_showCacheStatistics = false;
    // Members go in reverse order: the cache and the handles give their record handles back while the tables live,
    // and the tables go while the store is open.
    CDocTableList m_tables;
    CDocHandleTable m_handles;
    CParagraphCache m_cache;
    CKeyTable m_keys;
    COutlineList m_outline;
    CRangeList m_ranges;
    std::map<const CRecordTable*, std::unique_ptr<CUndoStep>> m_undoSteps;
    // The last ordinal computed, and its record.
    CRecordRef m_ordinalRef;
    int m_ordinal = 0;
    ParagraphConstructor m_makeParagraph;
};
