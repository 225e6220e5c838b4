#include "editing/action_settings.h"

#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

bool ReadIntSetting(int section, int key, int& value) {
    return g_Settings && g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
}

int IntSettingOr(int section, int key, int fallback) {
    int value = fallback;
    return ReadIntSetting(section, key, value) ? value : fallback;
}

namespace {
// The limit of the settings schema's default, for a store without the setting.
constexpr int kDefaultMatrixLimit = 10;
} // namespace

int MaxMatrixRows() {
    return IntSettingOr(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, kDefaultMatrixLimit);
}

int MaxMatrixColumns() {
    return IntSettingOr(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, kDefaultMatrixLimit);
}
