#pragma once

#include "plots/plot_geometry.h"

#include <string>
#include <string_view>

// A MuPAD plot file as the program's server writes it: a header line, the length of the drawing command and the
// command (how the plot is drawn, in the Maple engine's words), then the geometry record.
std::string EncodeMupadPlotFile(std::string_view drawing, std::string_view geometryRecord);
// False when the bytes are not such a file or its geometry does not read.
bool DecodeMupadPlotFile(std::string_view bytes, std::string& drawing, PlotGeometry& geometry);

// The private folder (mode 0700) the server writes plot files into, made on first use and removed with its files
// when the program ends; empty when it cannot be made.
const std::string& MupadPlotFolder();
// A new plot file in the plot folder holding the bytes, complete; its path, empty (nothing left) on failure.
std::string WriteMupadPlotFile(const std::string& bytes);
// Whether the path, resolved, names a regular file directly inside the plot folder: a symbolic link that leads out
// of it does not.
bool IsMupadPlotFile(const std::string& path);
