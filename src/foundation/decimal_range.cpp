/*
 * Holds an interval between two decimal bounds together with its width as a 16.16 mantissa and a
 * power of ten. The bounds are the source and the width is derived from them, so the methods that
 * move a bound refresh the width before returning. Shift and ClampWidth start from that stored
 * width, so it has to be current when they are called. Ranges with unset bounds are allowed; some
 * methods then do nothing.
 */
#include "foundation/decimal_range.h"

#include "foundation/fixed_point.h"

#include <algorithm>

namespace {

constexpr int32_t FIXED_HIGHEST = 0x7FFF0000;
constexpr int32_t FIXED_LOWEST = INT32_MIN;

// An overflow is answered with the end of the range on the bound's side, because the value ToFixed
// leaves then has been scaled down by further tens. Underflow and unset bounds give 0.
int32_t ClampedFixed(const CDecimal& bound, int16_t scale) {
    int32_t value = 0;
    switch (bound.ToFixed(value, scale)) {
    case CDecimal::FIXED_OK:
        return value;
    case CDecimal::FIXED_OVERFLOW:
        return bound.IsNegative() ? FIXED_LOWEST : FIXED_HIGHEST;
    default:
        return 0;
    }
}

bool IsNonPositive(const CDecimal& value) {
    return value.IsZero() || value.IsNegative();
}

} // namespace

CDecimalRange::CDecimalRange(const CDecimal& low, const CDecimal& high) : m_low(low), m_high(high) {
    UpdateWidth();
}

void CDecimalRange::Set(const CDecimal& low, const CDecimal& high) {
    m_low = low;
    m_high = high;
    UpdateWidth();
}

CDecimal CDecimalRange::Width() const {
    CDecimal width(m_high);
    width -= m_low;
    return width;
}

void CDecimalRange::UpdateWidth() {
    if (!m_low.IsSet() && !m_high.IsSet())
        return;
    const CDecimal width = Width();
    // The width's digits all fall below the point: bounds 20 and 145 give 125, stored as 0.125
    // with exponent 3. A single unset bound counts as zero.
    m_widthExponent = static_cast<int16_t>(std::clamp(width.Magnitude(), -32768, 32767));
    width.ToFixed(m_widthMantissa, m_widthExponent);
}

void CDecimalRange::UpdateWidthDigits(int n) {
    if (!m_low.IsSet() && !m_high.IsSet())
        return;
    // Puts n digits before the point instead: a width of 125 with n = 1 is stored as 1.25 with
    // exponent 2.
    Width().ToScaledFixed(m_widthMantissa, m_widthExponent, n);
}

void CDecimalRange::Include(const CDecimalRange& other) {
    bool changed = false;
    // An unset bound of the other range changes nothing, while an unset bound here takes the
    // other's value.
    if (other.m_high.IsSet() && (!m_high.IsSet() || m_high.IsLess(other.m_high))) {
        m_high = other.m_high;
        changed = true;
    }
    if (other.m_low.IsSet() && (!m_low.IsSet() || other.m_low.IsLess(m_low))) {
        m_low = other.m_low;
        changed = true;
    }
    if (changed)
        UpdateWidth();
}

void CDecimalRange::SetFixed(int32_t low, int32_t high, int n) {
    m_low.SetFixed(low, 0);
    m_high.SetFixed(high, 0);
    UpdateWidthDigits(n);
}

// Moves the bounds by the 16.16 fractions a and b of the width. Both steps use the width from
// before the move, as it is refreshed only at the end: 0 to 100 with a and b at 0.25 becomes 25 to
// 125.
void CDecimalRange::Shift(int32_t a, int32_t b, int n) {
    if (!m_low.IsSet() || !m_high.IsSet())
        return;
    CDecimal step;
    step.SetFixed(FixMulDiv(a, m_widthMantissa, FIX_ONE), m_widthExponent);
    m_low += step;
    step.SetFixed(FixMulDiv(b, m_widthMantissa, FIX_ONE), m_widthExponent);
    m_high += step;
    UpdateWidthDigits(n);
}

bool CDecimalRange::ClampWidth(const CDecimal& minimum, const CDecimal& maximum) {
    if (!m_low.IsSet() || !m_high.IsSet() || !minimum.IsSet() || !maximum.IsSet())
        return false;
    CDecimal width;
    width.SetFixed(m_widthMantissa, m_widthExponent);
    // Half the difference between the width and the limit, moved onto each bound.
    const auto half = [](CDecimal difference) {
        int32_t value = 0;
        difference.ToFixed(value, 0);
        CDecimal result;
        result.SetFixed(value >> 1, 0);
        return result;
    };
    // The minimum is tested first and wins if the limits contradict each other. For 4 to 6 with
    // minimum 5, half of the missing 3 goes to each side, giving 2.5 to 7.5.
    if (width.IsLess(minimum)) {
        CDecimal difference(minimum);
        difference -= width;
        const CDecimal h = half(difference);
        m_low -= h;
        m_high += h;
    } else if (maximum.IsLess(width)) {
        CDecimal difference(width);
        difference -= maximum;
        const CDecimal h = half(difference);
        m_low += h;
        m_high -= h;
    } else {
        return false;
    }
    // Only the mantissa is computed anew; the stored exponent stays as it was.
    Width().ToFixed(m_widthMantissa, m_widthExponent);
    return true;
}

void CDecimalRange::GetFixed(int32_t& low, int32_t& high, int16_t lowScale, int16_t highScale) const {
    low = ClampedFixed(m_low, lowScale);
    high = ClampedFixed(m_high, highScale);
}

bool CDecimalRange::MakePositive(int16_t n) {
    const int16_t b = n != 0 ? static_cast<int16_t>(n / 2) : 16;
    bool changed = false;
    if (IsNonPositive(m_high)) {
        m_high = CDecimal(1, b);
        changed = true;
    }
    // The low bound is tested after the high one is settled, since it is derived from it: with n =
    // 6, bounds -5 and -2 become 1 and 1000, while 0 and 500 become 0.5 and 500.
    if (IsNonPositive(m_low) || !m_low.IsLess(m_high)) {
        m_low = m_high;
        m_low.ShiftExponent(-b);
        UpdateWidth();
        return true;
    }
    if (changed)
        UpdateWidth();
    return changed;
}
