#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters beyond ASCII of a LaTeX file in its encoding ("utf-8" or "latin-1", as the file's encoding slot
// names it) and the objects' markup of them: the objects' markup is 8-bit text that holds such a character by its
// hexadecimal code ("\\U{e4}"), and the file's writer gives it back in the file's encoding.
namespace source_characters {

// Whether the objects write the character in math by its character word ("\\leq "), which they read back as it:
// the signs that LaTeX has commands for and every character from U+0180 on but the dashes and quotes, which they
// write as ASCII ligatures, and the private ones.
bool MathWritesWord(char32_t code);

// The character at `at` (a byte from 0x80 on) decoded in the encoding: its code and the index past it; false when the
// bytes there make no character of it. An empty encoding is a file of ASCII alone.
bool Decode(std::string_view source, size_t at, std::string_view encoding, char32_t& code, size_t& next);

// The objects' markup of the character as the objects write it back, in text or in math: "\\U{e4}". Empty when
// they hold it otherwise (a space, a dash or quote, a symbol by its control word, a combining mark) or not at all.
std::string Markup(char32_t code, bool math);

// The character of the markup at `at` ("\\U{e4}" as the objects write it): its code and the index past it.
bool MarkupAt(std::string_view markup, size_t at, char32_t& code, size_t& next);

// The character in the file's encoding appended; false, appending nothing, when the encoding has no bytes for it. A
// file of ASCII alone takes new characters in UTF-8, the encoding LaTeX reads by default.
bool Encode(char32_t code, std::string_view encoding, std::string& out);

} // namespace source_characters
