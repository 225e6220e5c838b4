#pragma once

#include <string>
#include <string_view>

class CByteBuffer;
class CCharString;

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
// The text a plot's point query answers, "x,y" to seven digits, from the values on the drawn axes: a logarithmic
// axis's value raised to its power of ten, a polar plot's point as its radius and angle.
void SetPlotPointText(double x, double y, int plotType, bool polar, CCharString* out);
// The six axis bounds as an engine's plot ranges answer them: "xmin, xmax, ymin, ymax, zmin, zmax" to 15 digits.
std::string PlotRangesText(const double* bounds);
