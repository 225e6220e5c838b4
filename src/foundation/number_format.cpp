/*
 * Writes ints in several notations and reads decimal and hexadecimal text back, keeping no state
 * between calls. The base, Roman and alphabetic writers work on the unsigned magnitude and add the
 * minus sign separately, so the most negative int takes the same path as the rest. The parsers
 * skip to the first usable byte and answer 0 when there is none.
 */
#include "foundation/number_format.h"

#include "foundation/format_string.h"
#include "foundation/hex_bytes.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// |n| without overflow for the most negative int.
uint32_t Magnitude(int n) {
    // Unsigned subtraction wraps, so -2147483648 gives 2147483648, which an int cannot hold.
    return n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
}

} // namespace

CCharString IntToString(int n) {
    return FormatString("%d", n);
}

CCharString UIntToString(unsigned n) {
    return FormatString("%u", n);
}

CCharString HexToString(unsigned n, int digits, bool keepPrefix) {
    // The width counts the "0x": 255 with 4 digits gives "0x00ff". printf writes no prefix for
    // zero, so 0 gives "000000", still four digits after the cut.
    const CCharString text = FormatString("%#0*x", digits + 2, n);
    return keepPrefix ? text : text.Mid(2);
}

CCharString IntToBaseString(int n, int base, const char* digitSet, int width) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    uint32_t b = static_cast<uint16_t>(base);
    if (b > 62)
        b = 62;
    const char* digits = digitSet ? digitSet : kDigits;
    // A digit set shorter than the base would be read past its end.
    const size_t available = std::strlen(digits);
    if (b > available)
        b = static_cast<uint32_t>(available);
    // Zero would divide by zero below; an empty digit set also ends here.
    if (b == 0)
        return CCharString();
    if (width < 1)
        width = 32;

    CCharString field;
    char* end = field.GetBuffer(width) + width;
    char* p = end;
    uint32_t magnitude = Magnitude(n);
    // Digits fill the field from its end, and the body runs once even for 0. In base 1 the
    // magnitude never shrinks, so only the width ends the loop.
    do {
        *--p = digits[magnitude % b];
        magnitude /= b;
    } while (magnitude > 0 && p > end - width);
    const CCharString number(p, static_cast<int>(end - p));
    return n < 0 ? '-' + number : number;
}

CCharString IntToRoman(int n, bool upper) {
    struct Step {
        uint32_t value;
        const char* upper;
        const char* lower;
    };
    static const Step kSteps[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"}, {400, "CD", "cd"},
                                  {100, "C", "c"},  {90, "XC", "xc"},  {50, "L", "l"},  {40, "XL", "xl"},
                                  {10, "X", "x"},   {9, "IX", "ix"},   {5, "V", "v"},   {4, "IV", "iv"},
                                  {1, "I", "i"}};
    CCharString numeral;
    if (n < 0)
        numeral = "-";
    uint32_t magnitude = Magnitude(n);
    for (const Step& step : kSteps) {
        for (; magnitude >= step.value; magnitude -= step.value)
            numeral += upper ? step.upper : step.lower;
    }
    return numeral;
}

CCharString IntToAlpha(int n, bool upper) {
    if (n == 0)
        return CCharString();
    // Counting from zero makes 28 into 27: letter 27 % 26 = 1, repeated 27 / 26 + 1 = 2 times,
    // "bb".
    const uint32_t m = Magnitude(n) - 1;
    uint32_t repeat = m / 26 + 1;
    if (repeat > 100)
        repeat = 100;
    const CCharString letters(static_cast<char>((upper ? 'A' : 'a') + m % 26), static_cast<int>(repeat));
    return n < 0 ? '-' + letters : letters;
}

CCharString CharToString(char c) {
    return CCharString(&c, 1);
}

int StringToInt(const char* text) {
    return text && std::strstr(text, "0x") ? StringToHex(text) : StringToDecimal(text);
}

int StringToDecimal(const char* text) {
    const char* p = text ? std::strpbrk(text, "-+0123456789") : nullptr;
    if (!p)
        return 0;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping at every digit keeps long input from overflowing; the limit is one above
        // INT_MAX so that a negative number can still reach INT_MIN.
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int StringToHex(const char* text) {
    if (!text)
        return 0;
    const char* p = std::strstr(text, "0x");
    // The prefix is skipped first, or the digits would end at its "x" and give 0.
    p = p ? p + 2 : std::strpbrk(text, "0123456789ABCDEFabcdef");
    if (!p)
        return 0;
    const char* end = p;
    while (HexDigitValue(*end) >= 0)
        ++end;
    uint32_t value = 0, weight = 1;
    // After eight digits the weight wraps to 0, so higher digits add nothing.
    for (const char* d = end; d > p; weight *= 16)
        value += static_cast<uint32_t>(HexDigitValue(*--d)) * weight;
    return static_cast<int>(value);
}
