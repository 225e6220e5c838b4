#pragma once

#include "foundation/settings_store.h"

#include <memory>

// The program's settings store; start-up creates it once the resource library is loaded. The libraries below the
// shell take the store their owner hands them instead.
extern std::unique_ptr<CSettingsStore> g_Settings;
