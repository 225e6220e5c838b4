#pragma once

#include "foundation/char_string.h"

#include <vector>

// Kinds of the components of a parsed path.
enum PathComponentKind : int {
    PATH_DRIVE_ITEM = 0, // a drive's colon, or a separator inside a leading run of "." and ".." steps; no text
    PATH_ROOT = 1,       // a leading "/" or single leading "\"
    PATH_DRIVE = 2,      // a drive letter, a UNC root "\\server\share" or a volume name
    PATH_URL = 3,        // scheme and host of a text holding "://"
    PATH_PARENT = 4,     // ".." or a colon that steps up in a colon-separated path
    PATH_SEPARATOR = 5,
    PATH_CURRENT = 6, // "." in a leading run, or a single leading ":"
    PATH_NAME = 7,    // a file or folder name with its extension
    PATH_EXTONLY = 8, // the leading "." of a text that is only an extension
    PATH_EXTNAME = 9, // the name after PATH_EXTONLY
    PATH_QUERY = 10,  // "?" and the rest of a URL
    PATH_END = 11
};

// Output styles of CPathName::Format. 0 means PATH_STYLE_WINDOWS; a URL is always written as PATH_STYLE_URL.
enum PathStyle : int {
    PATH_STYLE_WINDOWS = 1,    // "\", ".\", "..\"
    PATH_STYLE_UNIX = 2,       // "/", "./", "../", no drive: the form handed to the operating system
    PATH_STYLE_COLON = 3,      // ":" separators, "::" and ":" parent steps
    PATH_STYLE_UNIX_DRIVE = 4, // "/" with the drive kept ("C:/", "//srv/share")
    PATH_STYLE_URL = 5
};

// One parsed component: its text runs from its position to the next component's position.
struct PathComponent {
    int kind;
    int position;
};

// Whether a byte may stand in a name: the long-name rule refuses | " < > : * ?, the short-name rule also the blank,
// + [ ] = ; and the comma; both refuse the zero byte.
bool IsPathChar(bool longNameRule, char byte);

// The system's path value: the text in canonical form with its parsed components, and an optional absolute base
// against which relative paths resolve. Comparisons are case-sensitive, as the file system is. The canonical form
// separates with "\", or with "/" in a URL and in a native path. A path keeps its reading: the paths made from it
// (folder, name, joins, sub-paths) are read the same way, and a join of the two readings is native, the other path
// taking the form handed to the system.
class CPathName {
public:
    CPathName() = default;
    // Reads drive letters, "\" and ":" separators, UNC roots and URLs: for texts built in those forms only.
    explicit CPathName(const CCharString& text);
    explicit CPathName(const char* text) : CPathName(CCharString(text)) {}
    // The folder (made absolute when relative) with a trailing separator, joined with the relative path.
    CPathName(const CPathName& folder, const CPathName& relative);
    // A path read as Linux reads it: only "/" separates, and every other byte but the zero byte belongs to a name
    // (no drives, UNC roots, URLs, colon or backslash separators, queries; "." and ".." only as whole names). Every
    // path that comes from the file system, the command line, a dialog or the user is read this way; the
    // constructors read the other forms, which only texts built in those forms should meet.
    static CPathName FromNative(const CCharString& text);
    bool IsNative() const { return m_native; }
    // A path holding `text`, read the way this one is.
    CPathName WithText(const CCharString& text) const;

    void SetText(const CCharString& text);
    void Empty();
    const CCharString& GetText() const { return m_text; }
    bool IsEmpty() const { return m_components.empty(); }
    const std::vector<PathComponent>& GetComponents() const { return m_components; }

    CCharString Format(int style) const;
    // The text the operating system is handed: the Unix form (empty for an empty path).
    CCharString GetOsText() const { return Format(PATH_STYLE_UNIX); }
    // The first `count` components in a style as a new path (0: all; below 0: an empty path).
    CPathName SubPath(int style, int count) const;

    bool IsUrl() const;
    bool IsUncPath() const;
    bool IsFolderForm() const;
    // Whether the path ends in a separator afterwards.
    bool AddTrailingSeparator();
    // Whether the path ends in a name afterwards or lost its final separator.
    bool RemoveTrailingSeparator();
    // The drive or UNC root with a separator; a rooted path's root; empty when the path has neither.
    CPathName GetRoot() const;
    // Whether the file name breaks the short-name rule, holds a slash or has more than one dot.
    bool NeedsLongName() const;

    // Joining, resolving and relative forms.
    void Append(const CPathName& other);
    CPathName GetFullPath() const;
    bool IsRelative() const;
    bool IsAbsolute() const;
    bool SetBase(const CPathName& base);
    void Normalize();
    bool IsInsideBase() const;
    bool MakeRelativeToBase();
    // 0 equal, -1/1 by the first differing text or by length, 2 when the kinds of two components differ.
    int Compare(const CPathName& other) const;
    bool SetRootFrom(const CPathName& other);

    // Names and extensions.
    void LocateNameParts(int& namePosition, int& nameLength, int& extPosition, int& extLength) const;
    CPathName GetFileName(bool withoutExtension) const;
    CPathName GetExtension() const;
    void ChangeExtension(const CPathName& extension);
    void ChangeExtension(const CCharString& extension);
    CPathName GetFolder() const;
    bool GetDepth(int& depth) const;
    CPathName GetAncestor(int levels) const;
    CPathName GetLongPath() const;
    // A display form (with "/" separators) that fits `maximum` characters, folders given up as "..." from the left.
    bool GetAbbreviated(CCharString& out, int maximum, bool allowNameOnly) const;

private:
    static CPathName Read(const CCharString& text, bool native);
    void Parse();
    void ParseNative(const char* s, int end);
    void RebuildText();
    // The separator that the canonical text writes.
    char Separator() const;
    CCharString FormatComponents(int style, size_t count, bool doubleOpeningParent) const;
    static CCharString TextOf(const std::vector<PathComponent>& list, const CCharString& text, size_t index);
    CCharString ComponentText(size_t index) const { return TextOf(m_components, m_text, index); }
    int ComponentEnd(size_t index) const;
    int LastSignificant() const;
    int LastOfKind(int kind) const;
    bool IsRooted() const;
    void RemoveParentSteps();
    static bool ComponentEquals(const std::vector<PathComponent>& listA, const CCharString& textA, size_t indexA,
                                const std::vector<PathComponent>& listB, const CCharString& textB, size_t indexB);

    std::vector<PathComponent> m_components;
    CCharString m_text;
    std::vector<PathComponent> m_baseComponents;
    CCharString m_baseText;
    bool m_native = false;
    bool m_baseNative = false;
};
