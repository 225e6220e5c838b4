#pragma once

#include "foundation/byte_buffer.h"

class CCharString;
class CResourceCatalog;

// The text of a remembered find or replace pattern from its file's bytes: a file of 32 bytes or more that begins with
// a backslash is the text itself; any other begins with the decimal offset of its closing brace and becomes the
// paragraph-item opener, the brace at byte 5, the body and that brace. False, and no text, for a shorter file or one
// whose offset does not lie inside it after the opener. The keyword catalogue names the opener.
bool ReadFindTextFile(const CResourceCatalog* keywords, const CByteBuffer& file, CByteBuffer& text);
// The pattern's paragraph record as the paragraph item: the opener, "{", the record and "}".
CByteBuffer FindTextItem(const CResourceCatalog* keywords, const CCharString& record);
// The file's bytes for the pattern's paragraph record, which ReadFindTextFile gives back as the paragraph item: the
// item itself when it is long enough, else the offset form padded with blanks to the shortest file that is read.
CByteBuffer MakeFindTextFile(const CResourceCatalog* keywords, const CCharString& record);
