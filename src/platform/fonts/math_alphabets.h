#pragma once

#include <string_view>

// The Unicode mathematical alphabets a face name may ask its letters to be drawn in: the face's name, a colon and the
// alphabet's name ("Latin Modern Math:script", ":double-struck", ":fraktur"). A colon cannot stand in a font
// family's name, so no real face is mistaken for one. The characters a document keeps stay as they are: only the
// glyph drawn for a letter (and a digit of the double-struck alphabet) is that of its code point in the alphabet.
enum class MathAlphabet { NONE, SCRIPT, DOUBLE_STRUCK, FRAKTUR };

struct CAlphabetFace {
    // The face the glyphs come from, and the alphabet of its letters.
    std::string_view face;
    MathAlphabet alphabet = MathAlphabet::NONE;
};

// The face and alphabet a face name names; a name without an alphabet is the face itself, drawn as it stands.
CAlphabetFace SplitAlphabetFace(std::string_view name);
// The code point drawn for a character in the alphabet: the letter's (or digit's) code point in the Mathematical
// Alphanumeric Symbols or, where the alphabet took an older letterlike symbol, that symbol; any other character as
// it is.
char32_t AlphabetCodePoint(MathAlphabet alphabet, char16_t character);
