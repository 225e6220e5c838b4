// Operations on the components of a CPathName: joining, resolving, relative forms, names and extensions.
#include "foundation/path_name.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool IsSeparatorKind(int kind) {
    // A rooted path's root is its first separator.
    return kind == PATH_SEPARATOR || kind == PATH_ROOT;
}

// The index of the first component of this kind at or after `from`, or -1. A start past the end of
// the list also gives -1, so callers may pass the index after a hit.
int FindKind(const std::vector<PathComponent>& list, int kind, size_t from) {
    for (size_t i = from; i < list.size(); ++i) {
        if (list[i].kind == kind)
            return static_cast<int>(i);
    }
    return -1;
}

// Kinds whose text decides in Compare. The others are equal by kind alone, so a "\" in one path
// equals the "/" of a native one.
bool IsTextCompared(int kind) {
    return kind == PATH_DRIVE || kind == PATH_NAME || kind == PATH_EXTNAME || kind == PATH_QUERY || kind == PATH_URL;
}

// Whether the components from `index` on are a final separator and the end.
bool OnlyFinalSeparatorLeft(const std::vector<PathComponent>& list, size_t index) {
    // The list must still hold the end component after the separator, hence the bound on index +
    // 1.
    return index + 1 < list.size() && list[index].kind == PATH_SEPARATOR && list[index + 1].kind == PATH_END;
}

// An empty path has no components, not even PATH_END, so an index past the list counts as the end
// too.
bool IsEndAt(const std::vector<PathComponent>& list, size_t index) {
    return index >= list.size() || list[index].kind == PATH_END;
}

} // namespace

// Takes over the folder's text, components and reading but not its base: the new path starts
// without one. An empty folder does not count as relative and is not resolved.
CPathName::CPathName(const CPathName& folder, const CPathName& relative) {
    const CPathName absolute = folder.IsRelative() ? folder.GetFullPath() : folder;
    m_text = absolute.m_text;
    m_components = absolute.m_components;
    m_native = absolute.m_native;
    AddTrailingSeparator();
    Append(relative);
}

// Joins by counting separators: leading ".." steps of the other path each take one separator off
// this path, the text is cut after the last one kept, and the rest of the other path is added and
// parsed again. For "C:\a\b" with "..\x", the name b gets a separator, making three; one parent
// step leaves two, so "C:\a\" is kept and the result is "C:\a\x".
void CPathName::Append(const CPathName& other) {
    if (other.IsEmpty())
        return;
    // The two readings meet in the form handed to the system; a URL keeps its own.
    if (m_native && !other.m_native && !other.IsUrl()) {
        // The converted path is native, so the second call does not come through this branch
        // again.
        Append(FromNative(other.GetOsText()));
        return;
    }
    const int otherFirst = other.m_components[0].kind;
    // A path with its own root or drive replaces this one, reading included; the base of this path
    // stays as it was.
    if (IsEmpty() || otherFirst == PATH_ROOT || otherFirst == PATH_DRIVE) {
        m_text = other.m_text;
        m_components = other.m_components;
        m_native = other.m_native;
        return;
    }
    if (other.m_native && !m_native && !IsUrl()) {
        // The system text has to be taken under the old reading, before the flag changes and the
        // same path is parsed again as a native one.
        const CCharString system = GetOsText();
        m_native = true;
        SetText(system);
    }

    int separators = 0;
    for (const PathComponent& c : m_components)
        separators += IsSeparatorKind(c.kind);
    CCharString text = m_text;
    const int last = LastSignificant();
    // Only the local text gets the separator. The components still describe the path without it,
    // which is why it is counted by hand.
    if (last >= 0 && m_components[last].kind == PATH_NAME) {
        text += Separator(); // the name is taken as a folder
        ++separators;
    }

    const std::vector<PathComponent>& rest = other.m_components;
    size_t k = 0;
    // A leading "." adds nothing to a join, so it is skipped together with the separator that
    // belongs to it.
    if (rest[k].kind == PATH_CURRENT) {
        ++k;
        if (rest[k].kind == PATH_DRIVE_ITEM)
            ++k;
    }
    int parents = 0;
    while (rest[k].kind == PATH_PARENT) {
        ++parents;
        ++k;
        if (rest[k].kind == PATH_DRIVE_ITEM)
            ++k;
    }
    const CCharString tail = other.m_text.Mid(rest[k].position);

    int keep = separators - parents;
    // The first separator of a rooted path is its root and must survive. "/a" with "../../x" has
    // two separators and two steps, which would keep none; raised to one, the result is "/x".
    if (IsRooted() && keep < 1)
        keep = 1; // the root has no parent: surplus steps stop there
    if (keep <= 0) {
        SetText(tail);
        return;
    }
    // When no step was taken and a separator was added above, the loop never reaches `keep`,
    // because the added one is not among the components. The cut then stays at the end of the
    // text.
    int cut = text.GetLength();
    int seen = 0;
    for (const PathComponent& c : m_components) {
        if (IsSeparatorKind(c.kind) && ++seen == keep) {
            cut = c.position + 1;
            break;
        }
    }
    SetText(text.Left(cut) + tail);
}

// Resolves against the current directory of the process, not against the base set by SetBase;
// Normalize uses that one. An empty path, a URL and a path the system cannot resolve come back
// unchanged.
CPathName CPathName::GetFullPath() const {
    if (IsEmpty() || IsUrl())
        return *this;
    if (m_components[0].kind == PATH_DRIVE) {
        // Drives and shares are not folders of this system: such a path is only resolved in its own text.
        CPathName full(*this);
        full.RemoveParentSteps();
        return full;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(GetOsText().GetString(), error);
    if (error)
        return *this;
    // The normal form is made from the text alone: ".." removes the name before it even if that
    // name is a link. The result is native whatever the reading of this path.
    return FromNative(CCharString(absolute.lexically_normal().c_str()));
}

// A ".." anywhere makes a path relative, even behind a root or drive: "C:\a\..\b" is relative
// until its step is removed. Normalize relies on this to find rooted paths that still need work.
bool CPathName::IsRelative() const {
    if (IsEmpty())
        return false;
    const int first = m_components[0].kind;
    return first == PATH_PARENT || first == PATH_CURRENT || first == PATH_NAME || LastOfKind(PATH_PARENT) >= 0;
}

// An empty path is absolute here and not relative above, so a caller that needs a real location
// must test for empty as well, as SetBase does.
bool CPathName::IsAbsolute() const {
    if (IsEmpty())
        return true;
    const int first = m_components[0].kind;
    return (first == PATH_ROOT || first == PATH_DRIVE || first == PATH_URL) && LastOfKind(PATH_PARENT) < 0;
}

// A refused base leaves the earlier one in place. The reading is stored with the text because
// Normalize has to parse the base again in the same way.
bool CPathName::SetBase(const CPathName& base) {
    if (base.IsEmpty() || !base.IsAbsolute())
        return false;
    m_baseText = base.m_text;
    m_baseComponents = base.m_components;
    m_baseNative = base.m_native;
    return true;
}

// Works in two stages: a path without root or drive is first joined to the base, then the parent
// steps left inside the text are removed. Without a base such a path stays as it is, and so does a
// URL.
void CPathName::Normalize() {
    if (IsEmpty() || !IsRelative())
        return;
    auto startsAtRoot = [this] {
        const int first = m_components[0].kind;
        return first == PATH_DRIVE || first == PATH_ROOT;
    };
    if (!startsAtRoot()) {
        if (m_baseText.IsEmpty() || IsUrl())
            return;
        // The join is made in a separate object and just its text, components and reading are
        // copied back, so the base of this path is kept.
        CPathName joined = Read(m_baseText, m_baseNative);
        joined.Append(*this);
        m_text = joined.m_text;
        m_components = joined.m_components;
        m_native = joined.m_native;
        // Append has already used up leading parent steps, so the joined path may be finished at
        // this point.
        if (IsEmpty() || !IsRelative() || !startsAtRoot())
            return;
    }
    RemoveParentSteps();
}

// Removes one step per round, the leftmost first. SetText parses the text again and moves the
// components, so positions must be looked up anew each time. The loop ends when no step is left or
// the first one has nothing it could remove.
void CPathName::RemoveParentSteps() {
    for (;;) {
        const int p = FindKind(m_components, PATH_PARENT, 0);
        if (p < 0)
            return;
        const int before = p >= 1 ? m_components[p - 1].kind : -1;
        int cut;
        // In "C:\a\..\b" the name a stands two components before the step, so the cut begins at a
        // and takes the name, its separator and the step together.
        if (p >= 2 && before == PATH_SEPARATOR && m_components[p - 2].kind == PATH_NAME) {
            cut = m_components[p - 2].position;
        } else if (before == PATH_ROOT ||
                   (before == PATH_SEPARATOR && FindKind(m_components, PATH_SEPARATOR, 0) == p - 1 &&
                    m_components[0].kind == PATH_DRIVE)) {
            cut = m_components[p].position; // the root has no parent: the step is dropped
        } else {
            return;
        }
        SetText(m_text.Left(cut) + m_text.Mid(ComponentEnd(p)));
    }
}

// An index past either list gives false, which is what ends the counting loops of the callers.
// Text matters here just for drives and names; separators match by kind, whichever character they
// are written with.
bool CPathName::ComponentEquals(const std::vector<PathComponent>& listA, const CCharString& textA, size_t indexA,
                                const std::vector<PathComponent>& listB, const CCharString& textB, size_t indexB) {
    if (indexA >= listA.size() || indexB >= listB.size())
        return false;
    const int kind = listA[indexA].kind;
    if (kind != listB[indexB].kind)
        return false;
    if (kind != PATH_DRIVE && kind != PATH_NAME)
        return true;
    return TextOf(listA, textA, indexA) == TextOf(listB, textB, indexB);
}

// Compares whole components rather than characters, so "C:\ab" is not inside "C:\a". The work is
// done on a normalized copy, which carries the base along, and this path is left untouched.
bool CPathName::IsInsideBase() const {
    if (m_baseComponents.empty() || IsEmpty())
        return false;
    CPathName path(*this);
    path.Normalize();
    const std::vector<PathComponent>& a = path.m_components;
    const std::vector<PathComponent>& b = m_baseComponents;
    size_t i = 0;
    while (ComponentEquals(a, path.m_text, i, b, m_baseText, i))
        ++i;
    // The base is used up, so whatever the path still holds lies below it, or the two are equal.
    if (i >= b.size() || b[i].kind == PATH_END)
        return true;
    // The folder itself counts as inside when just the base has the final separator: "C:\a" for
    // the base "C:\a\".
    return IsEndAt(a, i) && OnlyFinalSeparatorLeft(b, i);
}

// Drops the common start and writes one parent step for each separator left in the base. With the
// base "C:\a\b\" and the path "C:\a\c", the two part at b and c; one separator is left, giving
// "..\c". The path is compared as it stands, without being normalized first.
bool CPathName::MakeRelativeToBase() {
    if (m_baseComponents.empty() || IsEmpty())
        return false;
    const std::vector<PathComponent>& b = m_baseComponents;
    size_t i = 0;
    while (ComponentEquals(m_components, m_text, i, b, m_baseText, i))
        ++i;
    // Nothing is shared, not even the root or drive, so no relative form exists and the path is
    // left unchanged.
    if (i < b.size() && (b[i].kind == PATH_ROOT || b[i].kind == PATH_DRIVE))
        return false;
    // When both lists match through their end component, the index is past the list and there is
    // no tail.
    const CCharString tail = i < m_components.size() ? m_text.Mid(m_components[i].position) : CCharString();
    size_t j = i;
    // The path ended just before a separator of the base. That separator closes the shared folder
    // and is no level to climb: "C:\a" against "C:\a\b\" needs one step, not two.
    if (IsEndAt(m_components, i) && j < b.size() && b[j].kind == PATH_SEPARATOR)
        ++j;
    CCharString text;
    for (; j < b.size(); ++j) {
        if (b[j].kind == PATH_SEPARATOR) {
            text += "..";
            text += Separator();
        }
    }
    SetText(text + tail);
    return true;
}

// Walks both lists until one ends. The result 2 says only that the kinds differ and gives no
// direction, so this is no ordering to sort by.
int CPathName::Compare(const CPathName& other) const {
    const std::vector<PathComponent>& a = m_components;
    const std::vector<PathComponent>& b = other.m_components;
    for (size_t i = 0;; ++i) {
        const bool endA = IsEndAt(a, i);
        const bool endB = IsEndAt(b, i);
        if (endA && endB)
            return 0;
        if (!endA && !endB) {
            if (a[i].kind != b[i].kind)
                return 2;
            if (IsTextCompared(a[i].kind)) {
                const int order = ComponentText(i).Compare(other.ComponentText(i).GetString());
                if (order != 0)
                    return order < 0 ? -1 : 1;
            }
            continue;
        }
        // A final separator alone makes no difference: "C:\a" equals "C:\a\".
        if ((endA && OnlyFinalSeparatorLeft(b, i)) || (endB && OnlyFinalSeparatorLeft(a, i)))
            return 0;
        return endA ? -1 : 1;
    }
}

// Puts the other path's drive or UNC root on this path; false, with no change, when the other has
// none or when this path has a drive but no separator after it.
bool CPathName::SetRootFrom(const CPathName& other) {
    const std::vector<PathComponent>& o = other.m_components;
    const int otherDrive = FindKind(o, PATH_DRIVE, 0);
    if (otherDrive < 0)
        return false;
    const int start = o[otherDrive].position;
    const int drive = FindKind(m_components, PATH_DRIVE, 0);
    if (drive >= 0) {
        const int separator = FindKind(m_components, PATH_SEPARATOR, drive + 1);
        if (separator < 0)
            return false;
        const int otherSeparator = FindKind(o, PATH_SEPARATOR, otherDrive + 1);
        const int end = otherSeparator >= 0 ? o[otherSeparator].position : other.m_text.GetLength();
        // Swaps what lies between the start of the drive and the first separator: "C:\a\b" with
        // the root of "D:\x" becomes "D:\a\b".
        SetText(m_text.Left(m_components[drive].position) + other.m_text.Mid(start, end - start) +
                m_text.Mid(m_components[separator].position));
        return true;
    }
    // Without a drive here, everything before the first name gives way to the other's text up to
    // its first name, so "..\a" with "D:\x" becomes "D:\a".
    const int name = FindKind(m_components, PATH_NAME, 0);
    const int cut = name >= 0 ? m_components[name].position : m_text.GetLength();
    const int otherName = FindKind(o, PATH_NAME, otherDrive + 1);
    const int end = otherName >= 0 ? o[otherName].position : other.m_text.GetLength();
    SetText(other.m_text.Mid(start, end - start) + m_text.Mid(cut));
    return true;
}

// Positions are -1 and lengths 0 for parts that are absent. The extension starts at the last dot
// and includes it; the name length leaves it out. In "a\b.tar.gz" the name is "b.tar" at 2 with
// length 5, the extension ".gz" at 7 with length 3.
void CPathName::LocateNameParts(int& namePosition, int& nameLength, int& extPosition, int& extLength) const {
    namePosition = extPosition = -1;
    nameLength = extLength = 0;
    if (IsEmpty())
        return;
    if (m_components[0].kind == PATH_EXTONLY) {
        extPosition = 0;
        extLength = m_text.GetLength();
        return;
    }
    // This is the last name even when a separator follows, so "a\b\" yields b. A caller that wants
    // a file must check the end of the path itself.
    const int name = LastOfKind(PATH_NAME);
    if (name < 0)
        return;
    namePosition = m_components[name].position;
    const int end = ComponentEnd(name);
    nameLength = end - namePosition;
    for (int i = end - 1; i >= namePosition; --i) {
        if (m_text[i] == '.') {
            extPosition = i;
            extLength = end - i;
            nameLength = i - namePosition;
            break;
        }
    }
}

CPathName CPathName::GetFileName(bool withoutExtension) const {
    int namePosition, nameLength, extPosition, extLength;
    LocateNameParts(namePosition, nameLength, extPosition, extLength);
    if (namePosition < 0)
        return WithText(CCharString());
    // The extension directly follows the name, so adding the two lengths gives the full file name.
    const int length = withoutExtension || extPosition < 0 ? nameLength : nameLength + extLength;
    return WithText(m_text.Mid(namePosition, length));
}

CPathName CPathName::GetExtension() const {
    int namePosition, nameLength, extPosition, extLength;
    LocateNameParts(namePosition, nameLength, extPosition, extLength);
    return WithText(extPosition < 0 ? CCharString() : m_text.Mid(extPosition, extLength));
}

void CPathName::ChangeExtension(const CPathName& extension) {
    ChangeExtension(extension.GetText());
}

// The extension is inserted as given and has to bring its own dot; an empty one removes the old
// extension. An empty path becomes the extension alone.
void CPathName::ChangeExtension(const CCharString& extension) {
    if (IsEmpty()) {
        SetText(extension);
        return;
    }
    const int last = LastSignificant();
    // LocateNameParts would also find the name of a folder before a final separator; this check
    // keeps such a path unchanged.
    if (last < 0 || m_components[last].kind != PATH_NAME)
        return;
    int namePosition, nameLength, extPosition, extLength;
    LocateNameParts(namePosition, nameLength, extPosition, extLength);
    const int cut = extPosition >= 0 ? extPosition : namePosition + nameLength;
    const int end = extPosition >= 0 ? extPosition + extLength : cut;
    SetText(m_text.Left(cut) + extension + m_text.Mid(end));
}

// Cuts after the last component that can end a folder, so the result keeps its separator: "C:\a\b"
// gives "C:\a\". A bare name has no such component and gives an empty path.
CPathName CPathName::GetFolder() const {
    for (int i = static_cast<int>(m_components.size()) - 1; i >= 0; --i) {
        const int kind = m_components[i].kind;
        if (kind == PATH_DRIVE_ITEM || kind == PATH_PARENT || kind == PATH_CURRENT || IsSeparatorKind(kind))
            return SubPath(PATH_STYLE_WINDOWS, i + 1);
    }
    return WithText(CCharString());
}

// Counting starts at -1 so that the root itself has depth 0: "C:\a\b" has two separators and depth
// 1. Returns false when the count stays below 0, as for a bare name.
bool CPathName::GetDepth(int& depth) const {
    depth = -1;
    for (const PathComponent& c : m_components) {
        if (IsSeparatorKind(c.kind))
            ++depth;
        else if (c.kind == PATH_PARENT)
            --depth;
    }
    return depth >= 0;
}

// Level 0 is the folder the path lies in. For "C:\a\b" the depth is 1, so level 0 looks for the
// second separator and gives "C:\a\", level 1 gives "C:\", and level 2 an empty path.
CPathName CPathName::GetAncestor(int levels) const {
    int depth;
    if (!GetDepth(depth))
        return WithText(CCharString());
    int wanted = depth - levels + 1;
    if (wanted <= 0)
        return WithText(CCharString());
    int seen = 0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        const int kind = m_components[i].kind;
        if (kind == PATH_PARENT)
            ++wanted;
        else if (IsSeparatorKind(kind) && ++seen == wanted)
            return SubPath(PATH_STYLE_WINDOWS, static_cast<int>(i) + 1);
    }
    return WithText(CCharString());
}

CPathName CPathName::GetLongPath() const {
    // Names here are what the file system holds, in their one form: the path stands up to the first name that is
    // not there.
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i].kind != PATH_NAME)
            continue;
        const CPathName upToName = WithText(m_text.Left(ComponentEnd(i)));
        std::error_code error;
        // The link itself is examined, not its target, so a dangling link still counts as present.
        // With the error argument a failed look-up does not throw.
        const auto status = std::filesystem::symlink_status(upToName.GetOsText().GetString(), error);
        if (!std::filesystem::exists(status))
            return WithText(m_text.Left(m_components[i].position));
    }
    return *this;
}

// On false, `out` is empty, or holds the bare name if that was too long and allowed. Otherwise the
// folders are added from the left while the last name still fits. "/work/data/x.txt" at 16
// characters is not below the maximum of 16: the root and "work/" fit, "data" gives way to ".../",
// and the result is "/work/.../x.txt".
bool CPathName::GetAbbreviated(CCharString& out, int maximum, bool allowNameOnly) const {
    out.Empty();
    const CCharString display = Format(PATH_STYLE_UNIX_DRIVE);
    if (display.GetLength() < maximum) {
        out = display;
        return true;
    }
    const int last = LastOfKind(PATH_NAME);
    if (last < 0)
        return false;
    const CCharString name = ComponentText(last);
    const int e = name.GetLength();
    if (e >= maximum) {
        if (allowNameOnly)
            out = name;
        return false;
    }
    const int m = maximum;
    // Separators are passed over here because each part that is added writes its own "/".
    for (int i = 0; i < last; ++i) {
        const int kind = m_components[i].kind;
        const CCharString text = ComponentText(i);
        const int length = text.GetLength();
        const int o = out.GetLength();
        if (kind == PATH_ROOT) {
            if (m >= length + e + 4)
                out += '/';
        } else if (kind == PATH_DRIVE || kind == PATH_URL) {
            if (m >= length + e + 5)
                out += FormatComponents(PATH_STYLE_UNIX_DRIVE, i + 1, false) + '/';
            else if (m >= e + 4)
                out += ".../";
        } else if (kind == PATH_NAME) {
            if (m >= o + length + e + 6)
                out += text + '/';
            else if (m >= o + e + 4)
                out += ".../";
        }
    }
    // If the collected folders and the name together exceed the maximum, the folders are dropped
    // and the name stands alone.
    if (m < e + out.GetLength())
        out = name;
    else
        out += name;
    return true;
}
