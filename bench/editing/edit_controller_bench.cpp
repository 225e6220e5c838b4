#include "document/objects/object_constructors.h"
#include "editing/edit_controller_fixture.h"
#include "graphics/frames/frame_objects.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

// A view of a document of body text paragraphs of three lines each, the caret in the middle one.
class TypingView : public EditControllerFixture {
public:
    explicit TypingView(int paragraphs, int frames = 0) : m_count(paragraphs), m_frames(frames) {}
    void Start() {
        if (m_frames > 0)
            RegisterFrameObjects();
        SetUp();
        // Before the frames: at the start of their paragraph.
        const int offset = m_frames > 0 ? 0 : 5;
        Select(m_count / 2, offset, m_count / 2, offset);
        // The view has the focus: the caret is drawn and placed again after every keystroke.
        m_controller->OnActivate(false);
        m_controller->OnFocus(nullptr, false, false);
    }
    void Stop() {
        TearDown();
        if (m_frames > 0)
            SetObjectConstructor(FRAME, nullptr);
    }
    // One character typed as the key map sends it: the edit, the relayout and the redraw of what changed.
    std::chrono::nanoseconds TypeOne() {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair('x', 0));
        const auto start = std::chrono::steady_clock::now();
        const bool typed = m_controller->ProcessMessage(message);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (!typed)
            abort();
        return elapsed;
    }
    // The frames the paragraph before the caret holds, each read as a frame object.
    int CountFrames() {
        CParaCursor cursor = CursorAt(m_count / 2);
        auto* paragraph = static_cast<CTexParagraphImpl*>(cursor.GetParagraph());
        CObjectList* root = paragraph ? paragraph->GetContentRoot() : nullptr;
        int frames = 0;
        for (int i = 1; root && i <= root->GetChildCount(); ++i)
            frames += root->GetChildAt(i)->GetKind() == FRAME ? 1 : 0;
        cursor.ReleaseParagraph();
        return frames;
    }
    // Takes the character back, so that every keystroke meets the same paragraph.
    void Erase() {
        CCommandMessage message(CMD_DELETE_LEFT, nullptr);
        if (!m_controller->ProcessMessage(message))
            abort();
        m_device.m_draws.clear();
    }

protected:
    void TestBody() override {}
    std::vector<std::string> Paragraphs() const override {
        std::vector<std::string> paragraphs(m_count, Words(3));
        if (m_frames > 0) {
            // In-line picture frames of an inch by half an inch among the words, shown as their names.
            std::string frames;
            for (int n = 0; n < m_frames; ++n)
                frames += "word \\FRAME{ihF}{1in}{0.5in}{0pt}{}{}{picture" + std::to_string(n) + "}{} ";
            paragraphs[m_count / 2 - 1] = frames;
        }
        return paragraphs;
    }
    int32_t WindowHeight() const override { return 40000; }

private:
    int m_count;
    int m_frames;
};

void BM_TypeOneCharacter(benchmark::State& state) {
    TypingView view(static_cast<int>(state.range(0)));
    view.Start();
    for (auto _ : state) {
        state.SetIterationTime(std::chrono::duration<double>(view.TypeOne()).count());
        view.Erase();
    }
    view.Stop();
}
BENCHMARK(BM_TypeOneCharacter)
    ->Arg(100)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Typing at the start of a paragraph that holds 20 in-line frames: the keystroke to the redrawn frames, whose p95 must
// stay under 16 ms.
void BM_TypeBeforeFrames(benchmark::State& state) {
    TypingView view(100, static_cast<int>(state.range(0)));
    view.Start();
    if (view.CountFrames() != state.range(0))
        state.SkipWithError("the paragraph does not hold its frames");
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = std::chrono::duration<double>(view.TypeOne()).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        view.Erase();
    }
    view.Stop();
    std::sort(times.begin(), times.end());
    if (!times.empty())
        state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)] * 1000;
}
BENCHMARK(BM_TypeBeforeFrames)->Arg(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
