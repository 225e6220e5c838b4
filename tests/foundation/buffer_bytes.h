#pragma once

#include "foundation/byte_buffer.h"

#include <string>

// The bytes of a buffer as a string, for comparisons.
inline std::string Bytes(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}
