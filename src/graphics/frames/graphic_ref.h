#pragma once

#include "document/objects/device_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CGraphicsManager;
class CGraphicsStoreBase;
class COutputDevice;
struct FixRect;
class CParagraph;
class CViewPictureSource;

// What a picture or plot frame holds of its files: its entry in the document's graphics store. It works in the live
// slot (or the pending one while it is set aside) whatever the store's mode word, and writes the file entries of
// the frame's property block.
class CGraphicRef {
public:
    explicit CGraphicRef(CGraphicsStoreBase* store);
    // The store of the document the paragraph belongs to; none for a paragraph of no document.
    static CGraphicsStoreBase* StoreOf(CParagraph* owner);
    // The graphics manager of that store; none without a store or a manager.
    static CGraphicsManager* ManagerOf(CParagraph* owner);
    // The reference of a frame's copy in the store's document: in the same store one more use of the same picture in
    // an entry of its own; in another document's store the same files, taken by where they lie.
    CGraphicRef CopyFor(CGraphicsStoreBase* store) const;
    CGraphicRef(const CGraphicRef&) = delete;
    CGraphicRef& operator=(const CGraphicRef&) = delete;
    CGraphicRef(CGraphicRef&& other) noexcept;
    // Takes the other's reference, dropping its own.
    CGraphicRef& operator=(CGraphicRef&& other) noexcept;
    ~CGraphicRef();

    // The file (or temporary copy) that a frame's block names by path or by alias, taken into the store when the
    // reference has no entry yet; a path given to a reference that has one re-points its entry at that file.
    // Whether it has an entry.
    bool SetFile(const std::string& text, bool isAlias, bool isTemp);
    // A block that names both files by path: the pair taken at once into a new entry (an entry held is dropped).
    bool SetFilePair(const std::string& file, const std::string& temp);
    // The pending reference becomes the frame's live one.
    void Commit();
    // The live reference becomes pending while the frame's replacement is made; while the store sets records aside
    // it is dropped instead.
    void SetAside();
    // Drops the reference from its slot; Reset also forgets the handle.
    void Release();
    void Reset();
    int GetHandle() const { return m_handle; }
    // Where the store located the file (temporary copy); empty without one.
    std::string GetLocatedFile(bool temp) const;

    // The frame's files and picture, through the store in the reference's slot. Without a store or an entry each
    // gives the store's neutral answer.
    // The reference taken anew for another file (without a temporary copy); whether it has an entry.
    bool ReplaceWithFile(const std::string& path, uint32_t states);
    bool ReplaceTempFile(const std::string& path, uint32_t states);
    bool SetStateFlags(uint32_t set, uint32_t clear);
    bool MarkFile(uint32_t flags);
    bool MarkTempFile(uint32_t flags);
    int RefreshRef();
    bool MakeTempCopy();
    DeviceSize GetPictureExtent();
    bool DrawPicture(COutputDevice& device, LayoutKey view, DevicePoint position, DeviceSize size,
                     const FixRect& shown);
    int TestPicture();
    // The largest extents a drawing of the picture may take on the view's device; 0 by 0 without a device.
    DeviceSize GetDrawLimits(COutputDevice* device, LayoutKey view) const;
    // The picture, as read for display, written into a new file of the work folder that becomes the frame's
    // temporary copy; whether it was (a failure to write is said).
    bool CopyPicture();
    // The picture added to what the clipboard holds (read for display first when it is not yet); false when there
    // is none to add.
    bool ExportPicture() const;
    // The file's (temporary copy's) path as the document keeps it, with its states; FILE_TEXT_* of the file given.
    int GetFileText(std::string& text, uint32_t& states);
    int GetTempText(std::string& text, uint32_t& states);
    // The flags word kept for the frame becomes `set` with its old bits outside `clear`; the answer is the
    // picture's flags, with the snapshot bits (wanted, kept) of the old flags word.
    uint32_t SetPictureFlags(uint32_t set, uint32_t clear);
    // PICTURE_INFO_* of the picture, with the snapshot bits of the flags word.
    uint32_t GetPictureInfo();
    // The picture's size for a new frame; a frame without one (or one that cannot be read) is 100 by 100 and its
    // display flags lose the picture bits.
    DeviceSize GetPictureSize(uint32_t& flags);
    // The store's LocateFolder; PATH_STATUS_NOT_WRITABLE without a store.
    bool LocateFolder(std::string& path, std::string& written, int& status);
    // A frame without a picture takes the one the clipboard holds; whether it has one.
    bool TakeClipboardPicture(const char* record);

    // A picture the source renders of the view over the extent (VIEW_PICTURE_* flags), kept as the reference's
    // temporary file: MakeViewPicture takes a new entry for it (dropping the one held) and UpdateViewPicture writes the
    // held one's again (into a new file unless the store made the one it has and nobody else names it). Whether a
    // picture was written; a failure leaves the reference as it was.
    bool MakeViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags);
    bool UpdateViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags);

    // The frame's paragraph moved to another record: the reference goes to a new entry of that record.
    void MoveToRecord(const char* record);
    // The store's mode word set; the previous one, GRAPHICS_MODE_NONE without a store.
    uint32_t SetSlotMode(uint32_t word);

    // Appends the frame's file entries, whole whatever the paths' length: aliases while the text stays in the
    // document's records, file names (single-quoted) for typesetting and the clipboard, each with its file states.
    void WriteFileProperties(CByteBuffer& out) const;

private:
    // The snapshot bits the flags word lends the store's answers.
    enum : uint32_t { SNAPSHOT_FLAGS = 0x8080 };
    enum : int { FAILED_PICTURE = 0xFFFF };
    // A side of the size of a frame without a picture.
    enum : int32_t { EMPTY_PICTURE_SIDE = 100 };
    // Display flags that say the frame shows a picture.
    enum : uint32_t { PICTURE_DISPLAY_FLAGS = 0x300 };

    uint32_t SlotWord() const { return 0xFFFF0000u | m_privateSlot; }
    // The store while it exists and the reference has an entry in it.
    CGraphicsStoreBase* StoreWithEntry() const;
    // The store while it exists.
    CGraphicsStoreBase* Store() const;

    CGraphicsStoreBase* m_store;
    std::weak_ptr<const void> m_lifetime;
    int m_handle = 0;
    uint32_t m_flags = 0;
    uint32_t m_privateSlot = 0;
};
