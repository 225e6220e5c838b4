/*
 * Decides whether a name, a package list or a file path may go into an engine command. The first
 * two are judged by their characters alone, while a path is also resolved on disk and compared
 * with resolved folders, so its answer depends on the file system. Refusals come back as false or
 * an empty string.
 */
#include "compute/engines/stored_name_checks.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Quotes of either engine, the escape character inside them, and control characters.
bool LeavesQuotes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and count as
        // control characters.
        return c == '"' || c == '`' || c == '\'' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// The path with every link resolved; empty when it cannot be worked out.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::path() : resolved;
}

// Whether `path` lies under the folder, compared element by element (so that "/a/bc" is not inside "/a/b").
bool LiesIn(const fs::path& path, const std::string& folder) {
    if (folder.empty())
        return false;
    const fs::path base = Resolved(fs::path(folder));
    if (base.empty())
        return false;
    auto element = path.begin();
    for (const fs::path& part : base) {
        // A folder written with a trailing slash ends in an empty element, which must not count as
        // a mismatch.
        if (part.empty())
            continue;
        if (element == path.end() || *element != part)
            return false;
        ++element;
    }
    // Something must remain after the folder's elements, so the folder itself does not lie in
    // itself.
    return element != path.end();
}

} // namespace

bool IsEngineIdentifier(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    });
}

bool IsPackageList(std::string_view list) {
    size_t start = 0;
    // The bound includes size() so that a trailing comma is caught: "12," comes round with start 3
    // and an empty item.
    while (start <= list.size() && !list.empty()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        if (item.empty() || item.size() > 5 || !std::all_of(item.begin(), item.end(), IsAsciiDigit))
            return false;
        start = comma + 1;
    }
    return true;
}

std::string ResolveEngineFile(std::string_view file, const std::string& documentFolder,
                              const std::string& libraryFolder) {
    if (file.empty() || LeavesQuotes(file))
        return std::string();
    fs::path path{std::string(file)};
    if (path.is_relative()) {
        // Otherwise the path would resolve against the process's current directory.
        if (documentFolder.empty())
            return std::string();
        path = fs::path(documentFolder) / path;
    }
    const fs::path resolved = Resolved(path);
    if (resolved.empty() || !(LiesIn(resolved, documentFolder) || LiesIn(resolved, libraryFolder)))
        return std::string();
    std::string text = resolved.string();
    // Checked again, since the folder or a link's target can bring in characters that the given
    // name lacked.
    return LeavesQuotes(text) ? std::string() : text;
}
