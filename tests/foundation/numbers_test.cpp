/*
 * Checks the number types, from exact decimals through 16.16 fixed point to page units, entry
 * field values and times, largely with tables of input and expected result. A decimal holds
 * digits, a power of ten and a sign, and a range pairs two of them. Fixed-point values are 32-bit
 * integers in which 65536 stands for 1.0, and the geometry works on them. Many expected values sit
 * on a rounding border, so a changed order of multiplying, dividing and rounding shows up here.
 * Random runs use fixed seeds and compare with independent arithmetic.
 */
#include "fixed_value.h"

#include "foundation/char_string.h"
#include "foundation/decimal.h"
#include "foundation/decimal_range.h"
#include "foundation/fix_geometry.h"
#include "foundation/fixed_point.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/number_format.h"
#include "foundation/page_units.h"
#include "foundation/time_value.h"
#include "foundation/unit_value.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>

namespace {

// The defaults allow 16 digits and an exponent; plain asks for digits and a point alone, so 1E-7
// is written as 0.0000001.
std::string Text(const CDecimal& number, int n = 16, bool plain = false) {
    CCharString out;
    number.ToText(out, n, plain);
    return out.GetString();
}

// Parsing keeps zeros as typed, so the tests of the short written form normalize first.
CDecimal Normalized(const char* text) {
    CDecimal number(text);
    number.Normalize();
    return number;
}

TEST(Decimal, ParseKeepsTheDigitsAsWritten) {
    // Digits are stored without the point, and the exponent makes up for it: "-12.50e2" keeps 1250
    // with exponent 2 − 2 = 0. A point or an "e" without a digit behind it is not consumed, so
    // "5.E3" stops after the 5 and its exponent is not read.
    const struct {
        const char* text;
        const char* digits;
        int exponent;
        bool negative;
        int consumed;
    } cases[] = {
        {"  -12.50e2", "1250", 0, true, 10},
        {"5.E3", "5", 0, false, 1},
        {"0.000001", "0000001", -6, false, 8},
        {"+1e-7x", "1", -7, false, 5},
        {"12345678.9", "123456789", -1, false, 10},
        {"3e", "3", 0, false, 1},
        {"abc", "", 0, false, 0},
    };
    for (const auto& c : cases) {
        CDecimal number;
        // Parse returns the first character it did not use; for "abc" that is the start of the
        // text, and the number stays without digits.
        const char* end = number.Parse(c.text);
        EXPECT_EQ(number.GetDigits(), c.digits) << c.text;
        EXPECT_EQ(number.GetExponent(), c.exponent) << c.text;
        EXPECT_EQ(number.IsNegative(), c.negative) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

TEST(Decimal, TypedBoundsSurviveTextToNumberToText) {
    // In this list 1E-7 is the one text with an exponent, and plain writing spells it out; the
    // others must come back exactly as typed.
    for (const char* text : {"0.1", "12345678.9", "-0.000001", "1E-7", "123456", "1200", "0.00123", "-1250"})
        EXPECT_EQ(Text(CDecimal(text), 99, true), std::string(text).find('E') == std::string::npos ? text : "0.0000001")
            << text;
    // Written back in the exponent form once normalized, and read back the same.
    for (const char* text : {"1E-7", "1.234567E6", "-2.5E-9"}) {
        const CDecimal number = Normalized(text);
        EXPECT_EQ(Text(number), text);
        EXPECT_EQ(Text(Normalized(Text(number).c_str())), text);
    }
}

TEST(Decimal, WritesNormalizedNumbers) {
    // With n = 4 the digits are rounded, and a carry may lengthen the number: 9.9996 becomes 10.00
    // and is written as 1.000E1, still with four digits. With n = 16 the exponent form appears for
    // seven digits and for 0.000001, but not for six digits or 0.00123.
    const struct {
        const char* text;
        int n;
        const char* written;
    } cases[] = {
        {"1200", 16, "1200"},          {"0.00123", 16, "0.00123"}, {"123456", 16, "123456"},
        {"1234567", 16, "1.234567E6"}, {"0.000001", 16, "1E-6"},   {"3.14159265", 4, "3.142E0"},
        {"9.9996", 4, "1.000E1"},      {"-9.9996", 4, "-1.000E1"}, {"0", 16, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(Normalized(c.text), c.n), c.written) << c.text;
    EXPECT_EQ(Text(CDecimal()), "");
}

TEST(Decimal, AdditionAndSubtractionAreExact) {
    // Sums lose their trailing zeros, so 99.99 + 0.01 is stored as digit 1 with exponent 2. The
    // sum of 1E20 and 1E-20 takes 41 digits, far more than a double can hold, and must still be
    // complete.
    const struct {
        const char* a;
        char op;
        const char* b;
        std::string digits;
        int exponent;
        bool negative;
    } cases[] = {
        {"0.1", '+', "0.2", "3", -1, false},
        {"1", '-', "1", "0", 0, false},
        {"0.5", '-', "0.75", "25", -2, true},
        {"99.99", '+', "0.01", "1", 2, false},
        {"-5", '+', "3", "2", 0, true},
        {"-5", '+', "7", "2", 0, false},
        {"5", '+', "-7", "2", 0, true},
        {"-2", '-', "3", "5", 0, true},
        {"2", '-', "-3", "5", 0, false},
        {"1E20", '+', "1E-20", "1" + std::string(39, '0') + "1", -20, false},
        // Adding zero leaves the digits as parsed.
        {"0.1", '+', "0", "01", -1, false},
    };
    for (const auto& c : cases) {
        CDecimal a(c.a);
        if (c.op == '+')
            a += CDecimal(c.b);
        else
            a -= CDecimal(c.b);
        EXPECT_EQ(a.GetDigits(), c.digits) << c.a << c.op << c.b;
        EXPECT_EQ(a.GetExponent(), c.exponent) << c.a << c.op << c.b;
        EXPECT_EQ(a.IsNegative(), c.negative) << c.a << c.op << c.b;
    }
    // An unset number takes the other side, or starts from zero when subtracting.
    CDecimal unset;
    unset += CDecimal("0.25");
    EXPECT_EQ(Text(unset), "0.25");
    CDecimal minus;
    minus -= CDecimal("0.25");
    EXPECT_EQ(Text(minus), "-0.25");
    // Adding a tenth a thousand times stays exact.
    CDecimal sum("0");
    for (int i = 0; i < 1000; ++i)
        sum += CDecimal("0.1");
    EXPECT_EQ(Text(sum), "100");
}

TEST(Decimal, ComparesAndMeasures) {
    EXPECT_TRUE(CDecimal("0.1").IsLess(CDecimal("0.2")));
    EXPECT_FALSE(CDecimal("0.2").IsLess(CDecimal("0.2")));
    EXPECT_TRUE(CDecimal("-3").IsLess(CDecimal("-2")));
    // An unset number is not less than anything set, although it counts as zero in IsZero.
    EXPECT_FALSE(CDecimal().IsLess(CDecimal("1")));
    EXPECT_TRUE(CDecimal().IsZero());
    EXPECT_TRUE(CDecimal("0.000").IsZero());
    // Magnitude counts the digits before the point.
    EXPECT_EQ(CDecimal("123.4").Magnitude(), 3);
    EXPECT_EQ(CDecimal().Magnitude(), 0);
    EXPECT_TRUE(CDecimal(-2.5).IsNegative());
    EXPECT_EQ(Text(CDecimal(-2.5)), "-2.5");
    // The second argument is a power of ten: −1200 × 10^3.
    EXPECT_EQ(Text(CDecimal(-1200, 3)), "-1.2E6");
    EXPECT_DOUBLE_EQ(CDecimal("-12.5e2").ToDouble(), -1250.0);
    // Copying a number without digits leaves it unset.
    CDecimal empty("abc");
    CDecimal copy;
    copy = empty;
    EXPECT_FALSE(copy.IsSet());
}

TEST(Decimal, FixedPointConversions) {
    // The scale divides by a power of ten, so "250" with scale 2 gives 2.5. The conversion
    // truncates: 0.0001 × 65536 = 6.55 gives 6. An overflow still writes a value, for 123456 that
    // of 12345.6. The value 0.000001 becomes 0 with status OK, whereas 0.0000001 is reported as
    // underflow.
    const struct {
        const char* text;
        int scale;
        int status;
        int32_t value;
    } cases[] = {
        {"123456", 0, CDecimal::FIXED_OVERFLOW, 12345 * 65536 + 6 * 65536 / 10},
        {"123.456", 0, CDecimal::FIXED_OK, 123 * 65536 + 456 * 65536 / 1000},
        {"0.0000001", 0, CDecimal::FIXED_UNDERFLOW, 0},
        {"0.000001", 0, CDecimal::FIXED_OK, 0},
        {"0.0001", 0, CDecimal::FIXED_OK, 6},
        {"-1.5", 0, CDecimal::FIXED_OK, -98304},
        {"250", 2, CDecimal::FIXED_OK, Fix(2.5)},
        {"0", 0, CDecimal::FIXED_OK, 0},
    };
    for (const auto& c : cases) {
        // Starts at −1 so that a zero result has to be written to pass.
        int32_t value = -1;
        EXPECT_EQ(CDecimal(c.text).ToFixed(value, static_cast<int16_t>(c.scale)), c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t untouched = 7;
    EXPECT_EQ(CDecimal().ToFixed(untouched, 0), CDecimal::FIXED_UNSET);
    EXPECT_EQ(untouched, 7);

    CDecimal fixed;
    fixed.SetFixed(Fix(1.5), 0);
    // Four decimals are kept, so 1.5 is stored as 15000 with exponent −4.
    EXPECT_EQ(fixed.GetDigits(), "15000");
    EXPECT_EQ(fixed.GetExponent(), -4);
    // Here the scale multiplies, the reverse of ToFixed: −2 × 10^3.
    fixed.SetFixed(Fix(-2), 3);
    EXPECT_EQ(Text(fixed), "-2000");
    fixed.SetRatio(1, 4);
    EXPECT_EQ(Text(fixed, 16, true), "0.2500");
    // A zero divisor leaves the number unset instead of failing.
    fixed.SetRatio(1, 0);
    EXPECT_FALSE(fixed.IsSet());

    int32_t scaled = 0;
    int16_t exponent = 0;
    // Mantissa and exponent belong together: 100 × 10^−1 is the 10 that went in.
    EXPECT_EQ(CDecimal("10").ToScaledFixed(scaled, exponent, 3), CDecimal::FIXED_OK);
    EXPECT_EQ(scaled, 100 * 65536);
    EXPECT_EQ(exponent, -1);
    EXPECT_EQ(CDecimal().ToScaledFixed(scaled, exponent, 3), CDecimal::FIXED_UNSET);
}

TEST(Decimal, LogarithmAndPowerOfTen) {
    EXPECT_EQ(Text(CDecimal("1000").Log10()), "3");
    // Zero and negative numbers have no logarithm; they give a negative number whose exponent
    // marks minus infinity, which a caller can recognise.
    for (const char* text : {"0", "-5"}) {
        const CDecimal log = CDecimal(text).Log10();
        EXPECT_TRUE(log.IsNegative()) << text;
        EXPECT_EQ(log.GetDigits(), "1") << text;
        EXPECT_EQ(log.GetExponent(), CDecimal::MINUS_INFINITY_EXPONENT) << text;
    }
    EXPECT_NEAR(CDecimal("0.05").Log10().ToDouble(), std::log10(0.05), 1e-3);
    EXPECT_NEAR(CDecimal("2.5").Log10().ToDouble(), std::log10(2.5), 1e-3);
    EXPECT_EQ(Text(CDecimal("2").Pow10()), "100");
    EXPECT_NEAR(CDecimal("-1.5").Pow10().ToDouble(), 0.0316, 1e-4);
    // A power too large to represent comes back as 0, so a zero result is not a small number here.
    EXPECT_EQ(Text(CDecimal("123456").Pow10()), "0");
    EXPECT_EQ(std::string(CDecimal("3").Pow10Text().GetString()), "1000");
    CDecimal number;
    number.SetLog10Of("100");
    EXPECT_EQ(Text(number), "2");
    number.SetPow10Of("0");
    EXPECT_EQ(Text(number), "1");
}

TEST(DecimalRange, MakePositiveForLogarithmicAxes) {
    // Neither bound is positive, so nothing of the range can be kept and 1 to 1E16 takes its
    // place.
    CDecimalRange range(CDecimal("-5"), CDecimal("0"));
    EXPECT_TRUE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "1");
    EXPECT_EQ(Text(range.GetHigh()), "1E16");

    // A positive upper bound stays, and the lower one is set 16 powers of ten below it.
    range.Set(CDecimal("-1"), CDecimal("1"));
    EXPECT_TRUE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "1E-16");
    EXPECT_EQ(Text(range.GetHigh()), "1");

    range.Set(CDecimal("2"), CDecimal("5"));
    EXPECT_FALSE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "2");
}

TEST(DecimalRange, ShiftsByFractionsOfItsWidth) {
    CDecimalRange range(CDecimal("0"), CDecimal("10"));
    range.UpdateWidthDigits(3);
    CDecimalRange moved(range);
    // The factors are 16.16 fractions of the width, one for each bound. Equal factors move the
    // range, 0 + 5 and 10 + 5; opposite ones, as further down, widen it to −5 and 15.
    moved.Shift(Fix(0.5), Fix(0.5), 3);
    EXPECT_EQ(Text(moved.GetLow()), "5");
    EXPECT_EQ(Text(moved.GetHigh()), "15");
    range.Shift(-Fix(0.5), Fix(0.5), 3);
    EXPECT_EQ(Text(range.GetLow()), "-5");
    EXPECT_EQ(Text(range.GetHigh()), "15");
}

TEST(DecimalRange, ClampsItsWidth) {
    CDecimalRange range(CDecimal("0"), CDecimal("1"));
    EXPECT_FALSE(range.ClampWidth(CDecimal("0.1"), CDecimal("5")));
    // The width 1 is below the minimum of 2, so the range grows evenly around its middle: 0.5 − 1
    // and 0.5 + 1.
    EXPECT_TRUE(range.ClampWidth(CDecimal("2"), CDecimal("10")));
    EXPECT_NEAR(range.GetLowDouble(), -0.5, 1e-3);
    EXPECT_NEAR(range.GetHighDouble(), 1.5, 1e-3);

    CDecimalRange wide(CDecimal("0"), CDecimal("20"));
    // Too wide is handled the same way: 20 is cut to 10 around the middle 10.
    EXPECT_TRUE(wide.ClampWidth(CDecimal("2"), CDecimal("10")));
    EXPECT_NEAR(wide.GetLowDouble(), 5, 1e-2);
    EXPECT_NEAR(wide.GetHighDouble(), 15, 1e-2);
    EXPECT_FALSE(CDecimalRange().ClampWidth(CDecimal("1"), CDecimal("2")));
}

TEST(DecimalRange, BoundsAsFixedPointAndInclusion) {
    CDecimalRange range(CDecimal("-40000"), CDecimal("2.5"));
    int32_t low = 0;
    int32_t high = 0;
    // Bounds outside the 16.16 range are clamped rather than wrapped: −40000 becomes the smallest
    // value, and 40000 becomes 0x7FFF0000, which is exactly 32767.0 and not INT32_MAX.
    range.GetFixed(low, high, 0, 0);
    EXPECT_EQ(low, INT32_MIN);
    EXPECT_EQ(high, Fix(2.5));
    CDecimalRange(CDecimal("40000"), CDecimal("1e-9")).GetFixed(low, high, 0, 0);
    EXPECT_EQ(low, 0x7FFF0000);
    EXPECT_EQ(high, 0);

    // An empty range takes over the first one included; after that the bounds can only move
    // outwards.
    CDecimalRange all;
    all.Include(CDecimalRange(CDecimal("1"), CDecimal("2")));
    all.Include(CDecimalRange(CDecimal("-1"), CDecimal("1.5")));
    EXPECT_EQ(Text(all.GetLow()), "-1");
    EXPECT_EQ(Text(all.GetHigh()), "2");

    range.SetFixed(Fix(1), Fix(3), 3);
    EXPECT_EQ(Text(range.GetHigh()), "3");
    EXPECT_DOUBLE_EQ(range.GetHighDouble(), 3.0);
}

// a × b / c rounded half away from zero, from long double arithmetic (exact for the magnitudes used below).
int32_t ReferenceMulDiv(int32_t a, int32_t b, int32_t c) {
    const long double q = static_cast<long double>(a) * b / c;
    // Negative quotients are rounded by their magnitude, since floor(−1.5 + 0.5) would give −1
    // where −2 is wanted.
    return static_cast<int32_t>(q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L));
}

} // namespace

TEST(FixedPoint, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(FixMulDiv(3, 1, 2), 2);
    EXPECT_EQ(FixMulDiv(-3, 1, 2), -2);
    EXPECT_EQ(FixMulDiv(3, -1, 2), -2);
    EXPECT_EQ(FixMulDiv(3, 1, -2), -2);
    EXPECT_EQ(FixMulDiv(-3, -1, 2), 2);
    EXPECT_EQ(FixMulDiv(5, 1, 3), 2) << "5/3 = 1.67";
    EXPECT_EQ(FixMulDiv(4, 1, 3), 1) << "4/3 = 1.33";
    EXPECT_EQ(FixMulDiv(5, 7, 0), 0);
    EXPECT_EQ(FixMulDiv(65536, 65536, 65536), 65536);
    // The magnitude of INT32_MIN, 2^31, does not fit a signed 32-bit number, so the signs have to
    // be taken off in unsigned arithmetic.
    EXPECT_EQ(FixMulDiv(INT32_MIN, 1, -2), 1 << 30);
}

TEST(FixedPoint, MulDivAnswersZeroWhenTheQuotientDoesNotFit) {
    EXPECT_EQ(FixMulDiv(1 << 20, 1 << 20, 1), 0) << "2^40 does not fit";
    // With b and c of 16 bits the quotient must stay below 2^30 ...
    EXPECT_EQ(FixMulDiv(1 << 29, 2, 1), 0);
    // The largest result on this side of the limit: 2^30 − 2 passes, and one more in the first
    // factor gives 0.
    EXPECT_EQ(FixMulDiv((1 << 29) - 1, 2, 1), (1 << 30) - 2);
    // ... otherwise below 2^32 (results past 2^31 wrap; callers stay below 2^30).
    EXPECT_EQ(FixMulDiv(1 << 29, 65536 * 2, 65536), 1 << 30);
    // The quotient is 2^30 × 2^18 / 2^16 = 2^32, the first value past the wider limit.
    EXPECT_EQ(FixMulDiv(1 << 30, 65536 * 4, 65536), 0);
}

TEST(FixedPoint, MulDivAgreesWithExactArithmetic) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> value(-(1 << 20), 1 << 20), divisor(-70000, 70000);
    for (int i = 0; i < 20000; ++i) {
        // Dividing b by 64 keeps it within ±16384, so the product stays within 2^34 and many
        // quotients fall below the limits.
        const int32_t a = value(random), b = value(random) / 64, c = divisor(random);
        if (c == 0)
            continue;
        const long double q = std::fabs(static_cast<long double>(a) * b / c);
        // Repeats the choice between the two limits, because quotients beyond them are answered
        // with 0 and cannot be compared. In the wider case the bound used is 2^31 − 1, as the
        // reference returns a signed number.
        const bool shortForm = b >= 0 && b <= 65535 && c >= 0 && c <= 65535;
        if (q >= (shortForm ? 1073741824.0L : 2147483647.0L))
            continue;
        ASSERT_EQ(FixMulDiv(a, b, c), ReferenceMulDiv(a, b, c)) << a << " * " << b << " / " << c;
    }
}

TEST(FixedPoint, Mul64GivesTheExactProduct) {
    int32_t high;
    uint32_t low;
    FixMul64(131071, 131071, high, low);
    // (2^17 − 1)² is slightly less than 2^34 = 4 × 2^32, so the upper word is 3.
    EXPECT_EQ(high, 3);
    EXPECT_EQ((static_cast<uint64_t>(high) << 32) | low, 131071ull * 131071ull);
    FixMul64(-2, 3, high, low);
    // The sign fills the upper word, and the lower word holds the two's complement bits.
    EXPECT_EQ(high, -1);
    EXPECT_EQ(low, static_cast<uint32_t>(-6));
    FixMul64(INT32_MIN, INT32_MIN, high, low);
    EXPECT_EQ(high, 1 << 30);
    EXPECT_EQ(low, 0u);
}

TEST(FixedPoint, Sqrt64IsTheIntegerSquareRoot) {
    // The arguments are the upper and the lower word, so this is the root of 2^32. The root is
    // rounded down, as 15 giving 3 shows.
    EXPECT_EQ(FixSqrt64(1, 0), 65536u);
    EXPECT_EQ(FixSqrt64(0, 2), 1u);
    EXPECT_EQ(FixSqrt64(0, 0), 0u);
    EXPECT_EQ(FixSqrt64(0, 16), 4u);
    EXPECT_EQ(FixSqrt64(0, 15), 3u);
    EXPECT_EQ(FixSqrt64(0xFFFFFFFFu, 0xFFFFFFFFu), 4294967295u);
    std::mt19937_64 random(3);
    for (int i = 0; i < 1000; ++i) {
        // The shift of 0 to 59 bits brings in values of all sizes, which plain 64-bit random
        // numbers would hardly contain.
        const uint64_t v = random() >> (i % 60);
        const uint64_t r = FixSqrt64(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v));
        // The two checks together say that r is the largest integer whose square does not exceed
        // v.
        ASSERT_LE(r * r, v);
        ASSERT_GT((r + 1) * (r + 1), v);
    }
}

TEST(FixedPoint, SineAndCosineOfTheTable) {
    EXPECT_EQ(FixSin(0, 0), 0);
    EXPECT_EQ(FixSin(5, 0), 5712);
    EXPECT_EQ(FixSin(30, 0), 32768);
    EXPECT_EQ(FixSin(85, 0), 65287);
    EXPECT_EQ(FixSin(90, 0), 65536);
    EXPECT_EQ(FixSin(-30, 0), -32768);
    EXPECT_EQ(FixSin(210, 0), -32768);
    EXPECT_EQ(FixSin(150, 0), 32768);
    EXPECT_EQ(FixSin(390, 0), 32768);
    // Lies between table points: 7984 is what FixInterpolate3 gives for 420 minutes in the
    // interpolation test below, while the true sine would give 7986.8. Replacing the method by a
    // more exact one would change this number.
    EXPECT_EQ(FixSin(7, 0), 7984);
    EXPECT_EQ(FixSin(12, 0), 13634);
    EXPECT_EQ(FixCos(60, 0), 32768);
    EXPECT_EQ(FixCos(0, 0), 65536);
    EXPECT_EQ(FixCos(59, 30), FixSin(30, 30));
    EXPECT_EQ(FixCos(-59, 30), FixCos(59, 30)) << "the cosine of -59° 30' is that of 59° 30'";
    EXPECT_EQ(FixCos(-60, 0), 32768);
}

TEST(FixedPoint, SineStaysCloseToTheRealOne) {
    for (int degrees = -360; degrees <= 360; ++degrees) {
        for (int minutes = 0; minutes < 60; minutes += 7) {
            // The minutes count away from zero, so −59 and 30 mean −59.5°. The sign sits on the
            // degrees, and an angle between −1° and 0° therefore cannot be passed in this form.
            const double angle = (std::abs(degrees) + minutes / 60.0) * (degrees < 0 ? -1 : 1);
            const double expected = 65536 * std::sin(angle * std::numbers::pi / 180);
            ASSERT_NEAR(FixSin(static_cast<int16_t>(degrees), static_cast<uint16_t>(minutes)), expected, 16)
                << degrees << "° " << minutes << "'";
        }
    }
}

TEST(FixedPoint, CommonLogarithm) {
    EXPECT_EQ(FixLog10(Fix(2.0)), 19728);
    // Whole powers of ten just add 65536 each: 65536 + 19728 = 85264.
    EXPECT_EQ(FixLog10(Fix(20.0)), 85264);
    EXPECT_EQ(FixLog10(Fix(0.5)), -19728);
    EXPECT_EQ(FixLog10(Fix(1.0)), 0);
    EXPECT_EQ(FixLog10(Fix(10.0)), 65536);
    EXPECT_EQ(FixLog10(Fix(100.0)), 2 * 65536);
    EXPECT_EQ(FixLog10(-1), 0x7FFF);
    // The comparison uses the converted Fix(x), not x: 0.01 becomes about 655 units, or 0.009995,
    // and that rounding must not count as an error of the logarithm. The factor 1.37 spreads the
    // samples evenly on a logarithmic scale.
    for (double x = 0.01; x < 30000; x *= 1.37)
        EXPECT_NEAR(FixLog10(Fix(x)), 65536 * std::log10(Fix(x) / 65536.0), 200) << x; // within 0.003
}

TEST(FixedPoint, PowerOfTen) {
    EXPECT_EQ(FixPow10(Fix(0.5)), 207243);
    EXPECT_EQ(FixPow10(0), 65536);
    // The whole part multiplies the power of the fraction: 100 times the rounded 10^0.5, so its
    // rounding error is multiplied too.
    EXPECT_EQ(FixPow10(Fix(2.5)), 100 * 207243);
    EXPECT_EQ(FixPow10(Fix(4.0)), 10000 * 65536);
    EXPECT_EQ(FixPow10(Fix(4.5)), INT32_MAX);
    // 10^−5.5 × 65536 is about 0.2, which is less than half a unit.
    EXPECT_EQ(FixPow10(Fix(-5.5)), 0);
    EXPECT_EQ(FixPow10(Fix(-1.0)), 6554) << "0.1 rounded to 16.16";
    for (int32_t x = 0; x < 65536; x += 97) {
        const double expected = 65536 * std::pow(10.0, x / 65536.0);
        EXPECT_NEAR(FixPow10(x), expected, expected / 2000) << x; // within 0.05 %
    }
}

TEST(FixedPoint, InterpolationRoundsEveryFactor) {
    // The points are 0°, 5° and 10° in minutes of arc with their sines in 16.16, so 420 means 7°.
    // The first point contributes nothing because its value is 0.
    const int32_t xs[3] = {0, 300, 600};
    const int32_t ys[3] = {0, 5712, 11380};
    // 5712 × 420/300 = 7996.8 → 7997, × (−180)/(−300) = 4798.2 → 4798; 11380 × 420/600 = 7966, × 120/300 = 3186.4 →
    // 3186.
    EXPECT_EQ(FixInterpolate3(420, 3, xs, ys), 4798 + 3186);
    EXPECT_EQ(FixInterpolate3(300, 3, xs, ys), 5712) << "at a point, its value";
}

TEST(FixGeometry, PointInABoxSpannedEitherWay) {
    const FixPoint p{5, 5};
    EXPECT_TRUE(p.IsInBox({0, 0}, {10, 10}));
    // The two corners may be given in either order on each axis.
    EXPECT_TRUE(p.IsInBox({10, 0}, {0, 10}));
    EXPECT_TRUE(p.IsInBox({5, 5}, {5, 5})) << "the box is closed";
    EXPECT_FALSE(p.IsInBox({6, 0}, {10, 10}));
    EXPECT_FALSE(p.IsInBox({0, 10}, {10, 6}));
}

TEST(FixGeometry, RectangleOfABox) {
    // The fields are left, top, right and bottom, with y growing upwards. From the reference point
    // the box reaches 20 up, 5 down and 30 to the right: 50 + 20 = 70, 50 − 5 = 45, 100 + 30 =
    // 130.
    EXPECT_EQ(FixRect::FromBox({100, 50}, 20, 5, 30), (FixRect{100, 70, 130, 45}));
}

TEST(FixGeometry, UnionKeepsTheOrientation) {
    FixRect r{0, 10, 10, 0};
    r.Union({5, 20, 20, 5});
    EXPECT_EQ(r, (FixRect{0, 20, 20, 0}));

    FixRect reversed{10, 0, 0, 10}; // left > right, top < bottom
    reversed.Union({5, 20, 20, 5});
    // L = min(10, 5) = 5, R = max(0, 20) = 20, T = max(0, 20) = 20, B = min(10, 5) = 5.
    EXPECT_EQ(reversed, (FixRect{20, 5, 5, 20}));
}

TEST(FixGeometry, ClipToTheOtherExtent) {
    FixRect r{0, 10, 10, 0};
    r.ClipTo({5, 20, 20, 5});
    EXPECT_EQ(r, (FixRect{5, 10, 10, 5}));

    FixRect upsideDown{0, 0, 10, 10};
    // The result keeps the orientation of the clipped rectangle and not that of the other: y runs
    // from 5 to 10 here, and top stays the smaller value.
    upsideDown.ClipTo({5, 20, 20, 5});
    EXPECT_EQ(upsideDown, (FixRect{5, 5, 10, 10}));

    FixRect reversed{10, 10, 0, 0};
    reversed.ClipTo({20, 5, 5, 20});
    EXPECT_EQ(reversed, (FixRect{10, 10, 5, 5}));

    FixRect apart{0, 10, 10, 0};
    // Edges that have crossed look just like a rectangle with reversed sides, so the result does
    // not tell that nothing is left; Overlaps answers that beforehand.
    apart.ClipTo({20, 40, 30, 20});
    EXPECT_EQ(apart, (FixRect{20, 10, 10, 20})) << "an empty result is returned as computed";
}

TEST(FixGeometry, SubtractWhatLeavesARectangle) {
    FixRect r{0, 10, 10, 0};
    // Something is taken off when the other rectangle covers the full extent on one axis. Here it
    // spans −1 to 11 across the width 0 to 10, and its lower edge 5 becomes the new top.
    r.Subtract({-1, 11, 11, 5});
    EXPECT_EQ(r, (FixRect{0, 5, 10, 0})) << "the upper half over the full width";

    r = {0, 10, 10, 0};
    r.Subtract({2, 8, 8, 2});
    EXPECT_EQ(r, (FixRect{0, 10, 10, 0})) << "a hole cannot be removed";

    r = {0, 10, 10, 0};
    // Covered on both axes, the rectangle collapses to all zeros rather than to an empty one at
    // its old place.
    r.Subtract({-1, 11, 11, -1});
    EXPECT_EQ(r, (FixRect{0, 0, 0, 0}));

    r = {0, 10, 10, 0};
    r.Subtract({-1, 11, 4, -1});
    EXPECT_EQ(r, (FixRect{4, 10, 10, 0})) << "the left part over the full height";

    r = {10, 10, 0, 0}; // both axes reversed
    // Left is 10 and right is 0, so cutting away the part below 4 moves the right field.
    r.Subtract({-1, 11, 4, -1});
    EXPECT_EQ(r, (FixRect{10, 10, 4, 0}));
}

TEST(FixGeometry, OverlapTests) {
    const FixRect r{0, 10, 10, 0};
    EXPECT_TRUE(r.Overlaps({5, 15, 15, 5}));
    EXPECT_TRUE(r.Overlaps({-5, 15, 15, -5})) << "covered whole";
    EXPECT_TRUE(r.Overlaps({2, 8, 8, 2})) << "covering the other";
    EXPECT_FALSE(r.Overlaps({10, 10, 20, 0})) << "touching edges do not overlap";
    // Sharing x values is not enough: the y ranges 0 to 10 and 20 to 30 are apart, so Overlaps,
    // which needs both axes, answers false.
    EXPECT_TRUE(r.OverlapsHorizontally({5, 30, 15, 20}));
    EXPECT_FALSE(r.OverlapsVertically({5, 30, 15, 20}));
    EXPECT_FALSE(r.Overlaps({5, 30, 15, 20}));
}

TEST(FixGeometry, VectorFromAngles) {
    // The first angle turns from the x axis towards y, the second is measured from the z axis, and
    // the third argument is the length. Thus 0° and 90° point along x, while a second angle of 0°
    // points along z whatever the first one is.
    EXPECT_EQ(FixVector::FromAngles16(0, 90 * FIX_ONE, FIX_ONE), (FixVector{FIX_ONE, 0, 0}));
    EXPECT_EQ(FixVector::FromAngles16(90 * FIX_ONE, 90 * FIX_ONE, FIX_ONE), (FixVector{0, FIX_ONE, 0}));
    EXPECT_EQ(FixVector::FromAngles16(0, 0, FIX_ONE), (FixVector{0, 0, FIX_ONE}));
    const FixVector v = FixVector::FromAngles(30, 60, FIX_ONE, 0, 0);
    // x is sin 60° × cos 30° = 0.75, y is sin 60° × sin 30° = 0.433 and z is cos 60° = 0.5; the
    // tolerance leaves room for the interpolated sines.
    EXPECT_NEAR(v.x, 0.75 * FIX_ONE, 8);
    EXPECT_NEAR(v.y, 0.4330127 * FIX_ONE, 8);
    EXPECT_NEAR(v.z, 0.5 * FIX_ONE, 8);
    // The length is within r × (1 ± 1/16), so the vector is not rescaled.
    EXPECT_EQ(FixVector::FromAngles(0, 90, 2 * FIX_ONE, 0, 0), (FixVector{2 * FIX_ONE, 0, 0}));
    // 16.16 angles with a fraction: 30.5° is 30° 30'.
    EXPECT_EQ(FixVector::FromAngles16(30 * FIX_ONE + FIX_ONE / 2, 45 * FIX_ONE, FIX_ONE),
              FixVector::FromAngles(30, 45, FIX_ONE, 30, 0));
    // A negative angle mirrors the positive one: sine changes sign, cosine does not.
    for (const int32_t angle : {FIX_ONE / 2, FIX_ONE + FIX_ONE / 2, 30 * FIX_ONE, 30 * FIX_ONE + FIX_ONE / 4}) {
        // Half a degree belongs in the list because −0.5° has 0 whole degrees, and a zero carries
        // no sign; the sign has to be applied separately.
        const FixVector up = FixVector::FromAngles16(angle, 45 * FIX_ONE, FIX_ONE);
        const FixVector down = FixVector::FromAngles16(-angle, 45 * FIX_ONE, FIX_ONE);
        EXPECT_EQ(down.x, up.x) << angle;
        EXPECT_EQ(down.y, -up.y) << angle;
        EXPECT_NE(up.y, 0);
    }
}

TEST(FixGeometry, VectorArithmetic) {
    const FixVector a{FIX_ONE, 2 * FIX_ONE, 3 * FIX_ONE};
    const FixVector b{4 * FIX_ONE, -5 * FIX_ONE, 6 * FIX_ONE};
    // The last argument divides the products, here to bring them back to 16.16: 4 − 10 + 18 = 12.
    EXPECT_EQ(a.Dot(b, FIX_ONE), 12 * FIX_ONE);
    FixVector c;
    a.Cross(c, b, FIX_ONE);
    EXPECT_EQ(c, (FixVector{27 * FIX_ONE, 6 * FIX_ONE, -13 * FIX_ONE}));
    a.Scale(c, 1, 2);
    EXPECT_EQ(c, (FixVector{FIX_ONE / 2, FIX_ONE, 3 * FIX_ONE / 2}));

    FixVector p = a;
    // The length of the axis must not matter: an axis of 2.0 gives the same z component of 3.0 as
    // one of 1.0 would.
    p.ProjectOnto({0, 0, 2 * FIX_ONE}, FIX_ONE);
    EXPECT_EQ(p, (FixVector{0, 0, 3 * FIX_ONE}));
    p = a;
    p.ProjectOnto({0, 0, 0}, FIX_ONE);
    EXPECT_EQ(p, a) << "a zero axis leaves the vector unchanged";

    EXPECT_EQ((FixVector{3 * FIX_ONE, 4 * FIX_ONE, 0}).Length(), 5u * FIX_ONE);
    // The result lies above INT32_MAX, so the length has to be returned unsigned.
    EXPECT_EQ((FixVector{INT32_MAX, INT32_MAX, INT32_MAX}).Length(), 3719550785u) << "the 64-bit sum carries";
}

TEST(FixGeometry, NormalizeToUnitLength) {
    struct Case {
        FixVector in;
        FixVector out;
    };
    // Components are scaled by 65536 over the length, which is an integer rounded down: 0.6 gives
    // 39321.6, thus 39322. For {1, 1, 0} the length 1.41 counts as 1, so both components become
    // 1.0. Callers cannot rely on an exact unit length for tiny vectors, and a zero vector stays
    // zero.
    const Case cases[] = {
        {{3 * FIX_ONE, 4 * FIX_ONE, 0}, {39322, 52429, 0}},
        {{-FIX_ONE, 0, 0}, {-FIX_ONE, 0, 0}},
        {{0, 0, -5}, {0, 0, -FIX_ONE}},
        // Halves round away from zero.
        {{1, 2 * FIX_ONE, 0}, {1, FIX_ONE, 0}},
        {{-1, 2 * FIX_ONE, 0}, {-1, FIX_ONE, 0}},
        // The rounded-down length of a very short vector makes it longer than 1.0.
        {{1, 1, 0}, {FIX_ONE, FIX_ONE, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        // A length beyond the signed 32-bit range keeps the signs.
        {{INT32_MAX, INT32_MIN, 0}, {46341, -46341, 0}},
    };
    for (const Case& c : cases) {
        FixVector v = c.in;
        // Returns the vector itself, so that calls can be chained.
        EXPECT_EQ(&v.Normalize(), &v);
        EXPECT_EQ(v, c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(NumberFormat, HexWidthsAndPrefixes) {
    EXPECT_EQ(HexToString(0x1F, 4, false), "001f");
    // The width counts hex digits without the prefix, whose two characters come on top.
    EXPECT_EQ(HexToString(0x1F, 4, true), "0x001f");
    EXPECT_EQ(HexToString(0, 4, false), "0000");
    EXPECT_EQ(HexToString(0, 4, true), "000000") << "the C conversion writes no prefix for zero";
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(UIntToString(4000000000u), "4000000000");
}

TEST(NumberFormat, AnyBase) {
    struct Case {
        int n, base;
        const char* digits;
        int width;
        const char* expected;
    };
    // Width 0 means no limit, whereas 2 keeps the last two digits of 1000. Base 0 gives an empty
    // text. INT_MIN is included because its magnitude, 0x80000000, is one more than an int can
    // hold.
    for (const Case& c : {
             Case{255, 16, nullptr, 0, "FF"},
             Case{-10, 2, nullptr, 0, "-1010"},
             Case{0, 10, nullptr, 0, "0"},
             Case{5, 0, nullptr, 0, ""},
             Case{61, 100, nullptr, 0, "z"},   // bases above 62 count as 62
             Case{1000, 10, nullptr, 2, "00"}, // the most significant digits are dropped
             Case{5, 3, "ab", 0, "bab"},       // a short digit set narrows the base to its length
             Case{6, 3, "xyz", 0, "zx"},
             Case{INT_MIN, 16, nullptr, 0, "-80000000"},
         }) {
        EXPECT_EQ(IntToBaseString(c.n, c.base, c.digits, c.width), c.expected) << c.n << " base " << c.base;
    }
}

TEST(NumberFormat, RomanAndAlphabeticCounters) {
    EXPECT_EQ(IntToRoman(1994, true), "MCMXCIV");
    EXPECT_EQ(IntToRoman(1994, false), "mcmxciv");
    EXPECT_EQ(IntToRoman(4, true), "IV");
    EXPECT_EQ(IntToRoman(-12, true), "-XII");
    EXPECT_EQ(IntToRoman(0, true), "");
    // Uses eight of the nine largest repetitions a Roman numeral needs, which makes it the longest
    // text below 4000.
    EXPECT_EQ(IntToRoman(3888, true), "MMMDCCCLXXXVIII");

    EXPECT_EQ(IntToAlpha(1, false), "a");
    EXPECT_EQ(IntToAlpha(26, false), "z");
    EXPECT_EQ(IntToAlpha(27, false), "aa");
    EXPECT_EQ(IntToAlpha(53, false), "aaa");
    // 28 = 26 + 2 is the second letter written twice.
    EXPECT_EQ(IntToAlpha(28, true), "BB");
    EXPECT_EQ(IntToAlpha(-1, false), "-a");
    EXPECT_EQ(IntToAlpha(0, false), "");
    // The cap keeps a huge counter from producing thousands of letters.
    EXPECT_EQ(IntToAlpha(100000, false).GetLength(), 100);

    const CCharString zero = CharToString('\0');
    // A zero byte counts as a character, so the length is stored and not found by searching for
    // the end.
    EXPECT_EQ(zero.GetLength(), 1);
}

TEST(NumberFormat, Parsing) {
    // Text before the number is skipped, and a small "0x" switches to hex: 0x1A = 26.
    EXPECT_EQ(StringToInt("width=0x1A"), 26);
    EXPECT_EQ(StringToInt("abc-12"), -12);
    EXPECT_EQ(StringToInt("x"), 0);
    EXPECT_EQ(StringToInt("0X1F"), 0);
    EXPECT_EQ(StringToInt(nullptr), 0);
    EXPECT_EQ(StringToDecimal("+-5"), 0);
    // Decimal values beyond the int range are clamped, while hex keeps the low 32 bits, so eight f
    // digits give −1.
    EXPECT_EQ(StringToDecimal("99999999999"), INT_MAX);
    EXPECT_EQ(StringToDecimal("-99999999999"), INT_MIN);
    EXPECT_EQ(StringToHex("ff123456789"), 591751049) << "only the last eight digits count";
    EXPECT_EQ(StringToHex("zz"), 0);
    EXPECT_EQ(StringToHex("0xffffffff"), -1);
}

TEST(PageUnits, LengthsGoToTwipsAndBack) {
    const CPageUnits units;
    ASSERT_EQ(units.GetUnitsPerPoint(), 16);
    // 72.27 pt = one inch = 1440 twips; at 16 units per point that is 1156.32 units.
    int32_t lengths[] = {1156, 0, -1156, 16 * 7227, 1};
    units.PointsToTwipsArray(lengths, 5);
    EXPECT_EQ(lengths[0], 1440);
    EXPECT_EQ(lengths[1], 0);
    EXPECT_EQ(lengths[2], -1440);
    EXPECT_EQ(lengths[3], 144000);
    EXPECT_EQ(lengths[4], 1) << "1.245 twips rounds to 1";
    // A twip is about 0.8 units here, so rounding to twips errs by at most 0.4 units, and rounding
    // back restores the old number.
    units.TwipsToPointsArray(lengths, 4);
    EXPECT_EQ(lengths[0], 1156);
    EXPECT_EQ(lengths[2], -1156);
    EXPECT_EQ(lengths[3], 16 * 7227);
    // A null array is accepted even with a count above 0.
    units.PointsToTwipsArray(nullptr, 3);
}

TEST(PageUnits, TheUnitsPerPointValueScalesTheConversion) {
    CPageUnits units;
    // Zero would end up as a divisor in the conversion; it is refused and the old value stays.
    EXPECT_FALSE(units.SetUnitsPerPoint(0));
    EXPECT_EQ(units.GetUnitsPerPoint(), 16);
    ASSERT_TRUE(units.SetUnitsPerPoint(1));
    int32_t length = 7227;
    units.PointsToTwipsArray(&length, 1);
    // With one unit per point 7227 units are 100 inches, or 100 × 1440 twips.
    EXPECT_EQ(length, 144000);
}

TEST(PageUnits, PaperKinds) {
    // The two tables are not inverses: 0, 1, 3 and 4 come back unchanged, but 2 stays 2 on the way
    // out and returns as 1. Values outside the known kinds, such as 5 and −1, end at 4.
    const int toTwips[] = {1, 2, 2, 3, 4, 4};
    const int fromTwips[] = {4, 0, 1, 3, 4, 4};
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(MapPageKindToTwips(kind), toTwips[kind]) << kind;
        EXPECT_EQ(MapPageKindFromTwips(kind), fromTwips[kind]) << kind;
    }
    EXPECT_EQ(MapPageKindToTwips(-1), 4);
}

TEST(PageUnits, ARecordIsConvertedWholeAndMarked) {
    PageSetupRecord record;
    for (int i = 0; i < 7; ++i)
        record.m_pageLengths[i] = 1156 * (i + 1);
    for (int i = 0; i < 4; ++i)
        record.m_margins[i] = 1156;
    record.m_paperKind = 1;
    const CPageUnits units;
    units.PageSetupToDevice(record);
    EXPECT_TRUE(record.m_inTwips);
    EXPECT_EQ(record.m_paperKind, 2);
    EXPECT_EQ(record.m_pageLengths[0], 1440);
    // The factor 1440 / 1156.32 is written for 100 inches, 144000 / 115632, so that both numbers
    // are whole.
    EXPECT_EQ(record.m_pageLengths[6], FixMulDiv(1156 * 7, 144000, 16 * 7227));
    EXPECT_EQ(record.m_margins[3], 1440);
    // The way back also clears the mark, which tells in which unit the lengths of a record are.
    units.PageSetupFromDevice(record);
    EXPECT_FALSE(record.m_inTwips);
    EXPECT_EQ(record.m_paperKind, 1);
    EXPECT_EQ(record.m_margins[0], 1156);
    EXPECT_EQ(record.m_pageLengths[6], 1156 * 7);
}

namespace {

TEST(UnitValue, TextsParseToValueCodeAndFlags) {
    struct Case {
        const char* text;
        int code;
        bool unitWords;
        int32_t value;
        int codeAfter;
        uint16_t flags;
    };
    // Values are kept in 1/256 twip: an inch is 1440 × 256 = 368640, a centimetre 145134 after
    // rounding and a point 20 × 256 = 5120. ENTRY_INVALID does not discard what was read: "2.5
    // cmx" still gives 2.5 in the code passed in, 921600. A second point is flagged and skipped,
    // so "1.2.3" counts as 1.23. Plain codes hold four decimals and drop the rest.
    const Case cases[] = {
        {"2.5cm", 1, true, 362835, 2, ENTRY_DECIMAL},
        {"2.5 cm", 1, true, 362835, 2, ENTRY_DECIMAL},
        {"2.5 cmx", 1, true, 921600, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"2.5 5", 1, true, 921600, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"1in.", 2, true, 368640, 1, 0},
        {"3 inches", 2, true, 3 * 368640, 1, 0},
        {"1inch", 2, true, 145134, 2, ENTRY_INVALID},
        {"2 centimeters", 1, true, 2 * 145134, 2, 0},
        {"2 CM", 1, true, 2 * 368640, 1, ENTRY_INVALID},
        {"2 points", 1, true, 10240, 4, 0},
        {"2cm", 2, false, 2 * 145134, 2, ENTRY_INVALID},
        {"cm", 1, true, 0, 1, ENTRY_INVALID},
        {"-", 0, true, 0, 0, ENTRY_NEGATIVE | ENTRY_INVALID},
        {" - ", 1, false, 0, 1, ENTRY_NEGATIVE | ENTRY_INVALID},
        {".", 1, false, 0, 1, ENTRY_DECIMAL | ENTRY_INVALID},
        {"-.", 1, false, 0, 1, ENTRY_NEGATIVE | ENTRY_DECIMAL | ENTRY_INVALID},
        {"-.5", 1, false, -184320, 1, ENTRY_NEGATIVE | ENTRY_DECIMAL},
        {"--1", 0, true, -256, 0, ENTRY_NEGATIVE | ENTRY_INVALID},
        {"1.2.3", 0, true, 315, 0, ENTRY_DECIMAL | ENTRY_INVALID},
        {"", 0, true, 0, 0, 0},
        {"   ", 0, true, 0, 0, 0},
        {"1-", 0, true, 256, 0, ENTRY_INVALID},
        {"12x", 0, true, 3072, 0, ENTRY_INVALID},
        {"1.5", 7, false, 15000, 7, ENTRY_DECIMAL},
        {"1.123456", 9, false, 11234, 9, ENTRY_DECIMAL},
        {"1\xE9", 0, true, 256, 0, 0},
    };
    for (const Case& c : cases) {
        CUnitValue value;
        // The code goes in as the unit for bare numbers and comes out as the unit found in the
        // text, so each case works on a copy.
        int code = c.code;
        const uint16_t flags =
            c.unitWords ? value.Parse(CCharString(c.text), code) : value.ParseNumber(CCharString(c.text), code);
        EXPECT_EQ(flags, c.flags) << c.text;
        EXPECT_EQ(value.m_value, c.value) << c.text;
        EXPECT_EQ(code, c.codeAfter) << c.text;
        EXPECT_EQ(value.m_plain, c.codeAfter >= UNIT_PLAIN ? 1 : 0) << c.text;
    }
}

TEST(UnitValue, GetRoundsHalvesAwayFromZero) {
    struct Case {
        int32_t value;
        int code;
        int32_t whole;
    };
    // 384 / 256 is exactly 1.5 and goes to 2, its negative to −2, while 383 stays just below the
    // half.
    const Case cases[] = {{384, 0, 2}, {-384, 0, -2}, {383, 0, 1}, {368640 * 3 / 2, 1, 2}, {-5, 9, -5}};
    for (const Case& c : cases) {
        CUnitValue value;
        value.m_value = c.value;
        EXPECT_EQ(value.Get(c.code), c.whole) << c.value << " in code " << c.code;
    }
    CUnitValue set;
    set.Set(3, 7);
    // In code 7 a whole step of Set is 100, although the text "1.5" is stored as 15000 in the same
    // code.
    EXPECT_EQ(set.m_value, 300);
    EXPECT_EQ(set.m_plain, 1);
}

TEST(UnitValue, FormatShowsTheCodesDecimals) {
    struct Case {
        int32_t value;
        uint8_t plain;
        int code;
        int decimals;
        const char* text;
        const char* withUnit;
    };
    // At an exact half Format differs from Get: 384 is 1.5 and is written as 1, while 385 gives 2.
    // Plain values show two decimals even when 0 are asked for. A tiny negative value keeps its
    // sign and reads −0.00. Codes 0 and 7 have no unit text to append.
    const Case cases[] = {
        {368640 * 3 / 2, 0, 1, 2, "1.50", "1.50in"},
        {7257, 0, 2, 2, "0.05", "0.05cm"},
        {15000, 1, 7, 2, "1.50", "1.50"},
        {15000, 1, 7, 0, "1.50", "1.50"},
        {-1, 0, 1, 2, "-0.00", "-0.00in"},
        {384, 0, 0, 0, "1", "1"},
        {385, 0, 0, 0, "2", "2"},
        {5120 * 12, 0, 4, 0, "12", "12pt"},
        {368639, 0, 1, 2, "1.00", "1.00in"},
    };
    for (const Case& c : cases) {
        CUnitValue value;
        value.m_value = c.value;
        value.m_plain = c.plain;
        CCharString text;
        EXPECT_STREQ(value.Format(text, c.code, c.decimals).GetString(), c.text) << c.value;
        EXPECT_STREQ(value.FormatWithUnit(text, c.code, c.decimals).GetString(), c.withUnit) << c.value;
    }
}

TEST(UnitValue, SnapToStepAndQuantize) {
    int code = 2;
    CUnitValue step(CCharString(".05"), code);
    struct Case {
        int direction;
        const char* shown;
    };
    // Direction 1 goes to the next step up, −1 to the next down, and 0 to the nearer one: 1.23 is
    // 0.02 from 1.25 and 0.03 from 1.20.
    for (const Case& c : {Case{1, "1.25"}, Case{-1, "1.20"}, Case{0, "1.25"}}) {
        int cm = 2;
        CUnitValue value(CCharString("1.23"), cm);
        value.SnapToStep(step, c.direction);
        CCharString text;
        EXPECT_STREQ(value.Format(text, 2, 2).GetString(), c.shown) << c.direction;
    }
    int cm = 2;
    CUnitValue negative(CCharString("-1.23"), cm);
    // Up means towards the larger value, not away from zero, so −1.23 goes to −1.20.
    negative.SnapToStep(step, 1);
    CCharString text;
    EXPECT_STREQ(negative.Format(text, 2, 2).GetString(), "-1.20");

    int inches = 1;
    CUnitValue near(CCharString("1.004"), inches);
    // Returns the count of hundredths and also rounds the stored value itself, here to exactly one
    // inch.
    EXPECT_EQ(near.Quantize(2, 1), 100);
    EXPECT_EQ(near.m_value, 368640);
}

TEST(TwipsText, NumberTextsBecomeRoundedTwips) {
    struct Case {
        const char* text;
        int unit;
        int twips;
    };
    // A centimetre counts as 567 twips, so 1.5 gives 850.5 and rounds to 851. Two decimals are
    // read and the rest ignored: 1.239 inches is 1.23 × 1440 = 1771.2. 22 inches are accepted and
    // 22.01 are not. A text with a leading minus gets its own error code, even if no number
    // follows, while small negative lengths are valid.
    const Case cases[] = {
        {"3", 1, 4320},
        {"0.01", 1, 14},
        {"22", 1, 31680},
        {"22.01", 1, TWIPS_ERROR},
        {"23", 1, TWIPS_ERROR},
        {"-23", 1, TWIPS_NEGATIVE_ERROR},
        {"1.5", 2, 851},
        {"-1.5", 4, -30},
        {"12", 3, 2880},
        {"1.239", 1, 1771},
        {".5", 1, 720},
        {" 2 ", 1, TWIPS_ERROR},
        {"x", 1, TWIPS_ERROR},
        {"-x", 1, TWIPS_NEGATIVE_ERROR},
        {"", 1, TWIPS_ERROR},
        {"1e1", 4, TWIPS_ERROR},
        {"-", 1, TWIPS_NEGATIVE_ERROR},
        {"99999999999", 1, TWIPS_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTwips(c.text, c.unit), c.twips) << c.text << " in unit " << c.unit;
}

TEST(TwipsText, TwipsAreWrittenWithTwoDecimals) {
    struct Case {
        int twips;
        int unit;
        const char* text;
    };
    // 1439 / 1440 rounds up to 1.00, and a value that rounds to zero loses its minus, unlike in
    // CUnitValue::Format. For the unknown unit 7 the twips are written as they are.
    const Case cases[] = {
        {4320, 1, "3.00"}, {850, 2, "1.50"}, {1439, 1, "1.00"}, {-30, 4, "-1.50"},
        {0, 3, "0.00"},    {-1, 1, "0.00"},  {2, 7, "2.00"},    {31680, 1, "22.00"},
    };
    for (const Case& c : cases) {
        CCharString text;
        EXPECT_STREQ(FormatTwips(c.twips, text, c.unit).GetString(), c.text) << c.twips << " in unit " << c.unit;
    }
}

TEST(TwipsText, UnitSuffixesAreFoundAndCut) {
    struct Case {
        const char* text;
        int length;
        int id;
        const char* rest;
    };
    // The length says where the text ends, and what lies behind it is cut: "3.00cm" with length 3
    // becomes "3.0", in which no unit is left to find. Without a known suffix the answer is inch,
    // and unknown letters are removed all the same. Capitals are accepted, and pt and bp give the
    // same id.
    const Case cases[] = {
        {"12.00bp", 7, UNIT_NAME_POINT, "12.00"}, {"4.00CM", 6, UNIT_NAME_CENTIMETRE, "4.00"},
        {"1pc", 3, UNIT_NAME_PICA, "1"},          {"6.00pt", 6, UNIT_NAME_POINT, "6.00"},
        {"3.00in", 6, UNIT_NAME_INCH, "3.00"},    {"3.00", 4, UNIT_NAME_INCH, "3.00"},
        {"3.00xy", 6, UNIT_NAME_INCH, "3.00"},    {"3.00cm", 3, UNIT_NAME_INCH, "3.0"},
    };
    for (const Case& c : cases) {
        CCharString text(c.text);
        EXPECT_EQ(FindUnitSuffix(text, c.length), c.id) << c.text;
        EXPECT_STREQ(text.GetString(), c.rest) << c.text;
    }
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_INCH), "in");
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_PICA), "pc");
    EXPECT_STREQ(UnitAbbrevForId(UNIT_NAME_POINT), "bp");
    // An unknown id is written as points, whereas an unknown suffix above is read as inches.
    EXPECT_STREQ(UnitAbbrevForId(0), "bp");
}

TEST(FrameDefaultsLetters, PlacementAndOptionLettersRoundTrip) {
    struct Case {
        const char* text;
        int flags;
        int kind;
        const char* written;
    };
    // If none of h, p, t and b is given, the bits 0x00E0 are set and written as "ptb"; the letter
    // i does not count as a position, so "i" gives 0x00E1. The letters d, f and i can all be set
    // together, but f alone is written, so "dfi" comes back as "fptb". Unknown letters are
    // ignored.
    const Case cases[] = {
        {"i", 0x00E1, 0, "iptb"},      {"h", 0x0010, -1, "h"},  {"dfi", 0x00E7, 0, "fptb"},
        {"fhwX*", 0x8314, 2, "fhwX*"}, {"", 0x00E0, -1, "ptb"}, {"zq", 0x00E0, -1, "ptb"},
    };
    for (const Case& c : cases) {
        // Stays at −1 when the text names no kind.
        int kind = -1;
        const int flags = ParsePlacementLetters(c.text, &kind);
        EXPECT_EQ(flags, c.flags) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(FormatPlacementLetters(flags), c.written) << c.text;
    }
    // Without any position bits the default is written in the order "tbp", not "ptb" as for the
    // set bits.
    EXPECT_EQ(FormatPlacementLetters(PLACE_INLINE), "itbp");
    EXPECT_EQ(FormatOptionLetters(0x1000), "s");
    // Reading "s" sets two bits, while the one bit 0x1000 is enough to write it.
    EXPECT_EQ(ParseOptionLetters("s"), 0x3000);
    // The letters come out in a fixed order whatever the input order, and the unknown x is
    // dropped.
    EXPECT_EQ(FormatOptionLetters(ParseOptionLetters("Dcbmfx")), "fmbcD");
}

std::string Formatted(const CTimeValue& value, const char* format) {
    CCharString text;
    value.Format(text, format);
    return text.GetString();
}

TEST(TimeValue, LocalFieldsRoundTripPast2038) {
    // The constructor takes local time and Format writes local time, so the result does not depend
    // on the time zone of the machine. The year lies beyond January 2038, where signed 32-bit
    // seconds end.
    const CTimeValue value(2040, 6, 15, 12, 30, 45);
    EXPECT_GT(value.GetSeconds(), static_cast<int64_t>(INT32_MAX));
    EXPECT_EQ(Formatted(value, "%Y-%m-%d %H:%M:%S"), "2040-06-15 12:30:45");
    EXPECT_EQ(Formatted(value, "%Y"), "2040");
}

TEST(TimeValue, FromSystemTime) {
    SystemTimeRecord record{1850, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(CTimeValue::FromSystemTime(record).GetSeconds(), 0) << "years before 1900 give 0";
    // The day of the week is given as 0 although 3 February 2001 was a Saturday; the field has no
    // influence on the result.
    record = SystemTimeRecord{2001, 2, 0, 3, 4, 5, 6, 0};
    EXPECT_EQ(CTimeValue::FromSystemTime(record), CTimeValue(2001, 2, 3, 4, 5, 6)) << "the record is local time";
}

TEST(TimeValue, ToSystemTimeIsUtc) {
    SystemTimeRecord record{};
    ASSERT_TRUE(CTimeValue(0).ToSystemTime(record));
    EXPECT_EQ(record.year, 1970);
    EXPECT_EQ(record.month, 1);
    EXPECT_EQ(record.day, 1);
    EXPECT_EQ(record.dayOfWeek, 4) << "a Thursday";

    // 2208988800 seconds are 25567 days, the 70 years from 1970 to 2040 with their 17 leap days,
    // so this is midnight UTC plus 3:04:05.
    ASSERT_TRUE(CTimeValue(2208988800 + 3 * 3600 + 4 * 60 + 5).ToSystemTime(record));
    EXPECT_EQ(record.year, 2040);
    EXPECT_EQ(record.month, 1);
    EXPECT_EQ(record.day, 1);
    EXPECT_EQ(record.dayOfWeek, 0) << "a Sunday";
    EXPECT_EQ(record.hour, 3);
    EXPECT_EQ(record.minute, 4);
    EXPECT_EQ(record.second, 5);
    EXPECT_EQ(record.milliseconds, 0);

    std::tm fields{};
    EXPECT_TRUE(CTimeValue(2208988800).GetGmTime(&fields));
    // The standard library counts tm_year from 1900.
    EXPECT_EQ(fields.tm_year, 140);
    // A null target is allowed and still answers whether the time can be converted.
    EXPECT_TRUE(CTimeValue(0).GetGmTime(nullptr));
    EXPECT_FALSE(CTimeValue(INT64_MAX).ToSystemTime(record)) << "out of range fails rather than wrapping";
}

TEST(TimeValue, FormatThatDoesNotFitIsEmpty) {
    const CTimeValue value(2020, 1, 1, 0, 0, 0);
    // A text that is too long gives nothing rather than a cut-off piece; 127 characters still fit.
    EXPECT_EQ(Formatted(value, std::string(130, 'x').c_str()), "");
    EXPECT_EQ(Formatted(value, std::string(127, 'x').c_str()), std::string(127, 'x'));
    EXPECT_EQ(Formatted(value, nullptr), "");
}

TEST(TimeValue, NowAndComparison) {
    const CTimeValue before = CTimeValue::Now();
    CTimeValue now;
    now.SetNow();
    EXPECT_LE(before, now);
    // The two clock readings may fall into different seconds, so they are not required to be
    // equal.
    EXPECT_LT(now.GetSeconds() - before.GetSeconds(), 5);
    EXPECT_GT(now, CTimeValue(2020, 1, 1, 0, 0, 0));
    // The number is taken over as seconds without any conversion.
    EXPECT_EQ(CTimeValue::FromFileTime(1234).GetSeconds(), 1234);
}

} // namespace
