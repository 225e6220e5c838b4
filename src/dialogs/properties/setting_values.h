#pragma once

class CCharString;

// The options pages' reads and writes of the settings store, at its normal levels; a read without a store gives the
// fallback.
int ReadSettingInt(int section, int key, int fallback);
void WriteSettingInt(int section, int key, int value);
CCharString ReadSettingText(int section, int key);
void WriteSettingText(int section, int key, const CCharString& text);
// The schema's range of an integer setting, else the one given.
void SettingRange(int section, int key, int& minimum, int& maximum);
