/*
 * Sorts preamble slots into those carried on a comment line and those that are not, and turns slot
 * text into its escaped form and back. Unescaping gives back exactly the bytes that were escaped,
 * because a "^" in the text is itself escaped and so cannot be taken for the start of an escape.
 */
#include "slot_comment.h"

#include "filter_session.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // Upper-case digits are refused, so "^^5E" stays as it stands while "^^5e" becomes "^".
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool IsNumberSlot(int slot) {
    constexpr int kNumberSlots[] = {8, 16, 24, 28, 29, 33, 39, 60};
    for (const int number : kNumberSlots)
        if (slot == number)
            return true;
    return false;
}

bool IsWrittenMode(int value) {
    return value == 1 || value == 2;
}

bool IsCommentSlot(int slot) {
    return !IsNumberSlot(slot) && slot >= 0 && slot < STYLE_FILTER_PREAMBLE_SLOTS &&
           slot != CFilterSession::SLOT_OTHER_LINES && slot != CFilterSession::SLOT_CLASS_LINE &&
           slot != CFilterSession::SLOT_PACKAGES && slot != CFilterSession::SLOT_TRAILER &&
           slot != CFilterSession::SLOT_ENCODING && slot != CFilterSession::SLOT_SAVED_TIME &&
           slot != CFilterSession::SLOT_BYTE_ORDER_MARK && slot != CFilterSession::SLOT_WITHOUT_CLASS_LINE &&
           slot != CFilterSession::SLOT_CLASS_SOURCE;
}

std::string EscapeSlotText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Without the unsigned cast a byte from 0x80 on could be negative and index outside the
        // digit table.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '^') {
            // A line feed, 0x0a, becomes "^^0a": the high half first, then the low one.
            escaped += "^^";
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeSlotText(std::string_view escaped) {
    std::string text;
    text.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        // Both digits must lie inside the text, so a cut "^^0" at its end is copied unchanged.
        if (escaped.compare(i, 2, "^^") == 0 && i + 3 < escaped.size() && HexValue(escaped[i + 2]) >= 0 &&
            HexValue(escaped[i + 3]) >= 0) {
            text += static_cast<char>(HexValue(escaped[i + 2]) * 16 + HexValue(escaped[i + 3]));
            i += 3;
        } else {
            text += escaped[i];
        }
    }
    return text;
}
