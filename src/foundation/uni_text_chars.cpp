// The character sets, mode rules and flag bits of CUniText.

#include "foundation/cjk_chars.h"
#include "foundation/keyword_catalog.h"
#include "foundation/uni_text.h"

namespace {

struct Range {
    char16_t first, last;
};

// Tests the ranges in turn with both ends included, so a table needs no sorting.
template <size_t N>
bool InRanges(char16_t c, const Range (&ranges)[N]) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

// Flag bits by unit range, tested in this order after Greek, digits and combining marks.
struct FlagRange {
    char16_t first, last;
    uint8_t flagsA, flagsB;
};

// The ranges are disjoint, so at most one entry matches a unit, and each entry sets a bit in just
// one of the two flag bytes.
const FlagRange FLAG_RANGES[] = {
    {0x2000, 0x206F, 4, 0},  {0x2100, 0x214F, 8, 0},   {0x2150, 0x218F, 16, 0}, {0x2190, 0x21FF, 32, 0},
    {0x2200, 0x22FF, 64, 0}, {0x2460, 0x24FF, 128, 0}, {0x25A0, 0x25FF, 0, 1},  {0x2600, 0x27BF, 0, 2},
    {0xE000, 0xF8FF, 0, 4},  {0x0180, 0x024F, 0, 16},
};

constexpr char16_t GREEK_FIRST = 0x0370;
constexpr char16_t GREEK_LAST = 0x03FF;
// A private-use character that counts as Greek.
constexpr char16_t PRIVATE_GREEK = 0xE0AC;

} // namespace

// 0xD800 to 0xDFFF are the surrogates, so both halves of any character beyond 16 bits count as CJK
// here, and a text of nothing but such pairs makes HasNonCJK false.
bool IsCjkChar(char16_t c) {
    static const Range ranges[] = {{0x3000, 0x33FF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xD800, 0xDFFF},
                                   {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFE50, 0xFE6F}, {0xFF00, 0xFFEF}};
    return InRanges(c, ranges);
}

bool IsMathSymbolChar(char16_t c) {
    static const Range ranges[] = {{GREEK_FIRST, GREEK_LAST}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x2100, 0x214F},
                                   {0x2300, 0x23FF},          {0x25A0, 0x25FF}, {0x2600, 0x26FF}, {0x2700, 0x27BF},
                                   {0x20D0, 0x20FF},          {0x2032, 0x2037}};
    if (c == PRIVATE_GREEK || c == 0x2016)
        return true;
    // The private-use area is decided here: all of it is mathematics except 0xE042, which is not
    // text-only either and so is allowed in both modes.
    if (InRange(c, 0xE000, 0xF8FF))
        return c != 0xE042;
    return InRanges(c, ranges);
}

// Shares no unit with IsMathSymbolChar, so the order in which callers test the two sets does not
// matter. The below accents belong to it, which makes a letter carrying one fail in mathematics.
bool IsTextOnlyChar(char16_t c) {
    static const char16_t units[] = {161, 171, 183, 184, 187, 191, 197, 198, 199,    208,   216, 222,
                                     223, 230, 231, 248, 254, 260, 261, 272, 273,    280,   281, 290,
                                     291, 294, 295, 302, 303, 306, 307, 315, 316,    325,   326, 342,
                                     343, 350, 351, 354, 355, 358, 359, 383, 0x2013, 0x2014};
    static const Range ranges[] = {{310, 312}, {319, 322}, {329, 331}, {336, 339}, {368, 371}};
    for (char16_t unit : units) {
        if (c == unit)
            return true;
    }
    return InRanges(c, ranges) || IsBelowAccent(c);
}

bool IsBelowAccent(char16_t c) {
    return c == 0x030B || c == 0x0323 || c == 0x0327 || c == 0x0328 || c == 0x0331;
}

bool IsSymbolMark(char16_t c) {
    return c == 0x20D7 || c == 0x20DB || c == 0x20DC;
}

bool CUniText::IsMark(char16_t unit) const {
    return IsCharOfClass10(m_keywords, unit);
}

// Greek 0x03B1 passes only in mathematics, 0x00DF only in text, and 'a' in both.
bool CUniText::IsCharAllowed(int mode, char16_t unit) {
    if (IsMathSymbolChar(unit))
        return mode != MODE_TEXT;
    return !IsTextOnlyChar(unit) || mode == MODE_TEXT;
}

// One refused mark refuses the whole character. A position beyond the end has no units and passes,
// which FindDisallowedRun relies on.
bool CUniText::IsCharAllowedAt(int mode, int c) const {
    int count = 0;
    const char16_t* units = CharUnits(c, count);
    for (int i = 0; i < count; ++i) {
        if (!IsCharAllowed(mode, units[i]))
            return false;
    }
    return true;
}

// With characters 2 and 3 of five refused, a call with 0 and 4 returns false with first 2 and last
// 3. If character 2 is the final one and last was 10, the walk stops at the empty position 3 and
// sets last to 2.
bool CUniText::FindDisallowedRun(int mode, int& first, int& last) const {
    // Characters beyond the end are empty and so allowed: the walk goes no further than the first of them.
    const int end = last < m_charCount ? last : m_charCount;
    int c = first < 0 ? 0 : first;
    while (c <= end && IsCharAllowedAt(mode, c))
        ++c;
    if (c > end)
        return true;
    first = c;
    for (++c; c <= end; ++c) {
        if (IsCharAllowedAt(mode, c)) {
            last = c - 1;
            break;
        }
    }
    return false;
}

int CUniText::CharModeClass(char16_t unit) {
    if (IsMathSymbolChar(unit))
        return 2;
    return IsTextOnlyChar(unit) ? 1 : 0;
}

// The earliest classed unit decides: 0x00DF followed by a Greek letter gives 1, the reverse order
// gives 2.
int CUniText::TextModeClass() const {
    for (int i = 0; i < m_unitCount; ++i) {
        if (const int modeClass = CharModeClass(m_units[i]))
            return modeClass;
    }
    return 0;
}

bool CUniText::HasNonCJK() const {
    for (int i = 0; i < m_unitCount; ++i) {
        if (!IsCjkChar(m_units[i]))
            return true;
    }
    return false;
}

// Beside the flags, so that the walk over every unit of every text read calls neither.
void CUniText::CountChars(bool addFlags) {
    int count = 0;
    for (int i = 0; i < m_unitCount; ++i) {
        const char16_t unit = m_units[i];
        const bool mark = IsMark(unit);
        // A mark that opens the text has no base to join, so it counts as a character: mark, 'a',
        // mark makes two.
        if (i == 0 || !mark)
            ++count;
        if (addFlags)
            AddUnitFlags(unit, mark);
    }
    m_charCount = static_cast<uint16_t>(count);
}

void CUniText::AddCharFlags(char16_t unit) {
    AddUnitFlags(unit, IsMark(unit));
}

void CUniText::AddUnitFlags(char16_t unit, bool mark) {
    // Greek goes first because PRIVATE_GREEK also lies in the private-use flag range, which would
    // otherwise claim it.
    if (InRange(unit, GREEK_FIRST, GREEK_LAST) || unit == PRIVATE_GREEK) {
        m_flagsA |= 2;
        return;
    }
    // Besides the digits this takes in ':', ';', '<' and '='.
    if (InRange(unit, '0', '=')) {
        m_flagsB |= 8;
        return;
    }
    // Every mark leaves some flag set, here or as Greek above. WriteTeX depends on that: with both
    // bytes zero it writes unit by unit and looks for no marks.
    if (mark) {
        m_flagsA |= 1;
        return;
    }
    // No flag range holds an ASCII unit.
    if (unit < 0x0080)
        return;
    for (const FlagRange& range : FLAG_RANGES) {
        if (InRange(unit, range.first, range.last)) {
            m_flagsA |= range.flagsA;
            m_flagsB |= range.flagsB;
            return;
        }
    }
    // Latin-1 and Latin Extended-A count only in the decomposed form.
    if (InRange(unit, 0x0080, 0x00FF) || InRange(unit, 0x0100, 0x017F)) {
        // In the composed form 0x00E9 sets nothing, so a word of such letters keeps WriteTeX's
        // plain path; in the decomposed form it sets 32, and 0x0142 sets 64.
        if (m_decomposed)
            m_flagsB |= unit <= 0x00FF ? 32 : 64;
        return;
    }
    // Units that match nothing, such as Cyrillic 0x0410, leave both bytes as they were.
    if (IsCjkChar(unit))
        m_flagsB |= 128;
}

// Adds to the bytes without clearing them, so bits of units since removed stay set.
void CUniText::UpdateFlags() {
    for (int i = 0; i < m_unitCount; ++i)
        AddCharFlags(m_units[i]);
}
