#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The byte classes that the readers of markup share.

// The blanks a reader passes over. Readers differ here on purpose, and each names the class it means.
enum class Blanks : uint8_t {
    NONE,            // no byte: the reader takes what stands right there
    SPACE,           // " " alone: the blank a writer puts after a control word
    SPACING,         // space, tab, line feed and carriage return: the blanks between arguments
    C_SPACE,         // space and tab to carriage return (vertical tab and form feed too), as strtol skips them
    CONTROL,         // space and every control byte: what math passes over
    CONTROL_IN_LINE, // CONTROL but the line ends, which end a comment and so belong to it at the end of a markup
};

bool IsBlank(char c, Blanks blanks);
// The first position from `position` on whose byte is no blank of the class; `length` when blanks run to the end.
uint32_t SkipBlanks(const char* data, uint32_t length, uint32_t position, Blanks blanks);
size_t SkipBlanks(std::string_view text, size_t position, Blanks blanks);
// Where the blanks of the class that end at `end` start; `end` when none comes before it.
uint32_t BlanksBefore(const char* data, uint32_t end, Blanks blanks);

bool IsAsciiLetter(char c);
// Where the control word whose letters end at `nameEnd` starts (its backslash); `nameEnd` when no letters with a
// backslash before them end there.
uint32_t ControlWordStart(const char* data, uint32_t nameEnd);
// The byte at the position as 0-255, -1 at or past the end.
int ByteAt(const char* data, uint32_t length, uint32_t position);
