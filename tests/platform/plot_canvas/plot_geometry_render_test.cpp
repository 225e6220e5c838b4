#include "plot_draw_options.h"
#include "plot_geometry_render.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_driver_api.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/traffic_log.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_area_insets.h"
#include "plots/plot_record.h"
#include "support/fake_app.h"
#include "support/recording_plot_canvas.h"
#include "support/settings_fixture.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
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

// The command the plot writer gives for sin(x) on -5..5 in document 3.
TEST(PlotDrawOptions, TheWritersCurveCommandGivesItsItemsOptions) {
    const PlotDrawOptions options =
        ReadPlotDrawOptions("QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 1, 0, 0.5),linestyle=3,thickness=6):"
                            "display([QPLT1],labels=[x,``]);");
    ASSERT_EQ(options.items.size(), 1u);
    EXPECT_EQ(options.items[0].color, 0xff0080u);
    EXPECT_EQ(options.items[0].lineStyle, 3);
    EXPECT_EQ(options.items[0].thickness, 6);
    EXPECT_EQ(options.labels[0], "x");
    EXPECT_EQ(options.labels[1], "");
    EXPECT_EQ(options.axes, PlotDrawOptions::AXES_DEFAULT);
    EXPECT_FALSE(options.logY);
    // An item the command did not name draws with the defaults.
    EXPECT_EQ(options.ItemOptions(2).color, 0u);
    EXPECT_EQ(options.ItemOptions(2).thickness, 1);
}

TEST(PlotDrawOptions, PlotWideOptionsOfASurfaceCommand) {
    const PlotDrawOptions options = ReadPlotDrawOptions(
        "QPLT1:=plot3d({q3x*q3y},q3x=-1..1,q3y=-1..1,grid=[25,25],style=PATCHNOGRID,shading=ZHUE):"
        "QPLT2:=pointplot3d([[1,2,3]],color=COLOR(RGB, 0, 0, 1),connect=true,linestyle=1,thickness=1):"
        "display([QPLT1,QPLT2],view=[-1..1,-2..2.5,0..3],scaling=CONSTRAINED,axes=BOXED,orientation=[30,60],"
        "ambientlight=[.5,.5,.5],light=[90,-45,0,.9,0],light=[45,90,.9,0,0],labels=[`x`,\"y\",``],"
        "axesfont=[TIMES,ROMAN,0], tickmarks=[3,4,5]);");
    ASSERT_EQ(options.items.size(), 2u);
    EXPECT_EQ(options.items[0].style, PlotItemDrawOptions::STYLE_PATCH_NO_GRID);
    EXPECT_EQ(options.items[0].shading, PlotItemDrawOptions::SHADING_Z);
    EXPECT_EQ(options.items[1].shading, PlotItemDrawOptions::SHADING_COLOR);
    EXPECT_EQ(options.items[1].shadingColor, 0x0000ffu);
    EXPECT_EQ(options.axes, PlotDrawOptions::AXES_BOXED);
    EXPECT_TRUE(options.constrained);
    EXPECT_EQ(options.theta, 30);
    EXPECT_EQ(options.phi, 60);
    ASSERT_EQ(options.lights.size(), 2u);
    EXPECT_DOUBLE_EQ(options.lights[1].red, 0.9);
    EXPECT_DOUBLE_EQ(options.ambient[2], 0.5);
    EXPECT_EQ(options.labels[0], "x");
    EXPECT_EQ(options.labels[1], "y");
    EXPECT_EQ(options.ticks[2], 5);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(options.viewSet[axis]);
    EXPECT_DOUBLE_EQ(options.view[3], 2.5);
}

// Points with a symbol, log axes from the command's head, boxes with a white fill.
TEST(PlotDrawOptions, SymbolsLogAxesAndFills) {
    const PlotDrawOptions points = ReadPlotDrawOptions(
        "QPLT1:=loglogplot({q3x^2},q3x=1..10,color=COLOR(RGB, 0, 0, 0),style=POINT,symbol=BOX):display([QPLT1]);");
    EXPECT_TRUE(points.logX);
    EXPECT_TRUE(points.logY);
    EXPECT_EQ(points.items[0].style, PlotItemDrawOptions::STYLE_POINT);
    EXPECT_EQ(points.items[0].symbol, MAPLE_MARKER_SQUARE);
    const PlotDrawOptions boxes =
        ReadPlotDrawOptions("QBR:=rightbox(q3x^2,q3x=0..1,4,color=COLOR(RGB, 0, 0, 1),shading=white,linestyle=1,"
                            "thickness=1):QBL:=leftbox(q3x^2,q3x=0..1,4,color=COLOR(RGB, 0, 0, 1),shading=white):"
                            "display([QBL,QBR],labels=[`x`,``]);");
    ASSERT_EQ(boxes.items.size(), 1u);
    EXPECT_EQ(boxes.items[0].shading, PlotItemDrawOptions::SHADING_COLOR);
    EXPECT_EQ(boxes.items[0].shadingColor, 0xffffffu);
    EXPECT_EQ(boxes.items[0].color, 0x0000ffu);
}

constexpr int kMapleId = 1;
constexpr int kIndex = 3;
constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 400;

// The kernel's drawing of a curve and the Maple engine's point query over the same plot: the query of a drawn vertex
// gives back the vertex's coordinates, to within the pixel the drawing rounded to.
class PlotPointQueryTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kMapleId, m_log, &Settings(), nullptr, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMapleEngine>(connection);
                                                });
        m_engine = std::make_unique<CMapleEngine>(*m_connection);
        m_engine->PlotTable().entries[kIndex] = std::make_unique<MaplePlotEntry>();
        m_record.SetEngineHandle(kIndex);
    }
    void TearDown() override {
        m_engine.reset();
        m_connection.reset();
        OwnSettingsTest::TearDown();
    }

    // The device point where the curve through (x, f(x)) has its vertex at x.
    bool DrawnVertex(const PlotGeometry& geometry, const std::string& command, double x, double& px, double& py) {
        CRecordingPlotCanvas canvas;
        MaplePlotEntry entry;
        entry.output = entry.secondOutput = entry.attribute = &canvas;
        entry.width = kFrameWidth;
        entry.height = kFrameHeight;
        RenderPlotGeometry(geometry, ReadPlotDrawOptions(command), MaplePlotDriverTable(), &entry);
        // The curve's vertices are its segments' starts, in order after the axes'.
        const std::vector<std::string> segments = canvas.Segments();
        const size_t count = geometry.items[0].points.size() - 1;
        for (size_t k = segments.size() - count; k < segments.size(); ++k) {
            const double vx = geometry.items[0].points[k - (segments.size() - count)].x;
            if (std::fabs(vx - x) > 1e-9)
                continue;
            return std::sscanf(segments[k].c_str(), "%lf,%lf", &px, &py) == 2;
        }
        return false;
    }

    CFakeApp m_app;
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> m_connection;
    std::unique_ptr<CMapleEngine> m_engine;
    CPlotRecord m_record{nullptr, nullptr, nullptr, &m_module};
};

TEST_F(PlotPointQueryTest, TheQueryOfADrawnVertexGivesItsCoordinates) {
    PlotGeometry geometry;
    const double ranges[6] = {-2, 3, -4, 9, 0, 0};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem curve;
    curve.item = 1;
    for (int k = 0; k <= 50; ++k) {
        const double x = -2 + k * 0.1;
        curve.points.push_back({x, x * x, 0});
    }
    geometry.items.push_back(curve);
    // The record's views are the engine's ranges, as the plot frame reads them back; constrained or not alike.
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "-2", "3", false);
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "-4", "9", false);
    for (const bool constrained : {false, true}) {
        m_record.SetConstrained(constrained ? 1 : 0);
        const std::string command = std::string("QPLT1:=plot({q3x^2},color=COLOR(RGB, 1, 0, 0)):display([QPLT1]") +
                                    (constrained ? ",scaling=CONSTRAINED" : "") + ");";
        for (const double x : {-1.5, 0.0, 2.5}) {
            double px = 0, py = 0;
            ASSERT_TRUE(DrawnVertex(geometry, command, x, px, py)) << x;
            CCharString out;
            // The query takes kernel coordinates: y upwards from the frame's bottom.
            ASSERT_EQ(m_engine->PlotPointQuery(m_record, static_cast<int>(px), static_cast<int>(kFrameHeight - py),
                                               kFrameWidth, kFrameHeight, &out, 0),
                      0);
            double qx = 0, qy = 0;
            ASSERT_EQ(std::sscanf(out.GetString(), "%lf,%lf", &qx, &qy), 2) << out.GetString();
            // Half a pixel of the drawing's rounding in the plot's units, at most.
            const double pixel = constrained ? 13.0 / 330 : 5.0 / 500;
            EXPECT_NEAR(qx, x, pixel) << "constrained " << constrained;
            EXPECT_NEAR(qy, x * x, constrained ? pixel : 13.0 / 330) << "constrained " << constrained;
        }
    }
}

} // namespace
