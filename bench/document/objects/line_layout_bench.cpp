#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "document/objects/word.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"
#include "support/test_format_state.h"
#include "support/test_line_layout.h"
#include "support/test_output_device.h"
#include "support/test_style_table.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

// Laying out a long paragraph on the test device: words and inline math broken into lines of a fixed width, in
// nanoseconds per word; and laying out again after one typed character, which must cost only the lines it touches.

namespace {

constexpr int WORDS = 5000;
constexpr int LINE_WIDTH = 40000; // 400pt
const int g_view = 0;

// Sentences of words with inline math, WORDS words in all (a formula counts as one).
std::unique_ptr<CObjectList> MakeParagraph(const CResourceCatalog* keywords) {
    static const char* const pieces[] = {
        "The function $f(x)=x+1$ is convex on the whole line ",
        "and we write $a<b$ for the order when both are defined ",
        "for every $e>0$ there is a bound such that the claim holds ",
    };
    std::string body;
    int words = 0;
    for (size_t i = 0; words < WORDS; ++i) {
        const std::string piece = pieces[i % 3];
        for (char c : piece)
            words += c == ' ' ? 1 : 0;
        body += piece;
    }
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr, keywords);
    auto paragraph = std::make_unique<CObjectList>(PARA, MODE_TEXT);
    paragraph->ReadLatex(nullptr, MODE_TEXT, scanner);
    std::unique_ptr<CDocObject> fill = std::make_unique<CSpace>(SPACE_PARAGRAPH_FILL, MODE_TEXT, nullptr);
    paragraph->InsertChild(fill, paragraph->GetChildCount() + 1, nullptr);
    return paragraph;
}

struct CBench {
    CBench() : paragraph(MakeParagraph(&catalogue.Get())), state(device, styles, &g_view) { state.m_displayFlags = 1; }

    CBuiltKeywordCatalog catalogue;
    std::unique_ptr<CObjectList> paragraph;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state;
};

void BM_LayoutParagraph(benchmark::State& state) {
    CBench bench;
    for (auto _ : state) {
        // Every object is measured anew, as after opening the document.
        bench.paragraph->InvalidateLayout(nullptr, 0, true);
        CTestLineLayout layout(*bench.paragraph, bench.state, LINE_WIDTH);
        benchmark::DoNotOptimize(layout.LayoutAll());
    }
    state.counters["ns_per_word"] = benchmark::Counter(static_cast<double>(state.iterations()) * WORDS,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

// A character typed at the end of a word in the middle of the paragraph, and taken away again on the next
// iteration: the word changes in place, is measured again and its lines are broken anew until one ends where it
// ended before.
void BM_RelayoutAfterTypedCharacter(benchmark::State& state) {
    CBench bench;
    CTestLineLayout layout(*bench.paragraph, bench.state, LINE_WIDTH);
    const int lines = layout.LayoutAll();
    int index = bench.paragraph->GetChildCount() / 2;
    while (bench.paragraph->GetChild(index)->GetKind() != WORD)
        ++index;
    // A word of the word's first character.
    std::unique_ptr<CDocObject> typed = bench.paragraph->GetChild(index)->Clone(nullptr);
    typed->SplitAt(CPositionPath(typed.get(), 1), nullptr, 0);
    int64_t laidOut = 0;
    bool longer = false;
    for (auto _ : state) {
        const int line = layout.LineOfChild(index);
        auto* word = static_cast<CWord*>(bench.paragraph->GetChildAt(index));
        if (longer)
            word->SplitAt(CPositionPath(word, word->GetCharCount() - 1), nullptr, 0);
        else
            word->MergeWith(*typed->Clone(nullptr), nullptr, 0, nullptr);
        longer = !longer;
        word->InvalidateLayout(nullptr, 0, false);
        laidOut += layout.RelayoutFrom(line);
    }
    state.counters["lines_laid_out"] = static_cast<double>(laidOut) / static_cast<double>(state.iterations());
    state.counters["lines"] = lines;
}
BENCHMARK(BM_RelayoutAfterTypedCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
