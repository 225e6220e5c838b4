/*
 * Keeps a picture's use counts in step with the two file entries it links to: a change to a count
 * goes to the output and the source link alike. ReplaceLink carries the counts over to a new entry
 * and DropUses takes them back. The destructor leaves the links' counts as they are, so DropUses
 * has to run first, while both entries still exist.
 */
#include "graphics/pictures/picture_entry.h"

#include "document/objects/device_picture.h"

#include <algorithm>

CPictureEntry::CPictureEntry(int handle, CGraphicFileEntry* output, CGraphicFileEntry* source)
    : m_handle(handle), m_output(output), m_source(source) {
    // The name shown is the file name of the output, else of the source.
    TakeNameOf(output ? output : source);
}

void CPictureEntry::TakeNameOf(const CGraphicFileEntry* file) {
    if (!file)
        return;
    const std::string& path = file->GetSource();
    const size_t slash = path.find_last_of('/');
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CPictureEntry::ReplaceLink(bool source, CGraphicFileEntry* file) {
    CGraphicFileEntry*& link = source ? m_source : m_output;
    // The counts move before the link does; for the entry already linked, the two steps cancel
    // out.
    for (int slot = 0; slot < PICTURE_USAGE_SLOTS; ++slot) {
        const int uses = m_uses[static_cast<size_t>(slot)];
        if (link)
            link->AddUses(slot, -uses);
        if (file)
            file->AddUses(slot, uses);
    }
    link = file;
    TakeNameOf(m_output ? m_output : m_source);
}

// Defined here, where CDevicePicture is complete, because the unique_ptr must be able to delete
// it.
CPictureEntry::~CPictureEntry() = default;

void CPictureEntry::SetLoaded(std::unique_ptr<CDevicePicture> loaded) {
    m_loaded = std::move(loaded);
}

void CPictureEntry::CountOnLinks(int slot, int delta) {
    if (m_output)
        m_output->AddUses(slot, delta);
    if (m_source)
        m_source->AddUses(slot, delta);
}

bool CPictureEntry::AddUse(int slot) {
    if (slot < 0 || slot >= PICTURE_USAGE_SLOTS)
        return false;
    ++m_uses[static_cast<size_t>(slot)];
    CountOnLinks(slot, 1);
    return true;
}

void CPictureEntry::RemoveUse(int slot) {
    --m_uses[static_cast<size_t>(slot)];
    CountOnLinks(slot, -1);
}

bool CPictureEntry::ReleaseUse(int slot, bool all) {
    if (slot < 0 || slot >= PICTURE_USAGE_SLOTS || m_uses[static_cast<size_t>(slot)] < 0)
        return false;
    // The body runs before the test: with `all` a count of 3 reaches 0 in three rounds, while a
    // count of 0 drops to -1 and further releases are refused.
    do
        RemoveUse(slot);
    while (all && m_uses[static_cast<size_t>(slot)] > 0);
    return true;
}

int CPictureEntry::TotalUses() const {
    int total = 0;
    for (const int16_t uses : m_uses)
        total += std::max<int>(uses, 0);
    return total;
}

void CPictureEntry::DropUses() {
    for (int slot = 0; slot < PICTURE_USAGE_SLOTS; ++slot) {
        CountOnLinks(slot, -m_uses[static_cast<size_t>(slot)]);
        m_uses[static_cast<size_t>(slot)] = 0;
    }
}
