#pragma once

#include <map>
#include <string>
#include <string_view>

// How the tags of a style file are read from LaTeX: a tag's name is the command or environment it stands for, its
// kind (the "Kind" value of its section) how the filter reads it.
enum class TagKind { None, Paragraph, Heading, List, Description, Theorem, Environment, Verbatim, Text };

// The style file of the document's class (the class line's braced name) in the style folder, else the default
// style's.
std::string StyleFilePath(const std::string& folder, const std::string& classLine);

class CStyleTags {
public:
    // Reads the tag sections of the style file; false when it cannot be read (no tag is then known).
    bool Load(const std::string& path);
    TagKind KindOf(std::string_view name) const;
    // A tag the document defines for itself; a tag of the style keeps its kind.
    void Add(const std::string& name, TagKind kind) { m_kinds.emplace(name, kind); }

private:
    std::map<std::string, TagKind, std::less<>> m_kinds;
};
