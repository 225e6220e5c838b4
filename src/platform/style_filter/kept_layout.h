#pragma once

#include "laid_out_text.h"

#include <functional>
#include <string>
#include <string_view>

// A save changes only what the user changed: the file being replaced (`before`) gives its own bytes wherever they
// read back the same as the file as the writer lays it out (`now`). Records equal to old ones, in order (a longest
// common subsequence), are written as the old bytes, with the old gaps between neighbours that were neighbours
// before; a changed record in an old one's place keeps the gaps around it and that record's line breaks where its
// words stayed; the head and the tail are the old ones.
// What reads back otherwise is written as laid out, so the answer always reads back as `now` does.
using LatexReading = std::function<CLatexDocument(std::string_view)>;
std::string KeepLayout(const CLaidOutText& before, const CLaidOutText& now, const LatexReading& read);
