/*
 * Takes an engine variable's name apart into a character code and the text behind it. The form is
 * v, digits, then optionally p and the text, where a q with digits right after the p is skipped:
 * v120pabc and v120pq3abc both give 120 and abc. After a false answer the name is null, but the
 * code may already have been set.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/expr_row.h"

#include <cstring>

namespace {

// The longest digit run and the longest name that are taken apart (each a work area of twelve bytes less its end).
constexpr int CODE_DIGITS_MAX = 11;
constexpr int NAME_TEXT_MAX = 11;

// Compares exactly three bytes, so the tail needs three characters and the length must be at least
// 3.
bool EndsWith(const char* text, int length, const char* tail) {
    return std::memcmp(text + length - 3, tail, 3) == 0;
}

} // namespace

bool CExprRow::DecodeEngineVariable(const char* text, int position, int length, uint16_t& code,
                                    std::unique_ptr<char[]>& name) {
    name.reset();
    if (!text || position < 0 || length < 2)
        return false;
    const char* identifier = text + position;
    // CExprApply::ReadFromHead appends these two suffixes to function names, which are not plain
    // variables.
    if (length >= 4 && (EndsWith(identifier, length, "DIM") || EndsWith(identifier, length, "ODE")))
        return false;
    if (identifier[0] != 'v' || !IsOrderDigit(identifier[1]))
        return false;
    int end = 1;
    while (end < length && IsOrderDigit(identifier[end]))
        ++end;
    const int digits = end - 1;
    if (digits > CODE_DIGITS_MAX)
        return false;
    unsigned value = 0;
    for (int i = 1; i < end && identifier[i] >= '0' && identifier[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(identifier[i] - '0');
    if (value > 0xFFFF)
        return false;
    code = static_cast<uint16_t>(value);
    if (end < length && identifier[end] == 'p') {
        int start = end + 1;
        if (start < length && identifier[start] == 'q') {
            ++start;
            while (start < length && IsOrderDigit(identifier[start]))
                ++start;
        }
        // A p at the very end gives an empty text rather than null.
        const int nameLength = length - start;
        if (nameLength > NAME_TEXT_MAX)
            return false;
        name = std::make_unique<char[]>(nameLength + 1);
        std::memcpy(name.get(), identifier + start, nameLength);
        name[nameLength] = 0;
    }
    return true;
}
