// charmap_compiler METRICS CODES METRICS_DATA CODES_DATA
//
// Compiles the character-map tables (see charmap_table.h) into the two files that the program reads beside
// itself. A bad row fails with "TABLE:LINE: what is wrong" on the standard error and exit status 1; each file is
// written whole or not at all, and neither when a table is bad.

#include "charmap_compiler/charmap_table.h"
#include "common/tool_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: charmap_compiler METRICS CODES METRICS_DATA CODES_DATA\n");
        return 2;
    }
    std::string metricsText;
    std::string codesText;
    if (!ReadTableFile(argv[1], metricsText))
        return Fail(std::string(argv[1]) + ": cannot be read");
    if (!ReadTableFile(argv[2], codesText))
        return Fail(std::string(argv[2]) + ": cannot be read");

    std::string metrics;
    std::string codes;
    std::string error;
    if (!CompileCharMetrics(metricsText, argv[1], metrics, error) ||
        !CompileCharCodes(codesText, argv[2], codes, error))
        return Fail(error);
    if (!WriteOutputFile(argv[3], metrics.data(), metrics.size()))
        return Fail(std::string(argv[3]) + ": cannot be written");
    if (!WriteOutputFile(argv[4], codes.data(), codes.size()))
        return Fail(std::string(argv[4]) + ": cannot be written");
    return 0;
}
