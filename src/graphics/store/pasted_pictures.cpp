// Pictures that come from no file of the document: the clipboard's, made into a file of the work folder.
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"

#include <filesystem>

int CGraphicsStore::AddClipboardPicture(const char* record, uint32_t word) {
    enum : int { NO_PICTURE = 0xFFFF };
    const std::string& folder = m_folders[FOLDER_WORK];
    CGraphicFileRef reference;
    reference.picture = g_GraphicsManager ? g_GraphicsManager->PasteClipboardPicture(folder, reference.file) : 0;
    if (!reference.picture)
        return NO_PICTURE;
    const int handle = NewEntry(record, nullptr, nullptr, false);
    CGraphicEntry* entry = GetEntry(handle);
    if (entry) {
        // A file made in the work folder travels with the document, named beside it.
        if (!folder.empty()) {
            entry->relativeFlags = 1;
            reference.fileWritten = std::filesystem::path(reference.file).filename().string();
        }
        entry->SetSlotRef(TargetSlot(word), reference);
    }
    // The entry holds the picture now: the use the manager gave it with the file is let go.
    g_GraphicsManager->ReleaseUse(reference.picture, PICTURE_LIVE_SLOT, true, false);
    return entry ? handle : NO_PICTURE;
}
