/*
 * Packs several dialog values into one settings string and gives access to them by field number.
 * Read() loads the string, the getters parse a field anew on each call, and the setters change
 * only the string in memory until Write() stores it.
 */
#include "dialogs/objects/remembered_fields.h"

#include "app/program_settings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <cstdlib>
#include <cstring>
#include <string>

bool CRememberedFields::Read(int section, int key) {
    m_text.Empty();
    return g_Settings && g_Settings->ReadValue(CSettingsKey(section, key), m_text, SETTINGS_LEVEL_USER_MACHINE);
}

bool CRememberedFields::Write(int section, int key) const {
    return g_Settings && g_Settings->WriteValue(CSettingsKey(section, key), m_text, SETTINGS_LEVEL_USER);
}

CCharString CRememberedFields::Text(int n) const {
    CCharString item;
    CSettingsStore::GetListItem(m_text, n, item);
    return item;
}

int CRememberedFields::Number(int n) const {
    const CCharString item = Text(n);
    const char* text = item.GetString();
    // Text before the first sign or digit is skipped, so "x12pt" gives 12. In "-pt" a sign is
    // found but no digit follows, so strtol leaves end at start and the default is returned.
    const char* start = std::strpbrk(text, "-+0123456789");
    if (!start)
        return DEFAULT_NUMBER;
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    return end == start ? DEFAULT_NUMBER : static_cast<int>(value);
}

int CRememberedFields::NumberOr(int n, int fallback) const {
    const int value = Number(n);
    // A stored -1 cannot be told from a missing field, so it gives the fallback too.
    return value == DEFAULT_NUMBER ? fallback : value;
}

bool CRememberedFields::Flag(int n) const {
    const int value = Number(n);
    return value != 0 && value != DEFAULT_NUMBER;
}

void CRememberedFields::Set(int n, const CCharString& item) {
    CSettingsStore::SetListItem(m_text, n, item);
}

void CRememberedFields::SetNumber(int n, int value) {
    Set(n, CCharString(std::to_string(value).c_str()));
}
