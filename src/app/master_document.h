#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

// Master documents: a sub-document's LaTeX file names its master in one of its first lines, with the marker
// "%VMRDATA{LaTeXparent=" (the first number, the level count from the sub-document's folder up to the master's, and
// the master's file name, separated by commas) or, in the older form, "\LaTeXparent{" (a first part, ";" and the
// master's name relative to the sub-document's folder).

// The marker of the first of the file's first five lines that holds one (the current form looked for before the
// older one): its value up to the first "}" and whether it is the current form. False, with an empty value, for a
// file that does not open or has no marker there.
bool ReadMasterLink(const CPathName& path, CCharString& value, bool& currentForm);

// From a sub-document's path to its topmost master's path, with the master chain: the masters' base names from the
// topmost down to the direct master, each followed by a comma ("book,part,"). A file without a marker leaves the
// path as it is and the chain empty. The walk ends at a file it reached before, after MAX_MASTER_STEPS steps, and at
// a level count that climbs above the root, keeping what it resolved so far.
enum : int { MAX_MASTER_STEPS = 32 };
void ResolveMasterDocument(CPathName& path, CCharString& chain);

// The window title of a sub-document: its master chain followed by its file name ("book,ch1.tex"); with `fullPath`
// the topmost master's full path stands for its base name. Only the file name when the file names no master.
CCharString SubDocumentTitle(const CPathName& path, bool fullPath);

// How a link target (a file name, "#" and a marker name) stands to the document at `documentPath`: 1 when it stays
// inside the document (an untitled document, an empty text, no "#", or a file part naming the document itself), 2
// when it names a marker of another file or has an empty file part.
enum : int { LINK_TARGET_INSIDE = 1, LINK_TARGET_OUTSIDE = 2 };
int ClassifyLinkTargetOf(const CPathName& documentPath, bool untitled, const CCharString& text);
