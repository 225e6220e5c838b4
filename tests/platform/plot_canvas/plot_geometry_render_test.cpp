#include "plot_geometry_render.h"

#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_area_insets.h"
#include "support/recording_plot_canvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
const char* const kRedSineCommand =
    "QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1):display([QPLT1]);";

// sin(x) on -5..5 sampled every 0.05, so that -1.5, 0 and 1 are vertices, with the ranges the engine gives.
PlotGeometry SineGeometry() {
    PlotGeometry geometry;
    geometry.ranges[0] = -5;
    geometry.ranges[1] = 5;
    geometry.ranges[2] = -1;
    geometry.ranges[3] = 1;
    GeometryItem curve;
    curve.item = 1;
    for (int k = 0; k <= 200; ++k) {
        const double x = -5 + k * 0.05;
        curve.points.push_back({x, std::sin(x), 0});
    }
    geometry.items.push_back(curve);
    return geometry;
}

// Where the point (x, y) of the -5..5 × -1..1 plot lies on a 600 × 400 canvas: the ranges span the area inside the
// insets.
double DeviceX(double x) {
    const double left = kWidth * kMaplePlotAreaInsets[0] / 65536.0;
    const double right = kWidth - kWidth * kMaplePlotAreaInsets[2] / 65536.0;
    return left + (x + 5) / 10 * (right - left);
}
double DeviceY(double y) {
    const double bottom = kHeight * kMaplePlotAreaInsets[3] / 65536.0;
    const double top = kHeight - kHeight * kMaplePlotAreaInsets[1] / 65536.0;
    return kHeight - (bottom + (y + 1) / 2 * (top - bottom));
}

const char* Render(CPlotCanvas& canvas, const PlotGeometry& geometry, const std::string& command, int width = kWidth,
                   int height = kHeight) {
    MaplePlotEntry entry;
    entry.output = entry.secondOutput = entry.attribute = &canvas;
    entry.width = width;
    entry.height = height;
    return RenderPlotGeometry(geometry, ReadPlotDrawOptions(command), MaplePlotDriverTable(), &entry);
}

struct Segment {
    double x1, y1, x2, y2;
};

std::vector<Segment> SegmentsOf(const CRecordingPlotCanvas& canvas) {
    std::vector<Segment> segments;
    for (const std::string& text : canvas.Segments()) {
        Segment s{};
        if (std::sscanf(text.c_str(), "%lf,%lf %lf,%lf", &s.x1, &s.y1, &s.x2, &s.y2) == 4)
            segments.push_back(s);
    }
    return segments;
}

// The recorded calls after the last pen of the colour: the lines drawn in it.
std::vector<Segment> SegmentsInColor(const CRecordingPlotCanvas& canvas, const std::string& color) {
    CRecordingPlotCanvas colored;
    bool inColor = false;
    for (const std::string& call : canvas.calls) {
        if (call.rfind("pen ", 0) == 0)
            inColor = call.size() >= 6 && call.substr(call.size() - 6) == color;
        else if (inColor)
            colored.calls.push_back(call);
    }
    return SegmentsOf(colored);
}

// Drawn at 600 × 400 on an image through the painter's canvas, the red curve passes within a pixel of sin at -1.5,
// 0 and 1.
TEST(PlotGeometryRender, TheSineCurveIsDrawnWhereSinLiesOnAnImage) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtPlotCanvas canvas(painter);
        EXPECT_EQ(Render(canvas, SineGeometry(), kRedSineCommand), nullptr);
    }
    for (const double x : {-1.5, 0.0, 1.0}) {
        const int px = static_cast<int>(std::lround(DeviceX(x)));
        const int py = static_cast<int>(std::lround(DeviceY(std::sin(x))));
        bool red = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor color = image.pixelColor(px + dx, py + dy);
                red = red || (color.red() > 200 && color.green() < 120 && color.blue() < 120);
            }
        EXPECT_TRUE(red) << "no red within a pixel of (" << px << ", " << py << ") for x = " << x;
    }
}

// The curve's vertices at -1.5, 0 and 1, as the driver drew them, lie within a pixel of sin.
TEST(PlotGeometryRender, TheSineCurvesVerticesLieOnSin) {
    CRecordingPlotCanvas canvas;
    canvas.resolution = 96;
    ASSERT_EQ(Render(canvas, SineGeometry(), kRedSineCommand), nullptr);
    const std::vector<Segment> curve = SegmentsInColor(canvas, "ff0000");
    EXPECT_EQ(curve.size(), 200u);
    for (const double x : {-1.5, 0.0, 1.0}) {
        bool found = false;
        for (const Segment& s : curve)
            if (std::fabs(s.x1 - DeviceX(x)) < 0.5) {
                found = true;
                EXPECT_NEAR(s.y1, DeviceY(std::sin(x)), 1.0) << "x = " << x;
            }
        EXPECT_TRUE(found) << "no vertex at x = " << x;
    }
}

// Points that are not finite break the curve: no segment joins across them, and nothing else is lost.
TEST(PlotGeometryRender, ANonFinitePointBreaksTheCurve) {
    PlotGeometry geometry = SineGeometry();
    std::vector<PlotPoint3>& points = geometry.items[0].points;
    points[100].y = std::numeric_limits<double>::quiet_NaN();
    points[150].y = std::numeric_limits<double>::infinity();
    CRecordingPlotCanvas canvas;
    ASSERT_EQ(Render(canvas, geometry, kRedSineCommand), nullptr);
    EXPECT_EQ(SegmentsInColor(canvas, "ff0000").size(), 196u);
}

// Parts of a curve outside the view are cut at its edge: nothing is drawn beyond the area inside the insets.
TEST(PlotGeometryRender, ACurveIsCutAtTheView) {
    CRecordingPlotCanvas canvas;
    ASSERT_EQ(
        Render(canvas, SineGeometry(),
               "QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 1, 0, 0)):display([QPLT1],view=[-5..5,-0.5..0.5],"
               "axes=NONE);"),
        nullptr);
    const std::vector<Segment> curve = SegmentsInColor(canvas, "ff0000");
    ASSERT_FALSE(curve.empty());
    for (const Segment& s : curve)
        for (const double y : {s.y1, s.y2}) {
            EXPECT_GE(y, DeviceY(1) - 1);
            EXPECT_LE(y, DeviceY(-1) + 1);
        }
}

// Normal axes cross at the origin with labelled ticks; "none" draws no axes at all.
TEST(PlotGeometryRender, AxesFollowTheCommand) {
    CRecordingPlotCanvas normal;
    ASSERT_EQ(Render(normal, SineGeometry(), kRedSineCommand), nullptr);
    bool hasX = false, hasY = false, hasLabel = false;
    for (const Segment& s : SegmentsInColor(normal, "000000")) {
        hasX = hasX || (std::fabs(s.y1 - DeviceY(0)) < 1 && std::fabs(s.y2 - DeviceY(0)) < 1 && s.x2 - s.x1 > 400);
        hasY = hasY || (std::fabs(s.x1 - DeviceX(0)) < 1 && std::fabs(s.x2 - DeviceX(0)) < 1 && s.y1 - s.y2 > 250);
    }
    bool hasYLabel = false;
    for (const std::string& call : normal.calls) {
        hasLabel = hasLabel || (call.rfind("text ", 0) == 0 && call.ends_with(" 4"));
        hasYLabel = hasYLabel || (call.rfind("text ", 0) == 0 && call.ends_with(" 0.5"));
    }
    EXPECT_TRUE(hasX);
    EXPECT_TRUE(hasY);
    EXPECT_TRUE(hasLabel) << ::testing::PrintToString(normal.calls);
    EXPECT_TRUE(hasYLabel) << ::testing::PrintToString(normal.calls);
    CRecordingPlotCanvas none;
    ASSERT_EQ(
        Render(none, SineGeometry(), "QPLT1:=plot({sin(q3x)},color=COLOR(RGB, 1, 0, 0)):display([QPLT1],axes=NONE);"),
        nullptr);
    EXPECT_TRUE(SegmentsInColor(none, "000000").empty());
}

// On log-log axes a power is a straight line: every vertex of x^2 on 1..100 lies on the line through the ends.
TEST(PlotGeometryRender, ALogLogPlotDrawsAPowerStraight) {
    PlotGeometry geometry;
    const double ranges[6] = {1, 100, 1, 10000, 0, 0};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem curve;
    curve.item = 1;
    for (int k = 0; k <= 40; ++k) {
        const double x = std::pow(10.0, k / 20.0);
        curve.points.push_back({x, x * x, 0});
    }
    geometry.items.push_back(curve);
    CRecordingPlotCanvas canvas;
    ASSERT_EQ(Render(canvas, geometry,
                     "QPLT1:=loglogplot({q3x^2},q3x=1..100,color=COLOR(RGB, 1, 0, 0)):display([QPLT1],axes=NONE);"),
              nullptr);
    const std::vector<Segment> curveSegments = SegmentsInColor(canvas, "ff0000");
    ASSERT_EQ(curveSegments.size(), 40u);
    const Segment& first = curveSegments.front();
    const Segment& last = curveSegments.back();
    const double slope = (last.y2 - first.y1) / (last.x2 - first.x1);
    for (const Segment& s : curveSegments)
        EXPECT_NEAR(s.y1, first.y1 + slope * (s.x1 - first.x1), 1.5);
}

// A plot of no size draws nothing.
TEST(PlotGeometryRender, AFrameWithoutAreaDrawsNothing) {
    CRecordingPlotCanvas canvas;
    EXPECT_EQ(Render(canvas, SineGeometry(), kRedSineCommand, 0, 300), nullptr);
    for (const std::string& call : canvas.calls)
        EXPECT_EQ(call.rfind("pen", 0), 0u) << call;
}

// Two flat meshes, one at z = 1 in red and one at z = 0 in blue: seen from above at any turn, the red one is nearer
// and is filled last.
TEST(PlotGeometryRender, FacesAreDrawnFarToNear) {
    PlotGeometry geometry;
    geometry.dimension = 3;
    const double ranges[6] = {0, 1, 0, 1, 0, 1};
    std::copy(ranges, ranges + 6, geometry.ranges);
    for (const int n : {1, 2}) {
        GeometryItem mesh;
        mesh.kind = GeometryKind::Mesh;
        mesh.item = n;
        mesh.rows = mesh.cols = 2;
        const double z = n == 1 ? 1 : 0;
        mesh.points = {{0, 0, z}, {1, 0, z}, {0, 1, z}, {1, 1, z}};
        geometry.items.push_back(mesh);
    }
    for (const int theta : {0, 45, 200}) {
        CRecordingPlotCanvas canvas;
        const std::string command =
            "QPLT1:=plot3d({1},color=COLOR(RGB, 1, 0, 0)):QPLT2:=plot3d({0},color=COLOR(RGB, 0, 0, "
            "1)):display([QPLT1,QPLT2],orientation=[" +
            std::to_string(theta) + ",30]);";
        ASSERT_EQ(Render(canvas, geometry, command), nullptr);
        std::vector<std::string> fills;
        for (const std::string& call : canvas.calls)
            if (call.rfind("brush ", 0) == 0)
                fills.push_back(call);
        EXPECT_EQ(fills, (std::vector<std::string>{"brush 0000ff", "brush ff0000"})) << "theta " << theta;
    }
}

// The orientation turns the projection: a point off the z axis moves on the canvas when theta changes.
TEST(PlotGeometryRender, TheOrientationTurnsTheScene) {
    PlotGeometry geometry;
    geometry.dimension = 3;
    const double ranges[6] = {-1, 1, -1, 1, -1, 1};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem segment;
    segment.kind = GeometryKind::Segments;
    segment.item = 1;
    segment.points = {{0, 0, 0}, {1, 0, 0}};
    geometry.items.push_back(segment);
    std::vector<std::string> drawn;
    for (const int theta : {0, 90}) {
        CRecordingPlotCanvas canvas;
        ASSERT_EQ(Render(canvas, geometry,
                         "QPLT1:=spacecurve({1},color=COLOR(RGB, 1, 0, 0)):display([QPLT1],orientation=[" +
                             std::to_string(theta) + ",45]);"),
                  nullptr);
        drawn.push_back(canvas.Segments().at(0));
    }
    EXPECT_NE(drawn[0], drawn[1]);
}

// With lights a face is lit by the light it faces: a flat face lit from straight above by pure red is red, by pure
// green green, whatever the shading's own colour.
TEST(PlotGeometryRender, LightsColourTheFaces) {
    PlotGeometry geometry;
    geometry.dimension = 3;
    const double ranges[6] = {0, 1, 0, 1, 0, 1};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem mesh;
    mesh.kind = GeometryKind::Mesh;
    mesh.item = 1;
    mesh.rows = mesh.cols = 2;
    mesh.points = {{0, 0, 0.5}, {1, 0, 0.5}, {0, 1, 0.5}, {1, 1, 0.5}};
    geometry.items.push_back(mesh);
    const struct {
        const char* light;
        const char* brush;
    } cases[] = {{"light=[0,0,1,0,0]", "brush ff0000"}, {"light=[0,0,0,1,0]", "brush 00ff00"}};
    for (const auto& c : cases) {
        CRecordingPlotCanvas canvas;
        ASSERT_EQ(
            Render(canvas, geometry,
                   std::string("QPLT1:=plot3d({1},color=COLOR(RGB, 1, 1, 1)):display([QPLT1],orientation=[0,0],") +
                       c.light + ");"),
            nullptr);
        bool found = false;
        for (const std::string& call : canvas.calls)
            found = found || call == c.brush;
        EXPECT_TRUE(found) << c.light;
    }
}

} // namespace
