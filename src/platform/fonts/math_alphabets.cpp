/*
 * Maps letters and digits to Unicode's mathematical alphabets from one table of ranges.
 * SplitAlphabetFace matches the suffix of a face name against the table, and AlphabetCodePoint
 * turns a character into a code point of the alphabet found. Exceptions are looked up before the
 * plain offset from the range's start, because the offset would land on a hole.
 */
#include "platform/fonts/math_alphabets.h"

#include <array>

namespace {

struct CAlphabetRange {
    MathAlphabet alphabet;
    std::string_view name;
    char32_t capitalA;
    char32_t smallA;
    // 0 when the alphabet has no digits of its own.
    char32_t digitZero;
    // The letters that Unicode had coded among the letterlike symbols before the alphabet: their places in the
    // alphabet's block are holes.
    std::string_view held;
    // Parallel to `held`: the code at a position belongs to the letter at that position, so the
    // two change together.
    std::array<char32_t, 11> heldCodes;
};

constexpr CAlphabetRange kAlphabets[] = {
    {MathAlphabet::SCRIPT,
     "script",
     0x1D49C,
     0x1D4B6,
     0,
     "BEFHILMRego",
     {0x212C, 0x2130, 0x2131, 0x210B, 0x2110, 0x2112, 0x2133, 0x211B, 0x212F, 0x210A, 0x2134}},
    {MathAlphabet::DOUBLE_STRUCK,
     "double-struck",
     0x1D538,
     0x1D552,
     0x1D7D8,
     "CHNPQRZ",
     {0x2102, 0x210D, 0x2115, 0x2119, 0x211A, 0x211D, 0x2124}},
    {MathAlphabet::FRAKTUR, "fraktur", 0x1D504, 0x1D51E, 0, "CHIRZ", {0x212D, 0x210C, 0x2111, 0x211C, 0x2128}},
};

} // namespace

CAlphabetFace SplitAlphabetFace(std::string_view name) {
    const size_t colon = name.rfind(':');
    // A suffix that names no alphabet stays part of the face.
    if (colon != std::string_view::npos)
        for (const CAlphabetRange& range : kAlphabets)
            if (name.substr(colon + 1) == range.name)
                return {name.substr(0, colon), range.alphabet};
    return {name, MathAlphabet::NONE};
}

char32_t AlphabetCodePoint(MathAlphabet alphabet, char16_t character) {
    for (const CAlphabetRange& range : kAlphabets) {
        if (range.alphabet != alphabet)
            continue;
        // Without this test the cast would cut 0x0142 to 0x42 and take it for 'B'. In script, 'B'
        // is at position 0 of `held` and gives 0x212C, while 'C' is not held and gives 0x1D49C +
        // 2.
        if (character < 0x80) {
            const size_t held = range.held.find(static_cast<char>(character));
            if (held != std::string_view::npos)
                return range.heldCodes[held];
        }
        if (character >= u'A' && character <= u'Z')
            return range.capitalA + (character - u'A');
        if (character >= u'a' && character <= u'z')
            return range.smallA + (character - u'a');
        if (character >= u'0' && character <= u'9' && range.digitZero != 0)
            return range.digitZero + (character - u'0');
    }
    return character;
}
