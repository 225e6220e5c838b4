/*
 * Defines two program-wide settings globals, which start out empty and false.
 */
#include "app/program_settings.h"

std::unique_ptr<CSettingsStore> g_Settings;
bool g_Option850 = false;
