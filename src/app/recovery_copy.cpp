/*
 * Picks the path for a recovery copy: the document's own path when it has one, else a file name
 * built from the title inside the given folder.
 */
#include "app/recovery_copy.h"

namespace {

constexpr char RECOVERY_EXTENSION[] = ".dmp";

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

CCharString FileNameFromTitle(const CCharString& title) {
    int length = title.GetLength();
    if (length > MAX_TITLE_FILE_NAME) {
        length = MAX_TITLE_FILE_NAME;
        // title[length] is the first byte cut off. If it continues a UTF-8 character, the cut
        // moves back to that character's first byte, dropping it whole.
        while (length > 0 && IsContinuationByte(title[length]))
            --length;
    }
    CCharString name;
    bool onlyDots = true;
    for (int i = 0; i < length; ++i) {
        const char byte = title[i];
        const bool refused = byte == '/' || static_cast<unsigned char>(byte) < 0x20;
        name += refused ? '_' : byte;
        onlyDots = onlyDots && byte == '.';
    }
    // "", "." and ".." name the folder itself or its parent, never a file.
    if (onlyDots)
        name = "_" + name;
    // Cut again because the added "_" can make a name of full length one byte too long.
    return name.Left(MAX_TITLE_FILE_NAME);
}

CPathName RecoveryCopyPath(const CPathName& documentPath, const CCharString& folder, const CCharString& title) {
    CPathName target = documentPath;
    if (target.IsEmpty())
        target = CPathName(CPathName::FromNative(folder), CPathName::FromNative(FileNameFromTitle(title)));
    // Applied last, so both kinds of path get the same extension.
    target.ChangeExtension(CCharString(RECOVERY_EXTENSION));
    return target;
}
