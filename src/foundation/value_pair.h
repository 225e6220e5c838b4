#pragma once

#include <cstdint>

// Two 32-bit values {first, second}: the pair slot of a command message (for example an object selector and its
// flag).
class CValuePair {
public:
    constexpr CValuePair() = default;
    constexpr CValuePair(int32_t first, int32_t second) : m_first(first), m_second(second) {}

    friend constexpr bool operator==(const CValuePair& a, const CValuePair& b) = default;

    int32_t m_first = 0;
    int32_t m_second = 0;
};
