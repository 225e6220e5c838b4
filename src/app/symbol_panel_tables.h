#pragma once

#include <cstdint>
#include <vector>

// The eleven symbol panels: their bars, captions, picture strips, columns, button commands, the chooser and insert
// commands that go with them, and the character of each button.

// The panels in the order of the frame's panel list, which is the order of the chooser's buttons.
enum : int {
    PANEL_GREEK,
    PANEL_GREEK_CAPITALS,
    PANEL_BINARY_OPERATORS,
    PANEL_RELATIONS,
    PANEL_NEGATED_RELATIONS,
    PANEL_ARROWS,
    PANEL_MISC_SYMBOLS,
    PANEL_DELIMITERS,
    PANEL_LATIN1,
    PANEL_LATIN_EXTENDED,
    PANEL_PUNCTUATION,
    PANEL_COUNT
};

struct CSymbolPanelSpec {
    int barId;
    // The string of the panel's caption.
    unsigned caption;
    // The picture strips of the normal and the large buttons.
    unsigned smallBitmap;
    unsigned largeBitmap;
    int columns;
    // The command of each button, 0 for a separator.
    std::vector<uint32_t> buttons;
    unsigned chooserCommand;
    unsigned insertCommand;
    // The character of each button.
    std::vector<char16_t> symbols;
    // The character that pictures the panel on its chooser button.
    char16_t chooserSymbol;
};

// The panel of a slot (PANEL_GREEK ...); every table is made once, on first use.
const CSymbolPanelSpec& SymbolPanelSpec(int panel);
// The character of a panel's button; 0 for an index outside the panel's table.
char16_t PanelSymbolAt(int panel, int index);

// The chooser bar: its id, caption and picture strips.
enum : unsigned { CHOOSER_BAR_ID = 8004, CHOOSER_CAPTION = 4109, CHOOSER_SMALL_BITMAP = 27, CHOOSER_LARGE_BITMAP = 62 };
