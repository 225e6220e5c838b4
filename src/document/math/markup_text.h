#pragma once

#include <cstdint>
#include <string>

// Reads comma-separated fields from a piece of markup text, never past its end: the fields of a cell's bracket and
// of a column group. A field ends at a comma outside braces (a brace after a backslash does not count), at the end
// of the text and, inside a bracket, at the "]" that closes it; a comma that ends a field is stepped over.
class CFieldListCursor {
public:
    CFieldListCursor(const char* data, uint32_t position, uint32_t length, bool inBracket = true)
        : m_data(data), m_position(position < length ? position : length), m_length(length), m_inBracket(inBracket) {}

    // The field's decimal prefix (blanks before it skipped; 0 when there is none, at most 65535).
    uint16_t ReadFieldNumber();
    void SkipField() { ReadField(true); }
    // The field's text; with `braces` commas inside braces belong to it.
    std::string ReadField(bool braces);
    // The position after the "]" that closes the bracket (the end of the text when it is not closed).
    uint32_t AfterBracket();

    int Peek() const { return m_position < m_length ? static_cast<unsigned char>(m_data[m_position]) : -1; }
    uint32_t GetPosition() const { return m_position; }

private:
    const char* m_data;
    uint32_t m_position;
    uint32_t m_length;
    bool m_inBracket;
};

// A decimal prefix of the text at the position, which moves past its digits; saturates at `limit`.
uint32_t ReadDecimal(const char* data, uint32_t& position, uint32_t length, uint32_t limit);
