// The plot coordinates window as a mouse moving over a 2D plot feeds it, offscreen: request 160 with the point's
// coordinates, from the request to the window painted with them (median under 5 ms). Prints the median and the 95th
// percentile.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/tesvik_app.h"
#include "dialogs/dialog_folders.h"
#include "dialogs/plots/plot_points_dlg.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMoves = 400;
constexpr int kWaitLimitMs = 2000;
constexpr double kMedianLimitMs = 5.0;

// Takes the first visible top-level window of this type, so a hidden one left in Qt's list is
// passed over; null when none is shown.
CPlotPointsDlg* PointsWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<CPlotPointsDlg*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

// One move: the point's coordinates sent as the plot frame sends them, to the window's paint that shows them.
double TimeMove(CTesvikView& view, QWidget& window, int move) {
    char text[64];
    // The points run along the parabola y = x^2 in steps of 0.025: move 0 sends "-5.0000,25.0000",
    // move 399 sends "4.9750,24.7506". No two moves send the same text.
    std::snprintf(text, sizeof text, "%.4f,%.4f", -5.0 + move * 0.025, (-5.0 + move * 0.025) * (-5.0 + move * 0.025));
    CCommandMessage request(CMD_PLOT_POINT, view.GetDocumentEngine());
    request.SetUnsigned(0, 0);
    request.SetString(1, CCharString(text));
    CFirstPaint paint;
    // The filter goes in before the request, so a paint made while the request is still being
    // executed counts too.
    window.installEventFilter(&paint);
    QElapsedTimer clock;
    clock.start();
    view.ExecuteRequest(request);
    // Events are pumped without sleeping, which keeps a wait's granularity out of the sample;
    // after 2000 ms the move is given up.
    while (!paint.painted && clock.elapsed() < kWaitLimitMs)
        QCoreApplication::processEvents();
    window.removeEventFilter(&paint);
    // Nanoseconds become milliseconds here. An elapsed time is never negative, so -1 can stand for
    // a move that was not painted.
    return paint.painted ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("plot_points_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    // Qt picks its platform plugin when the application object is constructed, so the variable is
    // set before the program is built; the 1 replaces a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(
        argc > 0 ? argv[0] : "plot_points_bench",
        folders.WriteDocument("points.tex",
                              "\\documentclass{article}\n\\begin{document}\nPoints of a plot.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();
    CCommandMessage show(CMD_SHOW_PLOT_POINTS, view->GetDocumentEngine());
    view->ExecuteRequest(show);
    // Events pending from the opening are handled here, ahead of the first timed move.
    QCoreApplication::processEvents();
    QWidget* window = PointsWindow();
    std::vector<double> samples;
    bool painted = window != nullptr;
    for (int move = 0; painted && move < kMoves; ++move) {
        const double taken = TimeMove(*view, *window, move);
        // A missed move ends the loop. Its -1 still enters the samples, but the run then fails
        // before the median is taken.
        painted = taken >= 0;
        samples.push_back(taken);
    }
    // Tested before the paint flag, which is false without a window as well, so that each failure
    // gets its own message.
    if (!window)
        return Fail("the plot coordinates window did not show");
    if (!painted)
        return Fail("the window was not painted after a request");
    const double median = Median(samples);
    std::printf("plot coordinates, request 160 to the window painted: median %.2f ms, 95th percentile %.2f ms "
                "(limit: median %.0f ms)\n",
                median, Percentile95(samples), kMedianLimitMs);
    // Only the median decides the exit code, and exactly 5 ms already fails; the percentile is
    // just printed.
    return median < kMedianLimitMs ? 0 : 1;
}
