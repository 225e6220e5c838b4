#pragma once

#include "document/objects/device_types.h"

#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CGraphicsManager;
class COutputDevice;
struct FixRect;
class CViewPictureSource;

// The contexts in which a frame's reference to its files lives at once: the live frame, the document's stored
// records, copies for typesetting and for the written records, the clipboard, a pending replacement and records set
// aside.
enum : int {
    GRAPHIC_SLOT_LIVE = 0,
    GRAPHIC_SLOT_STORED = 1,
    GRAPHIC_SLOT_TYPESET = 2,
    GRAPHIC_SLOT_WRITTEN = 3,
    GRAPHIC_SLOT_CLIPBOARD = 4,
    GRAPHIC_SLOT_PENDING = 5,
    GRAPHIC_SLOT_ASIDE = 6,
    GRAPHIC_SLOTS = 7
};

// The texts that name an entry's files in a frame's block: its aliases while the text stays in the document's
// records, else the paths as the document keeps them, with their file states.
struct CGraphicFileTexts {
    std::string file;
    std::string temp;
    uint32_t fileStates = 0;
    uint32_t tempStates = 0;
    bool aliases = false;
};

// What the store tells of a slot's picture: it can be shown (a file of it is there), and which of its files is
// there, the temporary copy before the file.
enum : uint32_t { PICTURE_INFO_AVAILABLE = 0x200, PICTURE_INFO_FILE = 0x400, PICTURE_INFO_TEMP = 0x800 };

// How a view picture is rendered: its file is written; it is also drawn once on the view.
enum : uint32_t { VIEW_PICTURE_WRITE = 1, VIEW_PICTURE_DRAW = 2 };

// The status LocateFolder gives a path whose folder takes no new files.
enum : int { PATH_STATUS_NOT_WRITABLE = 4 };

// Which file GetFileText answered with.
enum : int { FILE_TEXT_NONE = 0, FILE_TEXT_FILE = 1, FILE_TEXT_TEMP = 2 };

// Mode words of a document's graphics store: the high half names the slot an operation reads, the low half the slot
// it writes (0xFFFF none). The content sets one around every transfer of paragraph text.
enum : uint32_t {
    GRAPHICS_MODE_NONE = 0xFFFFFFFF,
    GRAPHICS_MODE_SET_ASIDE = 6,
    GRAPHICS_MODE_CLIPBOARD_BEGIN = 0x8004,
    GRAPHICS_MODE_TYPESETTING = 0x10002,
    GRAPHICS_MODE_CLIPBOARD = 0x10004,
    GRAPHICS_MODE_SAVING = 0x1FFFF,
    GRAPHICS_MODE_LOADING = 0x20001,
    GRAPHICS_MODE_PASTING = 0x40001,
    GRAPHICS_MODE_BRING_BACK = 0x60001
};

// The kind of a save the store is told of, and its flags: typesetting copies are made without moving any file;
// pictures are kept relative to the document's folder; the working file is kept beside the document while the
// pictures did not change; the user's files are left where they are (a new or read-only target, or a save that writes
// no LaTeX file).
enum : uint32_t {
    GRAPHICS_SAVE_ORDINARY = 1,
    GRAPHICS_SAVE_TYPESETTING = 5,
    GRAPHICS_SAVE_RELATIVE = 0x20,
    GRAPHICS_SAVE_FLAG_LEAVE_FILES = 4,
    GRAPHICS_SAVE_FLAG_KEPT_UNCHANGED = 8
};

// What a save under a new name does with pictures that lie outside the new folder: nothing was asked (those kept
// relative to the document are brought along), they travel (copied beside the new file), or they stay where they are
// (named by paths that still find them).
enum : int { PICTURES_TRAVEL_UNASKED = 0, PICTURES_TRAVEL = 1, PICTURES_STAY = 2 };

// What a document's graphics store asks the content about the paragraph records that hold frames, each given by its
// reference text.
class CGraphicsRecordQueries {
public:
    virtual ~CGraphicsRecordQueries() = default;
    // The record's paragraph is loaded: its frames are objects being edited.
    virtual bool RecordIsLive(const char* record) = 0;
    // The record belongs to a scratch table or one of the program's temporary store (an editor's copy of a part of
    // the document), whose text never reaches the document's file as it stands.
    virtual bool RecordIsSuppressed(const char* record) = 0;
    // The record was deleted from its table: its text lives on only in an undo step's copy.
    virtual bool RecordIsMarked(const char* record) = 0;
    // The record's text as the document holds it now: its paragraph's when that changed since it was written.
    virtual bool ReadRecordText(const char* record, CByteBuffer& text) = 0;
    // Marks the record's paragraph changed, so that it is written back and the document saved.
    virtual void CommitRecord(const char* record) = 0;
};

// The pictures of one document, as the content sees them. The frames and graphics layer keeps them; the document's
// record file holds them as a stream of typed records of type 6, index 0, 1, 2, ..., which the content hands over
// chunk by chunk. In the records, frames name their files by alias; in LaTeX, on the clipboard and for typesetting
// by path: the store rewrites the frames of a paragraph's text when it crosses.
class CGraphicsStoreBase {
public:
    virtual ~CGraphicsStoreBase() = default;
    // Expires with the store: a frame that outlives its document (in an undo step or a copy) holds nothing to drop.
    std::weak_ptr<const void> GetLifetime() const { return m_lifetime; }
    // The application's graphics manager, in which the document's pictures live (it outlives the store); none when
    // the store keeps file references only.
    virtual CGraphicsManager* GetGraphicsManager() const { return nullptr; }
    // Takes chunk `index` read from the record file; false when it takes no more, which ends the reading.
    virtual bool ReadChunk(const CByteBuffer& buffer, int index, int version) = 0;
    // Fills the buffer with chunk `index` to be written; false when the stream has ended. With `keep` the store
    // keeps what it wrote out.
    virtual bool WriteChunk(CByteBuffer& buffer, int index, int version, bool keep) = 0;
    // Whether pictures changed since the store was last written; cleared by the store when it writes.
    virtual bool IsModified() const = 0;
    // Sets the mode word (GRAPHICS_MODE_*) and, when given, the record (its reference text) that new entries are
    // bound to; the previous word.
    virtual uint32_t SetSlotMode(uint32_t word, const char* record) = 0;
    // The content that answers the store's questions about records; null for none.
    virtual void SetRecordQueries(CGraphicsRecordQueries* queries) = 0;
    // The frame-block hook over one paragraph's text: file names become aliases (import) or aliases file names
    // (export), under the mode word; whether the text changed.
    virtual bool RewriteFramesInText(CByteBuffer& text, bool exportDirection) = 0;
    // For the text of a record being copied into another table: the record's stored references (its live ones too
    // with copyLive) go to new pending entries, which AttachPendingEntries binds to the copy, and the text's frames
    // are renamed to them into out. Whether out holds the renamed text.
    virtual bool CopyRecordReferences(const char* record, const CByteBuffer& text, CByteBuffer& out, bool copyLive) = 0;
    // Binds the entries made for a record that did not exist yet to it, once it does.
    virtual void AttachPendingEntries(const char* record) = 0;
    // Before the record's text is written: a frame that names the entry of a frame another record (or an earlier
    // frame of this text) still holds is a copy of that frame, and is given a copy of the entry under aliases of its
    // own in the text. A copy of a frame is renamed the same way each time its paragraph is written. Whether the
    // text changed.
    virtual bool TakeOwnAliases(const char* record, CByteBuffer& text) = 0;
    // The record's text was written (empty: the record left the document): the pictures of frames it no longer
    // holds are set aside, out of the records a save writes, while an undo may bring them back; those of set-aside
    // frames it holds again come back under their own aliases, bound to the record.
    virtual void FollowRecordText(const char* record, const CByteBuffer& text) = 0;
    // The record left the document for good: its stored references go (and, for a deleted record, the set-aside
    // ones first); the entries left forget the record. The number of entries kept.
    virtual int ReleaseRecord(const char* record) = 0;
    // Whether pictures are set aside.
    virtual bool HasSetAside() const = 0;
    // No undo can bring back the frames set aside from the table's records (every table's when null): their
    // pictures are dropped, but for those of frames that the paragraphs not yet written back (their texts in
    // `unwritten`) hold again.
    virtual void DropSetAside(const char* table, const CByteBuffer& unwritten) = 0;
    // The document's folder, and the one it was in before (when none is given, the folder it had until now).
    virtual void SetDocumentFolders(const char* documentPath, const char* previousPath) = 0;
    // Ends a copy to the clipboard: the clipboard's uses of pictures are kept for the pasted copy.
    virtual void EndClipboardMode() = 0;
    // Says, once, which picture files of the document could not be found.
    virtual void ReportMissingFiles() = 0;
    // Before the document is saved: the kind of the save (GRAPHICS_SAVE_*) and its flags (GRAPHICS_SAVE_FLAG_*),
    // which hold until Flush; unless they leave files where they are, the pictures kept relative to the document
    // are brought into its folder.
    virtual void SetSaveKind(uint32_t kind, uint32_t flags) = 0;
    // After the save: its kind and flags are dropped.
    virtual void Flush() = 0;
    // What the next save does with pictures outside the document's folder (PICTURES_*); it applies once.
    virtual void SetPicturesTravel(int travel) = 0;
    // Whether a picture file of the document lies outside the folder: the document saved there would not find it
    // beside itself. Files the program made itself always go along and do not count.
    virtual bool HasPicturesOutside(const char* folder) const = 0;
    // The folder a typesetting export is written to: pictures whose names TeX cannot read are typeset from copies
    // made there under names it can.
    virtual void SetTypesetFolder(const char* folder) = 0;
    // Whether a picture of the document has a name TeX cannot read, so that the document's own file cannot be
    // typeset as it stands.
    virtual bool NamesFilesTexCannotRead() const = 0;

    // The references frames hold (slot words as the mode word; 0 is no entry).
    virtual uint32_t GetSlotMode() const = 0;
    // Locates both files and puts them in the word's target slot of a new entry.
    virtual int AddFilePair(const std::string& file, uint32_t fileStates, const std::string& temp, uint32_t tempStates,
                            uint32_t word, const char* fileAlias, const char* tempAlias, bool pending) = 0;
    // A reference to the entry a frame's block names by alias.
    virtual int AddByAlias(const std::string& fileAlias, uint32_t fileStates, const std::string& tempAlias,
                           uint32_t tempStates, uint32_t word) = 0;
    // A copy of the word's target slot of the entry in a new entry, one more use of the same picture.
    virtual int DuplicateRef(int handle, uint32_t word) = 0;
    // Drops the slot's reference; whether the entry went away with it.
    virtual bool DropReference(int handle, uint32_t word) = 0;
    virtual bool ReplaceFile(int handle, const std::string& path, uint32_t states, uint32_t word, bool temp) = 0;
    virtual bool CommitPending(int handle) = 0;
    virtual bool SetAsidePending(int handle) = 0;
    virtual bool GetFileTexts(int handle, uint32_t word, CGraphicFileTexts& texts) = 0;
    // Where the file (temporary copy) of the word's target slot lies; empty when the slot holds none.
    virtual std::string GetLocatedFile(int handle, uint32_t word, bool temp) const = 0;

    // The operations on the picture of the word's target slot (the source slot's where said). A store without
    // pictures answers them with these neutral values: nothing, false, 0 by 0.
    // Sets and clears bits of the slot's file states (0x10 on the file alone, 0x100 the entry's relative marks).
    virtual bool SetStateFlags(int /*handle*/, uint32_t /*set*/, uint32_t /*clear*/, uint32_t /*word*/) {
        return false;
    }
    // Sets and clears the picture's flags; the flags it has now.
    virtual uint32_t SetPictureFlags(int /*handle*/, uint32_t /*set*/, uint32_t /*clear*/, uint32_t /*word*/) {
        return 0;
    }
    // PICTURE_INFO_* of the picture.
    virtual uint32_t GetPictureInfo(int /*handle*/, uint32_t /*word*/) { return 0; }
    // Ors flags into the picture's file (temporary copy) as the graphics manager caches it; 0x100 given for the file
    // keeps its path relative.
    virtual bool MarkFile(int /*handle*/, uint32_t /*flags*/, uint32_t /*word*/, bool /*temp*/) { return false; }
    // The path of the file (temporary copy) as the document keeps it and its states; the other file's when the one
    // asked for is missing. FILE_TEXT_* of the file given.
    virtual int GetFileText(int /*handle*/, uint32_t /*word*/, bool /*temp*/, std::string& /*text*/,
                            uint32_t& /*states*/) {
        return FILE_TEXT_NONE;
    }
    // Which of the picture's files are there now and whether one changed since it was read (the graphics manager's
    // FILES_* bits); 0 when neither is there.
    virtual int RefreshRef(int /*handle*/, uint32_t /*word*/) { return 0; }
    // The picture's temporary copy carried to a new name in the work folder; whether it is there.
    virtual bool MakeTempCopy(int /*handle*/, uint32_t /*word*/) { return false; }
    // A new entry for the record holding the word's source slot of the entry in its target slot; the entry gives the
    // source slot up (and goes when left empty). The new handle, 0 when there was nothing to move.
    virtual int DuplicateForRecord(int /*handle*/, const char* /*record*/, uint32_t /*word*/) { return 0; }
    // The picture's size in view units as a new frame gives it; 0 by 0 when it cannot be read.
    virtual DeviceSize GetPictureExtent(int /*handle*/, uint32_t /*word*/) { return {}; }
    // Bit 0: the picture can be read and drawn.
    virtual int TestPicture(int /*handle*/, uint32_t /*word*/) { return 0; }
    // A folder where the file named by the path (as a frame gives it) can be written: the path becomes the file
    // there, written the name as given. The status is the path status of the file there (0 it exists, 1 it does
    // not), PATH_STATUS_NOT_WRITABLE when no folder takes new files. Whether a folder was found.
    virtual bool LocateFolder(std::string& /*path*/, std::string& /*written*/, int& status) {
        status = PATH_STATUS_NOT_WRITABLE;
        return false;
    }
    // A new entry for the record holding the picture the clipboard holds, made into a file of the work folder; the
    // handle, 0xFFFF when there is none (the graphics manager has said why).
    virtual int AddClipboardPicture(const char* /*record*/, uint32_t /*word*/) { return 0xFFFF; }
    // Draws the live picture over the rectangle (lower left corner and size), clipped to the part shown.
    virtual bool DrawPicture(int /*handle*/, uint32_t /*word*/, COutputDevice& /*device*/, LayoutKey /*view*/,
                             DevicePoint /*position*/, DeviceSize /*size*/, const FixRect& /*shown*/) {
        return false;
    }
    // The largest extents a drawing of the picture may take on the view's device.
    virtual DeviceSize GetDrawLimits(int /*handle*/, uint32_t /*word*/, COutputDevice& /*device*/, LayoutKey /*view*/) {
        return {};
    }
    // The picture, as read for display, written into a new file of the work folder (a drawing as SVG, a raster as
    // PNG), which becomes the slot's temporary copy; whether it was (a failure to write is said).
    virtual bool CopyPicture(int /*handle*/, uint32_t /*word*/) { return false; }
    // The picture added to what the clipboard holds; false when it holds none.
    virtual bool ExportPicture(int /*handle*/, uint32_t /*word*/) { return false; }

    // Pictures a view renders (a plot the engine made), held as the temporary file of a live reference taken by path
    // (pending, without aliases of its own: the frame's text names the file until its paragraph is written). Each
    // file is a new one of the work folder (the program's temporary folder without one), replaced only once
    // complete; it is written only with VIEW_PICTURE_WRITE (else nothing is kept and the answer is failure), and
    // with VIEW_PICTURE_DRAW the source also draws the picture once into the extent. AddViewPicture: the
    // new entry's handle; 0, with no entry or file left, when nothing was written. UpdateViewPicture: the slot's
    // picture written again, into its temporary file when the store made that file for a view picture and no other
    // entry names it, else into a new file that takes its place; whether it was written.
    virtual int AddViewPicture(CViewPictureSource& /*source*/, LayoutKey /*view*/, const FixRect& /*extent*/,
                               uint32_t /*flags*/, uint32_t /*word*/) {
        return 0;
    }
    virtual bool UpdateViewPicture(int /*handle*/, CViewPictureSource& /*source*/, LayoutKey /*view*/,
                                   const FixRect& /*extent*/, uint32_t /*flags*/, uint32_t /*word*/) {
        return false;
    }

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<const int>(0);
};

// Sets a store's mode word for a transfer of paragraph text and gives the previous one back when it ends.
class CGraphicsModeScope {
public:
    CGraphicsModeScope(CGraphicsStoreBase& store, uint32_t word)
        : m_store(store), m_previous(store.SetSlotMode(word, nullptr)) {}
    ~CGraphicsModeScope() { m_store.SetSlotMode(m_previous, nullptr); }
    CGraphicsModeScope(const CGraphicsModeScope&) = delete;
    CGraphicsModeScope& operator=(const CGraphicsModeScope&) = delete;

private:
    CGraphicsStoreBase& m_store;
    uint32_t m_previous;
};

// The store of a document while no graphics layer exists: it takes no chunk, so the records of type 6 in a file stay
// as they are, writes none and leaves every text as it is.
class CEmptyGraphicsStore : public CGraphicsStoreBase {
public:
    bool ReadChunk(const CByteBuffer& /*buffer*/, int /*index*/, int /*version*/) override { return false; }
    bool WriteChunk(CByteBuffer& /*buffer*/, int /*index*/, int /*version*/, bool /*keep*/) override { return false; }
    // Never: the records of type 6 it did not read stay in the file.
    bool IsModified() const override { return false; }
    void SetRecordQueries(CGraphicsRecordQueries* /*queries*/) override {}
    uint32_t SetSlotMode(uint32_t /*word*/, const char* /*record*/) override { return GRAPHICS_MODE_NONE; }
    bool RewriteFramesInText(CByteBuffer& /*text*/, bool /*exportDirection*/) override { return false; }
    bool CopyRecordReferences(const char* /*record*/, const CByteBuffer& /*text*/, CByteBuffer& /*out*/,
                              bool /*copyLive*/) override {
        return false;
    }
    void AttachPendingEntries(const char* /*record*/) override {}
    bool TakeOwnAliases(const char* /*record*/, CByteBuffer& /*text*/) override { return false; }
    void FollowRecordText(const char* /*record*/, const CByteBuffer& /*text*/) override {}
    int ReleaseRecord(const char* /*record*/) override { return 0; }
    bool HasSetAside() const override { return false; }
    void DropSetAside(const char* /*table*/, const CByteBuffer& /*unwritten*/) override {}
    void SetDocumentFolders(const char* /*documentPath*/, const char* /*previousPath*/) override {}
    void EndClipboardMode() override {}
    void ReportMissingFiles() override {}
    void SetSaveKind(uint32_t /*kind*/, uint32_t /*flags*/) override {}
    void Flush() override {}
    void SetPicturesTravel(int /*travel*/) override {}
    bool HasPicturesOutside(const char* /*folder*/) const override { return false; }
    void SetTypesetFolder(const char* /*folder*/) override {}
    bool NamesFilesTexCannotRead() const override { return false; }
    uint32_t GetSlotMode() const override { return GRAPHICS_MODE_NONE; }
    int AddFilePair(const std::string& /*file*/, uint32_t /*fileStates*/, const std::string& /*temp*/,
                    uint32_t /*tempStates*/, uint32_t /*word*/, const char* /*fileAlias*/, const char* /*tempAlias*/,
                    bool /*pending*/) override {
        return 0;
    }
    int AddByAlias(const std::string& /*fileAlias*/, uint32_t /*fileStates*/, const std::string& /*tempAlias*/,
                   uint32_t /*tempStates*/, uint32_t /*word*/) override {
        return 0;
    }
    int DuplicateRef(int /*handle*/, uint32_t /*word*/) override { return 0; }
    bool DropReference(int /*handle*/, uint32_t /*word*/) override { return false; }
    bool ReplaceFile(int /*handle*/, const std::string& /*path*/, uint32_t /*states*/, uint32_t /*word*/,
                     bool /*temp*/) override {
        return false;
    }
    bool CommitPending(int /*handle*/) override { return false; }
    bool SetAsidePending(int /*handle*/) override { return false; }
    bool GetFileTexts(int /*handle*/, uint32_t /*word*/, CGraphicFileTexts& /*texts*/) override { return false; }
    std::string GetLocatedFile(int /*handle*/, uint32_t /*word*/, bool /*temp*/) const override { return {}; }
};
