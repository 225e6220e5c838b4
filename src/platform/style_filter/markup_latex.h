#pragma once

#include <string>
#include <string_view>

// The objects' markup of a record body written as the LaTeX it was read from: raw fields as their bytes, text
// commands, key and citation fields, displays as their environments, tables and matrices as their environments,
// math runs as they stand, characters held by their code ("\\U{e4}") in the file's encoding (as its encoding slot
// names it) where that has bytes for them. Markup this filter does not know is written as it stands.
std::string MarkupToLatex(std::string_view body, std::string_view encoding);

// Past the group of markup that opens at `at` ("{"), raw and verbatim fields stepped over by their counts; npos when
// it does not close.
size_t MarkupGroupEnd(std::string_view markup, size_t at);
// Past the element of markup at `at`, never past its end: a blank, a run of other characters, a control sequence with
// the groups right after it (a counted field by its count), a group, or a math run up to its closing "$".
size_t MarkupElementEnd(std::string_view markup, size_t at);
// The group of markup at `at`: its inside, `at` moved past it; false when none opens there or it does not close.
bool TakeMarkupGroup(std::string_view markup, size_t& at, std::string_view& inside);

// The counted field at `at` ("\\RAWTEX{n}{bytes}" or "\\VERBATIM{n}{bytes}"): its bytes and the index past it;
// false when it is not one in that form.
bool CountedField(std::string_view markup, size_t at, std::string_view& bytes, size_t& next);
