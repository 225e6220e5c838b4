/*
 * Maps section and entry names to settings keys and passes reads and writes to the settings store.
 * Both readers go through ReadNamed and fall back to the caller's default when it fails.
 */
#include "app/profile_calls.h"

#include "app/program_settings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// With a null entry the key carries the section name alone, which is how WriteProfileString
// addresses a whole section for deletion.
CSettingsKey NamedKey(const char* section, const char* entry) {
    CSettingsKey key;
    key.SetSectionName(section);
    if (entry != nullptr)
        key.SetKeyName(entry);
    return key;
}

bool ReadNamed(const char* section, const char* entry, CCharString& text) {
    return g_Settings && section != nullptr && entry != nullptr &&
           g_Settings->ReadValue(NamedKey(section, entry), text, SETTINGS_LEVEL_USER_MACHINE);
}

// Digits only, at least one, and no more than an int holds.
bool ParseCount(const CCharString& text, int& value) {
    const char* digits = text.GetString();
    // Tested before strtol, which would skip leading blanks and take a sign: "", " 7" and "-7" all
    // end here.
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would be
    // mistaken for its own.
    errno = 0;
    const long number = std::strtol(digits, &end, 10);
    // "7x" stops at the x. 3000000000 fails the INT_MAX test where long has 64 bits, and gives
    // ERANGE where it has 32.
    if (*end != '\0' || errno == ERANGE || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int defaultValue) {
    CCharString text;
    int value = 0;
    return ReadNamed(section, entry, text) && ParseCount(text, value) ? value : defaultValue;
}

CCharString GetProfileString(const char* section, const char* entry, const char* defaultValue) {
    CCharString text;
    if (ReadNamed(section, entry, text))
        return text;
    return defaultValue != nullptr ? CCharString(defaultValue) : CCharString();
}

bool WriteProfileInt(const char* section, const char* entry, int value) {
    if (!g_Settings || section == nullptr || entry == nullptr)
        return false;
    // A negative value is stored as well, though GetProfileInt answers it with the default.
    return g_Settings->WriteValue(NamedKey(section, entry), CCharString(std::to_string(value).c_str()),
                                  SETTINGS_LEVEL_USER);
}

bool WriteProfileString(const char* section, const char* entry, const char* value) {
    if (!g_Settings || section == nullptr)
        return false;
    if (entry == nullptr || value == nullptr)
        return g_Settings->DeleteKey(NamedKey(section, entry));
    return g_Settings->WriteValue(NamedKey(section, entry), CCharString(value), SETTINGS_LEVEL_USER);
}
