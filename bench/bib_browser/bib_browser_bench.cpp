/*
 * Times opening a bibliography browser over a large generated database. A file object writes the
 * database once and removes its folder at the end, while each timed round sets the filters, opens,
 * scans and shows the first page on a new browse state. The match count is checked every round, so
 * a wrong scan cannot pass as a fast one.
 */
#include "typeset/bib_browse_state.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace {

// A database of 20,000 entries of about 400 bytes each (some 8 MB) in a folder of its own.
class BibDatabaseFile {
public:
    BibDatabaseFile() {
        char name[] = "/tmp/tesvik-bench-XXXXXX";
        m_folder = mkdtemp(name) ? name : "/tmp";
        // The stream is local, so the file is flushed and closed before the benchmark opens it.
        std::ofstream out(m_folder + "/big.bib", std::ios::binary);
        const char* types[] = {"article", "book", "inproceedings", "misc"};
        for (int i = 0; i < 20000; ++i) {
            out << "@" << types[i % 4] << "{entry" << i << ",\n"
                << "  author = {Author Number " << i << " and Second Writer and Third Person},\n"
                << "  title = {" << (i % 10 == 0 ? "Graph colouring" : "Linear systems") << " in part " << i
                << " of a long series of studies about things},\n"
                << "  journal = \"Journal of Repeated Results\",\n  year = " << 1950 + i % 70 << ",\n"
                << "  pages = {" << i << "--" << i + 10 << "},\n"
                << "  note = {A note long enough to make the entry the size of a real one, with some words}\n}\n\n";
        }
    }
    ~BibDatabaseFile() { std::filesystem::remove_all(m_folder); }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

// Opening the browser: the database opened and scanned with a type filter and a search text, page 1 shown.
void BM_BrowserOpensOnPageOne(benchmark::State& state) {
    // Static, so repeated calls by the library share one file, written before timing starts.
    static const BibDatabaseFile database;
    for (auto _ : state) {
        BibBrowseState browse;
        browse.Search().ReadTypes("article,book");
        browse.Search().ReadValue("title,graph,0");
        if (!browse.Open(CPathName::FromNative(database.Folder().c_str()), "big.bib")) {
            state.SkipWithError("the database did not open");
            return;
        }
        browse.Scan();
        benchmark::DoNotOptimize(browse.ShowPage(0).lines.size());
        // Titles match when i is a multiple of 10, types when i % 4 is 0 or 1. Entry 20 passes
        // both, entry 10 is inproceedings, so every twentieth of 20,000 remains.
        if (browse.GetMatchCount() != 1000)
            state.SkipWithError("wrong match count");
    }
}
BENCHMARK(BM_BrowserOpensOnPageOne)->Unit(benchmark::kMillisecond);

} // namespace
