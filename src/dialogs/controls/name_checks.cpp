#include "dialogs/controls/name_checks.h"

#include "foundation/char_string.h"

#include <cstring>

namespace {

// Not empty; every byte, read as a signed character, at least a blank and none of the forbidden ones.
bool IsNameOf(const CCharString& name, const char* forbidden) {
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto c = static_cast<signed char>(name[i]);
        if (c < 32 || std::strchr(forbidden, c) != nullptr)
            return false;
    }
    return true;
}

} // namespace

bool IsValidKeyName(const CCharString& name) {
    return IsNameOf(name, "#$%~\\{}");
}

bool IsValidLinkName(const CCharString& name) {
    return IsNameOf(name, "#%\">{}");
}
