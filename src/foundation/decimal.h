#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>

// An exact decimal number: a text of digits, the power of ten of its last digit and a sign, so that a number the user
// typed (0.1, 1e-7, 12345678.9) is written back digit for digit and adds without rounding. A number may be unset
// (no digits at all). Parsed and fixed-point values keep the digits they were given, leading and trailing zeros
// included; sums and differences are normalized.
class CDecimal {
public:
    // Answers of the 16.16 conversions.
    enum : int { FIXED_OK = 0, FIXED_UNDERFLOW = 1, FIXED_OVERFLOW = 2, FIXED_UNSET = 3 };
    // The exponent of the logarithm of zero or of a negative number: with digits "1" and the minus sign, minus
    // infinity.
    static constexpr int16_t MINUS_INFINITY_EXPONENT = 32767;

    CDecimal() = default;
    // Parsed from the text; unset for a null text.
    explicit CDecimal(const char* text);
    // Parsed from the string; unset for an empty one.
    explicit CDecimal(const CCharString& text);
    // m × 10^e, normalized.
    CDecimal(int m, int16_t e);
    // The value written with ten significant digits.
    explicit CDecimal(double x);
    CDecimal(const CDecimal&) = default;
    // A copy; a number whose digit text is empty becomes unset.
    CDecimal& operator=(const CDecimal& other);

    // Unset, then parsed from the text when it is not null.
    void SetText(const char* text);
    // Reads an optional sign, digits with an optional point and an optional exponent after leading blanks; the
    // digits are kept as written. Answers where the number ends in the text (at a point not followed by digits).
    const char* Parse(const char* text);
    void SetZero();
    // The 16.16 value v × 10^e, written with its integer part and four decimals (none when they are all zero).
    void SetFixed(int32_t v, int16_t e);
    // num / den through 16.16; unset for den 0.
    void SetRatio(int num, int den);
    // Multiplies by 10^delta.
    void ShiftExponent(int delta);
    // Trailing zeros go into the exponent, then leading zeros are dropped (one digit always stays).
    void Normalize();

    bool IsSet() const { return m_set; }
    bool IsNegative() const { return m_negative; }
    int16_t GetExponent() const { return m_exponent; }
    const std::string& GetDigits() const { return m_digits; }
    // Unset, or every digit 0.
    bool IsZero() const;
    // This number minus the other is negative; false when this number is unset.
    bool IsLess(const CDecimal& other) const;
    // Number of digits plus the exponent: the position just above the top digit; 0 when unset.
    int Magnitude() const;

    CDecimal& operator+=(const CDecimal& other);
    CDecimal& operator-=(const CDecimal& other);

    // The decimal text. Unless `plain`, at most n digits are written (rounded) and numbers whose top digit lies
    // above 10^5 or below 10^-5 take the form "d.dddE±x". Empty when unset.
    void ToText(CCharString& out, int n, bool plain) const;
    double ToDouble() const;
    // The number divided by 10^scale as 16.16 (FIXED_OK); FIXED_OVERFLOW when the integer part exceeds 32767, the
    // value then divided by ten more per digit dropped; FIXED_UNDERFLOW (value 0) when no digit lies within the
    // fraction's reach; FIXED_UNSET with `out` untouched.
    int ToFixed(int32_t& out, int16_t scale) const;
    // The first n digits (padded with zeros) before the point and the next four after it as 16.16, with the
    // exponent that gives the number back: out × 10^outExponent. FIXED_OK or FIXED_UNSET.
    int ToScaledFixed(int32_t& out, int16_t& outExponent, int n) const;
    // Base-10 logarithm with four decimals; minus infinity for zero and negative numbers.
    CDecimal Log10() const;
    // Ten to the power of the number; zero when the number is beyond the 16.16 range.
    CDecimal Pow10() const;
    CCharString Pow10Text() const;
    void SetLog10Of(const char* text);
    void SetPow10Of(const char* text);

private:
    // The digit at a position (power of ten); '0' outside the digits.
    int DigitAt(int position) const;
    int TopPosition() const { return m_exponent + static_cast<int>(m_digits.size()) - 1; }
    // Sum and difference of magnitudes, signs left alone.
    void AddMagnitude(const CDecimal& other);
    void SubtractMagnitude(const CDecimal& other);
    // -1, 0 or 1 as the magnitude of this number is below, equal to or above the other's.
    int CompareMagnitude(const CDecimal& other) const;
    // The digits, lowest position first, of the positions from `low` up, normalized.
    void SetFromPositions(const std::string& reversed, int low);

    std::string m_digits;
    bool m_set = false;
    int16_t m_exponent = 0;
    bool m_negative = false;
};
