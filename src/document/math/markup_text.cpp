/*
 * Splits markup into fields by moving a single position forward; numbers are read as a digit
 * prefix, and the rest of their field is dropped.
 */
#include "document/math/markup_text.h"

#include <algorithm>

uint32_t ReadDecimal(const char* data, uint32_t& position, uint32_t length, uint32_t limit) {
    uint32_t value = 0;
    while (position < length && data[position] >= '0' && data[position] <= '9') {
        // Clamping at every digit keeps the product small: with a limit of 65535, "70000" reaches
        // 7000 and then stops at 65535, while further digits are still stepped over.
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(data[position] - '0'), limit);
        ++position;
    }
    return value;
}

uint16_t CFieldListCursor::ReadFieldNumber() {
    while (Peek() == ' ')
        ++m_position;
    const uint32_t value = ReadDecimal(m_data, m_position, m_length, UINT16_MAX);
    SkipField();
    return static_cast<uint16_t>(value);
}

std::string CFieldListCursor::ReadField(bool braces) {
    const uint32_t start = m_position;
    int depth = 0;
    while (m_position < m_length) {
        const char c = m_data[m_position];
        // An escaped character is skipped as a pair, so "\," does not end the field and "\{" does
        // not open a group.
        if (c == '\\' && m_position + 1 < m_length) {
            m_position += 2;
            continue;
        }
        if (depth == 0 && (c == ',' || (m_inBracket && c == ']')))
            break;
        if (braces && c == '{')
            ++depth;
        else if (braces && c == '}' && depth > 0)
            --depth;
        ++m_position;
    }
    std::string field(m_data + start, std::min(m_position, m_length) - start);
    if (m_position < m_length && m_data[m_position] == ',')
        ++m_position;
    return field;
}

uint32_t CFieldListCursor::AfterBracket() {
    // Surplus fields are read with braces counted, so a "]" inside a group does not end the
    // bracket.
    while (Peek() >= 0 && Peek() != ']')
        ReadField(true);
    return Peek() == ']' ? m_position + 1 : m_length;
}
