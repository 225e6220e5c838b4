#pragma once

#include <string_view>

// What a LaTeX file needs of a typesetting run, as the filter's close status reports it: 0x40 a BibTeX run
// (\bibliography), 0x80 a MakeIndex run (\makeindex, \printindex), 0x10 two formatter passes (references,
// citations, contents and lists). Comments are passed over.
enum : int { NEEDS_BIBTEX = 0x40, NEEDS_MAKEINDEX = 0x80, NEEDS_TWO_PASSES = 0x10 };
int TypesetNeedsOf(std::string_view latex);
