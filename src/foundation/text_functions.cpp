/*
 * Small helpers that measure, fold, compare, widen and copy text. They share no state, and the two
 * wide compares differ only in the fold they pass to one common loop.
 */
#include "foundation/text_functions.h"

#include <cctype>
#include <cstring>

int SafeStrLen(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

char* UpperCaseInPlace(char* text) {
    for (char* p = text; p && *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return text;
}

char* LowerCaseInPlace(char* text) {
    for (char* p = text; p && *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    }
    return text;
}

char16_t WideFoldCase(char16_t unit) {
    if (unit < 128)
        return static_cast<char16_t>(std::toupper(unit));
    // These letters lie 32 above their capitals: 233 becomes 201. The gap at 247 is the division
    // sign, which has no capital.
    if ((unit >= 224 && unit <= 246) || (unit >= 248 && unit <= 254))
        return static_cast<char16_t>(unit - 32);
    if (unit == 255)
        return 376;
    if (unit == 378)
        return 377;
    return unit;
}

namespace {

template <typename Fold>
int CompareUnits(const char16_t* a, const char16_t* b, int n, Fold fold) {
    for (int i = 0; i < n; ++i) {
        const char16_t x = fold(a[i]), y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        // Both texts end here. One that ends earlier has already differed at its zero and ranks
        // lower, so neither is read past its terminator.
        if (x == 0)
            return 0;
    }
    return 0;
}

} // namespace

int WideCompareN(const char16_t* a, const char16_t* b, int n) {
    return CompareUnits(a, b, n, [](char16_t u) { return u; });
}

int WideCompareNoCaseN(const char16_t* a, const char16_t* b, int n) {
    return CompareUnits(a, b, n, WideFoldCase);
}

int WidenBytes(const char* bytes, int count, char16_t* units, int size) {
    int copied = 0;
    if (bytes && count > 0) {
        // One unit is kept for the terminator, so size must be at least 1. Ten bytes into four
        // units copy three.
        copied = count < size - 1 ? count : size - 1;
        for (int i = 0; i < copied; ++i)
            units[i] = static_cast<unsigned char>(bytes[i]);
    }
    units[copied] = 0;
    return copied;
}

void CopyToHeapText(const char* text, char*& block, int& size) {
    const int length = SafeStrLen(text);
    if (size < length + 1 || !block) {
        // The old block is freed before the copy, so text must not point into it.
        delete[] block;
        block = new char[length + 1];
        size = length + 1;
    }
    std::memcpy(block, text ? text : "", length);
    block[length] = 0;
}
