#pragma once

#include <cstddef>
#include <string_view>

// The character level of TeX input: the category of a byte and where a control sequence or a run of letters or
// blanks ends. It stands alone (no other header of the program, no state) so that both the objects' markup scanner
// and the LaTeX filter library, which links none of the program's layers, lex with this one piece.
namespace tex_lexer {

// The categories of plain TeX's initial table, as LaTeX keeps them for a document's body.
enum class Category : unsigned char {
    Escape,      // "\"
    GroupOpen,   // "{"
    GroupClose,  // "}"
    MathShift,   // "$"
    AlignTab,    // "&"
    Parameter,   // "#"
    Superscript, // "^"
    Subscript,   // "_"
    Blank,       // space, tab, line feed, carriage return
    Letter,      // "a".."z", "A".."Z"
    Active,      // "~"
    Comment,     // "%"
    Other,       // everything else, bytes from 0x80 on among them
};

constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr Category CategoryOf(char c) {
    switch (c) {
    case '\\':
        return Category::Escape;
    case '{':
        return Category::GroupOpen;
    case '}':
        return Category::GroupClose;
    case '$':
        return Category::MathShift;
    case '&':
        return Category::AlignTab;
    case '#':
        return Category::Parameter;
    case '^':
        return Category::Superscript;
    case '_':
        return Category::Subscript;
    case '~':
        return Category::Active;
    case '%':
        return Category::Comment;
    default:
        return IsBlank(c) ? Category::Blank : IsLetter(c) ? Category::Letter : Category::Other;
    }
}

// From `at`: past the letters there.
constexpr size_t LettersEnd(std::string_view text, size_t at) {
    while (at < text.size() && IsLetter(text[at]))
        ++at;
    return at;
}

// From a "\": past the control word (its letters) or the control symbol (one byte); the text's end when nothing
// follows the backslash.
constexpr size_t ControlSequenceEnd(std::string_view text, size_t at) {
    const size_t i = at + 1;
    if (i >= text.size())
        return text.size();
    return IsLetter(text[i]) ? LettersEnd(text, i) : i + 1;
}

// Whether the text ends in a control word, whose name a letter written right after it would lengthen.
constexpr bool EndsInControlWord(std::string_view text) {
    size_t name = text.size();
    while (name > 0 && IsLetter(text[name - 1]))
        --name;
    size_t escapes = 0;
    while (escapes < name && text[name - 1 - escapes] == '\\')
        ++escapes;
    // An even run of backslashes is escaped backslashes, and letters after them are text.
    return name < text.size() && escapes % 2 == 1;
}

// Past the blanks from `at`.
constexpr size_t BlanksEnd(std::string_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

} // namespace tex_lexer
