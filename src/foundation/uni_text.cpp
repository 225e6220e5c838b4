/*
 * Keeps a text as 16-bit units in which a character is a base unit and the marks that follow it.
 * Callers count in characters, so the editing methods first turn an index into a unit position by
 * walking from the start, then open or close a gap and bring the character count and flags up to
 * date. Accented letters are held as one unit or as base and mark, as m_decomposed says, and
 * MakeCanonical brings text that was read or appended into that form. Short texts live inside the
 * object and longer ones on the heap, with m_units pointing to whichever is in use.
 */
#include "foundation/uni_text.h"

#include "foundation/accented_letters.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Without a settings store the answer is true.
bool AccentReplacesAccent(CSettingsStore* settings) {
    int value = 1;
    if (settings)
        settings->GetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, value, SETTINGS_LEVEL_USER_MACHINE);
    return value != 0;
}

CUniText::CUniText(const CUniText& other)
    : m_charCount(other.m_charCount), m_unitCount(other.m_unitCount), m_capacity(other.m_capacity),
      m_flagsA(other.m_flagsA), m_flagsB(other.m_flagsB), m_decomposed(other.m_decomposed),
      m_keywords(other.m_keywords) {
    // The whole capacity is taken over, not just the units in use, so room reserved earlier
    // survives a copy. AddAccents depends on this when ReplaceChar swaps a copy into the text
    // after the room was reserved.
    if (m_capacity) {
        m_units = AllocateUnits(m_capacity);
        std::copy_n(other.m_units, m_unitCount, m_units);
    }
}

CUniText& CUniText::operator=(const CUniText& other) {
    if (this != &other) {
        // The copy is made before anything here changes, so a failed allocation leaves this text
        // as it was.
        CUniText copy(other);
        Swap(copy);
    }
    return *this;
}

void CUniText::Swap(CUniText& other) noexcept {
    // Inline units move with their contents; each pointer then points into its own object again.
    const bool inlineHere = m_units == m_inline;
    const bool inlineThere = other.m_units == other.m_inline;
    std::swap(m_inline, other.m_inline);
    std::swap(m_heap, other.m_heap);
    std::swap(m_units, other.m_units);
    if (inlineThere)
        m_units = m_inline;
    if (inlineHere)
        other.m_units = other.m_inline;
    std::swap(m_charCount, other.m_charCount);
    std::swap(m_unitCount, other.m_unitCount);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_flagsA, other.m_flagsA);
    std::swap(m_flagsB, other.m_flagsB);
    std::swap(m_decomposed, other.m_decomposed);
    std::swap(m_keywords, other.m_keywords);
}

// Makes room for n units and never shrinks. With `keep` clear the old content may be dropped, but
// the counts are reset only when the storage really grows, so a caller that overwrites the text
// must set them itself. A refusal changes nothing.
bool CUniText::Reserve(int n, bool keep) {
    if (n <= m_capacity)
        return true;
    if (n > MAX_UNITS)
        return false;
    // Rounded up to whole steps: one unit more than STORAGE_STEP takes two steps, so that a text
    // growing unit by unit does not allocate each time.
    const int capacity = (n + STORAGE_STEP - 1) / STORAGE_STEP * STORAGE_STEP;
    // AllocateUnits assigns m_heap, which would free the old block while m_units still points into
    // it; held here, the block lives until its units are copied.
    std::unique_ptr<char16_t[]> old = std::move(m_heap);
    char16_t* units = AllocateUnits(capacity);
    if (keep && m_units)
        std::copy_n(m_units, std::min<int>(m_unitCount, capacity), units);
    else
        m_unitCount = m_charCount = 0;
    m_units = units;
    m_capacity = static_cast<uint16_t>(capacity);
    return true;
}

char16_t* CUniText::AllocateUnits(int capacity) {
    if (capacity <= STORAGE_STEP)
        return m_inline;
    m_heap = std::make_unique<char16_t[]>(capacity);
    return m_heap.get();
}

// Widens each byte to the unit of the same value; going through unsigned char keeps bytes from
// 0x80 up from turning into negative numbers. A text that is too long is refused with the old
// content still in place.
bool CUniText::FromCharString(const CCharString& text) {
    if (!Reserve(text.GetLength(), false))
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        m_units[i] = static_cast<unsigned char>(text[i]);
    m_unitCount = static_cast<uint16_t>(text.GetLength());
    m_flagsA = m_flagsB = 0;
    CountChars(true);
    return true;
}

// Collects characters and words until another kind of token comes, or after one token when the
// scanner is not in multi-item mode. With `mixed` clear, a character of a class other than 0 or 10
// also ends the run. The token that ended it is not marked as consumed, so the next reader gets it
// again.
bool CUniText::FromScanner(CTextScanner& scanner, bool mixed) {
    m_unitCount = m_charCount = 0;
    m_flagsA = m_flagsB = 0;
    // The scanner told the tokens' marks by its catalogue.
    m_keywords = scanner.GetKeywordCatalog();
    do {
        const uint16_t kind = scanner.NextToken();
        CTextToken& token = scanner.Token();
        if (kind == TOKEN_CHAR) {
            if (token.m_class != 0 && token.m_class != 10 && !mixed)
                break;
            const int count = std::min<int>(1 + token.m_markCount, CTextToken::MAX_UNITS);
            // A token that does not fit stays for the next reader.
            if (!OpenGap(m_unitCount, count))
                break;
            std::copy_n(token.m_units, count, m_units + m_unitCount - count);
        } else if (kind == TOKEN_WORD) {
            const int count = std::min<int>(token.m_textLength, CTextToken::MAX_TEXT);
            if (!OpenGap(m_unitCount, count))
                break;
            for (int i = 0; i < count; ++i)
                m_units[m_unitCount - count + i] = static_cast<unsigned char>(token.m_text[i]);
        } else {
            break;
        }
        token.m_consumed = 1;
    } while (scanner.IsMultiItem());
    return MakeCanonical();
}

// Takes the characters first to last, both included; a `last` equal to the character count is
// accepted and means the end. A range outside the text gives an empty text and still answers true,
// since false is kept for storage that cannot be had.
bool CUniText::Substring(const CUniText& other, int first, int last) {
    // The counts are cleared before the source is read, so a text cut from itself needs a copy to
    // read from.
    if (&other == this) {
        const CUniText copy(other);
        return Substring(copy, first, last);
    }
    m_unitCount = m_charCount = 0;
    m_decomposed = other.m_decomposed;
    m_keywords = other.m_keywords;
    if (first < 0 || first >= other.m_charCount || last > other.m_charCount || last < first)
        return true;
    int firstUnit = 0;
    int lastUnit = 0;
    other.CharRangeToUnits(first, last, firstUnit, lastUnit);
    const int count = lastUnit - firstUnit + 1;
    if (count <= 0)
        return true;
    if (!Reserve(count, false))
        return false;
    std::copy_n(other.m_units + firstUnit, count, m_units);
    m_unitCount = static_cast<uint16_t>(count);
    m_flagsA = other.m_flagsA;
    m_flagsB = other.m_flagsB;
    CountChars(true);
    return true;
}

// Steps at least one unit before it looks for marks, so a mark at the very start of the text
// counts as a character of its own.
int CUniText::NextCharUnit(int i) const {
    for (++i; i < m_unitCount && IsMark(m_units[i]); ++i) {
    }
    return i;
}

int CUniText::CharToUnit(int c) const {
    if (c <= 0)
        return 0;
    if (c >= m_charCount || c >= m_unitCount)
        return m_unitCount;
    int i = 0;
    for (int k = 0; k < c && i < m_unitCount; ++k)
        i = NextCharUnit(i);
    return i;
}

// Both unit positions are inclusive, and the marks of the last character belong to the range: for
// the units base, mark, base, the range 0-0 gives units 0 to 1, because character 1 starts at unit
// 2.
void CUniText::CharRangeToUnits(int first, int last, int& firstUnit, int& lastUnit) const {
    firstUnit = CharToUnit(first);
    lastUnit = (last >= m_charCount ? m_unitCount : CharToUnit(last + 1)) - 1;
}

// The pointer goes straight into the storage, so it holds only until the text is changed. Past the
// end the count is 0.
const char16_t* CUniText::CharUnits(int c, int& count) const {
    const int start = CharToUnit(c);
    count = start < m_unitCount ? NextCharUnit(start) - start : 0;
    return m_units ? m_units + start : nullptr;
}

// Answers the base unit alone, without the marks after it; 0 outside the text.
char16_t CUniText::CharAt(int c) const {
    if (c < 0 || c >= m_charCount)
        return 0;
    const int i = CharToUnit(c);
    return i < m_unitCount ? m_units[i] : 0;
}

// Raises the unit count at once but leaves the gap's old contents and m_charCount alone: the
// caller must fill the gap and then count. When it answers false, the text is unchanged.
bool CUniText::OpenGap(int at, int count) {
    if (m_unitCount + count > MAX_UNITS || !Reserve(m_unitCount + count, true))
        return false;
    // Reading appends at the end, where nothing moves.
    if (at < m_unitCount)
        std::copy_backward(m_units + at, m_units + m_unitCount, m_units + m_unitCount + count);
    m_unitCount = static_cast<uint16_t>(m_unitCount + count);
    return true;
}

// The range must lie inside the text; m_charCount is left to the caller.
void CUniText::RemoveUnits(int at, int count) {
    std::copy(m_units + at + count, m_units + m_unitCount, m_units + at);
    m_unitCount = static_cast<uint16_t>(m_unitCount - count);
}

bool CUniText::InsertChars(char16_t unit, int c, int mode, bool force) {
    if (!force && !IsCharAllowed(mode, unit))
        return false;
    const int at = CharToUnit(c);
    // A mark joins the character before it; a character put before a mark becomes that mark's new base.
    const bool recompose = IsMark(unit) || (at < m_unitCount && IsMark(m_units[at]));
    char16_t units[2] = {unit, 0};
    int count = 1;
    // The letter and its split-off mark take two units but are one character, which is why the
    // character count below rises by one either way.
    if (m_decomposed && SplitAccentedLetter(units[0], units[1]))
        count = 2;
    if (!OpenGap(at, count))
        return false;
    std::copy_n(units, count, m_units + at);
    if (recompose)
        return Normalize(NORMALIZE_COMPOSE);
    ++m_charCount;
    for (int i = 0; i < count; ++i)
        AddCharFlags(units[i]);
    return true;
}

// The marks go with their base; left behind, they would join the character before it.
bool CUniText::DeleteChar(int c) {
    if (c < 0 || c >= m_charCount || !m_units)
        return false;
    const int start = CharToUnit(c);
    if (start >= m_unitCount)
        return false;
    RemoveUnits(start, NextCharUnit(start) - start);
    --m_charCount;
    UpdateFlags();
    return true;
}

bool CUniText::ReplaceChar(char16_t unit, int c, int mode) {
    // Checked first, and done on a copy, so that a refused replacement does not lose the old character.
    if (c < 0 || c >= m_charCount || !IsCharAllowed(mode, unit))
        return false;
    CUniText result(*this);
    if (!result.DeleteChar(c) || !result.InsertChars(unit, c, mode, false))
        return false;
    Swap(result);
    return true;
}

// Puts marks on character c, after those it already has. Outside MODE_TEXT marks below the letter
// are refused, in MODE_TEXT symbol marks are, and one refused mark refuses them all.
bool CUniText::AddAccents(int c, const char16_t* marks, int n, int mode, bool replace) {
    if (n < 0 || (n > 0 && !marks))
        return false;
    for (int i = 0; i < n; ++i) {
        if (mode != MODE_TEXT ? IsBelowAccent(marks[i]) : IsSymbolMark(marks[i]))
            return false;
    }
    // Everything that can fail is checked before the text changes.
    if (c < 0 || c >= m_charCount || m_unitCount + n > MAX_UNITS || !Reserve(m_unitCount + n, true))
        return false;
    // This drops an accent that is part of the base unit itself: the letter is exchanged for its
    // bare form before the new marks are added.
    if (replace) {
        char16_t base = CharAt(c);
        char16_t mark = 0;
        if (SplitAccentedLetter(base, mark))
            ReplaceChar(base, c, mode);
    }
    const int start = CharToUnit(c);
    int end = NextCharUnit(start);
    int used = 0;
    // Only a base without marks may absorb the first new mark, as composing past an existing mark
    // would change their order. With two marks, if the first composes, `used` is 1 and the gap is
    // one unit; `end` still holds because the letter remains one unit.
    if (n > 0 && !m_decomposed && end - start == 1) {
        if (const char16_t composed = ComposeAccentedLetter(m_units[start], marks[0])) {
            m_units[start] = composed;
            used = 1;
        }
    }
    if (!OpenGap(end, n - used))
        return false;
    std::copy_n(marks + used, n - used, m_units + end);
    CountChars(true);
    return true;
}

bool CUniText::Append(const CUniText& other) {
    // Read before the gap is opened, because OpenGap raises this very count when a text is
    // appended to itself.
    const int count = other.m_unitCount;
    if (!OpenGap(m_unitCount, count))
        return false;
    // The other text may be this one: its first units are still in place after the gap was opened.
    std::copy_n(other.m_units, count, m_units + m_unitCount - count);
    // The whole text is gone through again, since the appended part may begin with a mark that
    // belongs to the last character here.
    return MakeCanonical();
}

bool CUniText::MakeCanonical() {
    // ASCII units neither split nor join (accented letters and their marks lie above it), so most words read need
    // only their count and flags.
    if (std::all_of(m_units, m_units + m_unitCount, [](char16_t unit) { return unit < 0x80; })) {
        CountChars(true);
        return true;
    }
    return Normalize(m_decomposed ? NORMALIZE_DECOMPOSE : NORMALIZE_COMPOSE);
}

// With both bits set the text is split first and then joined. Only splitting needs more room, so
// only it can make the answer false.
bool CUniText::Normalize(int how) {
    bool result = true;
    if (how & NORMALIZE_DECOMPOSE)
        result = Decompose(true);
    if (how & NORMALIZE_COMPOSE)
        Compose(true);
    return result;
}

bool CUniText::Decompose(bool updateFlags) {
    const auto splits = [this](char16_t unit, char16_t& base, char16_t& mark) {
        base = unit;
        return SplitAccentedLetter(base, mark) && !IsMark(unit);
    };
    // Each unit that splits adds exactly one, so the final length is known before anything moves,
    // and a text that would grow too long is refused untouched.
    int extra = 0;
    char16_t base = 0;
    char16_t mark = 0;
    for (int i = 0; i < m_unitCount; ++i)
        extra += splits(m_units[i], base, mark) ? 1 : 0;
    const int count = m_unitCount;
    if (extra > 0 && !OpenGap(count, extra))
        return false;
    // From the end backwards, so that every unit is read before its place is written.
    for (int read = count - 1, write = count + extra - 1; read >= 0; --read) {
        if (splits(m_units[read], base, mark)) {
            m_units[write--] = mark;
            m_units[write--] = base;
        } else {
            m_units[write--] = m_units[read];
        }
    }
    CountChars(updateFlags);
    return true;
}

// Joins in place, as the write position never passes the read position. A base takes up only the
// mark right after it: base, mark, mark becomes the composed letter and the second mark, and the
// new letter is not tried with that mark.
void CUniText::Compose(bool updateFlags) {
    int write = 0;
    for (int read = 0; read < m_unitCount; ++read) {
        const char16_t unit = m_units[read];
        const char16_t composed = read + 1 < m_unitCount ? ComposeAccentedLetter(unit, m_units[read + 1]) : 0;
        if (composed && !IsMark(unit) && IsMark(m_units[read + 1])) {
            m_units[write++] = composed;
            ++read;
        } else {
            m_units[write++] = unit;
        }
    }
    m_unitCount = static_cast<uint16_t>(write);
    CountChars(updateFlags);
}
