// code_table_compiler TABLE DATA
//
// Compiles a code table (see code_table.h) into a data resource of 16-bit little-endian words. A bad row fails with
// "TABLE:LINE: what is wrong" on the standard error and exit status 1; the data is written whole or not at all.

#include "code_table_compiler/code_table.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: code_table_compiler TABLE DATA\n");
        return 2;
    }
    const std::string tablePath = argv[1];
    const std::filesystem::path dataPath = argv[2];

    std::ifstream in(tablePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return Fail(tablePath + ": cannot be read");

    std::vector<uint16_t> words;
    std::string error;
    if (!CompileCodeTable(text, tablePath, words, error))
        return Fail(error);
    std::string bytes;
    for (uint16_t word : words) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }

    // Written to a temporary file beside the data, which replaces it only when complete.
    std::error_code ec;
    if (dataPath.has_parent_path())
        std::filesystem::create_directories(dataPath.parent_path(), ec);
    std::filesystem::path temporary = dataPath;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return Fail(dataPath.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temporary, dataPath, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Fail(dataPath.string() + ": cannot be written");
    }
    return 0;
}
