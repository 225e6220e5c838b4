#pragma once

class CSettingsStore;

// The integer setting of the store read at the ordinary level; false without a store or when it has no value.
bool ReadIntSetting(CSettingsStore* settings, int section, int key, int& value);
// The integer setting, or the fallback when it cannot be read.
int IntSettingOr(CSettingsStore* settings, int section, int key, int fallback);
// The largest row and column counts of a matrix that actions make.
int MaxMatrixRows(CSettingsStore* settings);
int MaxMatrixColumns(CSettingsStore* settings);
