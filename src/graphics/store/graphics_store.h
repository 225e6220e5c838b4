#pragma once

#include "foundation/handle_array.h"
#include "graphics/store/graphic_entry.h"
#include "storage/graphics_store.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CAppServices;
class CByteBuffer;
class CMessageService;
class CSettingsStore;
// The file entries of one frame's property block, as the frame-text hooks collect them.
struct CFrameBlockScan;

// The graphics file store of one document: which picture file and temporary copy each frame uses, in each of the
// slots a frame's text lives in at once. Frames in the records name their files by alias (`file_alias`,
// `temp_alias`); the store maps the aliases to its entries, writes and reads the entries as the document's graphics
// records, rewrites frame text between aliases and paths, and resolves file names against its four folders (0 the
// document's folder, 1 the folder it was in before, 2 the program's picture folder, 3 the work folder).
class CGraphicsStore : public CGraphicsStoreBase, public CHandleArray {
public:
    // Records of type 6 hold at most this many bytes; the version below which a record is refused.
    enum : uint32_t { RECORD_CAPACITY = 29999, RECORD_VERSION = 0x20008, RECORD_OLDEST_REFUSED = 0x10000 };
    enum : uint16_t { SLOT_NONE = 0xFFFF };
    enum : int { FOLDER_DOCUMENT = 0, FOLDER_PREVIOUS = 1, FOLDER_PROGRAM = 2, FOLDER_WORK = 3, FOLDERS = 4 };
    // The old alias of each renamed entry and its new one.
    using AliasRenames = std::map<std::string, std::string>;

    // The temporary extension comes from the user's settings (".svg" without them), the program's picture folder from
    // the application's folder 10008 (none without an application). The pictures live in the manager, which outlives
    // the store; without one the store keeps file references only. The store's messages are queued in the service
    // (none: they are dropped).
    CGraphicsStore(CGraphicsManager* manager, CSettingsStore* settings, CMessageService* messages, CAppServices* app);
    ~CGraphicsStore() override;

    // The document's content.
    bool ReadChunk(const CByteBuffer& buffer, int index, int version) override;
    bool WriteChunk(CByteBuffer& buffer, int index, int version, bool keep) override;
    bool IsModified() const override { return m_modified; }
    CGraphicsManager* GetGraphicsManager() const override { return m_manager; }
    void SetRecordQueries(CGraphicsRecordQueries* queries) override { m_queries = queries; }
    uint32_t SetSlotMode(uint32_t word, const char* record) override;
    bool RewriteFramesInText(CByteBuffer& text, bool exportDirection) override;
    void AttachPendingEntries(const char* record) override;
    bool TakeOwnAliases(const char* record, CByteBuffer& text) override;
    void FollowRecordText(const char* record, const CByteBuffer& text) override;
    int ReleaseRecord(const char* record) override;
    bool HasSetAside() const override;
    void DropSetAside(const char* table, const CByteBuffer& unwritten) override;
    void SetDocumentFolders(const char* documentPath, const char* previousPath) override;
    void EndClipboardMode() override;
    void ReportMissingFiles() override;
    void SetSaveKind(uint32_t kind, uint32_t flags) override;
    void Flush() override { m_options &= ~SAVE_FLAGS; }
    // The save flags (kind and flags) join the option word until Flush. Unless they leave files where they are,
    // copies the pictures kept relative to the document that lie outside its folder into the work folder (files the
    // program made there itself are moved), so that the document and its pictures travel together; the entries of
    // live records that are not scratch copies take their live references as stored ones.
    void SyncForSave(uint32_t flags = GRAPHICS_SAVE_ORDINARY);
    void SetPicturesTravel(int travel) override { m_travel = travel; }
    bool HasPicturesOutside(const char* folder) const override;
    void SetTypesetFolder(const char* folder) override;
    bool NamesFilesTexCannotRead() const override;

    // Folders: a folder equal to one before it is left empty.
    void SetFolder(int n, const std::string& path);
    uint32_t GetSlotMode() const override { return m_mode; }
    const std::string& GetTempExtension() const { return m_tempExtension; }

    // Entries.
    // A new entry bound to the record (the current record when null), copied from the template's source slot into
    // the word's target slot when a template is given; aliases taken from the counter when none are given. The
    // store is marked modified unless the mode word is neutral.
    int NewEntryForHandle(int templateHandle, uint32_t word, const char* record, const char* fileAlias,
                          const char* tempAlias, bool pending);
    int NewEntry(const char* record, const char* fileAlias, const char* tempAlias, bool pending);
    void RemoveEntry(int handle);
    CGraphicEntry* GetEntry(int handle) const;
    CGraphicEntry* FindByAlias(const std::string& alias) const;
    // Locates both files and puts them in the word's target slot of a new entry; the new handle (0 on failure).
    int AddFilePair(const std::string& file, uint32_t fileStates, const std::string& temp, uint32_t tempStates,
                    uint32_t word, const char* fileAlias, const char* tempAlias, bool pending) override;
    // Drops the slot's reference and removes the entry when it is left empty; whether it went away.
    bool DropReference(int handle, uint32_t word) override;
    // One more use of the entry's picture for a copy of a frame: a new entry, pending and without aliases of its own
    // (the copy's text names the original's until its paragraph is written), holding a copy of the word's target
    // slot. A live copy changes nothing the records hold: the store stays unmodified.
    int DuplicateRef(int handle, uint32_t word) override;
    std::string GetLocatedFile(int handle, uint32_t word, bool temp) const override;
    // Points the word's target slot of the entry at another file (temporary copy with `temp`), located as
    // AddFilePair locates it; the entry keeps its aliases and the file named before is left as it is. Whether the
    // slot held a reference to re-point.
    bool ReplaceFile(int handle, const std::string& path, uint32_t states, uint32_t word, bool temp) override;
    // A frame's pending replacement: CommitPending makes the pending reference the live one (and drops the
    // set-aside one), SetAsidePending makes the live one pending; whether the entry had the reference to move.
    bool CommitPending(int handle) override;
    bool SetAsidePending(int handle) override;
    // A reference to the entry a frame's block names by alias (by the temporary alias when one is given): the word's
    // source slot is copied into its target slot of that entry when the entry is the current record's and the
    // transfer stays within one frame's text, else into a new entry made from it. The handle; 0 when no entry has
    // the alias.
    int AddByAlias(const std::string& fileAlias, uint32_t fileStates, const std::string& tempAlias, uint32_t tempStates,
                   uint32_t word) override;
    // The copies go into the mode word's target slot when that is 1 or 6 (else 1).
    bool CopyRecordReferences(const char* record, const CByteBuffer& text, CByteBuffer& out, bool copyLive) override;
    // The text with its frames' aliases renamed into out; whether any was.
    bool RenameAliasesInText(const CByteBuffer& text, CByteBuffer& out, const AliasRenames& renames) const;
    // Aliases while the text stays in the document's records (target slot 0, 1, 5 or 6).
    using FileTexts = CGraphicFileTexts;
    bool GetFileTexts(int handle, uint32_t word, FileTexts& texts) override;

    // The slot's picture (picture_operations.cpp).
    // Changes made under a neutral mode word with no save under way leave the store unmodified.
    bool SetStateFlags(int handle, uint32_t set, uint32_t clear, uint32_t word) override;
    uint32_t SetPictureFlags(int handle, uint32_t set, uint32_t clear, uint32_t word) override;
    uint32_t GetPictureInfo(int handle, uint32_t word) override;
    bool MarkFile(int handle, uint32_t flags, uint32_t word, bool temp) override;
    int GetFileText(int handle, uint32_t word, bool temp, std::string& text, uint32_t& states) override;
    int RefreshRef(int handle, uint32_t word) override;
    bool MakeTempCopy(int handle, uint32_t word) override;
    int DuplicateForRecord(int handle, const char* record, uint32_t word) override;
    DeviceSize GetPictureExtent(int handle, uint32_t word) override;
    int TestPicture(int handle, uint32_t word) override;
    int AddClipboardPicture(const char* record, uint32_t word) override;
    bool DrawPicture(int handle, uint32_t word, COutputDevice& device, LayoutKey view, DevicePoint position,
                     DeviceSize size, const FixRect& shown) override;
    DeviceSize GetDrawLimits(int handle, uint32_t word, COutputDevice& device, LayoutKey view) override;
    // Nothing is written for a picture not read yet, or without a work folder.
    bool CopyPicture(int handle, uint32_t word) override;
    bool ExportPicture(int handle, uint32_t word) override;

    // Pictures a view renders (view_pictures.cpp).
    int AddViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags,
                       uint32_t word) override;
    bool UpdateViewPicture(int handle, CViewPictureSource& source, LayoutKey view, const FixRect& extent,
                           uint32_t flags, uint32_t word) override;

    // Records.
    // Fills one record of at most RECORD_CAPACITY bytes with whole items of the entries after `resume` (in handle
    // order); `resume` becomes the last handle done. Whether anything was written.
    bool WriteRecords(CByteBuffer& out, int& resume, uint32_t version, bool keep);
    // Reads every item of one record; an item whose lengths run past the record refuses the record's rest. False
    // only for a version that is refused.
    bool ReadRecord(const CByteBuffer& buffer, uint32_t version);

    // Frame text.
    // The hooks over one frame's property block: whether they wrote a rewritten block into out.
    bool ImportBlock(const std::string& block, CByteBuffer& out);
    bool ExportBlock(const std::string& block, CByteBuffer& out);

    // Locating files.
    // True when the file was found; the path is then its location. Written receives the path as given when it had
    // to be searched for. A path that names no regular file (a folder, a device, a pipe) is not found.
    bool ResolvePath(std::string& path, std::string& written);
    // A name in the path's folder that no file has: the name itself, else the stem followed by a base-62 number.
    bool MakeUniqueName(std::string& path) const;
    bool LocateFolder(std::string& path, std::string& written, int& status) override;
    // A new name of the graphics manager's form in the folder (the work folder when empty), with the path's
    // extension or the temporary extension.
    void MakeTempName(std::string& path, const std::string& folder) const;
    // The files met that could not be found, in the order met.
    const std::vector<std::string>& GetMissingFiles() const { return m_missing; }

private:
    void CreateItem() override;
    void CopyItem(void* object) override;
    void DestroyItem(void* object) override;

    static bool IsNeutral(uint32_t word);
    // The picture of a reference while the store has a manager; 0 otherwise.
    int PictureOf(const CGraphicFileRef* reference) const;
    // The word's target slot of the entry, null when either is missing.
    CGraphicFileRef* SlotOf(int handle, uint32_t word) const;
    // A new entry, pending and without aliases, holding a copy of the model's slot `from` in slot `to`; the store
    // stays unmodified.
    int CopyIntoNewEntry(int handle, int from, int to);
    // AddByAlias for the entry its alias named.
    int TakeAliasReference(CGraphicEntry& named, uint32_t fileStates, uint32_t tempStates, uint32_t word);
    void MarkModified();
    std::string TakeAlias();
    void RaiseAliasCounter(const std::string& alias);
    void SetAliases(CGraphicEntry& entry, const char* fileAlias, const char* tempAlias);
    int TargetSlot(uint32_t word) const;
    int SourceSlot(uint32_t word) const;
    bool WriteItem(CGraphicEntry& entry, CByteBuffer& out, uint32_t capacity, uint32_t& size, bool keep);
    // Whether the block was understood (a GRAPHIC or MAPLEPLOT block of our language) and its file entries.
    bool ScanBlock(const std::string& block, CFrameBlockScan& scan) const;
    void WriteBlock(const std::string& block, const CFrameBlockScan& scan, CByteBuffer& out) const;
    // Rewrites each frame's property block of the text that the rewriter takes into out; whether any was.
    using BlockRewriter = std::function<bool(const std::string& block, CByteBuffer& out)>;
    bool RewriteFrameBlocks(const CByteBuffer& text, CByteBuffer& out, const BlockRewriter& rewrite) const;
    bool RenameBlockAliases(const std::string& block, CByteBuffer& out, const AliasRenames& renames) const;
    // What one frame's block names its files by: the alias it finds its entry by (the temporary one for a valid
    // file), else the paths, with their states.
    struct FrameFiles {
        std::string alias;
        std::string file;
        std::string temp;
        uint32_t fileStates = 0;
        uint32_t tempStates = 0;
    };
    bool ReadFrameFiles(const std::string& block, FrameFiles& files) const;
    // The block with its file entries naming the entry by its aliases, into out; whether any changed.
    bool NameBlockByEntry(const std::string& block, const CGraphicEntry& entry, CByteBuffer& out) const;
    // The aliases the frames of a paragraph's text name their files by.
    std::set<std::string> NamedAliases(const CByteBuffer& text) const;
    // The alias each frame of the text finds its entry by (the temporary one for a valid file), in order.
    std::vector<std::string> FrameKeyAliases(const CByteBuffer& text) const;
    // The entry made earlier for the frame that names the alias (or paths) at that occurrence in the record's text,
    // when it still exists and, for an alias, holds the same files as the entry the alias names.
    CGraphicEntry* FrameCopy(const std::string& record, const std::string& named, int occurrence) const;
    // The entry a frame of the record's text takes when its paragraph is written: a copy of the entry it names when
    // that is another frame's, a new one for the files it names by path; null when it keeps what it names.
    CGraphicEntry* TakeOwnEntry(const std::string& record, const FrameFiles& files, int occurrence);
    // Whether the record's text as the document holds it now names the alias for a frame that has no copy.
    bool RecordHoldsAlias(const std::string& record, const std::string& alias);
    // A file the program made in the work folder becomes the reference's file (temporary copy), named beside the
    // document so that it travels with it.
    void TakeMadeFile(CGraphicEntry& entry, CGraphicFileRef& reference, const std::string& path, bool temp) const;
    // The path as the document keeps it for the slot: relative to the document's folder when the kind is kept so.
    std::string WrittenPath(const CGraphicEntry& entry, const std::string& path, const std::string& written,
                            bool temp) const;
    bool IsRegularFileAt(const std::string& path) const;
    // The slot's reference when it counts for what a save writes and brings along.
    static const CGraphicFileRef* SavedSlot(const CGraphicEntry& entry, int slot);
    // The name an export to the target slot writes for a file: where it is for the clipboard, whose copy may go into
    // another document; a name TeX can read for typesetting; else the path as the document keeps it.
    std::string ExportedName(const CGraphicEntry& entry, const std::string& located, const std::string& written,
                             bool temp, int target);
    // The name a typesetting export writes for a file: the text itself when TeX can read it, else the name of a copy
    // in the typesetting folder; empty when no copy can be made, so that the frame is typeset as an empty box
    // rather than stopping TeX.
    std::string TypesetName(const std::string& located, const std::string& text);
    void NoteMissing(const std::string& path);
    // Says once that the name given for a picture is no file.
    void NoteRefused(const std::string& path);
    // Pictures leave a document over the clipboard as copies in the program's temporary folder, so that a paste
    // finds them after their document or its folder went away. The copy of a located file (made once per file and
    // contents; the file itself when no copy can be made).
    std::string ClipboardCopy(const std::string& located);
    // Whether the path names a clipboard copy; when the file it was made from still holds the same bytes, the path
    // becomes that file's.
    static bool TakeClipboardOriginal(std::string& path);
    static bool SameContents(const std::string& a, const std::string& b);
    // Copies (or, for a file the program made, moves) one file into the work folder, under its written path when
    // that stays inside; the new path, or empty on failure.
    std::string BringIntoWorkFolder(const std::string& path, const std::string& written, bool madeHere);

    // Pictures a view renders. Draws the picture when asked and writes it into the path, a new file of the work folder
    // when the path is empty (removed again when nothing was written); whether it was written.
    bool RenderViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags,
                           std::string& path);
    // Whether the store made the file for a view picture and no entry but the given one names it: only such a file
    // is written again in place, never a user's, nor one that a copy of the frame still shows.
    bool IsOwnViewFile(int handle, const std::string& path) const;

    CGraphicsManager* m_manager;
    CMessageService* m_messages;
    std::array<std::string, FOLDERS> m_folders;
    std::string m_tempExtension;
    bool m_modified = false;
    std::map<std::string, int> m_aliases;
    std::string m_currentRecord;
    uint32_t m_mode = GRAPHICS_MODE_NONE;
    std::string m_aliasCounter = "1";
    // Bits 0 to 4 are the save flags (GRAPHICS_SAVE_*).
    enum : uint32_t { SAVE_FLAGS = 0x1F };
    uint32_t m_options = 0;
    CGraphicsRecordQueries* m_queries = nullptr;
    // The copies of frames that name another frame's entry, by record: the alias a frame names with its occurrence
    // in the record's text, and the alias of the copy made for it.
    std::map<std::string, std::map<std::string, std::string>> m_frameCopies;
    std::vector<std::string> m_missing;
    std::vector<std::string> m_refused;
    size_t m_missingReported = 0;
    int m_writeResume = 0;
    std::string m_typesetFolder;
    int m_travel = PICTURES_TRAVEL_UNASKED;
    // The copies made for typesetting, by the file they copy.
    std::map<std::string, std::string> m_typesetCopies;
    // The files the store made for pictures a view rendered.
    std::set<std::string> m_viewFiles;
};
