#pragma once

#include "foundation/path_name.h"

#include <string>

// A path's text as it is stored, and as it is written in the Unix style.
inline std::string TextOf(const CPathName& path) {
    return path.GetText().GetString();
}

inline std::string UnixOf(const CPathName& path) {
    return path.Format(PATH_STYLE_UNIX).GetString();
}
