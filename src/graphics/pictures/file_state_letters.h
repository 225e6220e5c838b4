#pragma once

#include <string>

// A picture file's state flags as the document keeps them: X 0x1, N 0x2, P 0x4 (T when it is clear), E 0x8, U 0x10,
// M 0x40, D 0x80, R 0x100. Other characters are ignored.
int ParseFileStateLetters(const char* text);
// The letters in that order; the letter for 0x4 (P or T) is always there.
std::string FormatFileStateLetters(int flags);
