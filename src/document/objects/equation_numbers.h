#pragma once

#include <cstdint>
#include <vector>

// How the lines of a display are numbered, as LaTeX numbers them. A line's numbering is that of its record: 0 none,
// 1 the next automatic number, 2 its tag in parentheses, 3 its tag alone.
enum : uint16_t { LINE_NUMBER_NONE = 0, LINE_NUMBER_AUTO = 1, LINE_NUMBER_TAG = 2, LINE_NUMBER_TAG_STARRED = 3 };

// For each line of a display of the type, the line whose record gives the number shown beside it, or -1 for none.
// The numbered environments (types 0 to 5) number every line that its record numbers; a multline (type 5) shows
// one number, on its last line: the first tag one of its lines gives, else none when a line is unnumbered, else the
// next automatic number.
std::vector<int> DisplayNumberSources(int type, const std::vector<uint16_t>& numberings);

// The automatic numbers that a display of the type with these line numberings takes.
int CountDisplayAutoNumbers(int type, const std::vector<uint16_t>& numberings);
