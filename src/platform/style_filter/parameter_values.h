#pragma once

#include <cstddef>
#include <string_view>

// Past the value set to a parameter of TeX at `at` (after its "="), within `end`: a number, signed or not, with the
// unit of a length or a parameter as its factor right after it ("2pt", ".5\\jot", "-1"), or a parameter alone
// ("\\z@"); npos when none stands there.
size_t ParameterValueEnd(std::string_view source, size_t at, size_t end);
