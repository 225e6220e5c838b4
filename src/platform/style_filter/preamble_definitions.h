#pragma once

#include "style_tags.h"

#include <string>
#include <string_view>
#include <vector>

// A definition the document makes that the style table learns of: its name, its text (the command with its
// arguments) and its kind.
struct CDefinition {
    std::string name;
    std::string text;
    int kind = 0;
    bool operator==(const CDefinition&) const = default;
};

// The kinds of definitions: a theorem (\newtheorem), a list of a list package (\newlist), an environment that is a
// list, a verbatim environment and any other environment.
enum : int {
    DEFINITION_THEOREM = 1,
    DEFINITION_LIST = 4,
    DEFINITION_LIST_ENVIRONMENT = 5,
    DEFINITION_VERBATIM = 6,
    DEFINITION_ENVIRONMENT = 3
};

// The environments the preamble defines, outside comments, in order, each name once; each is added to the tags
// with the kind it is read by (a tag of the style keeps its own).
std::vector<CDefinition> TakeDefinitions(std::string_view preamble, CStyleTags& tags);
