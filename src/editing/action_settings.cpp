#include "editing/action_settings.h"

#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

bool ReadIntSetting(int section, int key, int& value) {
    return g_Settings && g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
}
