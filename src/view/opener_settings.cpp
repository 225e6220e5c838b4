/*
 * Keeps numbers and texts in the global settings store; without a store, reads give the fallback
 * or an empty text and writes do nothing.
 */
#include "view/opener_settings.h"

#include "app/program_settings.h"
#include "foundation/char_string.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

unsigned RememberedChoice(int section, int key, unsigned fallback) {
    int value = 0;
    // A negative number counts as nothing remembered, because the caller gets an unsigned value
    // and would see a huge one.
    if (!g_Settings || !g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE) || value < 0)
        return fallback;
    return static_cast<unsigned>(value);
}

void RememberChoice(int section, int key, unsigned value) {
    if (g_Settings)
        g_Settings->SetInt(section, key, static_cast<int>(value), SETTINGS_LEVEL_USER);
}

CCharString RememberedText(int section, int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

void RememberText(int section, int key, const CCharString& text) {
    if (g_Settings)
        g_Settings->SetString(section, key, text, SETTINGS_LEVEL_USER);
}
