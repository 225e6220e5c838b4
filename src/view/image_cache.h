#pragma once

#include "document/objects/image_key.h"
#include "foundation/char_string.h"
#include "view/image_bitmap.h"

#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Shares the images that picture objects show: one reference-counted entry under a handle per distinct source, its
// bitmap made when first drawn or measured and freed with the last reference. Handles are never 0.
class CImageCache {
public:
    // The picture of a path entry when asked for its resource id.
    static constexpr unsigned PATH_PICTURE_ID = 11704;

    CImageCache() = default;
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // The entry of the source, made when there is none, with one more reference; loaded at once when a context is
    // given (a snapshot takes the rectangle `area` of the context). 0 for a source of kind 0.
    uint32_t Acquire(CViewDeviceContext* dc, const CImageKeyPart& key, const ViewRect* area = nullptr);
    // A new snapshot of the rectangle of the context.
    uint32_t AcquireSnapshot(CViewDeviceContext& dc, const ViewRect& area);
    bool AddRef(uint32_t handle);
    // One reference less; the last one frees the image and the entry.
    void Release(uint32_t handle);

    // Stretches the image over the logical rectangle with the raster operation (CImageBitmap's indexes).
    bool Draw(uint32_t handle, CViewDeviceContext* dc, const ViewRect& target, int operation);
    // The image's extent in the context's logical units (pixels without one) or in twips; false when it has none.
    bool GetSize(uint32_t handle, const CViewDeviceContext* dc, QSize& size, bool twips);

    // The handle of the source without making an entry; 0 for none, a snapshot or kind 0.
    uint32_t FindHandle(const CImageKeyPart& key) const;
    // Kind 0 for an unknown handle.
    CImageKeyPart GetKey(uint32_t handle) const;
    // The resource id of a resource entry, PATH_PICTURE_ID for a path entry, else 0.
    unsigned GetResourceId(uint32_t handle) const;
    bool IsPathKey(uint32_t handle) const;
    // Appends the id or number in decimal, or the path; the number of bytes appended.
    size_t AppendKeyText(uint32_t handle, std::string& text) const;
    // Whether the entry holds a bitmap.
    bool IsLoaded(uint32_t handle) const;

    // The named image sets, in table order; only those whose name equals `name` ignoring case when it is given.
    static std::vector<CImageKey> GetNamedImageSet(const char* name);

private:
    struct Entry {
        CImageKeyPart key;
        CImageBitmap image;
        int references = 0;
        // A resource or file that gave no image is not read again on every measure and draw.
        bool failed = false;
    };
    struct KeyLess {
        bool operator()(const CImageKeyPart& a, const CImageKeyPart& b) const { return CImageKeyPart::Less(a, b); }
    };

    Entry* FindEntry(uint32_t handle);
    const Entry* FindEntry(uint32_t handle) const;
    // Makes the image of a resource or a file (a snapshot needs the context and its rectangle).
    bool Load(Entry& entry, CViewDeviceContext* dc, const ViewRect* area);

    std::unordered_map<uint32_t, Entry> m_entries;
    std::map<CImageKeyPart, uint32_t, KeyLess> m_handles;
    uint32_t m_nextHandle = 1;
    uint32_t m_nextSnapshot = 1;
};

// The program's image cache, made at start-up and deleted at exit; null outside that time.
extern std::unique_ptr<CImageCache> g_ImageCache;
