#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CGraphicsStoreBase;
class CParagraph;

// What a picture or plot frame holds of its files: its entry in the document's graphics store. It works in the live
// slot (or the pending one while it is set aside) whatever the store's mode word, and writes the file entries of
// the frame's property block.
class CGraphicRef {
public:
    explicit CGraphicRef(CGraphicsStoreBase* store);
    // The store of the document the paragraph belongs to; none for a paragraph of no document.
    static CGraphicsStoreBase* StoreOf(CParagraph* owner);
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

    // Appends the frame's file entries, whole whatever the paths' length: aliases while the text stays in the
    // document's records, file names (single-quoted) for typesetting and the clipboard, each with its file states.
    void WriteFileProperties(CByteBuffer& out) const;

private:
    uint32_t SlotWord() const { return 0xFFFF0000u | m_privateSlot; }
    // The store while it exists.
    CGraphicsStoreBase* Store() const;

    CGraphicsStoreBase* m_store;
    std::weak_ptr<const void> m_lifetime;
    int m_handle = 0;
    uint32_t m_privateSlot = 0;
};
