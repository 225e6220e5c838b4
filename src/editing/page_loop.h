#pragma once

#include "foundation/fix_geometry.h"

#include <cstdint>

// Where a print or preview stands in its run of pages: the page being drawn, the first and last pages asked for, the
// drawing rectangle of a page (device units, y up: its bottom edge at y = 0, its top edge at the page height) and
// the printer's unprintable margins. The view fills it from its printer or preview; tests fill it from values.
struct CPageLoop {
    int currentPage = 1;
    int firstPage = 1;
    int lastPage = 0xFFFF;
    // Two pages side by side: the first shown is an even one.
    bool twoPages = false;
    FixRect drawRect;
    int32_t unprintableLeft = 0;
    int32_t unprintableTop = 0;
    int32_t unprintableRight = 0;
    int32_t unprintableBottom = 0;
};
