#pragma once

#include <cstdint>

// The tiles that the object dialogs show and the codes the objects keep, in both directions. One table each for the
// delimiters, big operators, decorations and accents, shared by the openers and their tests.

// Delimiter codes run from DELIMITER_FIRST over DELIMITER_TILES tiles.
enum : int { DELIMITER_FIRST = 57472, DELIMITER_TILES = 23 };
// The left delimiter of a tile; a code outside the range is tile 0.
unsigned LeftDelimiterCode(int tile);
int LeftDelimiterTile(unsigned code);
// The right delimiter mirrors the outer tiles (below 6 and above 16) and keeps the middle ones; the same mirroring
// turns a right code back into its tile.
unsigned RightDelimiterCode(int tile);
int RightDelimiterTile(unsigned code);

// Big operators: tile 0 and every tile outside the table is the integral; a code not in the table is tile 0.
enum : int { OPERATOR_TILES = 18 };
unsigned OperatorCode(int tile);
int OperatorTile(unsigned code);

// Decorations: the keyword id of a tile, and whether the tile lies above its base (tiles below 7).
enum : int { DECORATION_FIRST = 63078 };
unsigned DecorationKeyword(int tile);
int DecorationTile(unsigned keyword);
bool IsDecorationAbove(int tile);

// Accents: the combining mark of a tile, the tile of a mark (-1 for a mark the dialog does not offer).
enum : int { ACCENT_TILES = 18 };
// The combining long solidus overlay that marks a negated character.
constexpr char16_t NEGATION_MARK = 0x0338;
char16_t AccentMark(int tile);
int AccentTile(char16_t mark);
