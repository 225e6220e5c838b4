#pragma once

#include "foundation/char_string.h"

// The compute dialogs' stored answers: read from the user's then the machine's settings, written to the user's.
int ReadComputeInt(int section, int key, int fallback);
void WriteComputeInt(int section, int key, int value);
CCharString ReadComputeText(int section, int key);
void WriteComputeText(int section, int key, const CCharString& text);
