#include "editing/paragraph_break.h"

#include <cctype>
#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Whether a blank line follows the line feed at `at`; `end` is then the line feed that ends it.
bool BlankLineFollows(const char* text, uint32_t length, uint32_t at, uint32_t& end) {
    uint32_t i = at + 1;
    while (i < length && IsBlank(text[i]))
        ++i;
    end = i;
    return i < length && text[i] == '\n';
}

bool IsCommand(const char* text, uint32_t length, uint32_t at, const char* name, uint32_t nameLength) {
    const uint32_t end = at + 1 + nameLength;
    return end <= length && text[at] == '\\' && std::memcmp(text + at + 1, name, nameLength) == 0 &&
           (end == length || !IsLetter(text[end]));
}

// Past the blanks, line ends and further "\par"s that follow a break: several of them end one paragraph, as in TeX.
uint32_t SkipBreaks(const char* text, uint32_t length, uint32_t i) {
    for (;;) {
        while (i < length && (IsBlank(text[i]) || text[i] == '\n'))
            ++i;
        if (!IsCommand(text, length, i, "par", 3))
            return i;
        i += 4;
    }
}

} // namespace

uint32_t FindParagraphBreak(const char* text, uint32_t length, uint32_t& resume) {
    resume = length;
    // Inside braces, math or an environment a blank line does not end the pasted paragraph: the part before it
    // could not be read on its own.
    int depth = 0;
    int environments = 0;
    bool math = false;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = text[i];
        const bool outside = depth == 0 && environments == 0 && !math;
        if (c == '\\') {
            if (outside && IsCommand(text, length, i, "par", 3)) {
                resume = SkipBreaks(text, length, i + 4);
                return i;
            }
            if (IsCommand(text, length, i, "begin", 5))
                ++environments;
            else if (IsCommand(text, length, i, "end", 3) && environments > 0)
                --environments;
            else if (i + 1 < length && (text[i + 1] == '[' || text[i + 1] == ']'))
                math = text[i + 1] == '[';
            // An escaped character or a command name is no brace, dollar, comment or line end.
            ++i;
            while (i + 1 < length && IsLetter(text[i]) && IsLetter(text[i + 1]))
                ++i;
        } else if (c == '%') {
            // To the end of the line; the line end itself still ends the line.
            while (i + 1 < length && text[i + 1] != '\n')
                ++i;
        } else if (c == '$') {
            math = !math;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth > 0)
                --depth;
        } else if (c == '\n' && outside) {
            uint32_t end = 0;
            if (BlankLineFollows(text, length, i, end)) {
                resume = SkipBreaks(text, length, end);
                return i;
            }
        }
    }
    return length;
}
