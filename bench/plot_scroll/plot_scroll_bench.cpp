// A page of ten plot frames in the program's real window on an X server, with the Maple engine over Giac beside the
// program: once every plot is made, the view scrolled down line by line as the scroll bar's arrow does it. Prints the
// time from each step to the frame that shows it (median and 95th percentile; goal: 95th percentile under 16 ms).

#include "../window/bench_display.h"
#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/frame_clock.h"
#include "../window/message_boxes.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "dialogs/dialog_folders.h"
#include "platform/modal/modal_seam.h"
#include "view/tesvik_view.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CFrameClock::Clock;

constexpr int kPlots = 10;
constexpr int kSteps = 200;
constexpr auto kFrameLimit = 10s;
constexpr auto kEndLimit = 2s;
constexpr double kStepLimitMs = 16.0;

// Ten displayed plot frames of x, x^2, ..., each after a paragraph, as the program saves them.
std::string PlotsDocument() {
    std::string document = "\\documentclass{article}\n\\begin{document}\n";
    for (int n = 1; n <= kPlots; ++n) {
        document += "Plot number " + std::to_string(n) +
                    " of the page.\n\n\\FRAME{dtbpF}{3in}{2in}{0pt}{}{}{}"
                    "{\\special{language \"Lumetra\";type \"MAPLEPLOT\";width 3in;height 2in;depth 0pt;display "
                    "\"USEDEF\";plot_snapshots FALSE;mustRecompute FALSE;lastEngine \"Maple\";plottype 4;function "
                    "\\TEXUX{$x^{" +
                    std::to_string(n) + "}$};linestyle 1;}}\n\n";
    }
    return document + "\\end{document}\n";
}

// The pixels of the plots' red curves in the image.
int RedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
        }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<VirtualDisplay> display;
    if (!UseXDisplay(display))
        return Fail("no X server could be started (is Xvfb installed?)");
    BenchFolders folders("plot_scroll_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    // Started as `tesvik FILE.tex`, beside the program's resources, filters, kernel library and Giac child; the
    // engine is the one of the settings' default.
    BenchProgram program(argc > 0 ? argv[0] : "plot_scroll_bench", folders.WriteDocument("plots.tex", PlotsDocument()),
                         RegisterDialogs);
    if (program.Failure())
        return Fail(program.Failure());
    // A message box is a failed run: its text is printed and it is closed.
    bool messageShown = false;
    ReportMessageBoxes("plot_scroll_bench", messageShown);
    CTesvikView* view = &program.View();
    int status = 0;
    {
        CFrameClock clock(*view);
        QWidget* frame = view->window();
        frame->activateWindow();
        QScrollBar* bar = view->GetScrollBar(true);
        if (!clock.WaitForFrame(Clock::now() - 1s, kFrameLimit) || !QTest::qWaitForWindowActive(frame) || !bar)
            return Fail("the window was not shown");
        // The engine starts after the first drawing; every plot is made once, by a scroll through the page and back,
        // before the steps are timed.
        QTest::qWait(3000);
        for (const auto action : {QAbstractSlider::SliderToMaximum, QAbstractSlider::SliderToMinimum}) {
            const auto since = Clock::now();
            bar->triggerAction(action);
            clock.WaitForFrame(since, kFrameLimit);
            QTest::qWait(1000);
        }
        if (RedPixels(view->grab().toImage()) < 100)
            return Fail("the plots were not drawn");
        // Down to the document's end, where a step draws nothing more.
        std::vector<double> samples;
        for (int step = 0; step < kSteps; ++step) {
            const auto since = Clock::now();
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            const auto shown = clock.WaitForFrame(since, kEndLimit);
            if (!shown)
                break;
            samples.push_back(Milliseconds(*shown - since));
        }
        if (messageShown)
            status = Fail("a plot was not made");
        else if (status == 0 && samples.size() < 20)
            status = Fail("the page is too short to scroll");
        if (status == 0) {
            std::printf("%d plot frames scrolled line by line: %zu steps, median %.1f ms, p95 %.1f ms (goal: p95 under "
                        "%.0f ms)\n",
                        kPlots, samples.size(), Median(samples), Percentile95(samples), kStepLimitMs);
            status = Percentile95(samples) < kStepLimitMs ? 0 : 1;
        }
    }
    SetModalAnswerer(nullptr);
    return status;
}
