#pragma once

class CByteBuffer;
class CResourceModule;

// Plain text handed to the editor (typed, pasted, dropped) turned into the program's markup and appended to the
// buffer. A CR LF pair stays CR LF; every other line end becomes CR LF.

// UTF-16 text; compatibility characters from U+F900 to U+FFEE are replaced by their ordinary forms first, from the
// module's tables.
void WideTextToMarkup(const CResourceModule* module, const char16_t* units, int count, CByteBuffer& buffer);
// 8-bit text in the ANSI code page.
void AnsiTextToMarkup(const char* bytes, int count, CByteBuffer& buffer);
