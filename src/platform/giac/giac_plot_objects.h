#pragma once

#include "plots/plot_geometry.h"

#include <vector>

// Giac's headers compile only as C++17: what includes this need not include them.
namespace giac {
class context;
class gen;
} // namespace giac

// Giac's graphic objects as the program's geometry: curves, polygonal lines and segments, points, circles and arcs
// (sampled), vectors (a shaft and a head), surfaces (meshes of their grids) and legends, nested in lists at any depth.
// Every item made is marked with the plot item `item`. A coordinate that is no number becomes NaN, which breaks a
// curve. True when a three-dimensional object was among them.
bool AppendGiacObjects(const giac::gen& objects, int item, giac::context* context, std::vector<GeometryItem>& out);
