/*
 * Reads input and writes output for the command-line table compilers, and reports their failures.
 */
#include "common/tool_files.h"

#include "foundation/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

bool ReadTableFile(const std::filesystem::path& path, std::string& text) {
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteOutputFile(const std::filesystem::path& path, const void* bytes, size_t length) {
    std::error_code ec;
    // A bare file name has no folder to create.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    return ReplaceFileContents(path.string().c_str(), bytes, length, 0666);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}
