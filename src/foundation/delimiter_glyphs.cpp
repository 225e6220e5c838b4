/*
 * Turns the character that follows a fence keyword into the math fonts' glyph code through a
 * single switch. The angle bracket characters share a glyph with the plain signs, and no state is
 * kept.
 */
#include "foundation/delimiter_glyphs.h"

unsigned DelimiterGlyphOfChar(unsigned c) {
    switch (c) {
    case '(':
        return GLYPH_LEFT_PAREN;
    case ')':
        return GLYPH_RIGHT_PAREN;
    // The period has a nonzero code of its own, so a caller can tell the empty delimiter from an
    // unknown character.
    case '.':
        return GLYPH_NONE;
    case '/':
        return GLYPH_SLASH;
    case '<':
    case 0x2329: // the angle brackets share their glyphs with "<" and ">"
        return GLYPH_LEFT_ANGLE;
    case '>':
    case 0x232A:
        return GLYPH_RIGHT_ANGLE;
    case '[':
        return GLYPH_LEFT_BRACKET;
    case '\\':
        return GLYPH_BACKSLASH;
    case ']':
        return GLYPH_RIGHT_BRACKET;
    case '{':
        return GLYPH_LEFT_BRACE;
    case '|':
        return GLYPH_VERTICAL_BAR;
    case '}':
        return GLYPH_RIGHT_BRACE;
    case 0x2016:
        return GLYPH_DOUBLE_BAR;
    case 0x2191:
        return GLYPH_UP_ARROW;
    case 0x2193:
        return GLYPH_DOWN_ARROW;
    case 0x2195:
        return GLYPH_UP_DOWN_ARROW;
    case 0x21D1:
        return GLYPH_DOUBLE_UP_ARROW;
    case 0x21D3:
        return GLYPH_DOUBLE_DOWN_ARROW;
    case 0x21D5:
        return GLYPH_DOUBLE_UP_DOWN_ARROW;
    case 0x2308:
        return GLYPH_LEFT_CEILING;
    case 0x2309:
        return GLYPH_RIGHT_CEILING;
    case 0x230A:
        return GLYPH_LEFT_FLOOR;
    case 0x230B:
        return GLYPH_RIGHT_FLOOR;
    default:
        // Zero is free to mean no match because the glyph codes run from 57472 to 57494.
        return 0;
    }
}
