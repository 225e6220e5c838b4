#pragma once

// The folders and file reading the documentation tests share: the source tree, this build and its manual.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace docs_test {

inline const std::filesystem::path kSource = TESVIK_SOURCE_DIR;
inline const std::filesystem::path kBuild = TESVIK_BINARY_DIR;
inline const std::filesystem::path kManual = TESVIK_MANUAL_DIR;

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace docs_test
