/*
 * Decides which header or footer a page gets and how its number is written. PageKind sorts a page
 * number into a kind, GetAreaText gives the text of that kind if the flags put it in use, and
 * NumberText writes a number in a style such as the one SetNumbering stored. PageKind and
 * GetAreaText read the same flags, so a change to one must be matched in the other.
 */
#include "editing/page_style.h"

#include <cstring>
#include <iterator>

namespace {

// Room each header and footer text starts with.
constexpr int kAreaTextRoom = 512;

std::string LetterNumber(int number, char first) {
    // 1 is a, 26 z, 27 aa, 52 zz, 53 aaa: the letter repeats once for each round of the alphabet.
    if (number < 1)
        return std::to_string(number);
    // Counting from zero keeps 26 in the first round: 25 / 26 + 1 = 1 letter, and 25 % 26 = 25 is
    // z. For 28, 27 / 26 + 1 = 2 letters and 27 % 26 = 1 is b.
    const int repeat = (number - 1) / 26 + 1;
    return std::string(static_cast<size_t>(repeat), static_cast<char>(first + (number - 1) % 26));
}

std::string RomanNumber(int number, bool upper) {
    // Roman numerals have no zero or negative numbers, so these are written in decimal.
    if (number < 1)
        return std::to_string(number);
    // The values must stay in descending order, since the loop takes each as often as it fits.
    // Pairs such as cm and iv are entries of their own, so nothing is subtracted later: 1994 gives
    // m, cm, xc, iv.
    static constexpr struct {
        int value;
        const char* lower;
        const char* upper;
    } kDigits[] = {{1000, "m", "M"}, {900, "cm", "CM"}, {500, "d", "D"},  {400, "cd", "CD"}, {100, "c", "C"},
                   {90, "xc", "XC"}, {50, "l", "L"},    {40, "xl", "XL"}, {10, "x", "X"},    {9, "ix", "IX"},
                   {5, "v", "V"},    {4, "iv", "IV"},   {1, "i", "I"}};
    std::string text;
    for (const auto& digit : kDigits) {
        for (; number >= digit.value; number -= digit.value)
            text += upper ? digit.upper : digit.lower;
    }
    return text;
}

} // namespace

CPageStyle::CPageStyle()
    : m_headers{CByteBuffer(kAreaTextRoom), CByteBuffer(kAreaTextRoom), CByteBuffer(kAreaTextRoom),
                CByteBuffer(kAreaTextRoom)},
      m_footers{CByteBuffer(kAreaTextRoom), CByteBuffer(kAreaTextRoom), CByteBuffer(kAreaTextRoom),
                CByteBuffer(kAreaTextRoom)} {}

void CPageStyle::SetNumbering(const char* text) {
    // The index of a name is the value stored, so the order must match the NUMBER_ constants.
    static constexpr const char* kNames[] = {"arabic", "alph", "Alph", "roman", "Roman"};
    m_numbering = NUMBER_ARABIC;
    if (!text)
        return;
    for (uint16_t style = 0; style < std::size(kNames); ++style) {
        // The search is case-sensitive, so "Alph" does not match "alph" and reaches its own entry.
        if (std::strstr(text, kNames[style])) {
            m_numbering = style;
            return;
        }
    }
}

const CByteBuffer* CPageStyle::GetAreaText(int area, int pageKind) const {
    if (pageKind < 0 || pageKind >= KIND_COUNT || (area != AREA_HEADER && area != AREA_FOOTER))
        return nullptr;
    // Indexed by page kind; even and odd pages share one flag.
    static constexpr uint16_t kNeeded[KIND_COUNT] = {FLAG_EVERY_PAGE, FLAG_ODD_EVEN, FLAG_ODD_EVEN, FLAG_FIRST_PAGE};
    if (!(m_flags & kNeeded[pageKind]))
        return nullptr;
    return area == AREA_HEADER ? &m_headers[pageKind] : &m_footers[pageKind];
}

int CPageStyle::PageKind(int page) const {
    // Tested before odd and even: with both flags set and first page 1, page 1 is KIND_FIRST, not
    // KIND_ODD.
    if ((m_flags & FLAG_FIRST_PAGE) && page == m_firstPage)
        return KIND_FIRST;
    if (m_flags & FLAG_ODD_EVEN)
        return page % 2 != 0 ? KIND_ODD : KIND_EVEN;
    // Also the answer when no flag is set; GetAreaText then gives null for it.
    return KIND_EVERY;
}

std::string CPageStyle::NumberText(int number, uint16_t numbering) {
    switch (numbering) {
    case NUMBER_ALPH:
        return LetterNumber(number, 'a');
    case NUMBER_ALPH_UPPER:
        return LetterNumber(number, 'A');
    case NUMBER_ROMAN:
        return RomanNumber(number, false);
    case NUMBER_ROMAN_UPPER:
        return RomanNumber(number, true);
    default:
        return std::to_string(number);
    }
}
