#include "latex_file_reader.h"

#include "storage/style_filter_api.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <sys/stat.h>
#include <utility>

namespace {

// A file larger than this is not a LaTeX document a person wrote; reading it would only exhaust memory.
constexpr size_t kLargestFile = 256u << 20;

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The class line as far as the filter needs it to choose a style, found before the tags are known.
std::string PeekClassLine(std::string_view source) {
    for (const char* command : {"\\documentclass", "\\documentstyle"}) {
        const size_t at = source.find(command);
        if (at != std::string_view::npos)
            return std::string(source.substr(at, std::min<size_t>(200, source.size() - at)));
    }
    return {};
}

} // namespace

CLatexFileReader::CLatexFileReader(const std::string& dataPath, std::string styleFolder)
    : m_styleFolder(std::move(styleFolder)) {
    m_names.Load(dataPath);
}

bool CLatexFileReader::ReadBytes(const std::string& path, std::string& source) {
    if (!IsFile(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > kLargestFile)
        return false;
    source.resize(static_cast<size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(source.data(), size);
    return static_cast<bool>(in);
}

std::string DocumentFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string() : absolute.parent_path().string();
}

CLatexDocument CLatexFileReader::Read(std::string_view source, std::string_view folder) const {
    CStyleTags tags;
    tags.Load(StyleFilePath(m_styleFolder, PeekClassLine(source)));
    return ReadLatexDocument(source, tags, m_names, STYLE_FILTER_MAX_RECORD, folder);
}
