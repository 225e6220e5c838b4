#pragma once

#include "document/objects/cached_box.h"

#include <cstdint>

// What laying out one line of a paragraph reports: the line's box and the penalties the line breaker left where it
// ended, before the next line's first object and after this line's last (-10000 or less: a forced break).
struct CLineMetrics {
    CBox box;
    int16_t breakBefore = 0;
    int16_t breakAfter = 0;
    // The layout extent: the width of the line's first item, up to its first break opportunity. The line's start
    // can move up only when that much fits into the room left on the line before.
    int32_t layoutExtent = 0;
    // The layout note: the room the first item needs besides its width when it joins the line before, an
    // interword space of the line's font.
    int32_t layoutNote = 0;
};

// What laying out a line again reports besides its metrics, for a repaint of only what changed: the state of the next
// line start, the line breaker's running widths and whether an object had to be laid out anew (the line spacing
// state's fields of those names), where the changed part of the line ends (-1: it runs to the right margin), and
// whether a page break was asked for.
struct CLineRelayout {
    CLineMetrics metrics;
    uint16_t nextState = 0;
    int32_t widthA = 0;
    int32_t widthBefore = 0;
    int32_t widthAfter = 0;
    int32_t widthB = 0;
    bool changed = false;
    int32_t endOffset = 0;
    bool pageBreak = false;
};
