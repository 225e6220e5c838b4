#include "document/math/math_objects.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/test_format_state.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

// Typing in a formula lays its structures out again: 10,000 nested fractions, scripts and radicals measured from
// scratch on the test device, in nanoseconds per structure. Each list's box is its children's boxes joined, so that
// the figure is the structures' own layout.

namespace {

constexpr int UNITS = 1000;
// Ten structures: three fractions, two radicals and five scripts, nested four deep.
constexpr const char* UNIT = "\\frac{\\sqrt{x_{1}^{2}+\\frac{a}{b}^{2}}}{\\root{3}\\of{\\frac{y^{2}}{z_{k}}}}^{n}";

class CLayoutWalk {
public:
    explicit CLayoutWalk(CFormatState& state) : m_state(state) {}

    // Measures the list's children, each structure after the content of its sub-lists.
    void LayOut(CDocObject& list, uint16_t style) {
        const uint16_t childStyle = list.GetChildStyle(style);
        CMeasureResult result;
        CBox box;
        for (int i = 1; CDocObject* child = list.GetChild(i); ++i) {
            if (child->IsMathStructure()) {
                ++m_structures;
                for (int n = 1; n <= child->GetChildCount(); ++n) {
                    if (CDocObject* sub = child->GetChild(n))
                        LayOut(*sub, child->GetChildStyle(childStyle));
                }
            }
            child->Measure(0, m_state, childStyle, &result, nullptr, nullptr);
            box.JoinHorizontal(child->GetCachedBox(m_state.GetView()));
        }
        list.GetOrCreateBox(m_state.GetView())->SetBox(box, 1);
    }
    int64_t GetStructures() const { return m_structures; }

private:
    CFormatState& m_state;
    int64_t m_structures = 0;
};

void BM_LayOutNestedStructures(benchmark::State& state) {
    const CBuiltKeywordCatalog catalogue;
    RegisterMathObjects();
    std::string body;
    for (int i = 0; i < UNITS; ++i)
        body += UNIT;
    const uint16_t math = MakeMode(STYLE_TEXT, MODE_MATH);
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr, &catalogue.Get());
    CObjectList formula(MATH, math);
    formula.ReadLatex(nullptr, math, scanner);

    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState format(device, styles, &view);
    int64_t structures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        formula.InvalidateLayout(nullptr, 0, true);
        state.ResumeTiming();
        CLayoutWalk walk(format);
        walk.LayOut(formula, math);
        structures = walk.GetStructures();
        benchmark::DoNotOptimize(formula.GetCachedBox(&view));
    }
    state.counters["structures"] = static_cast<double>(structures);
    state.counters["ns_per_structure"] = benchmark::Counter(
        static_cast<double>(structures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayOutNestedStructures)->Unit(benchmark::kMillisecond);

} // namespace
