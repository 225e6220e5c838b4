#pragma once

#include <cstdint>

// What a math object asks of the formatting state's font: which face, size and colour kinds of the current tag.
struct FontRequest {
    enum : int32_t {
        FACE_TEXT = 1,
        FACE_MATH = 2,
        // For a mode word whose low byte is above 2.
        FACE_THIRD = 3,
        FACE_GRAPHICS = 4,
        FACE_INPUT_FIELD = 5,
    };
    enum : int32_t {
        SIZE_BASE = 1,
        SIZE_GRAPHICS = 2,
        SIZE_SCRIPT = 3,
        SIZE_SCRIPTSCRIPT = 4,
        SIZE_OPERATOR_TEXT = 5,
        SIZE_OPERATOR_DISPLAY = 6,
        SIZE_INPUT_FIELD = 7,
    };
    enum : int32_t {
        COLOUR_TEXT = 1,
        COLOUR_GRAPHICS = 2,
        COLOUR_MATH = 3,
        COLOUR_FUNCTION = 4,
        // A function name of subtype 0xF700.
        COLOUR_FUNCTION_F700 = 5,
        COLOUR_INPUT_FIELD = 6,
    };

    int32_t faceKind = FACE_TEXT;
    int32_t sizeKind = SIZE_BASE;
    int32_t colourKind = COLOUR_TEXT;
    // 1 for graphics, else 0: passed on to the tag-property lookups.
    int32_t lookupOption = 0;
    uint8_t flag = 0;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};
