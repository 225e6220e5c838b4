#pragma once

#include "foundation/char_string.h"

#include <string>
#include <vector>

class CPathName;

// Lists the entries of one folder whose names match a wildcard pattern (MatchWildcard), in byte order, every name as
// the file system holds it. "." and ".." are not entries.
class CDirEnum {
public:
    // Reads the folder (the working folder when empty) and gives the first matching name; false when none.
    bool First(const CPathName& folder, const char* pattern, CCharString& name);
    bool Next(CCharString& name);
    void Close();

private:
    std::vector<std::string> m_names;
    size_t m_next = 0;
};

// Whether a name is the base itself or the base with an extension ("a", "a.tex", "a.b.c" for the base "a"): what
// the pattern "a.*" matches, with the base taken literally.
bool IsNameWithBase(const CCharString& name, const CCharString& base);

// The path of an entry: the folder with a trailing separator, joined with the entry's name read natively.
CPathName DirEntryPath(const CPathName& folder, const CCharString& name);
