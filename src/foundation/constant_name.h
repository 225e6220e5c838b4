#pragma once

#include <string_view>

// Whether a name that a resource table gives a row for the code is a constant's name: a capital letter, then
// capitals, digits and "_" (the build makes the constant of that name from the table).
inline bool IsConstantName(std::string_view name) {
    return !name.empty() && name[0] >= 'A' && name[0] <= 'Z' &&
           name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string_view::npos;
}
