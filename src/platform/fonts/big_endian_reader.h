#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads the big-endian numbers of the character-map files from a span of bytes. A read past the end fails and
// leaves the value 0; the reader then stays at the end, so that a truncated record or table reads as far as it goes.
class CBigEndianReader {
public:
    explicit CBigEndianReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Read8(uint32_t& value) { return ReadBytes(1, value); }
    bool Read16(uint32_t& value) { return ReadBytes(2, value); }
    bool Read32(uint32_t& value) { return ReadBytes(4, value); }
    // The next `count` bytes as they stand, or false (and nothing) when fewer remain.
    bool ReadText(size_t count, std::string_view& text) {
        if (count > Remaining())
            return Fail();
        text = m_bytes.substr(m_position, count);
        m_position += count;
        return true;
    }
    // The next `count` bytes, or as many as remain.
    std::string_view ReadUpTo(size_t count) {
        std::string_view text = m_bytes.substr(m_position, count);
        m_position += text.size();
        return text;
    }
    // A text ending in a NUL, which is passed over; false when no NUL follows.
    bool ReadTerminated(std::string_view& text) {
        const size_t end = m_bytes.find('\0', m_position);
        if (end == std::string_view::npos)
            return Fail();
        text = m_bytes.substr(m_position, end - m_position);
        m_position = end + 1;
        return true;
    }
    size_t Remaining() const { return m_bytes.size() - m_position; }

private:
    bool ReadBytes(size_t count, uint32_t& value) {
        value = 0;
        if (count > Remaining())
            return Fail();
        for (size_t i = 0; i < count; ++i)
            value = value << 8 | static_cast<unsigned char>(m_bytes[m_position + i]);
        m_position += count;
        return true;
    }
    bool Fail() {
        m_position = m_bytes.size();
        return false;
    }

    std::string_view m_bytes;
    size_t m_position = 0;
};
