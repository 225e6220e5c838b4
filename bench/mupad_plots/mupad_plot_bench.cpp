// The MuPAD engine's plots answered by Giac and drawn by the program's viewer on a 640 × 480 image: sin(x) on -5..5
// from the plot command to the drawn plot (limit 150 ms median), and a cached plot drawn again (limit 5 ms).
#include "mupad_giac_server.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kMupadId = 4;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// QGuiApplication keeps a reference to argc and uses argv as long as it lives, hence the statics.
// The platform must be in the environment before the constructor reads it. The check lets each
// PlotSetting call this, though a process may hold only one application.
void EnsurePlotApplication() {
    static int argc = 1;
    static char name[] = "mupad_plot_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// The engine over the program's server with its library, a record of sin(x) on -5..5 and an image to draw on.
struct PlotSetting {
    PlotSetting() {
        EnsurePlotApplication();
        CCharString error;
        module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error);
        app.m_resources = &module;
        RegisterGiacMupadServer(TESVIK_PROGRAM_DIR "/tesvik-giac");
        app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        // The factory makes a CMupadEngine, which is what makes the static_cast below valid.
        connection = std::make_unique<CEngineConnection>(
            kMupadId, log, nullptr, nullptr, &app, [](int, CEngineConnection& made) -> std::unique_ptr<CCasEngine> {
                return std::make_unique<CMupadEngine>(made);
            });
        // If Start fails, the && skips the cast and the library load, and started stays false for
        // the benchmarks to report.
        started = connection->Start() &&
                  static_cast<CMupadEngine*>(connection->GetEngine())->LoadProgramLibraryFrom(TESVIK_PROGRAM_DIR);
        record.SetPlotType(PT_RECTANGULAR_2D);
        record.AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        record.SetItemVarName(1, 1, "x");
        record.SetRangeFromTexts(0, 1, "-5", "5", false);
        items.AppendByte(0);
        request.width = kWidth;
        request.height = kHeight;
        request.flags = CPlotDrawRecord::FLAG_DRAW_AT_ONCE;
        // Both roles go to the same canvas, so everything ends up on the one image.
        request.target = request.attribute = &canvas;
    }
    // The canvas draws through the painter, so it goes before the painter ends. Resetting the
    // connection here destroys it while the record, the items, the log and the app still exist;
    // left to the members' reverse order, the record and the items would go first.
    ~PlotSetting() {
        canvasOwner.reset();
        painter.end();
        connection.reset();
    }
    // Both benchmarks plot through this same call with the same record, so they differ only in
    // whether the record is told to recompute.
    void Plot() { connection->NewPlot(nullptr, request, record, &document, items, 3); }

    // The order of these members matters, since they are built from top to bottom: the record
    // takes the module's address, the painter needs the image, the canvas needs the painter, and
    // the reference needs the owned canvas.
    CResourceModule module;
    CFakeApp app;
    CTrafficLog log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> connection;
    bool started = false;
    CPlotRecord record{nullptr, nullptr, nullptr, &module};
    CByteBuffer items{"sin(q3x)"};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    std::unique_ptr<CQtPlotCanvas> canvasOwner = std::make_unique<CQtPlotCanvas>(painter);
    CQtPlotCanvas& canvas = *canvasOwner;
    CPlotDrawRecord request;
    const int document = 0;
};

void BM_MupadSinePlotMadeAndDrawn(benchmark::State& state) {
    PlotSetting setting;
    if (!setting.started) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state) {
        // Set again before every plot; without it, later iterations could draw the plot the record
        // already holds, as the cached benchmark does.
        setting.record.SetMustRecompute(1);
        setting.Plot();
        // Without this check a plot that failed early would be reported as a fast one.
        if (setting.record.GetState() != CPlotRecord::STATE_ENGINE_PLOT)
            state.SkipWithError("the plot was not made");
    }
}
// Five repetitions give the median that the limit is set against. The engine's start lies outside
// the timed loop.
BENCHMARK(BM_MupadSinePlotMadeAndDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_MupadCachedPlotDrawnAgain(benchmark::State& state) {
    PlotSetting setting;
    // This first plot is not timed: it fills the record, so that the loop measures only the later
    // calls.
    setting.Plot();
    if (!setting.started || setting.record.GetState() != CPlotRecord::STATE_ENGINE_PLOT) {
        state.SkipWithError("the plot was not made");
        return;
    }
    for (auto _ : state)
        setting.Plot();
}
BENCHMARK(BM_MupadCachedPlotDrawnAgain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
