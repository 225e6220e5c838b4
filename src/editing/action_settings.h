#pragma once

// The integer setting read at the ordinary level; false while there is no settings store or it has no value.
bool ReadIntSetting(int section, int key, int& value);
// The integer setting, or the fallback when it cannot be read.
int IntSettingOr(int section, int key, int fallback);
// The largest row and column counts of a matrix that actions make.
int MaxMatrixRows();
int MaxMatrixColumns();
