// A plot's geometry to its drawing on a 640 × 480 image through the painter's canvas, as a view draws a plot frame:
// sin(x) on -5..5 (limit 100 ms median) and a 50 × 50 surface turned to a new orientation each time (limit 50 ms).
#include "plot_geometry_render.h"

#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "platform/plot_canvas/qt_plot_canvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void EnsurePlotApplication() {
    static int argc = 1;
    static char name[] = "plot_drawing_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// The command's options read and the geometry drawn onto a fresh white image.
void DrawOnImage(const PlotGeometry& geometry, const std::string& command) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CQtPlotCanvas canvas(painter);
    MaplePlotEntry entry;
    entry.output = entry.secondOutput = entry.attribute = &canvas;
    entry.width = kWidth;
    entry.height = kHeight;
    benchmark::DoNotOptimize(
        RenderPlotGeometry(geometry, ReadPlotDrawOptions(command), MaplePlotDriverTable(), &entry));
}

// sin(x) on -5..5 as the engine samples a curve: 1,000 points.
void BM_SineCurveDrawn(benchmark::State& state) {
    EnsurePlotApplication();
    PlotGeometry geometry;
    const double ranges[6] = {-5, 5, -1, 1, 0, 0};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem curve;
    curve.item = 1;
    for (int k = 0; k < 1000; ++k) {
        const double x = -5 + k * 10.0 / 999;
        curve.points.push_back({x, std::sin(x), 0});
    }
    geometry.items.push_back(curve);
    const std::string command = "QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):"
                                "display([QPLT1],labels=[x,``]);";
    for (auto _ : state)
        DrawOnImage(geometry, command);
}
BENCHMARK(BM_SineCurveDrawn)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// sin(x·y) on a 50 × 50 grid, boxed and lit, drawn at a new orientation each time.
void BM_SurfaceTurned(benchmark::State& state) {
    EnsurePlotApplication();
    PlotGeometry geometry;
    geometry.dimension = 3;
    const double ranges[6] = {-2, 2, -2, 2, -1, 1};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem mesh;
    mesh.kind = GeometryKind::Mesh;
    mesh.item = 1;
    mesh.rows = mesh.cols = 50;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j) {
            const double x = -2 + 4.0 * i / 49, y = -2 + 4.0 * j / 49;
            mesh.points.push_back({x, y, std::sin(x * y)});
        }
    geometry.items.push_back(mesh);
    int theta = 0;
    for (auto _ : state) {
        theta = (theta + 7) % 360;
        DrawOnImage(geometry, "QPLT1:=plot3d({sin(q3x*q3y)},q3x=-2..2,q3y=-2..2,grid=[50,50],style=PATCH):"
                              "display([QPLT1],axes=BOXED,orientation=[" +
                                  std::to_string(theta) +
                                  ",60],ambientlight=[.5,.5,.5],light=[90,-45,0,.9,0],light=[-45,45,0,0,.9],"
                                  "light=[45,90,.9,0,0],labels=[x,y,``]);");
    }
}
BENCHMARK(BM_SurfaceTurned)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
