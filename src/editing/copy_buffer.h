#pragma once

#include "foundation/byte_buffer.h"

#include <cstdint>
#include <cstring>

// The program's own clipboard text, and the form in which paragraph records are pasted: pieces, each after the three
// bytes LF TAB LF, each a whole paragraph record or a record header followed by a copied stretch of its paragraph.
// The whole buffer, separators included, stays below 65535 bytes, so that every length in it fits 16 bits.
namespace copy_buffer {

inline constexpr char kSeparator[] = "\n\t\n";
inline constexpr uint32_t kSeparatorLength = 3;
inline constexpr uint32_t kLimit = 0xFFFF;

// Whether a piece of that length still fits behind what the buffer holds, with its separator.
inline bool Fits(uint32_t used, uint32_t piece) {
    return static_cast<uint64_t>(used) + piece + kSeparatorLength < kLimit;
}

// Whether the buffer holds paragraph records: it begins with a separator.
inline bool HoldsRecords(const CByteBuffer& buffer) {
    return buffer.GetLength() >= kSeparatorLength && std::memcmp(buffer.GetData(), kSeparator, kSeparatorLength) == 0;
}

} // namespace copy_buffer
