#include "foundation/auto_subst_table.h"
#include "foundation/uni_text.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 2,000 keys of two to seven letters and digits that share their beginnings as typed names do.
void FillSubstTable(CAutoSubstTable& table) {
    const char* const stems[] = {"al", "be", "ga", "de", "ep", "ze", "et", "th", "io", "ka"};
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 2000; ++i) {
        std::string key = stems[i % 10];
        for (int n = i / 10; n > 0; n /= 36)
            key += digits[n % 36];
        table.MarkAdded(key.data(), static_cast<int>(key.size()), "$\\alpha+\\beta$");
    }
}

} // namespace

// The index rebuilt after each save in the dialog; the target is under 5 ms.
static void BM_AutoSubstBuildIndex(benchmark::State& state) {
    CAutoSubstTable table(nullptr);
    FillSubstTable(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.BuildIndex());
}
BENCHMARK(BM_AutoSubstBuildIndex)->Unit(benchmark::kMillisecond);

// The walk each typed math character runs over the index of 2,000 keys, on a word that holds no key.
static void BM_AutoSubstTypingWalk(benchmark::State& state) {
    CAutoSubstTable table(nullptr);
    FillSubstTable(table);
    table.BuildIndex();
    CUniText word;
    word.FromCharString("xyqwrumnopvsxy");
    for (auto _ : state) {
        CUniText typed(word);
        std::unique_ptr<CUniText> prefix;
        const char* entry = nullptr;
        benchmark::DoNotOptimize(typed.TakeSubstitution(table, table.GetIndex(), prefix, entry));
    }
}
BENCHMARK(BM_AutoSubstTypingWalk);
