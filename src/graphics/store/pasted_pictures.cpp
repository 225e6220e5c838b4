// Picture files the program makes in the work folder: the clipboard's picture, and a slot's picture written anew.
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"

#include <filesystem>

void CGraphicsStore::TakeMadeFile(CGraphicEntry& entry, CGraphicFileRef& reference, const std::string& path,
                                  bool temp) const {
    (temp ? reference.temp : reference.file) = path;
    std::string& written = temp ? reference.tempWritten : reference.fileWritten;
    written.clear();
    if (!m_folders[FOLDER_WORK].empty()) {
        entry.relativeFlags |= temp ? 2 : 1;
        written = std::filesystem::path(path).filename().string();
    }
}

int CGraphicsStore::AddClipboardPicture(const char* record, uint32_t word) {
    enum : int { NO_PICTURE = 0xFFFF };
    const std::string& folder = m_folders[FOLDER_WORK];
    CGraphicFileRef reference;
    std::string made;
    reference.picture = m_manager ? m_manager->PasteClipboardPicture(folder, made) : 0;
    if (!reference.picture)
        return NO_PICTURE;
    const int handle = NewEntry(record, nullptr, nullptr, false);
    CGraphicEntry* entry = GetEntry(handle);
    if (entry) {
        TakeMadeFile(*entry, reference, made, false);
        entry->SetSlotRef(TargetSlot(word), reference);
    }
    // The entry holds the picture now: the use the manager gave it with the file is let go.
    m_manager->ReleaseUse(reference.picture, PICTURE_LIVE_SLOT, true, false);
    return entry ? handle : NO_PICTURE;
}

bool CGraphicsStore::CopyPicture(int handle, uint32_t word) {
    CGraphicFileRef* reference = SlotOf(handle, word);
    int picture = reference && m_manager ? reference->picture : 0;
    if (!picture || m_folders[FOLDER_WORK].empty())
        return false;
    std::string path;
    const bool saved = m_manager->SavePicture(picture, TargetSlot(word), m_folders[FOLDER_WORK], path);
    // The slot's use may have moved to a picture of its own.
    reference->picture = picture;
    if (!saved)
        return false;
    TakeMadeFile(*GetEntry(handle), *reference, path, true);
    MarkModified();
    return true;
}
