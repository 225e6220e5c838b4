#pragma once

#include <cstdint>

// The display entry of a frame's property block: "USEDEF", or the display mode's name (ICON, FRAME, PICT, FULL).

// The word for the frame flags' display.
const char* FrameDisplayWord(uint32_t flags);
// The flags with the word read: "USEDEF" marks the default display, its mode taken from `defaultMode`; a mode's name
// sets that mode; any other word reads as full.
uint32_t WithFrameDisplayWord(uint32_t flags, const char* word, uint32_t defaultMode);
