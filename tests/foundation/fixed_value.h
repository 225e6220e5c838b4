#pragma once

#include <cstdint>

// A number in the 16.16 fixed-point form, its fraction cut off.
constexpr int32_t Fix(double v) {
    return static_cast<int32_t>(v * 65536);
}
