#pragma once

// Accented Latin letters and their base letters with one combining mark (U+0300-U+036F). The editor keeps accents as
// separate marks; these convert between the two forms. Header only, with no other header of ours: the LaTeX filter
// library, which links none of the program's layers, composes accents as the objects' markup reader does.

// The system's private code for a dotless j.
constexpr char16_t DOTLESS_J = 57410;

namespace accented_letters_detail {

inline constexpr char16_t FIRST_ACCENTED = 0x00C0;
inline constexpr char16_t LAST_ACCENTED = 0x017E;
inline constexpr char16_t DOTLESS_I = 0x0131;
inline constexpr char16_t J_CIRCUMFLEX = 0x0135;

// The canonical decompositions of U+00C0 to U+017E into an ASCII letter and one combining mark (161 letters, from
// Unicode's UnicodeData.txt): the base letter, then the mark as its TeX accent letter; blanks where a code has none.
inline constexpr char ACCENTED_LETTERS[][3] = {
    "A`",  "A'", "A^", "A~",  "A\"", "Ar", "  ",  "Cc",  // U+00C0
    "E`",  "E'", "E^", "E\"", "I`",  "I'", "I^",  "I\"", // U+00C8
    "  ",  "N~", "O`", "O'",  "O^",  "O~", "O\"", "  ",  // U+00D0
    "  ",  "U`", "U'", "U^",  "U\"", "Y'", "  ",  "  ",  // U+00D8
    "a`",  "a'", "a^", "a~",  "a\"", "ar", "  ",  "cc",  // U+00E0
    "e`",  "e'", "e^", "e\"", "i`",  "i'", "i^",  "i\"", // U+00E8
    "  ",  "n~", "o`", "o'",  "o^",  "o~", "o\"", "  ",  // U+00F0
    "  ",  "u`", "u'", "u^",  "u\"", "y'", "  ",  "y\"", // U+00F8
    "A=",  "a=", "Au", "au",  "Ak",  "ak", "C'",  "c'",  // U+0100
    "C^",  "c^", "C.", "c.",  "Cv",  "cv", "Dv",  "dv",  // U+0108
    "  ",  "  ", "E=", "e=",  "Eu",  "eu", "E.",  "e.",  // U+0110
    "Ek",  "ek", "Ev", "ev",  "G^",  "g^", "Gu",  "gu",  // U+0118
    "G.",  "g.", "Gc", "gc",  "H^",  "h^", "  ",  "  ",  // U+0120
    "I~",  "i~", "I=", "i=",  "Iu",  "iu", "Ik",  "ik",  // U+0128
    "I.",  "  ", "  ", "  ",  "J^",  "j^", "Kc",  "kc",  // U+0130
    "  ",  "L'", "l'", "Lc",  "lc",  "Lv", "lv",  "  ",  // U+0138
    "  ",  "  ", "  ", "N'",  "n'",  "Nc", "nc",  "Nv",  // U+0140
    "nv",  "  ", "  ", "  ",  "O=",  "o=", "Ou",  "ou",  // U+0148
    "OH",  "oH", "  ", "  ",  "R'",  "r'", "Rc",  "rc",  // U+0150
    "Rv",  "rv", "S'", "s'",  "S^",  "s^", "Sc",  "sc",  // U+0158
    "Sv",  "sv", "Tc", "tc",  "Tv",  "tv", "  ",  "  ",  // U+0160
    "U~",  "u~", "U=", "u=",  "Uu",  "uu", "Ur",  "ur",  // U+0168
    "UH",  "uH", "Uk", "uk",  "W^",  "w^", "Y^",  "y^",  // U+0170
    "Y\"", "Z'", "z'", "Z.",  "z.",  "Zv", "zv",         // U+0178
};

// The combining marks, by the TeX accent letters of the table.
inline constexpr char ACCENTS[] = "`'^~=u.\"rHvck";
inline constexpr char16_t MARKS[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
                                     0x0308, 0x030A, 0x030B, 0x030C, 0x0327, 0x0328};
inline constexpr int MARK_COUNT = sizeof MARKS / sizeof MARKS[0];
static_assert(sizeof ACCENTS - 1 == MARK_COUNT);

// The position of an accent letter in ACCENTS; -1 for any other byte.
constexpr int AccentIndex(char accent) {
    for (int i = 0; i < MARK_COUNT; ++i) {
        if (ACCENTS[i] == accent)
            return i;
    }
    return -1;
}

constexpr bool EveryLetterHasAnAccent() {
    for (const char* entry : ACCENTED_LETTERS) {
        if (entry[0] != ' ' && AccentIndex(entry[1]) < 0)
            return false;
    }
    return true;
}
static_assert(EveryLetterHasAnAccent());

inline constexpr char16_t FIRST_MARK = MARKS[0];
inline constexpr char16_t LAST_MARK = MARKS[MARK_COUNT - 1];

// The precomposed letter of each ASCII base letter and mark (by its offset from the first mark), built from
// ACCENTED_LETTERS at compile time so that composing needs no search. Where two letters share a base and a mark, the
// first in code order is kept, as a walk of the table would find it.
struct ComposeIndex {
    char16_t letters[128][LAST_MARK - FIRST_MARK + 1];
};

constexpr ComposeIndex BuildComposeIndex() {
    ComposeIndex table{};
    for (char16_t c = FIRST_ACCENTED; c <= LAST_ACCENTED; ++c) {
        const char* entry = ACCENTED_LETTERS[c - FIRST_ACCENTED];
        const auto base = static_cast<unsigned char>(entry[0]);
        if (entry[0] == ' ' || base >= 128)
            continue;
        char16_t& letter = table.letters[base][MARKS[AccentIndex(entry[1])] - FIRST_MARK];
        if (letter == 0)
            letter = c;
    }
    return table;
}

inline constexpr ComposeIndex COMPOSE_INDEX = BuildComposeIndex();

// Whether a lower-case i takes the dotless i as its base under this mark (the marks that sit where the dot was).
inline bool DropsTheDot(char16_t letter) {
    return (letter >= 0x00EC && letter <= 0x00EF) || letter == 0x0129 || letter == 0x012B || letter == 0x012D;
}

} // namespace accented_letters_detail

// Splits a precomposed letter of U+00C0 to U+017E into its base (in place) and its mark. The lower-case i takes the
// dotless i (U+0131) as its base under a mark above, and j with circumflex the dotless j. False, with mark 0, for
// every other character.
inline bool SplitAccentedLetter(char16_t& c, char16_t& mark) {
    mark = 0;
    if (c < accented_letters_detail::FIRST_ACCENTED || c > accented_letters_detail::LAST_ACCENTED)
        return false;
    const char* entry = accented_letters_detail::ACCENTED_LETTERS[c - accented_letters_detail::FIRST_ACCENTED];
    if (entry[0] == ' ')
        return false;
    mark = accented_letters_detail::MARKS[accented_letters_detail::AccentIndex(entry[1])];
    if (c == accented_letters_detail::J_CIRCUMFLEX)
        c = DOTLESS_J;
    else if (accented_letters_detail::DropsTheDot(c))
        c = accented_letters_detail::DOTLESS_I;
    else
        c = static_cast<unsigned char>(entry[0]);
    return true;
}

// The precomposed letter of an ASCII base letter (the dotless i counts as i) and a mark; 0 when there is none.
inline char16_t ComposeAccentedLetter(char16_t base, char16_t mark) {
    if (base == accented_letters_detail::DOTLESS_I)
        base = 'i';
    if (base > 127 || mark < accented_letters_detail::FIRST_MARK || mark > accented_letters_detail::LAST_MARK)
        return 0;
    return accented_letters_detail::COMPOSE_INDEX.letters[base][mark - accented_letters_detail::FIRST_MARK];
}

// The combining mark of a TeX accent by its letter ('"' for "\\\"", 'c' for "\\c"); 0 for any other byte.
inline char16_t AccentMark(char accent) {
    const int index = accented_letters_detail::AccentIndex(accent);
    return index < 0 ? 0 : accented_letters_detail::MARKS[index];
}

// The TeX accent letter of a combining mark; 0 for a mark that has none.
inline char AccentLetter(char16_t mark) {
    for (int i = 0; i < accented_letters_detail::MARK_COUNT; ++i) {
        if (accented_letters_detail::MARKS[i] == mark)
            return accented_letters_detail::ACCENTS[i];
    }
    return 0;
}
