#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The button pictures of the symbol panels: each symbol drawn from the face the character maps choose for it, as the
// documents draw it, scaled to fill its cell.

// Cell sizes of the normal and the large pictures.
inline constexpr QSize kSmallSymbolCell(16, 15);
inline constexpr QSize kLargeSymbolCell(24, 23);

// The strip of a panel's picture resource id (48-58 normal, 83-93 large): one cell per button in button order, on a
// transparent ground; for the chooser's ids (27, 62) one cell per panel, in panel order. A null pixmap for any other
// id.
QPixmap SymbolPanelStrip(unsigned bitmapId);
// Whether the program can show or keep a symbol: a face the character maps choose draws it, or the saved LaTeX holds
// it (as itself, or for one of the program's own private symbols by a control word). A private symbol with neither
// would stand in a document as an empty box and be saved as the objects' own code, which LaTeX cannot typeset.
bool SymbolIsUsable(char16_t code);
// The tool tip of a symbol: the character, then its name in the markup where it has one, else its code ("U+03B1").
QString SymbolToolTip(char16_t code);
