// Pictures exchanged with other programs: the clipboard's made into picture files of the document, and the
// program's pictures put on the clipboard or written in the forms other programs read.
#include "document/objects/device_picture.h"
#include "foundation/atomic_file.h"
#include "foundation/char_string.h"
#include "foundation/clipboard.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"

#include <unistd.h>

int CGraphicsManager::PasteClipboardPicture(const std::string& folder, std::string& path, const std::string& stem) {
    path.clear();
    CClipboard* clipboard = m_platform.clipboard;
    const uint32_t formats = clipboard ? clipboard->AvailableFormats() : 0;
    const int form = (formats & CClipboard::MASK_METAFILE_PICTURE) ? CClipboard::FORM_METAFILE_PICTURE
                     : (formats & CClipboard::MASK_BITMAP)         ? CClipboard::FORM_BITMAP
                     : (formats & CClipboard::MASK_DEVICE_BITMAP)  ? CClipboard::FORM_DIB
                                                                   : 0;
    std::string bytes;
    if (form == 0 || !clipboard->ReadPicture(form, bytes) || bytes.empty()) {
        ShowMessage(m_messages, MSG_WARNING, MSG_NOTHING_TO_PASTE);
        return 0;
    }
    const char* extension = form == CClipboard::FORM_METAFILE_PICTURE ? ".svg" : ".png";
    std::string made;
    const bool named = !folder.empty() && !stem.empty() ? MakeNumberedPath(folder, stem, extension, made)
                                                        : MakeTempPath(extension, made, folder);
    if (!named || !ReplaceFileContents(CCharString(made.c_str()), bytes.data(), bytes.size(), 0666)) {
        if (!made.empty())
            unlink(made.c_str());
        ShowMessage(m_messages, MSG_WARNING, MSG_PICTURE_NOT_CREATED);
        return 0;
    }
    // A file of the temporary folder would go with the program's other files there once unused: a document saved
    // before it has a folder of its own still names it.
    const int handle = AcquirePicture(std::string(), 0, made, folder.empty() ? uint32_t{FILE_PROTECTED} : 0u, 0);
    // The file is the program's own: a picture it cannot read is told as the clipboard's, never by that file.
    if (!LoadForDisplay(handle, false)) {
        const int error = GetImportError(handle);
        ReleaseUse(handle, 0, false, false);
        unlink(made.c_str());
        ShowMessage(m_messages, MSG_WARNING,
                    error == MSG_PICTURE_TOO_LARGE ? MSG_CLIPBOARD_PICTURE_TOO_LARGE
                                                   : MSG_CLIPBOARD_PICTURE_UNREADABLE);
        return 0;
    }
    path = made;
    return handle;
}

bool CGraphicsManager::CopyPictureToClipboard(int handle) {
    const CPictureEntry* picture = FindEntry(handle);
    if (!picture || !m_platform.makePictureForms || !m_platform.offerPictureForms || !LoadForDisplay(handle))
        return false;
    std::string png;
    std::string svg;
    return m_platform.makePictureForms(ReadPathOf(*picture), *picture->GetLoaded(), png, svg) &&
           m_platform.offerPictureForms(png, svg);
}

bool CGraphicsManager::SavePicture(int& handle, int slot, const std::string& folder, std::string& path) {
    path.clear();
    const CPictureEntry* picture = FindEntry(handle);
    CDevicePicture* loaded = picture ? picture->GetLoaded() : nullptr;
    if (!loaded)
        return false;
    std::string png;
    std::string svg;
    const bool made =
        m_platform.makePictureForms && m_platform.makePictureForms(ReadPathOf(*picture), *loaded, png, svg);
    const bool drawing = loaded->IsVector() && !svg.empty();
    const std::string& bytes = drawing ? svg : png;
    std::string written;
    // The file is whole before the picture names it; a file the link named before stays where it is.
    if (!made || !MakeTempPath(drawing ? ".svg" : ".png", written, folder) ||
        !ReplaceFileContents(CCharString(written.c_str()), bytes.data(), bytes.size(), 0666) ||
        !Relink(handle, written, 0, slot, false, Carry::NONE)) {
        if (!written.empty())
            unlink(written.c_str());
        QueueMessageF(m_messages, MSG_WARNING, MSG_PICTURE_NOT_WRITTEN, (written.empty() ? folder : written).c_str());
        return false;
    }
    path = written;
    return true;
}
