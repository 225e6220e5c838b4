#pragma once

#include "document/objects/numbering_events.h"
#include "document/objects/paragraph.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "storage/doc_table_list.h"
#include "storage/document_host.h"
#include "storage/form_field_table.h"
#include "storage/graphics_store.h"
#include "storage/key_table.h"
#include "storage/outline_list.h"
#include "storage/para_record.h"
#include "storage/paragraph_cache.h"
#include "storage/paragraph_change_list.h"
#include "storage/preamble.h"
#include "storage/range_list.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"
#include "storage/style_filter_api.h"
#include "storage/undo_step.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CByteBuffer;
class CDocStyleTable;
class CEditController;
class CInputState;
class CPreambleText;
class CStyleFilterDll;
class CRegisteredRange;
class CSettingsStore;

// The content of one open document: its working record file with the paragraph tables the editors work on, the
// paragraph handles, the cache of loaded paragraphs, the keys and headings found in them, the registered edit ranges
// and the pending undo steps. It owns the paragraphs it loads.
class CDocContent : public CParagraphOwner, public CGraphicsRecordQueries {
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
    enum : int { DEFAULT_CACHE_SIZE = 150 };
    // Default tag names are cut to this length.
    enum : int { MAX_DEFAULT_TAG = 32 };
    // The front-matter item after which the rest goes after the table's own records; a note is cut to this length.
    enum : int { FRONT_MATTER_APPEND = 110, MAX_NOTE = 260 };
    // The table of the front matter.
    static constexpr const char* ABSTRACT_TABLE = "Abstract";
    // A chunk of a document-level record stream stays below this length.
    static constexpr uint32_t CHUNK_LIMIT = 29999;
    // The heading level property of a tag, and the level taken into account when the style sets none.
    enum : int { PROP_HEADING_LEVEL = 5604, DEFAULT_HEADING_DEPTH = 3 };
    enum : int { MAX_PLAIN_TEXT = 200 };
    // The header of the document's working file, which also opens its stored outline.
    static constexpr uint32_t DOCUMENT_HEADER = 0x00020008;
    // The value of the link-target records of a jump to a key or a heading.
    enum : int { LOCATION_JUMP = 2 };
    // Makes the paragraph object of a "texpara" record: the editing engine's paragraph, installed by whoever makes
    // the content.
    using ParagraphConstructor = std::function<std::unique_ptr<CParagraph>(int id, CParagraphOwner* owner)>;

    // The scratch store is the application's temporary record store, in which extra editors' tables are made. The
    // settings store (null for none) gives the paragraph cache's size and statistics and the form settings.
    CDocContent(CRecordStore* scratchStore, CSettingsStore* settings, bool printCopy = false);
    CDocContent(const CDocContent&) = delete;
    CDocContent& operator=(const CDocContent&) = delete;
    ~CDocContent() override;

    void SetParagraphConstructor(ParagraphConstructor constructor) { m_makeParagraph = std::move(constructor); }
    // The document's graphics store, made by whoever makes the content; without one the records of type 6 stay as
    // they are and frame text is not rewritten.
    void SetGraphicsStore(std::unique_ptr<CGraphicsStoreBase> store) {
        m_graphics = std::move(store);
        if (m_graphics)
            m_graphics->SetRecordQueries(this);
    }
    CGraphicsStoreBase* GetGraphicsStore() const { return m_graphics.get(); }
    CSettingsStore* GetSettings() const override { return m_settings; }

    // Opening (doc_content_open.cpp). The companions of a document: the kept working copy, the auto-save copy, the
    // recovery copy (".dmp") and the backup (".bak"). A companion's state against a reference file: 0 when it does
    // not exist; else COMPANION_EXISTS, with COMPANION_NOT_OLDER when it is not older than the reference (a missing
    // reference counts as older) and COMPANION_READ_ONLY without write permission or in a folder that refuses a new
    // file.
    enum : uint16_t { COMPANION_EXISTS = 1, COMPANION_NOT_OLDER = 2, COMPANION_READ_ONLY = 4 };
    static uint16_t CompanionState(const CPathName& file, const CPathName& reference);
    // What the working-copy roads answer: nothing reopened, a working copy reopened, a read-only kept copy that would
    // not open, a working file whose preamble the style table refused.
    enum : int { OPEN_FAILED = 0, OPEN_REUSED = 2, OPEN_READ_ONLY_FAILED = 4, OPEN_STYLE_REFUSED = 5 };
    // The open road: the recovery copy offered, then the auto-save copy, then the kept working copy reused, else the
    // LaTeX file read through the filter. Without a style table (a print copy) only the kept copy is reopened.
    // Whether the content is usable.
    bool Load(const CPathName& working, const CPathName& kept, const CPathName& autoSave, const CPathName& document,
              CStyleFilterDll* filter, CDocStyleTable* styles);
    // The web address a document was fetched from, before Load reads its local copy: pictures named relative to the
    // document are then found beside that address.
    void SetWebSource(const CPathName& address) { m_webSource = address; }
    // Asks whether a recovery copy not older than the kept copy (or the document) should replace the document; on
    // Yes the document is first copied whole to its backup, and the kept and auto-save copies go. Always
    // OPEN_FAILED: the open goes on.
    int OfferRecoveryCopy(const CPathName& document, const CPathName& autoSave, const CPathName& kept,
                          const CPathName& working, CDocStyleTable* styles);
    // Asks whether an auto-save copy not older than the kept copy (or the document) should be opened; on Yes it
    // becomes the kept copy and is reused.
    int OfferAutoSaveCopy(const CPathName& document, const CPathName& autoSave, const CPathName& kept,
                          const CPathName& working, CDocStyleTable* styles);
    // Reopens the kept copy: read-write through a copy at the working path (only when not older than the document),
    // or read-only in place.
    int ReuseWorkingCopy(const CPathName& document, const CPathName& kept, const CPathName& working,
                         CDocStyleTable* styles);
    // Opens an existing working file of this program's document version with its tables and document-level
    // records; `name` is what messages call it. Without style, the preamble, keys and outline are not read.
    int OpenWorkingFile(const CPathName& path, const CPathName& document, int mode, CDocStyleTable* styles,
                        const CCharString& name, bool noStyle);
    // Set when the content was read from the LaTeX file or written to it, or reopened from a kept copy not older
    // than the document.
    bool IsUpToDate() const { return m_upToDate; }
    // Whether a record text the filter handed out can be stored whole as a paragraph record: three digits and the
    // header's "<", and no longer than a record.
    static bool IsFilterRecordText(const StyleFilterText& text);
    // The key entries of a record the filter handed out, in order: null at the end of the array or at a null entry.
    static const StyleFilterKeyEntry* NextKeyEntry(const StyleFilterRecord& record, uint32_t& cursor);
    // The input-field texts of a record the filter handed out, walked likewise.
    static const StyleFilterText* NextInputFieldText(const StyleFilterRecord& record, uint32_t& cursor);
    // A definition the filter found, told to the style table as a tag of the kind's class; true.
    static bool RegisterDefinition(const CCharString& name, const CCharString& text, int kind, CDocStyleTable& styles);

    // Without an editor: the working file or any table changed. With one: its table's state; the main editor's
    // answer is the working file's.
    bool IsModified(CEditController* editor);
    bool ClearModified(CEditController* editor);
    bool IsStoreWritable() const { return m_store && m_store->IsWritable(); }
    // Moves the working file to the path; on failure the old file is opened again and the new path deleted. The
    // modified state stays as it was either way.
    bool SaveRecordFileAs(const CPathName& path);

    // The working record file as the open road leaves it.
    void SetRecordStore(std::unique_ptr<CRecordStore> store);
    CRecordStore* GetRecordStore() const { return m_store.get(); }
    CDocTableList& GetTableList() { return m_tables; }
    CDocHandleTable& GetHandleTable() { return m_handles; }
    CParagraphCache& GetParagraphCache() { return m_cache; }
    CKeyTable& GetKeyTable() { return m_keys; }
    COutlineList& GetOutlineList() { return m_outline; }
    CPreamble& GetPreamble() { return m_preamble; }
    // The document's host, told of jumps between headings and keys; not owned.
    void SetDocumentHost(CDocumentHost* host) { m_host = host; }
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
    // Replaces the destination's records with copies of the source's, in order; the copies' frames take entries of
    // their own in the graphics store, and those of the records replaced go.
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

    // Saving into the working file (doc_content_write.cpp). Modes: quiet (no status texts), 1 and 2 the document's
    // saves, for typesetting (the document does not become modified by it).
    enum : int { SAVE_QUIET = 0, SAVE_FOR_TYPESETTING = 3 };
    // The editor's modified loaded paragraphs written into their records (none in a read-only content), whatever
    // their length; whether every one was. False when the editor has no writable table.
    bool WriteBackParagraphs(int mode, CEditController* editor);
    // The editor's paragraphs written back; for the main editor also the document header and the chunk streams
    // of the preamble, keys, pictures and outline that changed; an editor of the abstract copies its table into
    // the "Abstract" table. False for a scratch editor, one without a table, or a read-only working file, and when
    // any of it could not be written: then the working file does not hold the document.
    bool WriteDocRecords(int mode, CEditController* editor);
    // Copied text names its pictures by path, so that it means the same in any document: the frames' aliases become
    // the pictures' paths and the clipboard holds a use of each picture. Whether the text changed.
    bool ExportPicturesForCopy(CByteBuffer& text);
    // Before a save under a new name: the pictures are found from the new path's folder, and the save does with those
    // outside it what `travel` says (PICTURES_*). On a failed save the old path is given back, with nothing asked.
    void SaveGraphics(const CPathName& path, int travel);
    // Whether pictures of the document lie outside the target's folder, so that the document saved there depends
    // on where they are.
    bool HasPlacedGraphics(const CPathName& target);
    // Before a save in the mode writes the document's records and its file at the target: the graphics store is told
    // the kind of the save and its flags (`option` GRAPHICS_SAVE_FLAG_LEAVE_FILES for a new or read-only target), and
    // the pictures are brought where that save puts them, so that both name them there. Nothing happens for an
    // unchanged document saved in place; a typesetting copy moves nothing.
    void SyncGraphicsStore(const CPathName& target, int mode, uint32_t option = 0);
    // After the save: the graphics store drops the save's kind and flags.
    void FlushGraphicsStore();

    // What the graphics store asks about the records that hold frames (doc_content_graphics.cpp).
    bool RecordIsLive(const char* record) override;
    bool RecordIsSuppressed(const char* record) override;
    bool RecordIsMarked(const char* record) override;
    bool ReadRecordText(const char* record, CByteBuffer& text) override;
    void CommitRecord(const char* record) override;
    // Writes the modified loaded paragraphs back (with `makeWritable` also in a read-only content) and, in a
    // writable working file, the document-level records, flushes the working file and copies it to the
    // destination, which is replaced only by a complete copy.
    bool WriteCompanionCopy(const CPathName& destination, bool makeWritable);
    // Saving the LaTeX file through the style's filter library (doc_content_save.cpp). Modes beyond those above:
    // save-as, and store-only (an auto-save: the working file is copied to the auto-save copy, no LaTeX is written
    // and the answer is false, so that the document stays modified).
    enum : int { SAVE_ORDINARY = 1, SAVE_AS = 2, SAVE_STORE_ONLY = 4 };
    // The LaTeX file written through the filter of the style named, the kept working copy and, for a store-only
    // save, the auto-save copy. A content that is not modified is a success without writing. `status` gets the
    // filter's close status.
    bool Save(CDocStyleTable* styles, const CPathName& target, const CPathName& kept, const CPathName& autoSave,
              const CCharString& style, bool backup, int mode, int& status);
    // The LaTeX written to a temporary file beside the target that replaces it only when complete; with `backup`
    // the file replaced becomes the ".bak". A failure leaves the target and its ".bak" as they were.
    bool ExportLatex(const CPathName& target, const CCharString& style, CDocStyleTable* styles, bool backup, int mode,
                     int& status);
    // The records of a table offered to the filter as one part, in order; a record the filter defers is offered
    // again when it asks for the deferred ones, else once more after the table's end in pass 2. False, with the
    // message, when a record cannot be read or the filter stops before the end.
    bool WriteTableRecords(CDocStyleTable* styles, CRecordRef& at, int part, CStyleFilterDll& filter, int mode);
    // With the preamble's keep flag the working file is flushed and copied to the kept path; else the kept copy
    // goes. Whether that was done.
    bool KeepWorkingCopy(const CPathName& kept, const CPathName& working, CDocStyleTable* styles);
    // A save-as export to the target that leaves the document's own file alone but gives it the export's
    // last-write time; what the export answered.
    bool ExportCopy(const CPathName& target, const CPathName& document, const CCharString& style,
                    CDocStyleTable* styles);
    // Writes a loaded paragraph back into its record: the header made to match it, then its body. A record that
    // would outgrow its buffer is refused (message 5006) and the paragraph stays loaded and modified.
    bool WriteParagraphRecord(CParagraph& paragraph);
    // Writes back every modified loaded paragraph; whether all were written (none are in a read-only content).
    bool WriteModifiedParagraphs();
    // Once more than max(N, 32) paragraphs are loaded (N the cache size setting / 5), writes the modified ones back
    // and gives idle ones back; the number given back. With the cache statistics setting the status bar tells.
    int TrimParagraphCache();
    // The paragraph cache's size setting; its default without a settings store.
    static int CacheSizeSetting(CSettingsStore* settings);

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
    // The record's header replaced by the one in the buffer (a header alone), its body kept: undo gives a record
    // it makes again the header the record had. False when either is no valid header or the record is not written.
    bool ReplaceRecordHeader(int handle, const CByteBuffer& header);
    // A header-only record of the kind (tagged with the editor's default tag when a style table is given) after the
    // handle's record; the handle moves to it.
    bool InsertParagraphRecord(int handle, CEditController* editor, int kind, CDocStyleTable* styles);
    // The record in the buffer after the handle's record; the handle moves to it. A record whose tags the editor
    // does not take gets a plain header with the editor's default tag (its body stays).
    // With `registerHeading` a written record of the document's body whose tag is a heading gets its outline entry.
    // Frames of the record that name their pictures by path (pasted from a copy) get entries of the document's
    // graphics store and name them by alias.
    bool InsertRecordText(int handle, CEditController* editor, CByteBuffer& buffer, bool shortKey,
                          CDocStyleTable* styles, bool registerHeading = false);
    // Deletes the loaded paragraph's record and detaches it: 2 when nothing refers into it any more (it is then
    // deleted), 1 when it stays loaded, 0 when it is not loaded or its table cannot be written.
    int DeleteParagraph(int handle, CParagraph* paragraph);
    bool DeleteAndMove(int handle, bool forward);
    // Jumps to a key's record or a heading's and tells the document host of the jump (from the old position too with
    // `withOld`).
    bool GotoKey(int handle, const char* key, CDocStyleTable* styles = nullptr, bool withOld = true);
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
    // Puts the records the step kept back after the handle's record, in order, with the keys they held and, for
    // headings of the document's body, their outline entries; whether there were any.
    bool RestoreUndoStep(int handle, CDocStyleTable* styles);
    // Input-state value 1 the kind of the pending undo step (0 without one); values 5 and 6 where the record stands
    // among the headings (COutlineList::SetNavigationState), -1 and 0 outside the body or without headings.
    bool UpdateInputState(int handle, CInputState& input, CDocStyleTable* styles);
    // The handle's record's reference text appended to the buffer and, with `withText`, the text of the heading at
    // or before the record (within the style's heading depth) into `text`.
    bool GetOutlineEntryText(int handle, CDocStyleTable* styles, CCharString& text, CByteBuffer& buffer, bool withText);
    // The loaded paragraph's heading entry takes its current text and level.
    bool UpdateOutlineEntry(CParagraph& paragraph);
    // The text of the n-th heading within the style's heading depth; empty for n = -1 or no such heading.
    CCharString GetOutlineText(int n, CDocStyleTable* styles) const;
    // The headings within the depth, each as its text and its decimal level with a NUL after each; the number
    // listed.
    int ListOutline(CByteBuffer& buffer, CDocStyleTable* styles) const;
    // Tells the document host of a jump: for each position (the old one only with `withOld`) a link-target record of
    // its reference text and the heading at or before it. Nothing for a scratch record.
    void NotifyOutlineChange(const CRecordRef& from, const CRecordRef& to, int value, CDocStyleTable* styles,
                             bool withOld);

    // The preamble (while it is dirty) and the outline (while it changed) as their streams of typed records in the
    // working file, and read back from them when a working file is reopened. Whether all was written or read.
    bool WritePreambleRecords();
    bool ReadPreambleRecords();
    bool WriteOutlineRecords();
    bool ReadOutlineRecords();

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

    // The exchange form of a whole table: "\PARA{" + record + "}" for each record as it stands now; whether the
    // table had records. A record that cannot be read is skipped with message 4832.
    bool GetTableText(CEditController* editor, CByteBuffer& out);
    // Replaces the editor's table by the records of a table text; a text that holds none leaves the table as it was
    // and answers false. What follows the last record is ignored.
    bool InsertParaItems(CEditController* editor, const CCharString& text);
    // Replaces the editor's table by the blocks of a block text from the position: the text before the first
    // separator is a body that gets a header of the kind (with the editor's default tag when a style table is
    // given), every block after one a complete record.
    bool ReplaceTableWithBlocks(CEditController* editor, const CByteBuffer& text, uint32_t position,
                                CDocStyleTable* styles, int kind);
    // The body of the first record of the editor's table as its loaded paragraph writes it; `work` keeps the header.
    // Whether the paragraph was loaded.
    bool GetFirstParagraphBody(CEditController* editor, CByteBuffer& out, CByteBuffer& work);

    // Keys in the editor's table: whether the key (cut to CKeyTable::MAX_KEY) is there with any kind; each key of the
    // kind (0 any) as two NUL-terminated texts, the key and its kind in decimal, and their count.
    bool HasKey(CEditController* editor, const char* key) const;
    int ListKeys(CByteBuffer& out, int kind, CEditController* editor) const;
    // The key table in chunks of the working file: each entry as the key, its record's reference text and its kind,
    // NUL-terminated, the chunk kept below CHUNK_LIMIT. WriteKeyChunk fills the chunk from the entry `next`, which
    // moves past the entries written; false when none was left. ReadKeyChunk registers the entries; a key in use
    // already gives message 4980 and the first one stays.
    bool WriteKeyChunk(CByteBuffer& buffer, size_t& next) const;
    bool ReadKeyChunk(const CByteBuffer& buffer, uint32_t position, int version);
    // The key table's chunk stream in the working file.
    bool WriteKeyRecords();
    bool ReadKeyRecords();

    // Every table's pending undo step freed; unless the paragraphs go too (`drop`), every loaded paragraph forgets
    // what it kept of the editor's view, to be laid out afresh.
    void DropUndoSteps(CEditController* editor, bool drop);
    // The document-information dialog's copy of the preamble, and the preamble taking the values back (the working
    // file then changed unless it is read-only).
    void GetPreamble(CPreamble& target) const { target.Assign(m_preamble); }
    void SetPreamble(const CPreamble& source);

    // The label of a list item at the environment level: a bullet, or the item's number among the items of its list
    // before it, in the style the tag's property gives for the nesting depth. Whether there is one.
    bool GetListLabelText(CCharString& text, int level, CParagraph& paragraph);

    // The form (doc_content_forms.cpp): the input fields of the document's records in the form field table, and
    // the submission of their values through the form library named by setting {1052, 1053} in the program's
    // folder, with the options of setting {1052, 1054}; the form's METHOD and ACTION stand in preamble slot 59.
    // Answers of FormFieldEvent: a field that could not be registered; a click that changed a field.
    enum : int { FORM_REGISTER_FAILED = 3, FORM_FIELD_CHANGED = 4 };
    // Paragraph notices (CParagraph::NotifyContent): checked radio buttons are cleared; fields bring their values
    // up to date.
    enum : int { PARAGRAPH_CLEAR_RADIO_BUTTONS = 5, PARAGRAPH_UPDATE_FIELDS = 10 };
    // An input field's notice (the kinds of the forms channel): registered (not while a paragraph is loaded, whose
    // fields the table holds already), changed, re-attached, removed (not while records go into an undo step),
    // clicked.
    int FormFieldEvent(int what, const COwnerNotice& notice, CParagraph& paragraph);
    // The field of a paragraph of the document comes into the table; the data takes what was stored (a fresh value
    // for a field equal to one there, a new radio button unchecked).
    bool RegisterFormField(CFormFieldData& data, CParagraph* paragraph);
    bool UnregisterFormField(const CFormFieldData& data, CParagraph* paragraph);
    // With old data of another kind the field is registered anew; else the node of the old data (the first of the
    // name and kind without one) takes the data. Whether the data took a fresh registration.
    bool UpdateFormField(CFormFieldData& data, const CFormFieldData* old, CParagraph* paragraph);
    // The field's node takes the record of the paragraph that now holds it.
    bool ReplaceFormField(const CFormFieldData& data, CParagraph* paragraph);
    // The names of the fields of the kind (0 any) in the editor's table, each with its NUL; their count.
    int ListFormFieldNames(CByteBuffer& out, int kind, CEditController* editor) const;
    // The table in chunks of the working file: each node as its data and its record's reference text, the chunk kept
    // below CHUNK_LIMIT. WriteFormFields fills the chunk from node `next`, which moves past the nodes written; false
    // when none was left. ReadFormFields registers the nodes as they were written.
    bool WriteFormFields(CByteBuffer& buffer, size_t& next) const;
    bool ReadFormFields(const CByteBuffer& buffer, uint32_t position);
    bool WriteFormFieldRecords();
    bool ReadFormFieldRecords();
    // Sends the form's fields (after the click point of a picture submit, as its name with ".x" and ".y") and opens
    // the answer as a new document; every failure is shown. Whether an answer was opened.
    bool SubmitForm(CParagraph* paragraph, const DevicePoint* point, const CFormFieldData* field);
    const CFormFieldTable& GetFormFieldTable() const { return m_forms; }

    // As the owner of the paragraphs it loads.
    // Keys (channel 1), headings (channel 2) and form fields (channel 3) that the paragraphs' objects report. For a
    // key made or read: 2 registered, 1 in use already.
    int OnParagraphNotice(CParagraph& paragraph, int type, int code, const COwnerNotice& notice) override;
    int GetListLabel(CParagraph& paragraph, CCharString& text, int level, CDocObject*) override {
        return GetListLabelText(text, level, paragraph) ? 1 : 0;
    }
    CDocumentHost* GetDocumentHost() override { return m_host; }
    CCasSession* GetCasSession() override { return CasSessionOf(m_host); }
    CMessageService* GetMessageService() const override { return MessageServiceOf(m_host); }
    CAppServices* GetAppServices() const override { return AppServicesOf(m_host); }
    // The automatic equation numbers of the records before the paragraph's, from their written form
    // (doc_content_equation_numbers.cpp). Counts are kept per record until an edit before it forgets them.
    int CountEquationNumbersBefore(CParagraph& paragraph) override;
    // The document's folder; while it has no path yet, the folder of the file it is being read from.
    CCharString GetPictureFolder() override;
    // An edit from the paragraph on: the counts kept for the records after it go.
    void ForgetEquationNumbersAfter(CParagraph& paragraph);
    std::shared_ptr<CNumberingEvents> GetNumberingEvents() const override { return m_numberingEvents; }

private:
    // The document header and the chunk streams that changed, then the header block committed.
    bool WriteDocumentRecords(int mode);
    // The graphics store's records of type 6, all of them.
    bool WriteGraphicsRecords(bool keep);
    // Reading a LaTeX file through the style's filter library (doc_content_read.cpp) into a new working file at the
    // working path: the records, keys, definitions, preamble and front matter the filter hands out, then the
    // outline. A reading that stopped early (an error code or a record that cannot be stored whole) keeps what was
    // read and opens read-only, so that a save cannot replace the file with the part read.
    bool ReadLatexFile(CStyleFilterDll* filter, const CPathName& working, const CPathName& document,
                       const CPathName& kept, CDocStyleTable* styles);
    // The records up to the end of the input or an error code (then false).
    bool ReadFilterRecords(CStyleFilterDll& filter);
    // The keys and input fields of a record read; a second key of one text and kind is refused, its text kept for
    // the note of message 4980 that the status line shows once the file is read.
    void RegisterRecord(const StyleFilterRecord& record, const CRecordRef& reference);
    void ReadFilterDefinitions(CStyleFilterDll& filter, CDocStyleTable* styles);
    void ReadFilterPreamble(CStyleFilterDll& filter, const CPathName& kept);
    // The front matter as records of the "Abstract" table, one per piece between "\\".
    void ImportFrontMatter(const StyleFilterFrontItem* items);
    // The outline entries of the headings of "MAIN".
    void BuildOutline(CDocStyleTable* styles);
    // A class line whose style-file slot names a DOCSTYLE line of a style file takes that line's value.
    bool ReapplyDocStyle(CPreambleText& text);
    bool FindDocStyle(const CCharString& file, const CCharString& section, CCharString& line);
    void ReadGraphicsRecords(const CPathName& document);
    void ReadDefinitionRecord(CDocStyleTable* styles);
    // The style table locates and loads the style file the preamble names; whether it did.
    bool TakePreamble(CDocStyleTable* styles, bool force);
    bool StandOn(int handle, const CRecordRef& target);
    // The text of the paragraph's record: its header made to match, then its body; its length, 0 on failure.
    uint32_t BuildRecordText(CRecordRef& reference, CParagraph& paragraph, CByteBuffer& record);
    // The record's text as it stands now: a modified loaded paragraph written out, else the record as stored.
    uint32_t ReadCurrentText(CRecordRef& reference, CByteBuffer& buffer);
    // The pictures of the frames of a record that left the document are set aside while an undo may bring them
    // back.
    void SetAsidePictures(const std::string& record);
    // No undo can bring back the frames set aside from the table's records (every table's when null): their
    // pictures are dropped.
    void DropSetAsidePictures(const char* table);
    // The remembered ordinal follows inserts and deletes made through the content.
    void NoteInserted(const CRecordRef& reference);
    void NoteDeleted(const CRecordRef& reference);
    int HeadingDepth(CDocStyleTable* styles) const;
    // A link-target record of a position for the document host.
    CLinkTarget LocationRecord(const CRecordRef& position, int value, CDocStyleTable* styles) const;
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
    // The same for the form fields, kept under the reference text of the undo copy.
    void CollectFieldsOfRecord(const CRecordRef& record, const std::string& undoCopy, CUndoStep& step);
    void RestoreFieldsOfRecord(const std::string& undoCopy, const CRecordRef& record, const CUndoStep& step);
    // A record of the document whose fields the table keeps (not of a scratch table or a print copy).
    bool HoldsForms(const CRecordRef& reference) const;
    // A field reported by a paragraph being loaded, registered as it stands unless the record's node is there.
    bool RegisterLoadedField(CFormFieldData& data, CParagraph* paragraph);
    // The input-field text of a record the filter handed out, registered as it stands.
    void RegisterInputFieldText(const CCharString& text, const CRecordRef& reference);
    int ClickFormField(CFieldAttributes& field, const DevicePoint& point, CParagraph& paragraph);
    // The loaded paragraph of the record clears its checked radio buttons.
    void ClearRadioButtons(const CRecordRef& reference);

    std::unique_ptr<CRecordStore> m_store;
    CRecordStore* m_scratchStore;
    CSettingsStore* m_settings;
    bool m_printCopy;
    // The first key the file being read defines twice; empty when none.
    std::string m_secondKey;
    int m_accessMode = ACCESS_READ_WRITE;
    int m_currentOperation = 0;
    bool m_showCacheStatistics = false;
    // Members go in reverse order: the cache and the handles give their record handles back while the tables live,
    // and the tables go while the store is open.
    CDocTableList m_tables;
    CDocHandleTable m_handles;
    CParagraphCache m_cache;
    CKeyTable m_keys;
    CFormFieldTable m_forms;
    COutlineList m_outline;
    CRangeList m_ranges;
    CPreamble m_preamble;
    CDocumentHost* m_host = nullptr;
    // The file the content was read from.
    CPathName m_readFrom;
    // The address a fetched document came from; empty for a file.
    CPathName m_webSource;
    std::unique_ptr<CGraphicsStoreBase> m_graphics;
    // The graphics records have not been written since the paragraphs were read from LaTeX.
    bool m_graphicsUnwritten = false;
    bool m_upToDate = false;
    std::map<CRecordTable*, std::unique_ptr<CUndoStep>> m_undoSteps;
    // The last ordinal computed, and its record.
    CRecordRef m_ordinalRef;
    // The equation numbers before a record of a table, by the record's order key: a map in document order, so that
    // an edit forgets those after it at once; all are forgotten when order keys were given anew, or when the counts
    // of another table are asked for.
    std::map<std::pair<const CRecordTable*, std::string>, int> m_equationNumbersBefore;
    const CRecordTable* m_equationNumbersTable = nullptr;
    uint64_t m_equationNumbersKeys = 0;
    const std::shared_ptr<CNumberingEvents> m_numberingEvents = std::make_shared<CNumberingEvents>();
    // Forgets every count kept unless they are of this table and its order keys were not given anew since.
    void CheckEquationNumberKeys(const CRecordTable& table);
    int m_ordinal = 0;
    ParagraphConstructor m_makeParagraph;
};
