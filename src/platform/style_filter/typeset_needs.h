#pragma once

#include <string_view>

// What a LaTeX file needs of a typesetting run, as the filter's close status reports it: 0x40 a BibTeX run
// (\bibliography), 0x80 a MakeIndex run (\makeindex, \printindex), 0x8 three formatter passes (references,
// citations, contents and lists: the second pass reads what the first wrote, the third sets the page numbers that
// the second moved). Comments are passed over.
enum : int { NEEDS_BIBTEX = 0x40, NEEDS_MAKEINDEX = 0x80, NEEDS_THREE_PASSES = 0x8 };
int TypesetNeedsOf(std::string_view latex);
