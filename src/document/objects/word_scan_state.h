#pragma once

#include <cstdint>

// The state of the scan for the word around a position (CDocObject::FindWordBounds): whether the word is open and
// which of its ends were found, and the kinds of the leaves beside the object being scanned.
struct CWordScanState {
    enum : uint16_t { IN_WORD = 1, END_FORWARD = 2, END_BACKWARD = 4, DONE = 7 };

    // Set: letters in math count as word parts too.
    uint8_t m_mathWords = 0;
    // A word part met in math without m_mathWords.
    uint8_t m_mathMarker = 0;
    uint16_t m_flags = 0;
    int32_t m_kindBefore = 0;
    int32_t m_kindAfter = 0;
};
