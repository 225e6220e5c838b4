/*
 * Passes the compute dialogs' answers through the global settings store; while there is no store,
 * reads give the fallback or an empty text and writes do nothing.
 */
#include "dialogs/compute/compute_settings.h"

#include "app/program_settings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

int ReadComputeInt(int section, int key, int fallback) {
    int value = fallback;
    // The fallback is named again for a failed read, so the result does not depend on what GetInt
    // left in value.
    return g_Settings && g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE) ? value : fallback;
}

void WriteComputeInt(int section, int key, int value) {
    if (g_Settings)
        g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER);
}

CCharString ReadComputeText(int section, int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

void WriteComputeText(int section, int key, const CCharString& text) {
    if (g_Settings)
        g_Settings->WriteValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER);
}
