#pragma once

#include <cstdint>

// Lengths of layout are signed 32-bit integers in the output device's units.

// Identifies one layout (the view that a formatting state carries): each object caches one box per key. Null is never
// a key; the box-cache operations read it as "every key".
using LayoutKey = const void*;

// The output device's handle of a selected font.
using FontHandle = std::uintptr_t;

// A point in device units.
struct DevicePoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

// A width and a height in device units.
struct DeviceSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const DeviceSize&, const DeviceSize&) = default;
};
