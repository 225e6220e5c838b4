#pragma once

#include "foundation/char_string.h"

#include <string_view>
#include <vector>

// The errors a formatter wrote into its log: the "file:line: text" lines of -file-line-error, and the "! text"
// lines with the "l.N" line that follows them (in the main file). Each as "file:line: text", at most `limit`.
std::vector<CCharString> ReadLogErrors(std::string_view log, const CCharString& mainFile, size_t limit);
// Whether a formatter's log tells of a pass that wrote its output and asks for no further pass ("Rerun to get
// cross-references right" and the like). The log of a pass that was stopped is cut short and tells of no output.
bool LogShowsFinalPass(std::string_view log);
