#pragma once

#include "foundation/char_string.h"

#include <vector>

// The interface languages installed: each folder below the resources folder beside the program whose strings name
// their language. The fallback folder, which names none, is not one.
struct CResourceLanguage {
    CCharString code;
    CCharString name;
};
std::vector<CResourceLanguage> ListResourceLanguages(const CCharString& programFolder);
