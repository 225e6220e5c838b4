/*
 * Reads a folder in one go and then hands out the stored names. First fills and sorts the list and
 * Next walks it, so entries deleted or added between calls do not change the walk. The two helpers
 * test a name against a base and join a name to its folder.
 */
#include "foundation/dir_enum.h"

#include "foundation/path_name.h"
#include "foundation/wildcard_match.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>

bool CDirEnum::First(const CPathName& folder, const char* pattern, CCharString& name) {
    Close();
    const CCharString text = folder.IsEmpty() ? CCharString(".") : folder.GetOsText();
    if (DIR* dir = opendir(text.GetString())) {
        while (const dirent* entry = readdir(dir)) {
            const bool step = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
            if (!step && MatchWildcard(pattern, entry->d_name))
                m_names.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(m_names.begin(), m_names.end());
    return Next(name);
}

bool CDirEnum::Next(CCharString& name) {
    if (m_next >= m_names.size()) {
        name.Empty();
        return false;
    }
    name = m_names[m_next++].c_str();
    return true;
}

void CDirEnum::Close() {
    m_names.clear();
    m_next = 0;
}

bool IsNameWithBase(const CCharString& name, const CCharString& base) {
    const int length = base.GetLength();
    // For the base "a", the name "ab" fails here because the character after the base is not a
    // period.
    return name.Left(length) == base && (name.GetLength() == length || name[length] == '.');
}

CPathName DirEntryPath(const CPathName& folder, const CCharString& name) {
    CPathName path(folder);
    path.AddTrailingSeparator();
    path.Append(CPathName::FromNative(name));
    return path;
}
