// A page of 20 picture frames in the program's real window on an X server, each in line at the start of a paragraph
// of its own: the first frame clicked, so that its grab handles show, and its bottom handle dragged 60 pixels down
// and back up, a few pixels a move, as the mouse sends the moves. Prints the time from each move to the frame that
// shows its outline and from each release, which applies the new size and lays the page out again, to the frame that
// shows the result (median and 95th percentile; goals: moves under 16 ms, releases under 50 ms).

#include "../window/bench_display.h"
#include "../window/bench_failure.h"
#include "../window/bench_folders.h"
#include "../window/bench_program.h"
#include "../window/bench_timing.h"
#include "../window/frame_clock.h"
#include "../window/picture_page.h"

#include "app/tesvik_app.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = CFrameClock::Clock;

constexpr int kDrags = 10;
constexpr int kMoves = 20;
constexpr int kStep = 3;
constexpr auto kFrameLimit = 5s;
constexpr double kMoveLimitMs = 16.0;
constexpr double kReleaseLimitMs = 50.0;

// The first frame the view shows, found in its painting: the first rows of the document area that hold a long run of
// ink (a photograph or the box that stands for it until it is decoded; text makes no such run).
struct FrameRect {
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::optional<FrameRect> FindFirstFrame(CTesvikView& view) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int shortest = image.width() / 5;
    const int longest = image.width() * 3 / 4;
    auto inkRun = [&](int y, int& left) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int best = 0;
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = qGray(line[x]) < 235 ? run + 1 : 0;
            if (run > best) {
                best = run;
                left = x - run + 1;
            }
        }
        return best;
    };
    for (int y = 0; y < image.height(); ++y) {
        int left = 0;
        const int run = inkRun(y, left);
        if (run < shortest || run > longest)
            continue;
        FrameRect frame{left, left + run, y, y};
        int below = 0;
        while (frame.bottom + 1 < image.height() && inkRun(frame.bottom + 1, below) >= run - 2)
            ++frame.bottom;
        return frame;
    }
    return std::nullopt;
}

class MouseDriver {
public:
    explicit MouseDriver(CTesvikView& view) : m_view(view), m_clock(view) {}

    // The event sent and the time until the frame that shows it; nothing when none came.
    std::optional<double> Send(QEvent::Type type, QPoint point, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, m_view.mapToGlobal(point), button, held, Qt::NoModifier);
        const auto sent = Clock::now();
        QApplication::sendEvent(&m_view, &event);
        const auto shown = m_clock.WaitForFrame(sent, kFrameLimit);
        if (!shown)
            return std::nullopt;
        return Milliseconds(*shown - sent);
    }
    bool Settle() { return m_clock.WaitForFrame(Clock::now(), kFrameLimit).has_value(); }

private:
    CTesvikView& m_view;
    CFrameClock m_clock;
};

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<VirtualDisplay> display;
    if (!UseXDisplay(display))
        return Fail("no X server could be started (is Xvfb installed?)");
    BenchFolders folders("frame_drag_window_bench");
    if (!folders.IsReady())
        return Fail("no temporary folder could be made");
    if (!WritePagePhotos(folders))
        return Fail("a picture could not be written");
    BenchProgram program(argc > 0 ? argv[0] : "frame_drag_window_bench",
                         folders.WriteDocument("pictures.tex", PicturePageDocument("ihF")), nullptr);
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView& view = program.View();
    MouseDriver mouse(view);
    if (!mouse.Settle())
        return Fail("the first page was never painted");
    const std::optional<FrameRect> found = FindFirstFrame(view);
    if (!found)
        return Fail("no frame was found on the first page");
    const QPoint inside((found->left + found->right) / 2, (found->top + found->bottom) / 2);
    if (!mouse.Send(QEvent::MouseButtonPress, inside, Qt::LeftButton) ||
        !mouse.Send(QEvent::MouseButtonRelease, inside, Qt::NoButton))
        return Fail("a click on the frame was never painted");

    std::vector<double> moves;
    std::vector<double> releases;
    int bottom = found->bottom;
    for (int drag = 0; drag < kDrags; ++drag) {
        // Down, then back up to where it began.
        const int direction = drag % 2 == 0 ? 1 : -1;
        const QPoint grab(inside.x(), bottom - 1);
        if (!mouse.Send(QEvent::MouseButtonPress, grab, Qt::LeftButton))
            return Fail("the press on the handle was never painted");
        QPoint at = grab;
        for (int step = 0; step < kMoves; ++step) {
            at.ry() += direction * kStep;
            const std::optional<double> shown = mouse.Send(QEvent::MouseMove, at, Qt::LeftButton);
            if (!shown)
                return Fail("a move of the handle was never painted");
            moves.push_back(*shown);
        }
        const std::optional<double> applied = mouse.Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        if (!applied)
            return Fail("the release was never painted");
        releases.push_back(*applied);
        // The frame holds the new height: its bottom edge lies where the handle was let go.
        const std::optional<FrameRect> resized = FindFirstFrame(view);
        if (!resized || std::abs(resized->bottom - (bottom + direction * kMoves * kStep)) > 3)
            return Fail("the drag did not resize the frame");
        bottom = resized->bottom;
    }
    const double moveP95 = Percentile95(moves);
    const double releaseP95 = Percentile95(releases);
    std::printf("%zu moves of a frame's handle among %d pictures, move to outline: median %.1f ms, p95 %.1f ms; "
                "release to laid-out page: median %.1f ms, p95 %.1f ms (limits %.0f ms and %.0f ms)\n",
                moves.size(), kPagePictures, Median(moves), moveP95, Median(releases), releaseP95, kMoveLimitMs,
                kReleaseLimitMs);
    return moveP95 < kMoveLimitMs && releaseP95 < kReleaseLimitMs ? 0 : 1;
}
