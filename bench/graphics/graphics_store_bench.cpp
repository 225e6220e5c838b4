/*
 * Measures a document's graphics on a full round trip: LaTeX text in, a stream of chunks out, a
 * second store filled from those chunks, LaTeX text again. The two stores share no object; what
 * the second knows of the pictures comes through the chunks and the folder of the same document
 * path. The records are rewritten in place, first by one store and then by the other, so the steps
 * must keep their order. The folder, the picture files and the source paragraphs are made once,
 * outside the timed loop.
 */
#include "foundation/byte_buffer.h"
#include "graphics/store/graphics_store.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// A 100-page document: 1,500 paragraphs of some 400 bytes, of which the given number hold a picture frame (half the
// frames show a picture another frame shows too).
constexpr int kParagraphs = 1500;

std::vector<std::string> Paragraphs(int frames) {
    const std::string words =
        "The quick brown fox jumps over the lazy dog while the mathematician writes $x^2+y^2=z^2$ and more. ";
    std::vector<std::string> paragraphs;
    for (int n = 0; n < kParagraphs; ++n) {
        std::string text = words + words + words + words;
        // The step is 1500 / 200 = 7, so frames fall on paragraphs 0, 7, 14 and so on; with 200
        // asked for, the last is at 1393. There are 215 such paragraphs, which caps the number of
        // frames. The names use n % 100, and as 7 and 100 share no factor, 200 frames name each of
        // the 100 files exactly twice.
        if (n % (kParagraphs / 200) == 0 && frames-- > 0) {
            text += "\\FRAME{ftbpF}{3in}{2.25in}{0pt}{\\Qcb{A figure}}{\\Qlb{fig" + std::to_string(n) +
                    "}}{figure.png}{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file "
                    "\"F\";width 3in;height 2.25in;depth 0pt;original-width 6.4in;original-height 4.8in;filename "
                    "'figures/figure" +
                    std::to_string(n % 100) + ".png';file-properties \"XNPEU\";}}";
        }
        paragraphs.push_back(text);
    }
    return paragraphs;
}

// The key's length is written before the key itself: n = 0 gives "MAIN;6;100000;1;0;". Starting
// from 100000 keeps the key at six digits for every paragraph here.
std::string RecordKey(int n) {
    const std::string key = std::to_string(100000 + n);
    return "MAIN;" + std::to_string(key.size()) + ";" + key + ";" + std::to_string(n + 1) + ";0;";
}

// Opens the document from LaTeX (file names become aliases), writes the working file's graphics records, reopens
// it from them, and saves it as LaTeX again (aliases become file names).
void BM_SaveAndReopenDocument(benchmark::State& state) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char folder[] = "/tmp/tesvik-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string document = std::string(folder) + "/paper.tex";
    std::filesystem::create_directories(std::string(folder) + "/figures");
    for (int n = 0; n < 100; ++n)
        std::ofstream(std::string(folder) + "/figures/figure" + std::to_string(n) + ".png") << "picture";
    const std::vector<std::string> paragraphs = Paragraphs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Fresh buffers for each iteration, because both rewrites change them in place; the
        // paragraphs stay untouched for the next one.
        std::vector<CByteBuffer> records(paragraphs.size());
        CGraphicsStore opened(nullptr, nullptr, nullptr, nullptr);
        opened.SetDocumentFolders(document.c_str(), nullptr);
        {
            CGraphicsModeScope loading(opened, GRAPHICS_MODE_LOADING);
            for (size_t n = 0; n < paragraphs.size(); ++n) {
                records[n].Assign(paragraphs[n].c_str());
                opened.RewriteFramesInText(records[n], false);
                // Called after each record's rewrite and before the next one, so that key n goes
                // with the frames of records[n].
                opened.AttachPendingEntries(RecordKey(static_cast<int>(n)).c_str());
            }
        }
        std::vector<CByteBuffer> stream;
        CByteBuffer chunk;
        // WriteChunk ends the loop by returning false, so the number of chunks need not be known
        // beforehand. The one chunk buffer is reused, and push_back keeps a copy of it.
        for (int index = 0; opened.WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index)
            stream.push_back(chunk);
        CGraphicsStore reopened(nullptr, nullptr, nullptr, nullptr);
        reopened.SetDocumentFolders(document.c_str(), nullptr);
        for (size_t index = 0; index < stream.size(); ++index)
            reopened.ReadChunk(stream[index], static_cast<int>(index), CGraphicsStore::RECORD_VERSION);
        reopened.SyncForSave();
        CGraphicsModeScope saving(reopened, GRAPHICS_MODE_SAVING);
        for (CByteBuffer& record : records)
            reopened.RewriteFramesInText(record, true);
        benchmark::DoNotOptimize(records.back().GetLength());
    }
    std::filesystem::remove_all(folder);
}
// The run with 0 frames gives the cost of plain text alone, to set against the run with 200.
BENCHMARK(BM_SaveAndReopenDocument)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
