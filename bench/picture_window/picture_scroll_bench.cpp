// A page of 20 picture frames in the program's real window on an X server: a document whose figures show 20
// different photographs (640 x 480 pixels of noise, saved as PNG beside it) opened as `tesvik FILE.tex` opens it and
// scrolled a line at a time, as the scroll bar's arrows scroll it, one line after another as fast as a held key
// repeats, down to the end and up again. Prints the time from each line's scroll to the frame that shows it (median
// and 95th percentile).

#include "../window/bench_failure.h"
#include "../window/bench_timing.h"
#include "../window/frame_clock.h"
#include "../window/picture_page.h"

#include "app/tesvik_app.h"
#include "view/tesvik_view.h"

#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = CFrameClock::Clock;

constexpr int kLines = 200;
// A key held down repeats about 30 times a second.
constexpr auto kRepeatPause = 33ms;
constexpr auto kFrameLimit = 5s;

void RunUntil(Clock::time_point when) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    if (wait <= 0ms)
        return;
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    PicturePageProgram program("picture_scroll_bench", argc > 0 ? argv[0] : "picture_scroll_bench", "ftbpFU");
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView* view = &program.View();
    int status = 0;
    {
        CFrameClock clock(*view);
        QScrollBar* bar = view->GetScrollBar(true);
        if (!clock.WaitForFrame(Clock::now() - 1s, kFrameLimit * 6) || !bar) {
            status = Fail("the first page was never painted");
        } else {
            std::vector<double> samples;
            // Down to the end and back up again, over and over: each picture is read when it first shows.
            bool down = true;
            for (int k = 0; k < kLines && bar->maximum() > bar->minimum(); ++k) {
                if (bar->value() == (down ? bar->maximum() : bar->minimum()))
                    down = !down;
                const auto due = Clock::now() + kRepeatPause;
                RunUntil(due);
                bar->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
                const auto shown = clock.WaitForFrame(due, kFrameLimit);
                if (!shown) {
                    status = Fail("a scrolled line was never painted");
                    break;
                }
                samples.push_back(Milliseconds(*shown - due));
            }
            if (status == 0 && samples.empty())
                status = Fail("the document was too short to scroll");
            if (status == 0)
                std::printf("%zu lines scrolled over %d pictures, line to frame: median %.1f ms, p95 %.1f ms\n",
                            samples.size(), kPagePictures, Median(samples), Percentile95(samples));
        }
    }
    return status;
}
