#pragma once

#include <string>
#include <string_view>

// The class line as read ("\documentclass" or "\documentstyle", its options in brackets and its name in braces, with
// any blanks and comments before and in them): where it ends, npos when `at` starts none.
size_t ClassLineEnd(std::string_view source, size_t at);
// The class line in the plain form the program keeps and gives back: the command, the options without comments and
// blanks around them, the name; no text after it.
std::string PlainClassLine(std::string_view line);
// Whether two class lines name the same class with the same options, in any order.
bool SameClass(std::string_view a, std::string_view b);
