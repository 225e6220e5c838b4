#pragma once

#include "plots/plot_geometry.h"

#include <string>

// Giac's headers compile only as C++17: what includes this need not include them.
namespace giac {
class context;
class gen;
} // namespace giac

// The MuPAD engine's plot commands, computed by the same Giac plot functions as the Maple engine's: KZRplot(Dimension
// = d, scene options, objects), each object [Mode = kind, ...] with its ranges and options, and the box plot's
// riemannPlot := Plot::riemann(f, x = a..b, n, kind) followed by statements that only dress it.

// The part of a rewritten MuPAD command that is parsed: the first statement of a box plot, else the whole command.
std::string MupadPlotCommandText(const std::string& rewritten);
// Whether the parsed command has one of those shapes.
bool IsMupadPlotCommand(const giac::gen& parsed);
// The geometry of such a command, and how it is drawn written as the Maple engine's plot command states it (the
// items' and the scene's options, read by the same drawing); false with the reason when nothing can be drawn.
bool ComputeMupadPlot(const giac::gen& parsed, giac::context* context, PlotGeometry& geometry, std::string& drawing,
                      std::string& error);
