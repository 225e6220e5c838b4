#pragma once

#include "foundation/char_string.h"

// The profile calls by section and entry name, as the recent-file list, the print preview and the bar layout use
// them, answered by the settings store: reads at the user's value else the machine's, writes to the user's. Without
// a settings store reads give the default and writes fail.

// The value when it is a decimal number of 0 or more that fits; anything else (missing, negative, "7x") gives the
// default, and so do a null section or entry.
int GetProfileInt(const char* section, const char* entry, int defaultValue);
CCharString GetProfileString(const char* section, const char* entry, const char* defaultValue);
// Writes the decimal text; false with a null section or entry.
bool WriteProfileInt(const char* section, const char* entry, int value);
// A null entry deletes the whole section, a null value the entry; false with a null section.
bool WriteProfileString(const char* section, const char* entry, const char* value);
