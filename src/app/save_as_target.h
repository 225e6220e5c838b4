#pragma once

class CPathName;
class CTesvikDoc;

// Whether Save As may write the document to the target. Its own file is always allowed: the same path, its ".tex" and
// ".rap" forms, or the name of the file its package holds. Another file is allowed only when writing it would not
// overwrite a document open in the program; a refusal is shown, naming the files.
bool IsSaveAsTargetAllowed(const CTesvikDoc& document, const CPathName& target);
