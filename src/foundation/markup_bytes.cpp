/*
 * Classifies single bytes of markup and moves positions across runs of them, forwards or
 * backwards. The functions work on offsets into text that need not be terminated, and check the
 * bounds before each read.
 */
#include "foundation/markup_bytes.h"

bool IsBlank(char c, Blanks blanks) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the "<= ' '" tests as
    // control bytes.
    const auto byte = static_cast<unsigned char>(c);
    switch (blanks) {
    case Blanks::NONE:
        return false;
    case Blanks::SPACE:
        return byte == ' ';
    case Blanks::SPACING:
        return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
    case Blanks::C_SPACE:
        return byte == ' ' || (byte >= '\t' && byte <= '\r');
    case Blanks::CONTROL:
        return byte <= ' ';
    case Blanks::CONTROL_IN_LINE:
        return byte <= ' ' && byte != '\r' && byte != '\n';
    }
    return false;
}

uint32_t SkipBlanks(const char* data, uint32_t length, uint32_t position, Blanks blanks) {
    while (position < length && IsBlank(data[position], blanks))
        ++position;
    return position;
}

size_t SkipBlanks(std::string_view text, size_t position, Blanks blanks) {
    while (position < text.size() && IsBlank(text[position], blanks))
        ++position;
    return position;
}

uint32_t BlanksBefore(const char* data, uint32_t end, Blanks blanks) {
    while (end > 0 && IsBlank(data[end - 1], blanks))
        --end;
    return end;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

uint32_t ControlWordStart(const char* data, uint32_t nameEnd) {
    uint32_t p = nameEnd;
    while (p > 0 && IsAsciiLetter(data[p - 1]))
        --p;
    // For "\alpha" with nameEnd 6 the letters start at 1 and the result is 0. In "\a1b" the letter
    // run ending at 4 follows a digit, so 4 comes back.
    return p < nameEnd && p > 0 && data[p - 1] == '\\' ? p - 1 : nameEnd;
}

int ByteAt(const char* data, uint32_t length, uint32_t position) {
    // The unsigned conversion keeps byte 0xFF (255) apart from the -1 that marks the end.
    return position < length ? static_cast<unsigned char>(data[position]) : -1;
}
