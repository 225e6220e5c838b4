#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

// Opening a large document reads every paragraph body into objects, and saving writes them back: a generated body of
// a few hundred kilobytes of text with inline math, read and written, in bytes per second.

namespace {

// Sentences of text with dashes, quotes and inline math of the usual kinds, repeated to the size asked for.
std::string GenerateBody(size_t size) {
    static const char* const pieces[] = {
        "The function $f(x)=x^{2}+\\alpha x-1$ is convex on the whole line. ",
        "We write ``$\\frac{a}{b}$'' for the quotient -- and its inverse --- when $b\\neq 0$. ",
        "For every $\\epsilon >0$ there is $\\delta $ such that $|x-y|<\\delta $ implies the bound. ",
        "It's a well-known result; see \\QTR{em}{the appendix} for $\\sum_{i=1}^{n}a_{i}$ and more. ",
        "Let $\\sqrt{x}+\\left( y\\right) \\leq z_{k}$ hold, with \\text{bold} claims~here. ",
    };
    std::string body;
    body.reserve(size + 128);
    for (size_t i = 0; body.size() < size; ++i)
        body += pieces[i % (sizeof pieces / sizeof pieces[0])];
    return body;
}

std::unique_ptr<CObjectList> ReadBody(const std::string& body, const CResourceCatalog* keywords) {
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), nullptr, keywords);
    auto paragraph = std::make_unique<CObjectList>(PARA, MODE_TEXT);
    paragraph->ReadLatex(nullptr, MODE_TEXT, scanner);
    return paragraph;
}

void BM_ReadBody(benchmark::State& state) {
    const CBuiltKeywordCatalog catalogue;
    const std::string body = GenerateBody(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<CObjectList> paragraph = ReadBody(body, &catalogue.Get());
        benchmark::DoNotOptimize(paragraph.get());
        // Freeing the tree is not part of reading.
        state.PauseTiming();
        paragraph.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ReadBody)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);

void BM_WriteBody(benchmark::State& state) {
    const CBuiltKeywordCatalog catalogue;
    const std::string body = GenerateBody(static_cast<size_t>(state.range(0)));
    std::unique_ptr<CObjectList> paragraph = ReadBody(body, &catalogue.Get());
    for (auto _ : state) {
        CByteBuffer output;
        CTexWriterState writer(&catalogue.Get());
        paragraph->WriteLatex(output, writer, nullptr, nullptr);
        benchmark::DoNotOptimize(output.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_WriteBody)->Arg(300 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
