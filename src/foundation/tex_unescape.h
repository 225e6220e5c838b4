#pragma once

#include "foundation/char_string.h"

class CResourceCatalog;

// Plain text of a piece of the program's markup, for titles: escapes resolved, commands and their arguments dropped
// except those whose argument is the visible text, and a leading optional argument taken as the whole result. The
// result holds at most `maximum` characters. The keyword catalogue names the commands.
void TexUnescapeText(const char* markup, const CResourceCatalog* keywords, CCharString& out, int maximum);
