// Pictures that other programs put on the clipboard, made into picture files of the document.
#include "foundation/atomic_file.h"
#include "foundation/char_string.h"
#include "foundation/clipboard.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "graphics/pictures/graphics_manager.h"

#include <unistd.h>

int CGraphicsManager::PasteClipboardPicture(const std::string& folder, std::string& path) {
    path.clear();
    CClipboard* clipboard = GetClipboard();
    const uint32_t formats = clipboard ? clipboard->AvailableFormats() : 0;
    const int form = (formats & CClipboard::MASK_METAFILE_PICTURE) ? CClipboard::FORM_METAFILE_PICTURE
                     : (formats & CClipboard::MASK_BITMAP)         ? CClipboard::FORM_BITMAP
                     : (formats & CClipboard::MASK_DEVICE_BITMAP)  ? CClipboard::FORM_DIB
                                                                   : 0;
    std::string bytes;
    if (form == 0 || !clipboard->ReadPicture(form, bytes) || bytes.empty()) {
        ShowMessage(MSG_WARNING, MSG_NOTHING_TO_PASTE);
        return 0;
    }
    const char* extension = form == CClipboard::FORM_METAFILE_PICTURE ? ".svg" : ".png";
    std::string made;
    if (!MakeTempPath(extension, made, folder) ||
        !ReplaceFileContents(CCharString(made.c_str()), bytes.data(), bytes.size(), 0666)) {
        if (!made.empty())
            unlink(made.c_str());
        ShowMessage(MSG_WARNING, MSG_PICTURE_NOT_CREATED);
        return 0;
    }
    // A file of the temporary folder would go with the program's other files there once unused: a document saved
    // before it has a folder of its own still names it.
    const int handle = AcquirePicture(std::string(), 0, made, folder.empty() ? uint32_t{FILE_PROTECTED} : 0u, 0);
    // The reader has said what is wrong with a picture it cannot read.
    if (!LoadForDisplay(handle)) {
        ReleaseUse(handle, 0, false, false);
        unlink(made.c_str());
        return 0;
    }
    path = made;
    return handle;
}
