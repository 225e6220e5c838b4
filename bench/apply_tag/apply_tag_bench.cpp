// The apply-tag dialog as the user opens it, offscreen, over a style of 200 tags more than the article's, each tag
// bound to no key or to one of the function keys: from the command to the dialog's first paint, against a median of
// 150 ms. Prints the median.

#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_styles.h"
#include "../window/bench_timing.h"
#include "../window/first_paint.h"

#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "dialogs/dialog_folders.h"
#include "foundation/command_ids.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 20;
constexpr int kExtraTags = 200;
constexpr int kWaitLimitMs = 2000;
constexpr double kOpenLimitMs = 150.0;

} // namespace

int main(int argc, char** argv) {
    BenchFolders folders("apply_tag_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The article's style with many more tags, in a style folder of the run's own.
    const std::filesystem::path programPath = std::filesystem::absolute(argc > 0 ? argv[0] : "apply_tag_bench");
    if (!MakeBenchStyles(folders, programPath, kExtraTags, [](std::ostream& style, int i) {
            style << "Kind=" << (i % 2 ? "Paragraph" : "Text") << "\nSize=" << 9 + i % 4 << "\n";
        }))
        return Fail("the article style was not found beside the program");
    BenchProgram program(
        programPath.string(),
        folders.WriteDocument("tags.tex",
                              "\\documentclass{article}\n\\begin{document}\nA line of text.\n\\end{document}\n"),
        RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();
    program.App().GetMainFrame()->show();
    QApplication::setActiveWindow(view->window());
    view->setFocus();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    std::vector<double> opened;
    bool timedOut = false;
    CancelModalsAtFirstPaint(clock, opened, timedOut, kWaitLimitMs);
    for (int round = 0; round < kRounds; ++round) {
        clock.start();
        program.App().GetCommandRoute().Execute(ID_APPLY_TAG);
    }
    SetModalAnswerer(nullptr);
    if (timedOut || opened.size() != static_cast<size_t>(kRounds))
        return Fail("the dialog did not paint for every command");
    const double median = Median(opened);
    std::printf("apply-tag dialog over %d more tags, command to first paint: median %.1f ms (limit %.0f ms)\n",
                kExtraTags, median, kOpenLimitMs);
    return median < kOpenLimitMs ? 0 : 1;
}
