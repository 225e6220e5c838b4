#pragma once

#include "foundation/char_string.h"

// Plain text of a piece of the program's markup, for titles: escapes resolved, commands and their arguments dropped
// except those whose argument is the visible text, and a leading optional argument taken as the whole result. The
// result holds at most `maximum` characters.
void TexUnescapeText(const char* markup, CCharString& out, int maximum);
