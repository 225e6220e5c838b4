/*
 * Times two spell checking operations over a Hunspell library loaded at run time: checking correct
 * words and asking for suggestions. Each benchmark builds its own EnglishLexicons before its loop,
 * so loading the library and opening the dictionaries stay out of the timings. Both take their
 * words in rotation from a fixed list, and a failed load or an unknown word in the first list
 * aborts the run.
 */
#include "editing/spell_dll.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The English language as the machine settings install it, with an empty personal dictionary of its own.
class EnglishLexicons {
public:
    EnglishLexicons() {
        char name[] = "/tmp/tesvik-spell-bench-XXXXXX";
        const int handle = mkstemp(name);
        if (handle >= 0)
            close(handle);
        // Copied only now because mkstemp writes the final file name over the X's in place; the
        // destructor removes the file by this name.
        m_personal = name;
        const std::string folder = TESVIK_RESOURCE_DIR "/ENU/dictionaries/";
        if (!m_dll.Load("libhunspell-1.7.so.0") ||
            m_dll.OpenLanguage(1, "/usr/share/hunspell/en_US", folder + "tex_words.txt", {folder + "math_words.txt"},
                               m_personal) != 0)
            abort();
    }
    ~EnglishLexicons() { std::remove(m_personal.c_str()); }
    CSpellDll& Dll() { return m_dll; }

private:
    CSpellDll m_dll;
    std::string m_personal;
};

const std::vector<std::u16string> kKnown = {u"the",      u"quick",   u"brown",     u"fox",     u"jumps",
                                            u"over",     u"lazy",    u"dog",       u"theorem", u"proof",
                                            u"function", u"integral", u"continuous", u"space",  u"therefore"};
const std::vector<std::u16string> kMisspelled = {u"brwn", u"teh", u"theorme", u"functoin", u"intergal",
                                                 u"contnuous", u"spaec", u"therfore", u"lemmma", u"proff"};

// Checking 50,000 known words (the target: under 2 s).
void BM_CheckFiftyThousandKnownWords(benchmark::State& state) {
    EnglishLexicons english;
    for (auto _ : state) {
        int unknown = 0;
        // The 15 words come round about 3,333 times each. Misses are only counted here and tested
        // after the loop.
        for (int i = 0; i < 50000; ++i)
            unknown += english.Dll().CheckWord(kKnown[i % kKnown.size()]) != CSpellDll::WORD_KNOWN;
        if (unknown)
            abort();
    }
}
BENCHMARK(BM_CheckFiftyThousandKnownWords)->Unit(benchmark::kMillisecond)->Iterations(3);

// The suggestions of a reported word, which the word dialog waits for (the target: p95 under 200 ms).
void BM_SuggestionsOfAReportedWord(benchmark::State& state) {
    EnglishLexicons english;
    std::vector<double> times;
    // Runs on across iterations, so the 40 iterations ask for each of the 10 words four times.
    size_t next = 0;
    for (auto _ : state) {
        std::vector<std::u16string> suggestions;
        const auto start = std::chrono::steady_clock::now();
        english.Dll().Suggest(kMisspelled[next++ % kMisspelled.size()], suggestions);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 40 samples the index is 40 * 95 / 100 = 38, the second largest time.
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
}
BENCHMARK(BM_SuggestionsOfAReportedWord)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
