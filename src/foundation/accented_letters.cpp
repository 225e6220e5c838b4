#include "foundation/accented_letters.h"

namespace {

constexpr char16_t FIRST_ACCENTED = 0x00C0;
constexpr char16_t LAST_ACCENTED = 0x017E;
constexpr char16_t DOTLESS_I = 0x0131;
constexpr char16_t J_CIRCUMFLEX = 0x0135;

// The canonical decompositions of U+00C0 to U+017E into an ASCII letter and one combining mark (161 letters, from
// Unicode's UnicodeData.txt): the base letter, then the mark as its TeX accent letter; blanks where a code has none.
constexpr char ACCENTED_LETTERS[][3] = {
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
constexpr char ACCENTS[] = "`'^~=u.\"rHvck";
constexpr char16_t MARKS[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
                              0x0308, 0x030A, 0x030B, 0x030C, 0x0327, 0x0328};
constexpr int MARK_COUNT = sizeof MARKS / sizeof MARKS[0];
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

constexpr char16_t FIRST_MARK = MARKS[0];
constexpr char16_t LAST_MARK = MARKS[MARK_COUNT - 1];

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

constexpr ComposeIndex COMPOSE_INDEX = BuildComposeIndex();

// Whether a lower-case i takes the dotless i as its base under this mark (the marks that sit where the dot was).
bool DropsTheDot(char16_t letter) {
    return (letter >= 0x00EC && letter <= 0x00EF) || letter == 0x0129 || letter == 0x012B || letter == 0x012D;
}

} // namespace

bool SplitAccentedLetter(char16_t& c, char16_t& mark) {
    mark = 0;
    if (c < FIRST_ACCENTED || c > LAST_ACCENTED)
        return false;
    const char* entry = ACCENTED_LETTERS[c - FIRST_ACCENTED];
    if (entry[0] == ' ')
        return false;
    mark = MARKS[AccentIndex(entry[1])];
    if (c == J_CIRCUMFLEX)
        c = DOTLESS_J;
    else if (DropsTheDot(c))
        c = DOTLESS_I;
    else
        c = static_cast<unsigned char>(entry[0]);
    return true;
}

char16_t ComposeAccentedLetter(char16_t base, char16_t mark) {
    if (base == DOTLESS_I)
        base = 'i';
    if (base > 127 || mark < FIRST_MARK || mark > LAST_MARK)
        return 0;
    return COMPOSE_INDEX.letters[base][mark - FIRST_MARK];
}
