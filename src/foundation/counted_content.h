#pragma once

#include <cstdint>

class CResourceCatalog;

// Counted content ("\RAWTEX{n}{...}", "\VERBATIM{n}{...}"): its bytes are text, whose braces need not pair, as many
// as its count gives.

// Whether the keyword is one of counted content.
bool IsCountedContentKeyword(unsigned id);
// Where counted content ends whose count group opens at `countStart`: "{n}" (a group that holds no brace, command or
// comment), then "{", n bytes and "}". Content that does not fit its count (no "}" after as many bytes) takes the rest
// of the text: what the count reaches into is kept as written, so that no rewriting of what follows can make it fit at
// the next reading. 0 when no count group and content group start there.
uint32_t CountedContentEnd(const char* data, uint32_t length, uint32_t countStart);
// Where the counted content of the command whose backslash is at `backslash` ends; 0 when the command is no counted
// content's. The keyword catalogue names the commands; without one no command is.
uint32_t CountedContentAt(const CResourceCatalog* keywords, const char* data, uint32_t length, uint32_t backslash);
