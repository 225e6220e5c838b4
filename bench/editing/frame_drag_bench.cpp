#include "document/objects/object_constructors.h"
#include "editing/edit_controller_caret_fixture.h"
#include "editing/mouse_event_word.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_objects.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 20;

// A page whose middle paragraph holds 20 in-line picture frames; the first one is clicked, so that its grab handles
// show, and its bottom handle dragged with the mouse as the view sends the events.
class DragView : public EditControllerCaretFixture {
public:
    void Start() {
        RegisterFrameObjects();
        SetUp();
        StartAt(1, 0);
        const DevicePoint inside = Inside();
        Mouse(EVENT_PRESS | EVENT_LEFT, inside);
        Mouse(EVENT_RELEASE | EVENT_LEFT, inside);
    }
    void Stop() {
        TearDown();
        // The frame kinds go back to what the other tests of the program meet.
        SetObjectConstructor(FRAME, nullptr);
        SetObjectConstructor(GEOSPACE, nullptr);
    }
    bool Shown() { return Frame() && Frame()->HasViewItems(); }
    int32_t Height() { return Box().m_frameHeight; }
    // One drag of the bottom handle by `distance` device units: the time of each move and of the release.
    void Drag(int32_t distance, std::vector<double>& moves, double& release) {
        const DevicePoint grab = BottomHandle();
        Mouse(EVENT_PRESS | EVENT_LEFT, grab);
        for (int step = 1; step <= 20; ++step)
            moves.push_back(Timed(EVENT_MOVE | EVENT_LEFT, {grab.x, grab.y - distance * step / 20}));
        release = Timed(EVENT_RELEASE | EVENT_LEFT, {grab.x, grab.y - distance});
        m_device.m_draws.clear();
    }

protected:
    void TestBody() override {}
    std::vector<std::string> Paragraphs() const override {
        std::string frames;
        for (int n = 0; n < kFrames; ++n)
            frames += "\\FRAME{ihF}{1in}{0.5in}{0pt}{}{}{picture" + std::to_string(n) + "}{} word ";
        std::vector<std::string> paragraphs(30, Words(3));
        paragraphs[1] = frames;
        return paragraphs;
    }

private:
    double Timed(unsigned word, DevicePoint point) {
        const auto start = std::chrono::steady_clock::now();
        Mouse(word, point);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    CFrameObject* Frame() {
        CParaCursor cursor = CursorAt(2);
        auto* paragraph = static_cast<CTexParagraphImpl*>(cursor.GetParagraph());
        CObjectList* root = paragraph ? paragraph->GetContentRoot() : nullptr;
        CFrameObject* frame = nullptr;
        for (int i = 1; root && !frame && i <= root->GetChildCount(); ++i)
            frame = dynamic_cast<CFrameObject*>(root->GetChildAt(i));
        cursor.ReleaseParagraph();
        return frame;
    }
    const CFrameBox& Box() { return *static_cast<const CFrameBox*>(Frame()->FindBox(m_controller.get())); }
    DevicePoint Origin() {
        auto before = RangeAtOffset(2, 0);
        DevicePoint point;
        CBox box;
        m_controller->GetCaretPoint(*before, point, box);
        return point;
    }
    DevicePoint Inside() {
        const DevicePoint origin = Origin();
        return {origin.x + Box().m_originX + Box().m_frameWidth / 2,
                origin.y - Box().m_frameDepth + Box().m_frameHeight / 2};
    }
    DevicePoint BottomHandle() {
        const DevicePoint origin = Origin();
        return {origin.x + Box().m_originX + Box().m_frameWidth / 2, origin.y - Box().m_frameDepth - 2};
    }
};

double Percentile95(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

// The bottom handle of a frame among 20 dragged down and back up: each mouse move to its outline drawn (p95 under
// 16 ms) and the release that applies the new size and lays the page out again (p95 under 50 ms).
void BM_DragFrameHandle(benchmark::State& state) {
    DragView view;
    view.Start();
    if (!view.Shown())
        state.SkipWithError("the frame shows no handles");
    std::vector<double> moves;
    std::vector<double> releases;
    int32_t distance = 1000;
    // The first drag is checked: it changes the frame's height by its distance.
    const int32_t height = view.Height();
    double first = 0;
    view.Drag(distance, moves, first);
    if (view.Height() != height + distance)
        state.SkipWithError("the drag does not resize the frame");
    distance = -distance;
    for (auto _ : state) {
        double release = 0;
        const size_t first = moves.size();
        view.Drag(distance, moves, release);
        distance = -distance;
        double total = release;
        for (size_t n = first; n < moves.size(); ++n)
            total += moves[n];
        state.SetIterationTime(total);
        releases.push_back(release);
    }
    view.Stop();
    state.counters["move_p95_ms"] = Percentile95(moves) * 1000;
    state.counters["release_p95_ms"] = Percentile95(releases) * 1000;
}
BENCHMARK(BM_DragFrameHandle)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
