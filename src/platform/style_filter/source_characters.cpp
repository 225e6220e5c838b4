#include "source_characters.h"

#include <cstdio>

namespace source_characters {

namespace {

constexpr std::string_view kLatin1 = "latin-1";

// The signs that LaTeX has commands for, which the objects write by their control word in text and in math.
bool IsSignWord(char32_t code) {
    return code == 172 || code == 177 || code == 215 || code == 247 || code == 305;
}

// The dashes and quotes, which the objects write as ASCII ligatures.
bool IsLigature(char32_t code) {
    return code == 8211 || code == 8212 || code == 8216 || code == 8217 || code == 8220 || code == 8221;
}

// The characters the objects hold as spaces (no-break and typographic spaces), write by a control word (the signs
// that LaTeX has commands for), write as ASCII ligatures (dashes and quotes) or keep as marks of the character
// before: none of them is written "\\U{...}".
bool HasOtherForm(char32_t code, bool math) {
    if (IsSignWord(code))
        return true;
    if (code == 160 || (code >= 0x2000 && code <= 0x200F) || code == 0x3000)
        return true;
    if ((code >= 0x0300 && code <= 0x036F) || (code >= 0x20D0 && code <= 0x20FF))
        return true;
    // Math writes every character from here on by its control word; text the dashes, quotes and a few signs.
    if (code > 383 && math)
        return true;
    switch (code) {
    case 8218:
    case 8222:
    case 8224:
    case 8225:
    case 8230:
    case 8249:
    case 8250:
        return true;
    default:
        return IsLigature(code);
    }
}

} // namespace

bool Decode(std::string_view source, size_t at, std::string_view encoding, char32_t& code, size_t& next) {
    const auto byte = static_cast<unsigned char>(source[at]);
    if (encoding == kLatin1) {
        code = byte;
        next = at + 1;
        return byte >= 0xA0;
    }
    if (encoding != "utf-8")
        return false;
    const size_t length = byte >= 0xC2 && byte < 0xE0 ? 2 : byte >= 0xE0 && byte < 0xF0 ? 3 : 0;
    if (length == 0 || at + length > source.size())
        return false;
    code = byte & (length == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(source[at + k]);
        if ((continuation & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (continuation & 0x3F);
    }
    // Overlong forms and the surrogates are no characters.
    if ((length == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    next = at + length;
    return true;
}

bool MathWritesWord(char32_t code) {
    return IsSignWord(code) ||
           (code > 383 && code <= 0xFFFF && !IsLigature(code) && !(code >= 0xE000 && code <= 0xF8FF));
}

std::string Markup(char32_t code, bool math) {
    // The objects hold 16-bit characters; the private ones stand for their own symbols.
    if (code < 161 || code > 0xFFFF || (code >= 0xE000 && code <= 0xF8FF) || HasOtherForm(code, math))
        return {};
    char markup[16];
    std::snprintf(markup, sizeof markup, "\\U{%x}", static_cast<unsigned>(code));
    return markup;
}

bool MarkupAt(std::string_view markup, size_t at, char32_t& code, size_t& next) {
    if (markup.compare(at, 3, "\\U{") != 0)
        return false;
    const size_t close = markup.find('}', at + 3);
    if (close == std::string_view::npos || close == at + 3 || close > at + 7)
        return false;
    char32_t value = 0;
    for (size_t i = at + 3; i < close; ++i) {
        const char c = markup[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
        value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // Only the form the objects write: no leading zero.
    if (markup[at + 3] == '0' || Markup(value, false) != markup.substr(at, close + 1 - at))
        return false;
    code = value;
    next = close + 1;
    return true;
}

bool Encode(char32_t code, std::string_view encoding, std::string& out) {
    if (encoding == kLatin1) {
        if (code > 0xFF)
            return false;
        out += static_cast<char>(code);
        return true;
    }
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return true;
}

} // namespace source_characters
