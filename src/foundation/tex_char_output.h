#pragma once

#include "foundation/char_string.h"

class CByteBuffer;
class CResourceCatalog;
struct CTexWriterState;

// Characters and keyword ids written as the program's TeX markup. Keyword ids and character codes become control
// words through the keyword catalogue the caller hands first (without one, characters are written by their codes);
// the rest is fixed here. The writers answer the number of bytes they appended.

// The last byte of the output when it stands for itself (no backslash makes a control symbol of it); 0 otherwise.
unsigned char TexLiveLastByte(const CByteBuffer& buffer);
// "\", the name of the hexadecimal-code keyword and the code as "{%x}".
int TexWriteCharFallback(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code);
// "\" and the catalogue name of a character code or keyword id (at most 29 characters); the fallback form when the
// catalogue has no name for it.
int TexWriteChar(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code);
// The symbol keyword followed by the code as "{%d}".
int TexWriteSymbolCode(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code);
// The combining mark of a negated character, written "\NEG" (or "\not") before it in text and math alike.
constexpr unsigned MARK_NEGATION = 824;
// The mark that text writes and reads for a combining mark: the standard mark of the system's own codes of the math
// accents that text writes with its accent commands; the mark itself otherwise.
unsigned TextAccentMark(unsigned mark);
// Whether math can write the combining mark as an accent command.
bool IsMathAccentMark(unsigned mark);
// One character, escaped for text (math 0) or math. `groups` braces are closed after it. The state (may be null)
// says whether an optional argument is open and keeps the control-word mark.
int TexWriteEscapedChar(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned c, int math,
                        CTexWriterState* state, int groups);
// Whether the combining mark has a written form in the mode (a negation or accent command); one without is not written.
bool WritesMark(unsigned mark, int math);
// The combining marks of one character, last to first, as negation and accent commands that each open a group;
// `openGroups` counts them for the caller, who writes the base character and closes them. With `useNot` a negation
// is the plain "\not" prefix.
int TexWriteNegation(const CResourceCatalog* keywords, CByteBuffer& buffer, const char16_t* marks, int count, int math,
                     int& openGroups, bool useNot);
// A fence delimiter glyph code and a blank.
int TexWriteDelimiter(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code);

// The markup of one byte of plain text, and of one 16-bit character.
void TexByteToMarkup(unsigned char byte, CCharString& markup);
void TexCharToMarkup(char16_t c, CCharString& markup);
