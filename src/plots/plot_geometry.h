#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The geometry of one plot as the engine computed it: what the engine child sends back for a plot command and the
// kernel keeps and draws. The options (colours, styles, labels) stay with the command's plot items.
struct PlotPoint3 {
    double x = 0, y = 0, z = 0;
};

enum class GeometryKind : uint8_t { Curve = 1, Points = 2, Polygon = 3, Mesh = 4, Segments = 5, Text = 6 };

struct GeometryItem {
    GeometryKind kind = GeometryKind::Curve;
    int item = 0;           // index of the plot item of the command that made it (options come from that item)
    int rows = 0, cols = 0; // Mesh: points in row-major order, rows*cols of them
    std::vector<PlotPoint3> points; // a non-finite point breaks a Curve
    std::string text;               // Text: drawn at points[0]
};

struct PlotGeometry {
    int dimension = 2;
    double ranges[6] = {}; // xmin xmax ymin ymax zmin zmax as the engine computed them
    std::vector<GeometryItem> items;
};

// The record is versioned and holds doubles little-endian whatever the machine, so that it reads back as written.
std::string EncodeGeometry(const PlotGeometry&);
// nullopt when the record is truncated, of another version, or inconsistent (counts past its length, an unknown
// kind, a mesh whose points are not rows*cols, bytes left over).
std::optional<PlotGeometry> DecodeGeometry(std::string_view bytes);
