/*
 * Keeps two parallel arrays, paths and type names, in which the same index means the same
 * document. Used entries stay packed at the front, the newest first, and empty ones follow;
 * counting and menu building stop at the first empty path and depend on this. ReadList and
 * WriteList carry the arrays to and from numbered settings values.
 */
#include "app/recent_doc_list.h"

#include "foundation/file_system.h"
#include "foundation/format_string.h"
#include "foundation/settings_store.h"

#include <algorithm>

// m_typeNames takes its size from m_paths, which works because m_paths is declared first and so is
// initialized first.
CRecentDocList::CRecentDocList(int start, int section, int key, int size, int maxDisplay)
    : m_paths(static_cast<size_t>(std::max(size, 0))), m_typeNames(m_paths.size()), m_nSection(section), m_nKey(key),
      m_nStart(start), m_nMaxDisplay(maxDisplay) {}

int CRecentDocList::GetCount() const {
    const auto end = std::find_if(m_paths.begin(), m_paths.end(), [](const CCharString& p) { return p.IsEmpty(); });
    return static_cast<int>(end - m_paths.begin());
}

void CRecentDocList::Add(const CPathName& path, const CCharString& typeName) {
    const int size = GetSize();
    if (size < 1)
        return;
    // The entry that the others move down over: the path's own, the first empty one, or the last.
    int stop = 0;
    // In A, B, C, D, adding C stops at index 2 and gives C, A, B, D. Adding a new E stops at the
    // last index, 3, and gives E, A, B, C.
    while (stop < size - 1 && !m_paths[static_cast<size_t>(stop)].IsEmpty() &&
           CPathName::FromNative(m_paths[static_cast<size_t>(stop)]).Compare(path) != 0)
        ++stop;
    // Compared again because the loop can also end at the last slot without having looked at its
    // path.
    const bool listed = !m_paths[static_cast<size_t>(stop)].IsEmpty() &&
                        CPathName::FromNative(m_paths[static_cast<size_t>(stop)]).Compare(path) == 0;
    // Copied before the shift, which overwrites the slot at stop.
    const CCharString type = listed ? m_typeNames[static_cast<size_t>(stop)] : typeName;
    // Runs from the back so that each entry is copied before it is overwritten.
    for (int i = stop; i > 0; --i) {
        m_paths[static_cast<size_t>(i)] = m_paths[static_cast<size_t>(i - 1)];
        m_typeNames[static_cast<size_t>(i)] = m_typeNames[static_cast<size_t>(i - 1)];
    }
    m_paths[0] = path.GetText();
    m_typeNames[0] = type;
}

void CRecentDocList::ReadList(CSettingsStore& settings) {
    // Every entry written is read back: all N of them.
    size_t kept = 0;
    for (int entry = 1; entry <= GetSize(); ++entry) {
        CCharString value;
        if (!settings.ReadValue(CSettingsKey(m_nSection, CSettingsKey::NO_INDEX, m_nKey, entry), value,
                                SETTINGS_LEVEL_USER_MACHINE))
            continue;
        // The type name follows the last comma: a path may hold commas of its own, a type name holds none.
        const int comma = value.ReverseFind(',');
        // "/a,b.tex,Plain" splits into "/a,b.tex" and "Plain"; a value without a comma is all path
        // and has an empty type name.
        const CCharString path = comma < 0 ? value : value.Left(comma);
        if (path.IsEmpty() || !PathIsFolderEx(CPathName::FromNative(path), nullptr))
            continue;
        // kept never passes entry - 1, so the write stays in range. If value 2 is skipped, value 3
        // lands at index 1 and no gap is left.
        m_paths[kept] = path;
        m_typeNames[kept] = comma < 0 ? CCharString() : value.Mid(comma + 1);
        ++kept;
    }
    // Clears what an earlier content of the list left behind the entries just read.
    for (; kept < m_paths.size(); ++kept) {
        m_paths[kept].Empty();
        m_typeNames[kept].Empty();
    }
}

void CRecentDocList::WriteList(CSettingsStore& settings) const {
    for (int entry = 1; entry <= GetSize(); ++entry) {
        const size_t i = static_cast<size_t>(entry - 1);
        // Empty slots are written too, so that a value stored earlier under the same number does
        // not come back at the next read.
        const CCharString value = m_paths[i].IsEmpty() ? CCharString() : m_paths[i] + "," + m_typeNames[i];
        settings.WriteValue(CSettingsKey(m_nSection, CSettingsKey::NO_INDEX, m_nKey, entry), value,
                            SETTINGS_LEVEL_USER);
    }
}

bool CRecentDocList::GetDisplayName(CCharString& out, int index, const CPathName& currentFolder,
                                    bool atLeastName) const {
    if (index < 0 || index >= GetSize() || m_paths[static_cast<size_t>(index)].IsEmpty())
        return false;
    const CPathName path = CPathName::FromNative(m_paths[static_cast<size_t>(index)]);
    CPathName folder = path.GetFolder();
    CPathName current = currentFolder;
    // Both folders get the separator, so the comparison does not depend on whether the caller's
    // folder came with one.
    folder.AddTrailingSeparator();
    current.AddTrailingSeparator();
    if (!currentFolder.IsEmpty() && folder.Compare(current) == 0)
        out = path.GetFileName(false).GetText();
    else if (m_nMaxDisplay == -1 || !path.GetAbbreviated(out, m_nMaxDisplay, atLeastName))
        out = path.GetText();
    return true;
}

std::vector<CCharString> CRecentDocList::GetMenuLabels(const CPathName& currentFolder) const {
    std::vector<CCharString> labels;
    CCharString name;
    // GetDisplayName returns false at the first empty entry, which ends the loop.
    for (int i = 0; i < GetSize() && GetDisplayName(name, i, currentFolder, true); ++i) {
        // An ampersand of the name shows as itself, not as the mark of a menu key.
        CCharString shown;
        for (int c = 0; c < name.GetLength(); ++c) {
            shown += name[c];
            if (name[c] == '&')
                shown += '&';
        }
        // With a start of 0 the tenth entry gets "&0 " and the eleventh "&1 " again. The name is
        // appended after formatting, so a percent sign in it is not read as a format.
        labels.push_back(FormatString("&%d ", (i + 1 + m_nStart) % 10) + shown);
    }
    return labels;
}
