#pragma once

#include "foundation/settings_store.h"

#include <memory>

// The program's settings store; start-up creates it once the resource library is loaded. The libraries below the
// shell take the store their owner hands them instead.
extern std::unique_ptr<CSettingsStore> g_Settings;
// Whether new displays are edited as math (setting {850,851}), read once at start-up: a later change of the setting
// counts from the next start.
extern bool g_Option850;
