#pragma once

#include "foundation/char_string.h"

#include <cstdarg>

// printf-style formatting into a new string of exactly the formatted length.
CCharString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
CCharString FormatStringV(const char* format, va_list arguments);
// A quick upper estimate of the formatted length from the format and its arguments. It bounds integer, character
// and string conversions only; FormatStringV sizes its result exactly instead.
int EstimateFormatLength(const char* format, va_list arguments);
