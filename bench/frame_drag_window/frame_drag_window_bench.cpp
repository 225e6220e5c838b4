// A page of 20 picture frames in the program's real window on an X server, each in line at the start of a paragraph
// of its own: the first frame clicked, so that its grab handles show, and its bottom handle dragged 60 pixels down
// and back up, a few pixels a move, as the mouse sends the moves. Prints the time from each move to the frame that
// shows its outline and from each release, which applies the new size and lays the page out again, to the frame that
// shows the result (median and 95th percentile; goals: moves under 16 ms, releases under 50 ms).

#include "../window/bench_failure.h"
#include "../window/bench_timing.h"
#include "../window/frame_clock.h"
#include "../window/picture_page.h"

#include "app/tesvik_app.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The first frame the view shows, found in its painting: the first rows that hold a long run of pixels that are not
// white (a photograph or the grey box that stands for it until it is decoded; text makes no such run).
struct FrameRect {
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::optional<FrameRect> FindFirstFrame(CTesvikView& view) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int shortest = 100;
    const int longest = image.width() * 3 / 4;
    auto inkRun = [&](int y, int& left) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int best = 0;
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = qGray(line[x]) < 250 ? run + 1 : 0;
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

// The middle of the grab handle the view draws below the frame's bottom edge at x (a small black square), or nothing.
std::optional<QPoint> FindBottomHandle(CTesvikView& view, int x, int bottom) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = bottom + 1; y < std::min(image.height(), bottom + 16); ++y) {
        if (qGray(image.pixel(x, y)) >= 64)
            continue;
        int end = y;
        while (end + 1 < image.height() && qGray(image.pixel(x, end + 1)) < 64)
            ++end;
        return QPoint(x, (y + end) / 2);
    }
    return std::nullopt;
}

// The mouse as a person moves it: pointer motion and button events made by the X server's test extension, so that
// they reach the program the way a real mouse's do (through the server, as xcb events on the window).
class MouseDriver {
public:
    explicit MouseDriver(CTesvikView& view) : m_view(view), m_clock(view), m_display(XOpenDisplay(nullptr)) {}
    ~MouseDriver() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

    // Whether the server has the test extension.
    bool IsReady() const {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }
    enum class Action { Move, Press, Release };
    // The action at a point of the view and the time until the first frame after which `done` holds; nothing when
    // none came.
    template <typename Done>
    std::optional<double> SendUntil(Action action, QPoint point, Done done) {
        const QPoint global = m_view.mapToGlobal(point);
        const auto sent = Clock::now();
        XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
        if (action != Action::Move)
            XTestFakeButtonEvent(m_display, Button1, action == Action::Press, CurrentTime);
        XFlush(m_display);
        for (auto since = sent; Clock::now() - sent < kFrameLimit;) {
            const auto shown = m_clock.WaitForFrame(since, kFrameLimit);
            if (!shown)
                return std::nullopt;
            if (done())
                return Milliseconds(*shown - sent);
            since = *shown + 1us;
        }
        return std::nullopt;
    }
    // The action and the time until the next frame.
    std::optional<double> Send(Action action, QPoint point) {
        return SendUntil(action, point, [] { return true; });
    }
    bool Settle() { return m_clock.WaitForFrame(Clock::now(), kFrameLimit).has_value(); }

private:
    CTesvikView& m_view;
    CFrameClock m_clock;
    Display* m_display;
};

// A press where the last release was, as soon as that would make a double click, opens the frame's properties.
void WaitPastDoubleClick() {
    QEventLoop pause;
    QTimer::singleShot(QApplication::doubleClickInterval() + 100, &pause, &QEventLoop::quit);
    pause.exec();
}

} // namespace

int main(int argc, char** argv) {
    PicturePageProgram program("frame_drag_window_bench", argc > 0 ? argv[0] : "frame_drag_window_bench", "ihF");
    if (program.Failure())
        return Fail(program.Failure());
    CTesvikView& view = program.View();
    MouseDriver mouse(view);
    if (!mouse.IsReady())
        return Fail("the X server has no test extension to move the mouse with");
    if (!mouse.Settle())
        return Fail("the first page was never painted");
    const std::optional<FrameRect> found = FindFirstFrame(view);
    if (!found)
        return Fail("no frame was found on the first page");
    const QPoint inside((found->left + found->right) / 2, (found->top + found->bottom) / 2);
    if (!mouse.Send(MouseDriver::Action::Press, inside) || !mouse.Send(MouseDriver::Action::Release, inside))
        return Fail("a click on the frame was never painted");

    std::vector<double> moves;
    std::vector<double> releases;
    int bottom = found->bottom;
    for (int drag = 0; drag < kDrags; ++drag) {
        // Down, then back up to where it began.
        const int direction = drag % 2 == 0 ? 1 : -1;
        WaitPastDoubleClick();
        const std::optional<QPoint> grab = FindBottomHandle(view, inside.x(), bottom);
        if (!grab)
            return Fail("the frame shows no bottom handle");
        if (!mouse.Send(MouseDriver::Action::Press, *grab))
            return Fail("the press on the handle was never painted");
        QPoint at = *grab;
        for (int step = 0; step < kMoves; ++step) {
            at.ry() += direction * kStep;
            const std::optional<double> shown = mouse.Send(MouseDriver::Action::Move, at);
            if (!shown)
                return Fail("a move of the handle was never painted");
            moves.push_back(*shown);
        }
        // The page is laid out again after the mouse event: the release is done with the first frame that shows the
        // frame's new bottom edge where the handle was let go.
        const int wanted = bottom + direction * kMoves * kStep;
        std::optional<FrameRect> resized;
        const std::optional<double> applied = mouse.SendUntil(MouseDriver::Action::Release, at, [&] {
            resized = FindFirstFrame(view);
            return resized && std::abs(resized->bottom - wanted) <= 3;
        });
        if (!applied)
            return Fail("the drag did not resize the frame");
        releases.push_back(*applied);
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
