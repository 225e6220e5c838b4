#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>

// The strings of a style table, each stored once: the pool holds them in order of arrival, each after a "!", with a
// NUL after the last. A string's value is its offset (the position of its first character); offset 0 names none.
// Offsets are 16-bit, so the pool holds at most 65535 bytes.
class CStringPool {
public:
    enum : int { INITIAL_CAPACITY = 2048, GROWTH = 1024, MAX_SIZE = 0xFFFF };

    CStringPool();

    // The offset of the string, appended when absent; 0 when the text holds "!" or NUL or the pool is full.
    int Intern(const char* text, int length);
    int Intern(const CCharString& text) { return Intern(text.GetString(), text.GetLength()); }
    // The string at an offset (up to the next "!" or NUL); empty for an offset outside the pool.
    CCharString GetText(int offset) const;
    int GetCapacity() const { return m_capacity; }

private:
    std::string m_bytes; // "!" + string ... without the final NUL
    int m_capacity = INITIAL_CAPACITY;
};
