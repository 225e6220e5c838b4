/*
 * Splits a path into components, each a kind and a start position in the text, and answers
 * questions about the path from that list. SetText is the way in: Parse records the components,
 * RebuildText writes the text afresh from them in normal form, and a second Parse makes the
 * positions fit the new text. Methods that change the path build a new text and go through SetText
 * again. The native flag selects a reading in which only "/" separates; the other reading knows
 * drives, UNC roots, URLs and colon paths.
 */
#include "foundation/path_name.h"
#include "foundation/markup_bytes.h"

#include <cstring>
#include <string>

namespace {

bool IsSlash(char c) {
    return c == '/' || c == '\\';
}

} // namespace

// Slashes pass under both rules, so a caller that must refuse them tests for them itself.
bool IsPathChar(bool longNameRule, char byte) {
    if (byte == 0)
        return false;
    const char* refused = longNameRule ? "|\"<>:*?" : " |\"<>+[]=;:,*?";
    return std::strchr(refused, byte) == nullptr;
}

CPathName::CPathName(const CCharString& text) {
    SetText(text);
}

CPathName CPathName::FromNative(const CCharString& text) {
    return Read(text, true);
}

CPathName CPathName::Read(const CCharString& text, bool native) {
    CPathName path;
    // The flag must be set before the text, since Parse and Separator depend on it.
    path.m_native = native;
    path.SetText(text);
    return path;
}

CPathName CPathName::WithText(const CCharString& text) const {
    return Read(text, m_native);
}

char CPathName::Separator() const {
    // IsUrl looks at the first component, so the answer is right only after Parse has run.
    return m_native || IsUrl() ? '/' : '\\';
}

void CPathName::SetText(const CCharString& text) {
    m_text = text;
    Parse();
    RebuildText();
}

void CPathName::Empty() {
    m_text.Empty();
    m_components.clear();
}

// The branches on the first bytes record the opening of the path and leave i where the names
// begin; the loop at the end then splits the rest. An opening that takes the whole text clears
// scan.
void CPathName::Parse() {
    m_components.clear();
    // The scan stops at a zero byte; what follows it is dropped from the text.
    const void* zero = std::memchr(m_text.GetString(), 0, m_text.GetLength());
    const int end = zero ? static_cast<int>(static_cast<const char*>(zero) - m_text.GetString()) : m_text.GetLength();
    // An empty path has no components at all, not even PATH_END, so readers of the first component
    // must check for an empty list.
    if (end == 0) {
        m_text.Empty();
        return;
    }
    // A working copy, because the UNC branch rewrites separators in place.
    std::string s(m_text.GetString(), end);
    if (m_native) {
        ParseNative(s.data(), end);
        m_text = CCharString(s.data(), end);
        return;
    }
    // Answers a zero byte past the end, so the look-ahead tests below need no bounds checks.
    auto at = [&](int i) { return i < end ? s[i] : '\0'; };
    auto add = [&](int kind, int position) { m_components.push_back({kind, position}); };

    int i = 0;
    bool scan = true;
    const char first = s[0];
    // ".txt" becomes PATH_EXTONLY at 0 and PATH_EXTNAME at 1; a dot followed by a dot or slash is
    // a step and goes to the next branch.
    if (first == '.' && end > 1 && at(1) != '.' && !IsSlash(at(1))) {
        add(PATH_EXTONLY, 0);
        add(PATH_EXTNAME, 1);
        i = 1;
        while (i < end && IsPathChar(false, s[i]))
            ++i;
    } else if (first == '.') {
        // In "..\..\a" the steps start at 0 and 3 and the separators at 2 and 5 become drive
        // items. RebuildText writes a separator with each step and nothing for a drive item, so
        // none is doubled.
        while (i < end && (s[i] == '.' || IsSlash(s[i]))) {
            if (s[i] == '.' && at(i + 1) == '.') {
                add(PATH_PARENT, i);
                i += 2;
            } else {
                add(s[i] == '.' ? PATH_CURRENT : PATH_DRIVE_ITEM, i);
                ++i;
            }
        }
    } else if (first == ':') {
        // The opening pair of colons is one step up and each further colon another: ":::a" is
        // rebuilt as "..\..\a".
        if (at(1) == ':') {
            add(PATH_PARENT, 0);
            for (i = 2; i < end && s[i] == ':'; ++i)
                add(PATH_PARENT, i);
        } else {
            add(PATH_CURRENT, 0);
            i = 1;
        }
    } else if (IsSlash(first) && at(1) != first) {
        add(PATH_ROOT, 0);
        i = 1;
    } else if (IsSlash(first)) {
        // A UNC root: its separators become backslashes; the second one after the leading pair ends it.
        add(PATH_DRIVE, 0);
        s[0] = s[1] = '\\';
        // In "\\server\share\dir" the drive is "\\server\share" and the names start at "dir".
        // Without a second separator the whole text stays the drive and nothing is left to scan.
        scan = false;
        i = end;
        int separators = 0;
        for (int j = 2; j < end; ++j) {
            if (!IsSlash(s[j]))
                continue;
            s[j] = '\\';
            if (++separators == 2) {
                add(PATH_SEPARATOR, j);
                i = j + 1;
                scan = true;
                break;
            }
        }
    } else if (IsAsciiLetter(first) && at(1) == ':') {
        // "C:\a" gives a drive at 0, a drive item at 1 and a separator at 2; "C:a" has no
        // separator and its name starts at 2. This test precedes the URL test, so a one-letter
        // scheme reads as a drive.
        add(PATH_DRIVE, 0);
        add(PATH_DRIVE_ITEM, 1);
        if (IsSlash(at(2))) {
            add(PATH_SEPARATOR, 2);
            i = 3;
        } else {
            i = 2;
        }
    } else if (const size_t scheme = s.find("://"); scheme != std::string::npos) {
        add(PATH_URL, 0);
        size_t separator = s.find('/', scheme + 3);
        if (separator == std::string::npos)
            separator = s.find('\\', 2);
        if (separator == std::string::npos) {
            scan = false;
            i = end;
        } else {
            add(PATH_SEPARATOR, static_cast<int>(separator));
            i = static_cast<int>(separator) + 1;
        }
    } else if (const size_t colon = s.find(':'); IsAsciiLetter(first) && colon != std::string::npos) {
        const int c = static_cast<int>(colon);
        add(PATH_DRIVE, 0);
        if (IsSlash(at(c + 1))) {
            add(PATH_DRIVE_ITEM, c);
            add(PATH_SEPARATOR, c + 1);
            i = c + 2;
        } else {
            add(PATH_SEPARATOR, c);
            i = c + 1;
        }
    }

    bool inName = false;
    // A component's text reaches to the start of the next one, so recording a separator is also
    // what ends the name before it.
    while (scan && i < end) {
        const char c = s[i];
        if (c == '?') {
            // The query takes the rest of the text, so slashes inside it split nothing.
            add(PATH_QUERY, i);
            break;
        }
        if (inName) {
            if (c == ':' || IsSlash(c)) {
                add(PATH_SEPARATOR, i);
                inName = false;
            }
            ++i;
        } else if (c == '.' && at(i + 1) == '.') {
            add(PATH_PARENT, i);
            i = i + 3 < end ? i + 3 : end; // the step and the separator behind it
        } else if (c == ':') {
            // The colon before this one was already taken as a separator, so a second in a row is
            // a step up.
            add(PATH_PARENT, i);
            ++i;
        } else {
            // A refused byte before a name gets no component, and the rebuilt text loses it:
            // "a\*b" becomes "a\b". Inside a name such bytes stay.
            if (IsPathChar(true, c)) {
                add(PATH_NAME, i);
                inName = true;
            }
            ++i;
        }
    }
    // The closing entry gives the last real component its end.
    add(PATH_END, end);
    m_text = CCharString(s.data(), end);
}

// Only "/" has a meaning here, so backslashes, colons and question marks stay in names. Parse
// calls this with at least one byte, which the test of s[0] relies on. The text itself is left as
// it is; RebuildText drops repeated separators and inner "." steps.
void CPathName::ParseNative(const char* s, int end) {
    auto add = [&](int kind, int position) { m_components.push_back({kind, position}); };
    auto segmentEnd = [&](int i) {
        while (i < end && s[i] != '/')
            ++i;
        return i;
    };
    // A run of separators is one: the separator's text takes the rest of the run.
    auto pastSeparators = [&](int i) {
        while (i < end && s[i] == '/')
            ++i;
        return i;
    };
    auto isStep = [&](int i, int stop) {
        // For one byte both tests read the same dot; for two they read the first and the second.
        return (stop - i == 1 || stop - i == 2) && s[i] == '.' && s[stop - 1] == '.';
    };

    int i = 0;
    // Behind a root, steps are left to the main loop: "/../a" gives a root, a parent and a name.
    if (s[0] == '/') {
        add(PATH_ROOT, 0);
        i = pastSeparators(1);
    } else {
        // The leading run of "." and ".." steps; the separator behind each is a drive item, as in the other form.
        for (int stop = segmentEnd(i); i < end && isStep(i, stop); stop = segmentEnd(i)) {
            add(stop - i == 2 ? PATH_PARENT : PATH_CURRENT, i);
            if (stop < end)
                add(PATH_DRIVE_ITEM, stop);
            i = pastSeparators(stop);
        }
    }
    while (i < end) {
        const int stop = segmentEnd(i);
        // In "a/./b" the separator at 1 is followed directly by the name at 4, so the rebuilt text
        // is "a/b".
        if (isStep(i, stop)) {
            // A ".." takes the separator behind it; a "." steps nowhere and joins the separator before it.
            if (stop - i == 2)
                add(PATH_PARENT, i);
        } else {
            add(PATH_NAME, i);
            if (stop < end)
                add(PATH_SEPARATOR, stop);
        }
        i = pastSeparators(stop);
    }
    add(PATH_END, end);
}

// Writes the text in normal form: separators and steps come from their kind alone, names are
// copied. It calls Parse rather than SetText at the end, which would rebuild without end.
void CPathName::RebuildText() {
    if (m_components.empty())
        return;
    const bool url = m_components[0].kind == PATH_URL;
    const char separator = Separator();
    std::string out;
    for (size_t i = 0; i < m_components.size(); ++i) {
        switch (m_components[i].kind) {
        case PATH_ROOT:
        case PATH_SEPARATOR:
            out += separator;
            break;
        case PATH_PARENT:
            // A step brings its own separator even at the end of the text: "a\.." becomes "a\..\".
            out += "..";
            out += separator;
            break;
        case PATH_CURRENT:
            out += '.';
            out += separator;
            break;
        case PATH_EXTONLY:
            out += '.';
            break;
        case PATH_DRIVE:
            if (!url) {
                const CCharString drive = ComponentText(i);
                out += drive.GetString();
                // The colon of a letter drive is a drive item, which writes nothing, so it is put
                // back here. A UNC drive is longer than one byte and gets none.
                if (drive.GetLength() == 1)
                    out += ':';
            }
            break;
        case PATH_URL:
        case PATH_NAME:
        case PATH_EXTNAME:
        case PATH_QUERY:
            out += ComponentText(i).GetString();
            break;
        default:
            break;
        }
    }
    // The text grows as needed: a colon step of one byte becomes three ("..\").
    m_text = CCharString(out.data(), static_cast<int>(out.size()));
    Parse();
}

int CPathName::ComponentEnd(size_t index) const {
    return index + 1 < m_components.size() ? m_components[index + 1].position : m_text.GetLength();
}

// The positions hold only for the text they were parsed from, so list and text must belong
// together.
CCharString CPathName::TextOf(const std::vector<PathComponent>& list, const CCharString& text, size_t index) {
    const int start = list[index].position;
    const int end = index + 1 < list.size() ? list[index + 1].position : text.GetLength();
    return text.Mid(start, end - start);
}

// Index of the last component that matters for the path's ending, -1 for an empty path. For "C:"
// it is the drive at 0, not the colon behind it.
int CPathName::LastSignificant() const {
    for (int i = static_cast<int>(m_components.size()) - 1; i >= 0; --i) {
        const int kind = m_components[i].kind;
        if (kind != PATH_DRIVE_ITEM && kind != PATH_END)
            return i;
    }
    return -1;
}

int CPathName::LastOfKind(int kind) const {
    for (int i = static_cast<int>(m_components.size()) - 1; i >= 0; --i) {
        if (m_components[i].kind == kind)
            return i;
    }
    return -1;
}

// Only the first component counts, so "C:a" is rooted too although no separator follows its drive.
bool CPathName::IsRooted() const {
    if (m_components.empty())
        return false;
    const int kind = m_components[0].kind;
    return kind == PATH_ROOT || kind == PATH_DRIVE || kind == PATH_URL;
}

// Writes the first count components in the given style; a URL keeps its own form whatever the
// style. "C:\a\b" gives "C:a:b" in the colon style and "C:/a/b" in the Unix style with drives.
CCharString CPathName::FormatComponents(int style, size_t count, bool doubleOpeningParent) const {
    if (IsUrl())
        style = PATH_STYLE_URL;
    else if (style < PATH_STYLE_WINDOWS || style > PATH_STYLE_URL)
        style = PATH_STYLE_WINDOWS;
    const bool windows = style == PATH_STYLE_WINDOWS;
    const bool colon = style == PATH_STYLE_COLON;
    std::string out;
    for (size_t i = 0; i < count && i < m_components.size(); ++i) {
        const int kind = m_components[i].kind;
        switch (kind) {
        case PATH_ROOT:
            out += windows ? "\\" : colon ? "" : "/";
            break;
        case PATH_DRIVE: {
            const CCharString text = ComponentText(i);
            if (windows || style == PATH_STYLE_UNIX_DRIVE) {
                std::string drive = text.GetString();
                // A letter drive takes its colon here, so a count that stops at the drive still
                // gives "C:". A UNC drive has its backslashes turned instead: "//server/share".
                if (text.GetLength() == 1)
                    drive += ':';
                else if (!windows)
                    for (char& c : drive)
                        c = c == '\\' ? '/' : c;
                out += drive;
            } else if (colon) {
                out += text.GetString();
            }
            break;
        }
        case PATH_SEPARATOR:
            out += windows ? "\\" : colon ? ":" : "/";
            break;
        case PATH_PARENT:
            if (colon) {
                // Format doubles a step after anything but a step; SubPath doubles every step not after a step.
                const bool afterParent = i > 0 && m_components[i - 1].kind == PATH_PARENT;
                const bool opening = i == 0;
                out += afterParent || (opening && !doubleOpeningParent) ? ":" : "::";
            } else {
                out += windows ? "..\\" : "../";
            }
            break;
        case PATH_CURRENT:
            out += windows ? ".\\" : colon ? ":" : "./";
            break;
        case PATH_EXTONLY:
            out += '.';
            break;
        case PATH_URL:
        case PATH_NAME:
        case PATH_EXTNAME:
        case PATH_QUERY:
            out += ComponentText(i).GetString();
            break;
        default:
            break;
        }
    }
    return CCharString(out.data(), static_cast<int>(out.size()));
}

CCharString CPathName::Format(int style) const {
    return FormatComponents(style, m_components.size(), false);
}

// The count is of components, not names: 4 of "C:\a\b" are drive, drive item, separator and name,
// giving "C:\a". Zero takes the whole path and a negative count gives an empty one.
CPathName CPathName::SubPath(int style, int count) const {
    if (count < 0)
        return WithText(CCharString());
    // A native path has one form: its sub-path is that form again, whatever the style.
    const size_t n = count == 0 ? m_components.size() : static_cast<size_t>(count);
    return WithText(FormatComponents(m_native ? PATH_STYLE_UNIX : style, n, true));
}

bool CPathName::IsUrl() const {
    return !m_components.empty() && m_components[0].kind == PATH_URL;
}

// The first drive component decides. A native path has none, so it is not UNC even when its text
// began with two slashes.
bool CPathName::IsUncPath() const {
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i].kind != PATH_DRIVE)
            continue;
        const CCharString text = ComponentText(i);
        return text.GetLength() > 1 && ((text[0] == '\\' && text[1] == '\\') || (text[0] == '/' && text[1] == '/'));
    }
    return false;
}

bool CPathName::IsFolderForm() const {
    const int last = LastSignificant();
    // An empty path counts as a folder, as does an ending in a step, root or bare drive.
    return last < 0 || m_components[last].kind != PATH_NAME;
}

// Answers whether the path now ends as a folder: true without a change when it already did, false
// for an empty path or one ending in an extension or query.
bool CPathName::AddTrailingSeparator() {
    const int last = LastSignificant();
    if (last < 0)
        return false;
    const int kind = m_components[last].kind;
    if (kind == PATH_NAME || kind == PATH_DRIVE || kind == PATH_URL) {
        // The text ends where its last component ends, so the separator goes at the end.
        SetText(m_text + Separator());
        return true;
    }
    return kind == PATH_SEPARATOR || kind == PATH_CURRENT || kind == PATH_ROOT || kind == PATH_PARENT;
}

bool CPathName::RemoveTrailingSeparator() {
    const int last = LastSignificant();
    if (last < 0)
        return false;
    const int kind = m_components[last].kind;
    // A path ending in a name has nothing to remove and counts as done. A root or a step is
    // refused, since its separator is part of it.
    if (kind == PATH_NAME)
        return true;
    if (kind != PATH_SEPARATOR)
        return false;
    SetText(m_text.Left(m_components[last].position) + m_text.Mid(ComponentEnd(last)));
    return true;
}

CPathName CPathName::GetRoot() const {
    // A rooted Unix path has the file system's root as its drive.
    if (!m_components.empty() && m_components[0].kind == PATH_ROOT)
        return WithText(CCharString(Separator(), 1));
    if (m_components.empty() || m_components[0].kind != PATH_DRIVE)
        return WithText(CCharString());
    // The drive item tells a letter drive from a UNC one. "C:\a" gives "C:" here and "C:\" after
    // the separator is added; a UNC root is its server and share.
    const bool letter = m_components.size() > 1 && m_components[1].kind == PATH_DRIVE_ITEM;
    CPathName root(letter ? m_text.Left(m_components[1].position + 1) : ComponentText(0));
    root.AddTrailingSeparator();
    return root;
}

// Checks the characters and dots of the last name with its extension, not their length: "a b.txt"
// needs a long name for its space and "a.b.c" for its second dot, while "a.txt" does not.
bool CPathName::NeedsLongName() const {
    int namePosition, nameLength, extPosition, extLength;
    LocateNameParts(namePosition, nameLength, extPosition, extLength);
    // A path may have an extension without a name; the range then starts at the extension.
    const int start = namePosition >= 0 ? namePosition : extPosition;
    if (start < 0)
        return false;
    const int end = extPosition >= 0 ? extPosition + extLength : namePosition + nameLength;
    int dots = 0;
    for (int i = start; i < end; ++i) {
        const char c = m_text[i];
        if (!IsPathChar(false, c) || IsSlash(c))
            return true;
        dots += c == '.';
    }
    return dots > 1;
}
