#pragma once

class CPathName;

// What stands between a change and the style file it must be written into. A file is read-only when its owner may
// not write it, whoever runs the program.
enum StyleFileAccess : int {
    STYLE_FILE_WRITABLE = 0,
    STYLE_FILE_MISSING = 1,       // missing, or it cannot be examined
    STYLE_FILE_FOLDER_LOCKED = 2, // read-only in a folder where no file can be made
    STYLE_FILE_READ_ONLY = 3      // read-only; it may be made writable for the change
};

StyleFileAccess CheckStyleFileAccess(const CPathName& path);
