/*
 * Chooses the style file for a class line and reads from it which kind each tag has. Loading
 * empties the map first, so tags added by hand must come after it or they are lost. A tag with no
 * entry and one with an unknown kind look the same to the caller: both give None.
 */
#include "style_tags.h"

#include <fstream>
#include <sys/stat.h>

namespace {

TagKind KindOfValue(std::string_view value) {
    static const std::pair<const char*, TagKind> kinds[] = {
        {"Paragraph", TagKind::Paragraph},     {"Heading", TagKind::Heading}, {"List", TagKind::List},
        {"Description", TagKind::Description}, {"Theorem", TagKind::Theorem}, {"Environment", TagKind::Environment},
        {"Verbatim", TagKind::Verbatim},       {"Text", TagKind::Text}};
    for (const auto& [name, kind] : kinds) {
        if (value == name)
            return kind;
    }
    return TagKind::None;
}

std::string_view Trimmed(std::string_view text) {
    // The file is read in binary, so a line may still end in the "\r" of a CRLF pair.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

bool IsFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::string StyleFilePath(const std::string& folder, const std::string& classLine) {
    const size_t open = classLine.find('{');
    // The search starts at the opening brace, so that a "}" before it cannot make the length below
    // wrap around.
    const size_t close = classLine.find('}', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos) {
        const std::string name = classLine.substr(open + 1, close - open - 1);
        // "{report}" gives report.cst if that is a regular file in the folder; an empty name, or
        // one with "/" or "..", falls to the default.
        if (!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
            IsFile(folder + "/" + name + ".cst"))
            return folder + "/" + name + ".cst";
    }
    // Not checked for existence here; a missing default shows when loading returns false.
    return folder + "/article.cst";
}

bool CStyleTags::Load(const std::string& path) {
    m_kinds.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = Trimmed(line);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            // An empty "[]" clears the section, so kinds after it are ignored until the next named
            // one.
            section = std::string(text.substr(1, text.size() - 2));
        } else if (!section.empty() && text.substr(0, 5) == "Kind=") {
            const TagKind kind = KindOfValue(Trimmed(text.substr(5)));
            // The last known kind in a section wins; an unknown one leaves an earlier one in
            // place.
            if (kind != TagKind::None)
                m_kinds[section] = kind;
        }
    }
    return true;
}

TagKind CStyleTags::KindOf(std::string_view name) const {
    const auto found = m_kinds.find(name);
    return found == m_kinds.end() ? TagKind::None : found->second;
}
