// Searching a CUniText, and the keys of the automatic-substitution table found in one.

#include "foundation/auto_subst_table.h"
#include "foundation/text_functions.h"
#include "foundation/uni_text.h"

#include <algorithm>
#include <string>

bool CUniText::SearchIn(CUniTextSearch& search) const {
    search.m_foundStart = 0;
    search.m_foundEnd = 0;
    if (!search.m_text)
        return false;
    const CUniText& other = *search.m_text;
    const int kind =
        search.m_options & CUniTextSearch::OPTION_WHOLE ? int{CUniTextSearch::MATCH_WHOLE} : search.m_matchKind;
    // Wide arithmetic: the range comes from the caller.
    const long long pattern = m_charCount;
    long long start = search.m_start;
    const long long end = search.m_end;
    if (end == 0 || end < pattern + start)
        return false;
    switch (kind) {
    case CUniTextSearch::MATCH_WHOLE:
        if (m_charCount != other.m_charCount && m_unitCount != other.m_unitCount)
            return false;
        break;
    case CUniTextSearch::MATCH_PREFIX:
        if (start != 0)
            return false;
        break;
    case CUniTextSearch::MATCH_SUFFIX:
        if (end + pattern < other.m_charCount)
            return false;
        start = other.m_charCount - pattern;
        break;
    default:
        break;
    }
    long long last = start;
    if (kind == CUniTextSearch::MATCH_SUFFIX || kind == CUniTextSearch::MATCH_ANYWHERE)
        last = end - pattern;
    else if (start > 1)
        return false;
    // Positions outside the other text cannot hold the pattern (an empty pattern matches at its end).
    const long long first = std::max(start, 0LL);
    last = std::min<long long>(last, other.m_charCount);
    const bool backwards = search.m_options & CUniTextSearch::OPTION_BACKWARDS;
    const auto matchesAt = [&](int position) {
        const int unit = other.CharToUnit(position);
        if (other.m_unitCount - unit < m_unitCount)
            return false;
        const char16_t* text = other.m_units + unit;
        return (search.m_options & CUniTextSearch::OPTION_CASE ? WideCompareN(m_units, text, m_unitCount)
                                                               : WideCompareNoCaseN(m_units, text, m_unitCount)) == 0;
    };
    for (long long i = 0; i <= last - first; ++i) {
        const int position = static_cast<int>(backwards ? last - i : first + i);
        if (matchesAt(position)) {
            search.m_foundStart = position;
            search.m_foundEnd = position + m_charCount;
            return true;
        }
    }
    return false;
}

namespace {

// The keys of the substitution index are ASCII characters, each one unit.
constexpr char16_t FIRST_NON_ASCII = 128;

} // namespace

bool CUniText::TakeSubstitution(const CAutoSubstTable& table, const CByteBuffer& index,
                                std::unique_ptr<CUniText>& prefix, const char*& entry) {
    if (table.IsOff() || m_unitCount == 0)
        return false;
    // Whether the character that starts at unit j is one unit below 128.
    const auto isKeyChar = [this](int j) {
        return j < m_unitCount && m_units[j] < FIRST_NON_ASCII && (j + 1 >= m_unitCount || !IsMark(m_units[j + 1]));
    };
    // The number of characters of the key that matches from unit u; 0 when none does. Branches open with the
    // marker depth + 1 and end in a zero byte or in deeper branches; keys are sorted.
    const auto matchKey = [&](int u) {
        const unsigned char* bytes = index.GetData();
        const uint32_t size = index.GetLength();
        uint32_t pos = 0;
        int depth = 1;
        int levelStart = 0;
        for (;;) {
            // The next branch of this depth: deeper branches and ends of keys are passed over, a shallower marker
            // ends the level.
            for (;;) {
                if (pos >= size)
                    return 0;
                const int byte = bytes[pos++];
                if (byte == depth)
                    break;
                if (byte != 0 && byte < depth)
                    return 0;
            }
            int k = levelStart;
            for (;;) {
                if (pos >= size)
                    return 0;
                const int byte = bytes[pos];
                if (byte == 0)
                    return k; // 0 at the index's final marker: no key
                if (byte == depth + 1) {
                    ++depth;
                    levelStart = k;
                    break;
                }
                if (!isKeyChar(u + k))
                    return 0;
                const int c = m_units[u + k];
                if (byte > c)
                    return 0;
                if (byte < c)
                    break;
                ++k;
                ++pos;
            }
        }
    };
    int unit = 0;
    for (int i = 0; unit < m_unitCount; ++i, unit = NextCharUnit(unit)) {
        if (!isKeyChar(unit) || m_unitCount - unit < 2)
            continue;
        const int length = matchKey(unit);
        if (length == 0)
            continue;
        const std::string key(m_units + unit, m_units + unit + length);
        const char* replacement = table.Lookup(key.data(), length);
        // A key that the table no longer holds would take the typed characters away for nothing.
        if (!replacement)
            continue;
        entry = replacement;
        prefix.reset();
        if (i > 0) {
            prefix = std::make_unique<CUniText>();
            prefix->Substring(*this, 0, i - 1);
        }
        RemoveUnits(0, unit + length);
        CountChars(false);
        return true;
    }
    return false;
}
