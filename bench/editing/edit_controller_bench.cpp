#include "editing/edit_controller_fixture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

// A view of a document of body text paragraphs of three lines each, the caret in the middle one.
class TypingView : public EditControllerFixture {
public:
    explicit TypingView(int paragraphs) : m_count(paragraphs) {}
    void Start() {
        SetUp();
        Select(m_count / 2, 5, m_count / 2, 5);
        // The view has the focus: the caret is drawn and placed again after every keystroke.
        m_controller->OnActivate(false);
        m_controller->OnFocus(nullptr, false, false);
    }
    void Stop() { TearDown(); }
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
    // Takes the character back, so that every keystroke meets the same paragraph.
    void Erase() {
        CCommandMessage message(CMD_DELETE_LEFT, nullptr);
        if (!m_controller->ProcessMessage(message))
            abort();
        m_device.m_draws.clear();
    }

protected:
    void TestBody() override {}
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(m_count, Words(3)); }
    int32_t WindowHeight() const override { return 40000; }

private:
    int m_count;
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

} // namespace
