#include "foundation/dir_enum.h"

#include "foundation/path_name.h"
#include "foundation/wildcard_match.h"

#include <algorithm>
#include <dirent.h>

namespace {

// Whether the name parses as nothing but a name and keeps its text.
bool StandsAsOneName(const char* name) {
    const CPathName path(name);
    if (path.GetText() != name)
        return false;
    for (const PathComponent& c : path.GetComponents()) {
        if (c.kind != PATH_NAME && c.kind != PATH_EXTONLY && c.kind != PATH_EXTNAME && c.kind != PATH_END)
            return false;
    }
    return true;
}

} // namespace

bool CDirEnum::First(const CPathName& folder, const char* pattern, CCharString& name) {
    Close();
    const CCharString text = folder.IsEmpty() ? CCharString(".") : folder.Format(PATH_STYLE_UNIX);
    if (DIR* dir = opendir(text.GetString())) {
        while (const dirent* entry = readdir(dir)) {
            if (MatchWildcard(pattern, entry->d_name) && StandsAsOneName(entry->d_name))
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
    return name.Left(length) == base && (name.GetLength() == length || name[length] == '.');
}

CPathName DirEntryPath(const CPathName& folder, const CCharString& name) {
    CPathName path(folder);
    path.AddTrailingSeparator();
    path.Append(CPathName(name));
    return path;
}
