#pragma once

#include "latex_document.h"

#include <string>
#include <string_view>
#include <vector>

// An edited record's text as laid out (`now`, its words set a blank apart) written the way its old text (`before`,
// which began at `column` of its line) was: where its words are unchanged, with the old bytes between them, line
// breaks and indentation too; a word that began a line still begins one, or the new words put before it alone do; a
// run of words whose old text differs from it in blanks alone (math written with other spacing) keeps its old bytes;
// new text breaks where it would run past the old text's longest line; the first line keeps its indentation. Only
// the blanks of `now` that stand where it was laid out anew (`laidOut`) are so chosen: the others are old bytes
// already, which stay as they stand. Whether that reads back as `now` does is for the caller to check.
std::string KeepLineBreaks(std::string_view before, std::string_view now, size_t column,
                           const std::vector<CSourceSpan>& laidOut);
