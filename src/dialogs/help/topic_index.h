#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <map>
#include <vector>

// The topic index file: a line that starts with no blank names a topic; the lines after it that start with a blank
// are its entries, "name,%target" (the name runs up to the first comma followed by "%"). Trailing blanks do not
// count; an entry line without ",%" is left out, and a topic named twice collects the entries of both.
struct CTopicEntry {
    CCharString name;
    CCharString target;
};
using CTopicIndex = std::map<CCharString, std::vector<CTopicEntry>>;

// False when the file cannot be read.
bool ReadTopicIndex(const CPathName& path, CTopicIndex& index);
