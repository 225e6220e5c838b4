#include "dialogs/controls/name_checks.h"

#include "foundation/char_string.h"

#include <cstring>

bool IsValidKeyName(const CCharString& name) {
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto c = static_cast<signed char>(name[i]);
        if (c < 32 || std::strchr("#$%~\\{}", c) != nullptr)
            return false;
    }
    return true;
}
