#pragma once

#include <string>
#include <string_view>

class CByteBuffer;

// Texts of the plot command writers and the plot translation.

// The text without white space at its ends.
std::string TrimmedPlotText(std::string_view text);
// The first text of a buffer, to its first NUL or its end; empty for none.
std::string FirstBufferText(const CByteBuffer* buffer);
// A text as an engine string: in double quotes, its quotes and backslashes escaped, so that it cannot end early.
std::string EngineStringLiteral(std::string_view text);
// A name the engine reads as one name and nothing more: a letter or '_', then letters, digits and '_'.
bool IsPlainEngineName(std::string_view name);
// printf-style formatting.
std::string PlotFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
