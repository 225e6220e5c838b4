/*
 * Wraps the settings store so that callers need no check for a missing one: reads then give a
 * fallback or empty text, and writes do nothing.
 */
#include "dialogs/properties/setting_values.h"

#include "app/program_settings.h"
#include "foundation/char_string.h"
#include "foundation/settings_store.h"

int ReadSettingInt(int section, int key, int fallback) {
    int value = fallback;
    if (!g_Settings || !g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE))
        return fallback;
    return value;
}

void WriteSettingInt(int section, int key, int value) {
    if (g_Settings)
        g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER);
}

CCharString ReadSettingText(int section, int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

void WriteSettingText(int section, int key, const CCharString& text) {
    if (g_Settings)
        g_Settings->SetString(section, key, text, SETTINGS_LEVEL_USER);
}

void SettingRange(int section, int key, int& minimum, int& maximum) {
    int low = 0;
    int high = 0;
    // The caller's limits stay as they are without a store, without a range or when low exceeds
    // high, so both arguments must be set beforehand.
    if (g_Settings && g_Settings->GetRange(section, key, low, high) && low <= high) {
        minimum = low;
        maximum = high;
    }
}
