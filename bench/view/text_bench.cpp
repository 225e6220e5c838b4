#include "view/text_view_fixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// The offscreen platform's application object, made once for the program.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// The view of the text tests, set up outside a test.
class BenchView : public TextViewTest {
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
};

// One piece of a paragraph: a word of text, or a piece of inline math measured character by character.
struct Piece {
    std::u16string units;
    bool math = false;
};

// A paragraph of 5,000 words, every tenth word followed by a formula such as "x_i + y^2 = \sum a_k".
std::vector<Piece> MakeParagraph(int& characters) {
    static const char16_t* words[] = {u"the",       u"measurement", u"of",   u"glyphs", u"affine", u"spaces",
                                      u"transform", u"with",        u"each", u"caret",  u"lands",  u"beside"};
    static const char16_t* math[] = {u"x", u"i", u"+", u"y", u"2", u"=", u"\u2211", u"a", u"k", u"\u03B1"};
    std::vector<Piece> pieces;
    characters = 0;
    for (int w = 0; w < 5000; ++w) {
        pieces.push_back({words[w % std::size(words)], false});
        characters += static_cast<int>(pieces.back().units.size());
        if (w % 10 == 9)
            for (const char16_t* m : math) {
                pieces.push_back({m, true});
                characters += static_cast<int>(pieces.back().units.size());
            }
    }
    return pieces;
}

// Measures every piece as layout does; answers the widths so that nothing is optimised away.
int64_t MeasureParagraph(CTesvikView& view, LayoutKey key, const std::vector<Piece>& pieces) {
    int64_t total = 0;
    for (const Piece& piece : pieces) {
        int32_t overhang = 0;
        const int count = static_cast<int>(piece.units.size());
        total += view.GetText().MeasureRun(key, piece.units.data(), count, piece.math ? 1 : -1, overhang).width;
        total += view.GetText().GetSpaceWidth(key, 0, nullptr);
    }
    return total;
}

// Measuring the paragraph once its fonts are cached: the figure is nanoseconds per character measured.
void BM_MeasureParagraph(benchmark::State& state) {
    EnsureApplication();
    BenchView bench;
    bench.Start();
    int characters = 0;
    const std::vector<Piece> pieces = MakeParagraph(characters);
    MeasureParagraph(bench.View(), bench.Key(), pieces);
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureParagraph(bench.View(), bench.Key(), pieces));
    state.counters["characters"] = characters;
    state.counters["per_character"] = benchmark::Counter(
        static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench.Stop();
}
BENCHMARK(BM_MeasureParagraph)->Unit(benchmark::kMillisecond);

// Measuring and drawing the paragraph line by line into the view's image.
void BM_MeasureAndDrawParagraph(benchmark::State& state) {
    EnsureApplication();
    BenchView bench;
    bench.Start();
    int characters = 0;
    const std::vector<Piece> pieces = MakeParagraph(characters);
    const int32_t lineWidth = (TextViewTest::CLIENT_WIDTH - 20) * TextViewTest::UNITS_PER_PIXEL;
    for (auto _ : state) {
        DevicePoint at{0, 2000};
        for (const Piece& piece : pieces) {
            int32_t overhang = 0;
            const int count = static_cast<int>(piece.units.size());
            const int option = piece.math ? 1 : -1;
            const CBox box =
                bench.View().GetText().MeasureRun(bench.Key(), piece.units.data(), count, option, overhang);
            if (at.x + box.width > lineWidth)
                at = DevicePoint{0, at.y > 400 ? at.y - 200 : 2000};
            bench.View().GetText().DrawRun(bench.Key(), piece.units.data(), count, at, option);
            at.x += box.width + (piece.math ? 0 : bench.View().GetText().GetSpaceWidth(bench.Key(), 0, nullptr));
        }
    }
    state.counters["per_character"] = benchmark::Counter(
        static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench.Stop();
}
BENCHMARK(BM_MeasureAndDrawParagraph)->Unit(benchmark::kMillisecond);

// The cached font parameters: a second call of each of 22 to 44 is answered without touching the font.
void BM_CachedFontParameters(benchmark::State& state) {
    EnsureApplication();
    BenchView bench;
    bench.Start();
    for (int n = 22; n <= 44; ++n)
        bench.View().GetText().GetFontParam(bench.Key(), n);
    const QFont* font = bench.View().Mapping().GetObjectDC(bench.Key())->GetFont();
    for (auto _ : state)
        for (int n = 22; n <= 44; ++n)
            benchmark::DoNotOptimize(bench.View().GetText().GetFontParam(bench.Key(), n));
    if (bench.View().Mapping().GetObjectDC(bench.Key())->GetFont() != font)
        state.SkipWithError("the font was selected again");
    state.counters["per_parameter"] =
        benchmark::Counter(23.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench.Stop();
}
BENCHMARK(BM_CachedFontParameters);

} // namespace
