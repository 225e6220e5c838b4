/*
 * Measures the cost of appending a five-character word many times to a string, with and without
 * space reserved, and to a byte buffer.
 */
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"

#include <benchmark/benchmark.h>

// Exact growth reallocates at every append; building long text reserves first. Both paths are measured.
static void BM_CharStringAppend(benchmark::State& state) {
    for (auto _ : state) {
        // A new string in each iteration, so growth from empty is measured every time.
        CCharString s;
        for (int i = 0; i < state.range(0); ++i)
            s += "word ";
        benchmark::DoNotOptimize(s.GetString());
    }
}
BENCHMARK(BM_CharStringAppend)->Arg(64)->Arg(1024);

static void BM_CharStringReserved(benchmark::State& state) {
    for (auto _ : state) {
        CCharString s;
        // Five characters for each append: 1024 appends ask for 5120 before the first one.
        s.GetBuffer(static_cast<int>(state.range(0)) * 5);
        for (int i = 0; i < state.range(0); ++i)
            s += "word ";
        benchmark::DoNotOptimize(s.GetString());
    }
}
BENCHMARK(BM_CharStringReserved)->Arg(64)->Arg(1024);

static void BM_ByteBufferAppend(benchmark::State& state) {
    for (auto _ : state) {
        CByteBuffer b;
        for (int i = 0; i < state.range(0); ++i)
            b.Append("word ");
        benchmark::DoNotOptimize(b.GetData());
    }
}
BENCHMARK(BM_ByteBufferAppend)->Arg(64)->Arg(1024);
