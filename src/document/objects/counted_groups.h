#pragma once

#include <cstdint>

// Groups in markup as the readers take them: braces and brackets pair, what a comment holds is text, and so are the
// bytes of counted content ("\RAWTEX{n}{...}", "\VERBATIM{n}{...}"), whose braces need not pair.

// Whether the keyword is one of counted content.
bool IsCountedContentKeyword(unsigned id);
// Where counted content ends whose count group opens at `countStart`: "{n}" (a group that holds no brace, command or
// comment), then "{", n bytes and "}". Content that does not fit its count (no "}" after as many bytes) takes the rest
// of the text: what the count reaches into is kept as written, so that no rewriting of what follows can make it fit at
// the next reading. 0 when no count group and content group start there.
uint32_t CountedContentEnd(const char* data, uint32_t length, uint32_t countStart);
// Where the counted content of the command whose backslash is at `backslash` ends; 0 when the command is no counted
// content's.
uint32_t CountedContentAt(const char* data, uint32_t length, uint32_t backslash);
// The end of the braced or bracketed group that opens at `position`; the end of the text when it is not closed. A
// "{" group counts braces, a "[" group brackets and braces; a closer of another pair than the innermost open one is
// text.
uint32_t MarkupGroupEnd(const char* data, uint32_t length, uint32_t position, bool& closed);
