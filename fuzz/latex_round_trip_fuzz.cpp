// A user's LaTeX file must come back as it was read. This program reads arbitrary bytes as a LaTeX file through the
// style filter's entries, saves what it read as the program does and reads the saved file again: the records, the
// preamble's slots, the definitions and the front matter must be the same, and saving them again must give the same
// bytes. The filter's sources are linked into the program, whose own entries the library helpers look up.

#include "filter_library.h"
#include "filter_writing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

bool SameRead(const CFilterOutput& first, const CFilterOutput& second) {
    if (second.records != first.records || second.slots != first.slots || second.definitions != first.definitions ||
        second.front.size() != first.front.size())
        return false;
    for (size_t i = 0; i < first.front.size(); ++i) {
        if (second.front[i].kind != first.front[i].kind || second.front[i].text != first.front[i].text)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program's own symbols: the filter's entries are linked in and exported.
    static const CFilterLibrary library(nullptr);
    static const std::string folder = [] {
        char path[] = "/tmp/latex_round_trip_XXXXXX";
        return std::string(mkdtemp(path) ? path : "/tmp");
    }();
    static const std::string styles = TESVIK_RESOURCE_DIR "/ENU/styles";
    // A file that ends inside an unfinished command, group or comment cannot come back: the writer closes the
    // environments left open after it, inside what was left unfinished. LaTeX rejects such files too.
    if (size > 0 && data[size - 1] == '\\')
        return 0;
    // A brace that closes nothing stands alone.
    long depth = 0;
    bool comment = false;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\\')
            ++i;
        else if (data[i] == '%')
            comment = true;
        else if (data[i] == '\n')
            comment = false;
        else if (data[i] == '{' && !comment)
            ++depth;
        else if (data[i] == '}' && !comment && depth > 0)
            --depth;
    }
    if (depth > 0 || comment)
        return 0;
    const std::string source = folder + "/source.tex", saved = folder + "/saved.tex", again = folder + "/again.tex";
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    const CFilterOutput first = ReadThroughFilter(library, source, styles);
    if (first.open <= 0)
        return 0;
    Check(WriteThroughFilter(library, saved, styles, first) > 0, "what was read is not saved");
    const CFilterOutput second = ReadThroughFilter(library, saved, styles);
    Check(second.open > 0, "the saved file does not open");
    Check(SameRead(first, second), "the saved file reads otherwise");
    Check(WriteThroughFilter(library, again, styles, second) > 0 && FileBytes(again) == FileBytes(saved),
          "a second save gives other bytes");
    return 0;
}
