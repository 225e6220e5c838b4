#pragma once

#include "foundation/char_string.h"

#include <string_view>
#include <vector>

// The errors a formatter wrote into its log: the "file:line: text" lines of -file-line-error, and the "! text"
// lines with the "l.N" line that follows them (in the main file). Each as "file:line: text", at most `limit`.
std::vector<CCharString> ReadLogErrors(std::string_view log, const CCharString& mainFile, size_t limit);
