#pragma once

#include "foundation/byte_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

class CPlotRecord;

// The Maple plot command of a plot record, without its closing ')' and terminator. Box and conformal plots are one
// call; every other type assigns one plot structure per item to QPLT1, QPLT2, ... and ends with one display call
// over them that carries the plot-wide options. The items' expressions are the engine texts the session translated
// (one NUL-terminated text per item, a tube's radius text after its expression); `docId` gives the prefix ("q" and
// the number) of the variables. Names are written only when they are plain names, and the axis labels users type
// only as strings with their quotes and backslashes escaped: nothing in a document can end a text and add a command.
// False when there is nothing to plot: no range of the first item's variable, no box, a plot type without a command,
// a name that is not a plain name.
bool WriteMaplePlotCommand(const CPlotRecord& record, const CByteBuffer& expressions, uint16_t docId,
                           std::string& command);

// The command without its orientation option (outside the label strings): commands alike but for it make one plot.
std::string MaplePlotCommandWithoutOrientation(std::string_view command);
