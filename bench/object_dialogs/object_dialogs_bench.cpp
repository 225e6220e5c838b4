// The horizontal space dialog as the user opens it, offscreen: from the view's request to the dialog's first paint,
// against a median of 150 ms. Prints the median and the 95th percentile.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 40;
constexpr int kWaitLimitMs = 2000;
constexpr double kMedianLimitMs = 150.0;

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("object_dialogs_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchProgram program(
        argc > 0 ? argv[0] : "object_dialogs_bench",
        folders.WriteDocument("spaces.tex",
                              "\\documentclass{article}\n\\begin{document}\nA line of text.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();

    QElapsedTimer clock;
    std::vector<double> samples;
    bool timedOut = false;
    // The user's first sight of the dialog ends each round; Cancel sends nothing.
    CancelModalsAtFirstPaint(clock, samples, timedOut, kWaitLimitMs);
    for (int round = 0; round < kRounds; ++round) {
        // A horizontal space's own request without its descriptor: the dialog of a new space.
        CCommandMessage request(CMD_SPACE_PROPERTIES, nullptr);
        request.SetUnsigned(0, 0);
        clock.start();
        view->ExecuteRequest(request);
    }
    SetModalAnswerer(nullptr);
    if (timedOut || samples.size() != static_cast<size_t>(kRounds))
        return Fail("the dialog did not paint for every request");
    const double median = Median(samples);
    std::printf("horizontal space dialog, request to first paint: median %.1f ms, 95th percentile %.1f ms "
                "(limit: median %.0f ms)\n",
                median, Percentile95(samples), kMedianLimitMs);
    return median < kMedianLimitMs ? 0 : 1;
}
