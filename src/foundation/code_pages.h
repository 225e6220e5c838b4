#pragma once

#include "foundation/char_string.h"

#include <string>

// 8-bit code pages. The system's ANSI code page is windows-1252, converted through a built-in table; other code
// pages go through iconv.

int GetAnsiCodePage();
// Converts bytes to UTF-16 like MultiByteToWideChar with no flags: count -1 converts up to and including the
// terminator; size 0 asks for the number of units needed; bytes that do not convert become U+FFFD. A negative code
// page means the ANSI code page. Returns the units written (or needed), 0 on failure.
int AnsiToWide(const char* bytes, int count, char16_t* units, int size, int codePage);
// Converts UTF-16 units to bytes of the code page, like WideCharToMultiByte with no flags: a character the code
// page lacks becomes "?". A negative code page means the ANSI code page. False for a code page that is not known.
bool WideToAnsi(const char16_t* units, int count, std::string& bytes, int codePage);
// Whether the byte starts a two-byte character in a double-byte code page.
bool IsLeadByte(unsigned char byte, int codePage);

// The system's text for an error number; 0 means the last error (errno), and empty when that is 0 too.
CCharString SystemErrorText(int code);
