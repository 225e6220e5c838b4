#pragma once

// Fence delimiters: the private-use glyph codes of the math fonts' extensible delimiters.
enum : unsigned {
    GLYPH_LEFT_PAREN = 57472,
    GLYPH_LEFT_BRACKET = 57473,
    GLYPH_LEFT_BRACE = 57474,
    GLYPH_LEFT_ANGLE = 57475,
    GLYPH_LEFT_FLOOR = 57476,
    GLYPH_LEFT_CEILING = 57477,
    GLYPH_VERTICAL_BAR = 57478,
    GLYPH_DOUBLE_BAR = 57479,
    GLYPH_SLASH = 57480,
    GLYPH_BACKSLASH = 57481,
    GLYPH_UP_DOWN_ARROW = 57482,
    GLYPH_NONE = 57483, // the empty delimiter "."
    GLYPH_DOUBLE_UP_DOWN_ARROW = 57484,
    GLYPH_UP_ARROW = 57485,
    GLYPH_DOUBLE_UP_ARROW = 57486,
    GLYPH_DOWN_ARROW = 57487,
    GLYPH_DOUBLE_DOWN_ARROW = 57488,
    GLYPH_RIGHT_CEILING = 57489,
    GLYPH_RIGHT_FLOOR = 57490,
    GLYPH_RIGHT_ANGLE = 57491,
    GLYPH_RIGHT_BRACE = 57492,
    GLYPH_RIGHT_BRACKET = 57493,
    GLYPH_RIGHT_PAREN = 57494,
};

// The delimiter glyph that a character written after a fence keyword names; 0 when it names none.
unsigned DelimiterGlyphOfChar(unsigned c);
