#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

// The checks of a sub-document chosen for a master document.

// The name typed for a sub-document without its extension; false for an empty name, a name with a blank, a
// separator or another character that file names of the 8.3 kind lack, more than one dot, more than MAX_NAME
// characters without the extension, or the master's own name (letter case ignored).
enum : int { MAX_SUBDOCUMENT_NAME = 32 };
bool SubdocumentNameOf(const CCharString& entered, const CPathName& masterPath, CCharString& name);

// The folder of the topmost master: the master's folder, taken up as many levels as the master's own link (when it
// is a sub-document itself, in the current form) says. Ends in a separator.
CPathName SubdocumentTopFolder(const CPathName& masterPath);

// Whether the folder lies in the master's folder or below it (letter case ignored).
bool IsInMasterTree(const CPathName& folder, const CPathName& masterPath);

// Whether the existing file at the path is a sub-document of this master: its link's levels fit the folders. When it
// is, `relink` tells whether its link names the master by another path and must be written again.
bool IsSubdocumentOf(const CPathName& masterPath, const CPathName& path, bool& relink);
