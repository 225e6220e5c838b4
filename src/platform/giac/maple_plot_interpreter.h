#pragma once

#include "plots/plot_geometry.h"

#include <string>

// Giac's headers compile only as C++17: what includes this need not include them.
namespace giac {
class context;
class gen;
} // namespace giac

// The plot commands of the Maple engine's plot writer, computed by Giac's own plot functions: the plot calls
// assigned to QPLT1, QPLT2, ... (or QBR and QBL) and the display over them, or one plot call alone. Only the
// geometry is computed; colours, styles and the other options stay with the command's plot items.

// Whether the parsed command has that shape.
bool IsMaplePlotCommand(const giac::gen& parsed);
// The geometry of such a command; false with the reason when a call fails or nothing in it can be drawn.
bool ComputeMaplePlot(const giac::gen& parsed, giac::context* context, PlotGeometry& geometry, std::string& error);
// A value evaluated by Giac as a double; NaN when it is no real number.
double PlotRealValue(const giac::gen& value, giac::context* context);
