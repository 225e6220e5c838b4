#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The program's TeX command fields: "\\NUMBEREDFIELD[n]{letter}{...}", "\\TEXTFIELD[...]{...}" and
// "\\COMMANDFIELD[face]{name}{...}", whose last argument is a sequence of paragraph commands "\\PARA{header text}",
// each a record header (its length in three digits first) and the paragraph's text. The file holds them in the form
// of the objects' markup but for the face and the paragraphs' text, which are text as any other. One parse serves the
// file and the markup; only the step over a group differs.
namespace command_fields {

struct CFieldParagraphParts {
    std::string_view header;
    std::string_view text;
};

struct CCommandFieldParts {
    // What stands between the name and the groups, kept as it stands: the number "[n]" of a numbered field, the
    // bracketed text of a text field.
    std::string_view head;
    // A command field's face, inside its brackets.
    bool hasFace = false;
    std::string_view face;
    // The first group, braces and all, of a numbered field (its letter) and of a command field (its name).
    std::string_view caption;
    std::vector<CFieldParagraphParts> paragraphs;
    // Past the field.
    size_t end = 0;
};

// From a "{": past its matching "}", npos when it does not close.
using GroupEndFunction = size_t (*)(std::string_view text, size_t at);

bool IsFieldName(std::string_view name);
// The field whose name `name` ends at `at`; false when what follows is not the whole form above (it is then kept as
// any other command).
bool ParseField(std::string_view text, size_t at, std::string_view name, GroupEndFunction groupEnd,
                CCommandFieldParts& parts);

} // namespace command_fields
