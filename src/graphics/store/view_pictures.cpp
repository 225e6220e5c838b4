// Pictures a view renders of what it shows (a plot the engine made): the store names a file of the work folder, the
// view writes it, and a live reference holds it as its temporary file.
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/view_picture_source.h"

#include <unistd.h>

bool CGraphicsStore::RenderViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent,
                                       uint32_t flags, std::string& path) {
    if (flags & VIEW_PICTURE_DRAW)
        source.DrawPicture(view, extent);
    if (!(flags & VIEW_PICTURE_WRITE) || !m_manager)
        return false;
    const bool made = path.empty();
    if (made) {
        // The frame's block names the file between single quotes: a folder whose name has one is passed over for
        // the program's temporary folder, as is a document without a folder files can be made in.
        const std::string& work = m_folders[FOLDER_WORK];
        const std::string folder = work.find('\'') == std::string::npos ? work : std::string();
        // The name is taken by making its file, so that no other picture gets it.
        if (!m_manager->MakeTempPath(source.GetExtension(), path, folder))
            return false;
    }
    if (source.WritePicture(view, extent, path)) {
        if (made)
            m_viewFiles.insert(path);
        return true;
    }
    if (made) {
        unlink(path.c_str());
        path.clear();
    }
    return false;
}

bool CGraphicsStore::IsOwnViewFile(int handle, const std::string& path) const {
    if (path.empty() || m_viewFiles.count(path) == 0)
        return false;
    for (int other = NextHandle(0); other; other = NextHandle(other)) {
        const CGraphicEntry* entry = other == handle ? nullptr : GetEntry(other);
        for (int slot = 0; entry && slot < GRAPHIC_SLOTS; ++slot) {
            const CGraphicFileRef* reference = entry->GetSlot(slot);
            if (reference && (reference->temp == path || reference->file == path))
                return false;
        }
    }
    return true;
}

int CGraphicsStore::AddViewPicture(CViewPictureSource& source, LayoutKey view, const FixRect& extent, uint32_t flags,
                                   uint32_t word) {
    std::string path;
    if (!RenderViewPicture(source, view, extent, flags, path))
        return 0;
    // Taken as a frame takes a file its block names by path: the frame's text names it until its paragraph is
    // written.
    const int handle = AddFilePair(std::string(), 0, path, 0, word, "", "", true);
    if (!handle) {
        m_viewFiles.erase(path);
        unlink(path.c_str());
        return 0;
    }
    MarkModified();
    return handle;
}

bool CGraphicsStore::UpdateViewPicture(int handle, CViewPictureSource& source, LayoutKey view, const FixRect& extent,
                                       uint32_t flags, uint32_t word) {
    const CGraphicFileRef* reference = SlotOf(handle, word);
    if (!reference)
        return false;
    std::string path = IsOwnViewFile(handle, reference->temp) ? reference->temp : std::string();
    const bool inPlace = !path.empty();
    if (!RenderViewPicture(source, view, extent, flags, path))
        return false;
    if (inPlace) {
        MarkModified();
        return true;
    }
    // The file named before stays as it is: the saved document, an undo or a copy of the frame may show it.
    if (ReplaceFile(handle, path, 0, word, true))
        return true;
    m_viewFiles.erase(path);
    unlink(path.c_str());
    return false;
}
