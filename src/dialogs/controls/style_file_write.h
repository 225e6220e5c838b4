#pragma once

class CPathName;
class QWidget;

// Whether a change may be written into a style file, asked of the user where needed: a missing file or a read-only
// one in a folder where no file can be made stops with a message; a read-only file is written only when the user
// agrees (a question of the given message type) and chooses what becomes of its read-only attribute.
enum StyleFileWrite : int {
    STYLE_WRITE_STOP = 1,
    STYLE_WRITE_GO = 2,
    STYLE_WRITE_GO_RESTORE = 3 // made writable for this change: read-only again once it is written
};

StyleFileWrite PrepareStyleFileWrite(QWidget* owner, const CPathName& path, int questionType);
// Makes a file read-only again after STYLE_WRITE_GO_RESTORE.
void RestoreStyleFileReadOnly(const CPathName& path);
