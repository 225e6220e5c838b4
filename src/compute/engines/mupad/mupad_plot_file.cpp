/*
 * Packs a plot's drawing command and its geometry record into one byte string, takes such a string
 * apart again, and stores such strings as files. The files go into one temporary folder per
 * process, made the first time MupadPlotFolder is called and shared by the writer and by the check
 * on paths. Because that folder's path is kept in resolved form, the check can compare it directly
 * with the parent of a resolved file path.
 */
#include "compute/engines/mupad/mupad_plot_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kHeader = "tesvik mupad plot 1\n";

// The folder and its removal at the program's end.
class CPlotFolder {
public:
    // An unset or empty TMPDIR falls back to /tmp. When mkdtemp fails, m_path stays empty, which
    // is how the other functions learn that there is no folder.
    CPlotFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tesvik-plots-XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (::mkdtemp(pattern.data()) != nullptr) {
            char resolved[PATH_MAX];
            // IsMupadPlotFile compares resolved paths, so a TMPDIR that leads through a symbolic
            // link would make its files fail that check if the unresolved pattern were kept.
            m_path = ::realpath(pattern.c_str(), resolved) ? std::string(resolved) : pattern;
        }
    }
    ~CPlotFolder() {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part of the bytes, so the loop goes on from `written`; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string EncodeMupadPlotFile(std::string_view drawing, std::string_view geometryRecord) {
    std::string bytes(kHeader);
    // The decimal length lets the decoder split the two parts without a separator: "plot(x)" is
    // stored as "7", a newline, the seven characters, then the record at once.
    bytes += std::to_string(drawing.size());
    bytes += '\n';
    bytes += drawing;
    bytes += geometryRecord;
    return bytes;
}

bool DecodeMupadPlotFile(std::string_view bytes, std::string& drawing, PlotGeometry& geometry) {
    if (bytes.substr(0, kHeader.size()) != kHeader)
        return false;
    bytes.remove_prefix(kHeader.size());
    const size_t newline = bytes.find('\n');
    // One to nine digits are accepted, so the length stays below 1000000000 and the sum below
    // cannot overflow.
    if (newline == std::string_view::npos || newline == 0 || newline > 9)
        return false;
    size_t length = 0;
    for (size_t k = 0; k < newline; ++k) {
        if (bytes[k] < '0' || bytes[k] > '9')
            return false;
        length = length * 10 + static_cast<size_t>(bytes[k] - '0');
    }
    bytes.remove_prefix(newline + 1);
    if (length > bytes.size())
        return false;
    std::optional<PlotGeometry> read = DecodeGeometry(bytes.substr(length));
    if (!read)
        return false;
    // The outputs are assigned only once everything has been read, so a false return leaves both
    // as they were.
    drawing.assign(bytes.substr(0, length));
    geometry = std::move(*read);
    return true;
}

const std::string& MupadPlotFolder() {
    static const CPlotFolder folder;
    return folder.Path();
}

std::string WriteMupadPlotFile(const std::string& bytes) {
    if (MupadPlotFolder().empty())
        return std::string();
    std::string path = MupadPlotFolder() + "/plot-XXXXXX.tpl";
    // The 4 is the length of ".tpl"; mkstemps fills in the X characters before it and creates a
    // file that did not exist.
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0)
        return std::string();
    const bool written = WriteAll(fd, bytes);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write, and its own error also counts as a failure.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return std::string();
    }
    return path;
}

bool IsMupadPlotFile(const std::string& path) {
    const std::string& folder = MupadPlotFolder();
    char resolved[PATH_MAX];
    if (folder.empty() || ::realpath(path.c_str(), resolved) == nullptr)
        return false;
    const std::filesystem::path file(resolved);
    struct stat info{};
    // The parent must equal the folder exactly, so a file in a subfolder is refused.
    return file.parent_path() == std::filesystem::path(folder) && ::lstat(resolved, &info) == 0 &&
           S_ISREG(info.st_mode);
}
