/*
 * Builds paths of option files and reads single sections from them, along with the comma splitting
 * used for file names, counters and options. ReadOptionSection scans the file line by line and
 * stops at the header after the wanted section, so a later section of the same name is not read.
 */
#include "typeset/option_file.h"

#include <cctype>
#include <fstream>

namespace {

bool SameName(const std::string& a, const std::string& b, bool ignoreCase) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is defined only for unsigned char values and EOF, so plain chars that may
        // be negative are converted first.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (ignoreCase ? std::tolower(x) != std::tolower(y) : x != y)
            return false;
    }
    return true;
}

// Everything up to the space character goes, including the "\r" that a binary read leaves on CR LF
// lines.
void TrimEnd(std::string& line) {
    while (!line.empty() && (static_cast<unsigned char>(line.back()) <= ' '))
        line.pop_back();
}

} // namespace

std::string OptionFilePath(const std::string& folder, const std::string& name) {
    if (name.empty())
        return {};
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string OptionFilePathOfList(const std::string& folder, const std::string& names, int position) {
    const std::vector<std::string> items = SplitCommaList(names);
    if (position < 0 || position >= static_cast<int>(items.size()))
        return {};
    return OptionFilePath(folder, items[static_cast<size_t>(position)]);
}

std::vector<std::string> ReadOptionSection(const std::string& path, const std::string& name, bool ignoreCase) {
    std::vector<std::string> lines;
    if (path.empty())
        return lines;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    bool inside = false;
    while (std::getline(file, line)) {
        TrimEnd(line);
        if (!inside) {
            if (line.empty() || line[0] != '[')
                continue;
            const size_t close = line.find(']');
            // For "[abc]" close is 4, so 3 characters from position 1 give "abc"; without a "]"
            // the rest of the line is the name.
            inside =
                SameName(line.substr(1, close == std::string::npos ? std::string::npos : close - 1), name, ignoreCase);
            continue;
        }
        if (!line.empty() && line[0] == '[')
            break;
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitCommaList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // "a,,b" gives "a", "" and "b". The push after the loop means there is at least one item, even
    // for an empty text.
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(text.substr(start, comma - start));
    items.push_back(text.substr(start));
    return items;
}
