#pragma once

#include "graphics/pictures/graphic_file_entry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDevicePicture;

// One picture of the manager under its handle: the file it is read from (source link) and the file it is written
// to (output link), both file-cache entries, and its uses per usage slot, which are counted on both links too.
class CPictureEntry {
public:
    CPictureEntry(int handle, CGraphicFileEntry* output, CGraphicFileEntry* source);
    ~CPictureEntry();
    CPictureEntry(const CPictureEntry&) = delete;
    CPictureEntry& operator=(const CPictureEntry&) = delete;

    int GetHandle() const { return m_handle; }
    CGraphicFileEntry* GetOutputLink() const { return m_output; }
    CGraphicFileEntry* GetSourceLink() const { return m_source; }
    const std::string& GetName() const { return m_name; }
    int16_t GetUses(int slot) const { return m_uses[static_cast<size_t>(slot)]; }

    // One use more or less in the slot (0 to 6), on the picture and on both links.
    bool AddUse(int slot);
    void RemoveUse(int slot);
    // One use, or with `all` every use down to 0 (at least one); refused for a slot above 6 or a negative count.
    bool ReleaseUse(int slot, bool all);
    // The sum of the non-negative counts.
    int TotalUses() const;
    // Takes the picture's counts off both links, as its deletion does.
    void DropUses();

    // Points a link at another file entry: the picture's counts leave the old one and join the new one, and the
    // name shown follows.
    void ReplaceLink(bool source, CGraphicFileEntry* file);

    // Flags the callers keep with the picture; the flags after the change.
    uint32_t ChangeFlags(uint32_t set, uint32_t clear) { return m_flags = (m_flags & ~clear) | set; }

    // The picture as its filter read it, null until it is read or after reading failed.
    CDevicePicture* GetLoaded() const { return m_loaded.get(); }
    void SetLoaded(std::unique_ptr<CDevicePicture> loaded);
    // The message id of the last failure to read the picture, 0 when none.
    int GetImportError() const { return m_importError; }
    void SetImportError(int error) { m_importError = error; }

private:
    void CountOnLinks(int slot, int delta);
    void TakeNameOf(const CGraphicFileEntry* file);

    int m_handle;
    std::array<int16_t, PICTURE_USAGE_SLOTS> m_uses{};
    std::string m_name;
    CGraphicFileEntry* m_output;
    CGraphicFileEntry* m_source;
    std::unique_ptr<CDevicePicture> m_loaded;
    int m_importError = 0;
    uint32_t m_flags = 0;
};
