// code_table_compiler TABLE DATA
//
// Compiles a code table (see code_table.h) into a data resource of 16-bit little-endian words, or a name table (see
// name_table.h) into its records. A bad row fails with "TABLE:LINE: what is wrong" on the standard error and exit
// status 1; the data is written whole or not at all.

#include "code_table_compiler/code_table.h"
#include "code_table_compiler/name_table.h"
#include "common/tool_files.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: code_table_compiler TABLE DATA\n");
        return 2;
    }
    const std::string tablePath = argv[1];
    const std::filesystem::path dataPath = argv[2];

    std::string text;
    if (!ReadTableFile(tablePath, text))
        return Fail(tablePath + ": cannot be read");

    std::string bytes;
    std::string error;
    if (IsNameTable(text)) {
        if (!CompileNameTable(text, tablePath, bytes, error))
            return Fail(error);
    } else {
        std::vector<uint16_t> words;
        if (!CompileCodeTable(text, tablePath, words, error))
            return Fail(error);
        for (uint16_t word : words) {
            bytes += static_cast<char>(word & 0xFF);
            bytes += static_cast<char>(word >> 8);
        }
    }

    if (!WriteOutputFile(dataPath, bytes.data(), bytes.size()))
        return Fail(dataPath.string() + ": cannot be written");
    return 0;
}
