#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <map>

// Colour values: red in the low byte, then green, then blue. TRANSPARENT_COLOR stands for the transparent entry of
// the colour choosers and is never named.
using ColorValue = uint32_t;
constexpr ColorValue TRANSPARENT_COLOR = 0x80000000u;

// The program's named colours, one name per colour; loaded from the settings on first use. Empty means not loaded
// as well as no names.
using CustomColorTable = std::map<ColorValue, CCharString>;
extern CustomColorTable g_CustomColors;

// The table, loaded first when it is empty.
CustomColorTable& GetCustomColors();
// The colour's name, or empty; does not load.
CCharString& GetCustomColorName(CCharString& name, ColorValue color);
// Fills the empty table from the settings' numbered values.
void LoadCustomColors();
// Stores the table (nothing while it is empty): colours stored before keep their order, new ones follow in
// ascending value, the values beyond them are deleted.
void WriteCustomColors();
// "name,<red>r,<green>g,<blue>b"; false when the text has no comma. Components missing are 0, above 255 are 255.
bool ParseCustomColorEntry(const CCharString& text, CCharString& name, ColorValue& color);
CCharString& FormatCustomColorEntry(CCharString& text, const CCharString& name, ColorValue color);
