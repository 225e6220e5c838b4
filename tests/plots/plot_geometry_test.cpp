#include "plots/plot_geometry.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

PlotGeometry Sample() {
    PlotGeometry geometry;
    geometry.dimension = 3;
    const double ranges[6] = {-5, 5, -1, 1, 0, 2.5};
    std::memcpy(geometry.ranges, ranges, sizeof ranges);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    geometry.items.push_back(
        {GeometryKind::Curve, 1, 0, 0, {{-5, 0.9589, 0}, {nan, nan, nan}, {inf, -inf, 1e300}}, ""});
    geometry.items.push_back(
        {GeometryKind::Mesh, 2, 2, 3, {{0, 0, 0}, {1, 0, 1}, {2, 0, 4}, {0, 1, 1}, {1, 1, 2}, {2, 1, 5}}, ""});
    geometry.items.push_back({GeometryKind::Text, 3, 0, 0, {{1, 2, 3}}, "label \xc3\xa9"});
    geometry.items.push_back({GeometryKind::Points, 1, 0, 0, {}, ""});
    return geometry;
}

bool SameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Everything written reads back, NaN and infinite coordinates included: they break curves where the engine found
// discontinuities.
TEST(PlotGeometry, RecordReadsBackAsWritten) {
    const PlotGeometry written = Sample();
    const std::optional<PlotGeometry> read = DecodeGeometry(EncodeGeometry(written));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->dimension, 3);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(read->ranges[k], written.ranges[k]);
    ASSERT_EQ(read->items.size(), written.items.size());
    for (size_t n = 0; n < written.items.size(); ++n) {
        const GeometryItem& a = written.items[n];
        const GeometryItem& b = read->items[n];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.item, b.item);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.cols, b.cols);
        EXPECT_EQ(a.text, b.text);
        ASSERT_EQ(a.points.size(), b.points.size());
        for (size_t k = 0; k < a.points.size(); ++k)
            EXPECT_TRUE(SameDouble(a.points[k].x, b.points[k].x) && SameDouble(a.points[k].y, b.points[k].y) &&
                        SameDouble(a.points[k].z, b.points[k].z))
                << n << " " << k;
    }
}

// Doubles travel little-endian whatever the machine: 1.0 is 00 .. 00 F0 3F right after the version and dimension.
TEST(PlotGeometry, DoublesAreLittleEndian) {
    PlotGeometry geometry;
    geometry.ranges[0] = 1.0;
    const std::string bytes = EncodeGeometry(geometry);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\0\0\0\x02\0\0\0", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string("\0\0\0\0\0\0\xf0\x3f", 8));
}

// Every cut of a record, a count that runs past the bytes, another version, an unknown kind, a mesh whose size
// disagrees with its points, a text without its place and bytes left over read as nothing, without a crash.
TEST(PlotGeometry, DamagedRecordsReadAsNothing) {
    const std::string good = EncodeGeometry(Sample());
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(DecodeGeometry(std::string_view(good).substr(0, length)).has_value()) << length;

    const auto patched = [&good](size_t at, std::string_view bytes) {
        std::string damaged = good;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // Offsets: version 0, dimension 4, ranges 8, item count 56, first item 60 (kind, item, rows, cols, count at 73).
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"version 2", patched(0, std::string("\x02\0\0\0", 4))},
        {"dimension 4", patched(4, std::string("\x04\0\0\0", 4))},
        {"item count past the bytes", patched(56, std::string("\xff\xff\xff\x0f", 4))},
        {"one item more", patched(56, std::string("\x05\0\0\0", 4))},
        {"point count past the bytes", patched(73, std::string("\xff\xff\xff\x00", 4))},
        {"unknown kind", patched(60, std::string("\x07", 1))},
        {"kind 0", patched(60, std::string("\x00", 1))},
        {"negative item", patched(61, std::string("\xff\xff\xff\xff", 4))},
        {"bytes left over", good + "x"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeGeometry(c.bytes).has_value()) << c.what;

    PlotGeometry mesh;
    mesh.items.push_back({GeometryKind::Mesh, 1, 2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, ""});
    EXPECT_FALSE(DecodeGeometry(EncodeGeometry(mesh)).has_value()) << "a 2 by 2 mesh of three points";
    PlotGeometry text;
    text.items.push_back({GeometryKind::Text, 1, 0, 0, {}, "nowhere"});
    EXPECT_FALSE(DecodeGeometry(EncodeGeometry(text)).has_value()) << "a text without its place";
}

} // namespace
