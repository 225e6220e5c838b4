#include "document/math/markup_text.h"

#include "foundation/group_scan.h"

#include <algorithm>

uint32_t ReadDecimal(const char* data, uint32_t& position, uint32_t length, uint32_t limit) {
    uint32_t value = 0;
    while (position < length && data[position] >= '0' && data[position] <= '9') {
        value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(data[position] - '0'), limit);
        ++position;
    }
    return value;
}

uint16_t CFieldListCursor::ReadFieldNumber() {
    m_position = SkipBlanks(m_data, m_length, m_position, Blanks::SPACE);
    const uint32_t value = ReadDecimal(m_data, m_position, m_length, UINT16_MAX);
    SkipField();
    return static_cast<uint16_t>(value);
}

std::string CFieldListCursor::ReadField(bool braces) {
    const uint32_t start = m_position;
    int depth = 0;
    for (m_position = SkipText(m_data, m_length, m_position, ESCAPED_TEXT); m_position < m_length;
         m_position = SkipText(m_data, m_length, m_position + 1, ESCAPED_TEXT)) {
        const char c = m_data[m_position];
        if (depth == 0 && (c == ',' || (m_inBracket && c == ']')))
            break;
        if (braces && c == '{')
            ++depth;
        else if (braces && c == '}' && depth > 0)
            --depth;
    }
    std::string field(m_data + start, m_position - start);
    if (m_position < m_length && m_data[m_position] == ',')
        ++m_position;
    return field;
}

uint32_t CFieldListCursor::AfterBracket() {
    while (Peek() >= 0 && Peek() != ']')
        ReadField(true);
    return Peek() == ']' ? m_position + 1 : m_length;
}
