#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"

// What the sub-document dialog is given and answers: a master document includes a sub-document, a LaTeX file of its
// own in the master's folder tree whose first line names the master with the marker "%VMRDATA{LaTeXparent=".
struct CSubdocumentChoice {
    // Given: a field being edited (from its request) or a new one; the field's display text (at most
    // DISPLAY_TEXT_BYTES bytes); the sub-document's folder, ending in a separator; the master document's path.
    bool editing = false;
    CCharString displayText;
    CPathName folder;
    CPathName masterPath;
    // Answered on OK: the sub-document's name without its extension, the root master's folder (ending in a
    // separator), whether the field excludes the file, the field's prefix text, and whether the existing file's
    // marker must be rewritten.
    CCharString name;
    CPathName topFolder;
    bool exclude = false;
    CCharString prefix;
    bool rewriteMarker = false;

    enum : int { DISPLAY_TEXT_BYTES = 40 };

    // The folder joined with the name and the sub-document extension (string 4264).
    CPathName GetSubPath() const;
    // The folder joined with the name, relative to the top folder, with "/" separators and the extension appended
    // when it does not end in it (letter case ignored): what the include command names.
    CCharString GetRelativePath() const;
};

// The marker's value: a "," b "," the master's file name, where a and b are the levels from the sub-document's
// folder up to the top folder and up to the master's folder.
CCharString ParentMarkerValue(const CSubdocumentChoice& choice);
// Appends the marker line's text: "%VMRDATA{LaTeXparent=", the value and "}".
void BuildParentMarker(const CSubdocumentChoice& choice, CByteBuffer& marker);
void AppendParentMarker(const CCharString& value, CByteBuffer& marker);

// Makes the new sub-document file holding the marker alone (no line end); false, with no file left, when it exists
// already or cannot be made or written.
bool CreateSubdocumentFile(const CPathName& path, const CByteBuffer& marker);

// Puts the marker first in an existing sub-document in place of its marker line (the first line holding
// "%VMRDATA{LaTeXparent" or "\LaTeXparent{"), keeping every other line with its own line end; the marker takes the
// line end of the line it replaces. The file is replaced only by a complete new version. False, with the file
// unchanged, when it cannot be read, is read-only or cannot be replaced. With `overMarkerOnly` a file without a
// marker line is left as it is (true): its marker was taken out on purpose.
bool RewriteParentMarker(const CPathName& path, const CByteBuffer& marker, bool overMarkerOnly = false);
