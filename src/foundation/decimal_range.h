#pragma once

#include "foundation/decimal.h"

#include <cstdint>

// A range of exact decimals with its width cached as a 16.16 mantissa and a power of ten (width ≈ mantissa / 65536 ×
// 10^exponent). Code that sets a bound directly calls UpdateWidth or UpdateWidthDigits afterwards.
class CDecimalRange {
public:
    CDecimalRange() = default;
    CDecimalRange(const CDecimal& low, const CDecimal& high);

    void Set(const CDecimal& low, const CDecimal& high);
    // The width as a mantissa from 0.1 to below 1 and its magnitude; nothing when both bounds are unset.
    void UpdateWidth();
    // The width as its first n digits before the point and four after it, with the matching exponent.
    void UpdateWidthDigits(int n);
    // Widens the range to hold the other; an unset bound takes the other's.
    void Include(const CDecimalRange& other);
    // Bounds from 16.16 values, then UpdateWidthDigits (n).
    void SetFixed(int32_t low, int32_t high, int n);
    // Moves the bounds by fractions a and b (16.16) of the width: a = b moves the range, a = -b widens or narrows it.
    void Shift(int32_t a, int32_t b, int n);
    // Widens or narrows the range about its middle so that the width lies between the limits; whether it changed.
    bool ClampWidth(const CDecimal& minimum, const CDecimal& maximum);
    // Each bound at its scale as 16.16: too large gives ±32767.0 (−32768.0 when negative), too small or unset 0.
    void GetFixed(int32_t& low, int32_t& high, int16_t lowScale, int16_t highScale) const;
    // Makes both bounds positive for a logarithmic axis, 10^(n/2) apart (10^16 for n = 0) when they were not;
    // whether anything changed.
    bool MakePositive(int16_t n);
    double GetLowDouble() const { return m_low.ToDouble(); }
    double GetHighDouble() const { return m_high.ToDouble(); }

    const CDecimal& GetLow() const { return m_low; }
    const CDecimal& GetHigh() const { return m_high; }
    CDecimal& Low() { return m_low; }
    CDecimal& High() { return m_high; }
    int32_t GetWidthMantissa() const { return m_widthMantissa; }
    int16_t GetWidthExponent() const { return m_widthExponent; }

private:
    CDecimal Width() const;

    CDecimal m_low;
    CDecimal m_high;
    int32_t m_widthMantissa = 0;
    int16_t m_widthExponent = 0;
};
