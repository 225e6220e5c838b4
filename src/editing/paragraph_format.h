#pragma once

#include <cstdint>

// The format of a paragraph as its tags give it, in device units: how its lines are aligned and indented and the
// space around them.
struct CParagraphFormat {
    // Alignment values; any other leaves lines at the left indentation.
    enum : int16_t { ALIGN_CENTRE = 2, ALIGN_RIGHT = 3 };

    int16_t alignment = 0;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    // The indentation of a paragraph's first line and of its other lines.
    int32_t firstIndent = 0;
    int32_t followIndent = 0;
    // Above the first line (never less than the line space) and below the last.
    int32_t spaceBefore = 0;
    int32_t spaceAfter = 0;
    // Above every other line.
    int32_t lineSpace = 0;
};
