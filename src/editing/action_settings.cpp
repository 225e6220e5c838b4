/*
 * Reads integer options from the settings store and substitutes a fallback for a value that cannot
 * be read. The matrix limits rest on that fallback, so they have a value even with a null store.
 */
#include "editing/action_settings.h"

#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

bool ReadIntSetting(CSettingsStore* settings, int section, int key, int& value) {
    return settings && settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
}

int IntSettingOr(CSettingsStore* settings, int section, int key, int fallback) {
    int value = fallback;
    // The fallback is named again here so that the result does not depend on what a failed read
    // leaves in `value`.
    return ReadIntSetting(settings, section, key, value) ? value : fallback;
}

namespace {
// The limit of the settings schema's default, for a store without the setting.
constexpr int kDefaultMatrixLimit = 10;
} // namespace

int MaxMatrixRows(CSettingsStore* settings) {
    return IntSettingOr(settings, SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, kDefaultMatrixLimit);
}

int MaxMatrixColumns(CSettingsStore* settings) {
    return IntSettingOr(settings, SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, kDefaultMatrixLimit);
}
