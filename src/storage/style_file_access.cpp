#include "storage/style_file_access.h"

#include "foundation/file_system.h"
#include "foundation/path_name.h"

StyleFileAccess CheckStyleFileAccess(const CPathName& path) {
    if (path.IsEmpty() || !PathExists(path) || IsFolder(path))
        return STYLE_FILE_MISSING;
    if (GetFileAttrFlag(path, 0))
        return STYLE_FILE_WRITABLE;
    // A file is only ever replaced whole, through a temporary file beside it.
    if (!CanCreateFilesIn(path, true))
        return STYLE_FILE_FOLDER_LOCKED;
    return STYLE_FILE_READ_ONLY;
}
