/*
 * Turns a set of state flags into a string of letters and back through one table, whose order is
 * the order of the letters written.
 */
#include "graphics/pictures/file_state_letters.h"

namespace {

struct StateLetter {
    char letter;
    int bit;
};

constexpr StateLetter kStateLetters[] = {{'X', 0x1},  {'N', 0x2},  {'P', 0x4},  {'E', 0x8},
                                         {'U', 0x10}, {'M', 0x40}, {'D', 0x80}, {'R', 0x100}};
constexpr int kPresentBit = 0x4;

} // namespace

int ParseFileStateLetters(const char* text) {
    int flags = 0;
    for (; text && *text; ++text) {
        // The last P or T wins: "XPT" gives 0x1.
        if (*text == 'T') {
            flags &= ~kPresentBit;
            continue;
        }
        for (const StateLetter& letter : kStateLetters) {
            if (letter.letter == *text)
                flags |= letter.bit;
        }
    }
    return flags;
}

std::string FormatFileStateLetters(int flags) {
    std::string text;
    // Flags 0x85 give "XPD" and 0 gives "T"; a bit without a letter, such as 0x20, is dropped.
    for (const StateLetter& letter : kStateLetters) {
        if (letter.bit == kPresentBit)
            text += (flags & kPresentBit) ? 'P' : 'T';
        else if (flags & letter.bit)
            text += letter.letter;
    }
    return text;
}
