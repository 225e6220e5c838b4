/*
 * Edits the package list directly as text, without a parsed form. FindGroup locates a package by
 * its "{name}", and the stretch back to the previous "}" is taken as holding its options. The
 * editing functions return a new list and leave the one passed in unchanged.
 */
#include "typeset/package_list_text.h"

#include <strings.h>

namespace {

constexpr char kLineBreak[] = "\r\n";

bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Where the package's "{name}" begins; npos without one.
size_t FindGroup(const std::string& list, const std::string& name) {
    // This search minds letter case, while PackageNames and WithPackageAdded ignore it, so callers
    // need to pass the name as the list spells it.
    const std::string group = "{" + name + "}";
    return list.find(group);
}

// Where the group before the one at `at` ends: one past its "}", or 0.
size_t PreviousGroupEnd(const std::string& list, size_t at) {
    // The test for 0 keeps at - 1 from wrapping round to the largest size_t.
    const size_t close = at == 0 ? std::string::npos : list.rfind('}', at - 1);
    return close == std::string::npos ? 0 : close + 1;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

} // namespace

std::vector<std::string> PackageNames(const std::string& list) {
    std::vector<std::string> names;
    for (size_t open = list.find('{'); open != std::string::npos; open = list.find('{', open + 1)) {
        const size_t close = list.find('}', open);
        if (close == std::string::npos)
            break;
        const std::string name = list.substr(open + 1, close - open - 1);
        bool known = false;
        for (const std::string& earlier : names)
            known = known || SameNoCase(earlier, name);
        if (!known)
            names.push_back(name);
        // The next search starts after this "}", so a brace inside the name opens no further
        // group.
        open = close;
    }
    return names;
}

std::string PackageOptions(const std::string& list, const std::string& name) {
    const size_t at = FindGroup(list, name);
    if (at == std::string::npos)
        return {};
    std::string options;
    // Each complete bracket pair overwrites the one before it, so the last one ahead of the name
    // wins: "[a][b]{p}" gives "b".
    for (size_t open = list.find('[', PreviousGroupEnd(list, at)); open != std::string::npos && open < at;
         open = list.find('[', open + 1)) {
        const size_t close = list.find(']', open);
        if (close == std::string::npos || close > at)
            break;
        options = list.substr(open + 1, close - open - 1);
    }
    return options;
}

std::string WithPackageOptions(const std::string& list, const std::string& name, const std::string& options) {
    const size_t at = FindGroup(list, name);
    if (at == std::string::npos)
        return list;
    const size_t previous = PreviousGroupEnd(list, at);
    // Everything between the previous group and "{name}" is dropped, old options and line break
    // alike, and then written anew. Setting "y" for b in "{a}\r\n[x]{b}" keeps "{a}", then adds
    // the line break, "[y]" and "{b}".
    std::string text = list.substr(0, previous);
    if (previous > 0)
        text += kLineBreak;
    if (!options.empty())
        text += "[" + options + "]";
    return text + list.substr(at);
}

std::string WithPackageAdded(const std::string& list, const std::string& name) {
    for (const std::string& known : PackageNames(list))
        if (SameNoCase(known, name))
            return list;
    const std::string group = "{" + name + "}";
    return list.empty() ? group : list + kLineBreak + group;
}

std::string WithoutPackage(const std::string& list, const std::string& name) {
    const size_t at = FindGroup(list, name);
    if (at == std::string::npos)
        return list;
    // The package's line goes with its line end.
    const size_t lineBreak = list.rfind('\n', at);
    const size_t from = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    size_t end = list.find('}', at) + 1;
    if (end < list.size() && list[end] == '\r')
        ++end;
    if (end < list.size() && list[end] == '\n')
        ++end;
    const std::string piece = list.substr(from, end - from);
    std::string text = list;
    // The piece holds at least "{name}", so it is never empty and the loop ends once no copy is
    // left.
    for (size_t found; (found = text.find(piece)) != std::string::npos;)
        text.erase(found, piece.size());
    // Removing the last line leaves the line break before it: "{a}\r\n{b}" without b becomes
    // "{a}\r\n", which trimming turns into "{a}".
    return Trimmed(text);
}
