#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

// The recovery copy that the emergency save writes beside a modified document: the document's path with the
// extension ".dmp". A document without a file of its own (untitled, or without a save filter) gets its copy in the
// last save folder under a name made from its title.

// The longest file name, in bytes, that a title gives before its extension is set.
enum : int { MAX_TITLE_FILE_NAME = 200 };

// A title as one file name: each "/" (and any byte below a blank) becomes "_", a name of dots alone gets a "_" in
// front, the bytes are cut to MAX_TITLE_FILE_NAME without splitting a UTF-8 character; an empty title gives "_".
CCharString FileNameFromTitle(const CCharString& title);

// The recovery copy's path: the document path with ".dmp" when it is not empty, else the folder joined with the name
// made from the title, with ".dmp".
CPathName RecoveryCopyPath(const CPathName& documentPath, const CCharString& folder, const CCharString& title);
