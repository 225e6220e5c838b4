#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <map>

// Colour values: red in the low byte, then green, then blue. TRANSPARENT_COLOR stands for the transparent entry of
// the colour choosers and is never named.
using ColorValue = uint32_t;
constexpr ColorValue TRANSPARENT_COLOR = 0x80000000u;

class CSettingsStore;

// Named colours, one name per colour.
using CustomColorTable = std::map<ColorValue, CCharString>;

// The program's named colours, kept as the numbered values of the colours' section of the settings store that owns
// them: loaded on first use, written back when the colour choosers change them. Empty means not loaded as well as no
// names.
class CCustomColors {
public:
    // Reads and writes the settings store (null: neither).
    explicit CCustomColors(CSettingsStore* settings) : m_settings(settings) {}
    CCustomColors(const CCustomColors&) = delete;
    CCustomColors& operator=(const CCustomColors&) = delete;

    // The table as it stands, not loaded.
    CustomColorTable& Table() { return m_table; }
    // The table, loaded first when it is empty.
    CustomColorTable& LoadedTable();
    // The colour's name, or empty; does not load.
    CCharString& GetName(CCharString& name, ColorValue color) const;
    // Fills the empty table from the settings' numbered values.
    void Load();
    // Stores the table (nothing while it is empty): colours stored before keep their order, new ones follow in
    // ascending value, the values beyond them are deleted.
    void Write();

private:
    CSettingsStore* m_settings;
    CustomColorTable m_table;
};

// The named colours of the settings store; null without a store.
CCustomColors* CustomColorsOf(CSettingsStore* settings);

// "name,<red>r,<green>g,<blue>b"; false when the text has no comma. Components missing are 0, above 255 are 255.
bool ParseCustomColorEntry(const CCharString& text, CCharString& name, ColorValue& color);
CCharString& FormatCustomColorEntry(CCharString& text, const CCharString& name, ColorValue color);
