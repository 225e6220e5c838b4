/*
 * Tests the 16.16 arithmetic functions: multiply-divide, 64-bit product and square root, sine and
 * cosine, decimal logarithm and power, and interpolation. Fixed cases pin exact results, including
 * the rounding and the answers for arguments out of range; loops then compare many values with
 * floating-point or integer references. The random generators have constant seeds, so a failure
 * repeats. Sine depends on the interpolation tested last, so a change of rounding there shows up
 * in both places.
 */
#include "fixed_value.h"

#include "foundation/fixed_point.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace {

// a × b / c rounded half away from zero, from long double arithmetic (exact for the magnitudes used below).
int32_t ReferenceMulDiv(int32_t a, int32_t b, int32_t c) {
    // The half is added to the magnitude and the sign put back afterwards: -1.5 becomes
    // -floor(2.0) = -2, where a plain floor(q + 0.5) would give -1.
    const long double q = static_cast<long double>(a) * b / c;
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
    // The negative divisor keeps this call out of the 16-bit form, whose quotient must stay below
    // 2^30, so 2^31 / 2 = 2^30 is returned and not 0.
    EXPECT_EQ(FixMulDiv(INT32_MIN, 1, -2), 1 << 30);
}

TEST(FixedPoint, MulDivAnswersZeroWhenTheQuotientDoesNotFit) {
    EXPECT_EQ(FixMulDiv(1 << 20, 1 << 20, 1), 0) << "2^40 does not fit";
    // With b and c of 16 bits the quotient must stay below 2^30 ...
    EXPECT_EQ(FixMulDiv(1 << 29, 2, 1), 0);
    EXPECT_EQ(FixMulDiv((1 << 29) - 1, 2, 1), (1 << 30) - 2);
    // ... otherwise below 2^32 (results past 2^31 wrap; callers stay below 2^30).
    EXPECT_EQ(FixMulDiv(1 << 29, 65536 * 2, 65536), 1 << 30);
    // 2^30 × 2^18 / 2^16 = 2^32, the first quotient past the wider limit.
    EXPECT_EQ(FixMulDiv(1 << 30, 65536 * 4, 65536), 0);
}

TEST(FixedPoint, MulDivAgreesWithExactArithmetic) {
    std::mt19937 random(7);
    // Dividing b by 64 below keeps a × b within 2^34, and divisors up to 70000 pass 65535, so both
    // forms of the limit are reached.
    std::uniform_int_distribution<int32_t> value(-(1 << 20), 1 << 20), divisor(-70000, 70000);
    for (int i = 0; i < 20000; ++i) {
        const int32_t a = value(random), b = value(random) / 64, c = divisor(random);
        if (c == 0)
            continue;
        const long double q = std::fabs(static_cast<long double>(a) * b / c);
        const bool shortForm = b >= 0 && b <= 65535 && c >= 0 && c <= 65535;
        // Skips quotients that would be answered with 0 or wrap: a = 2^20, b = 2^14, c = 1 gives
        // 2^34. A negative b or c counts as the long form.
        if (q >= (shortForm ? 1073741824.0L : 2147483647.0L))
            continue;
        ASSERT_EQ(FixMulDiv(a, b, c), ReferenceMulDiv(a, b, c)) << a << " * " << b << " / " << c;
    }
}

TEST(FixedPoint, Mul64GivesTheExactProduct) {
    int32_t high;
    uint32_t low;
    // 131071² = 2^34 - 2^18 + 1, just under 4 × 2^32, so the high word is 3.
    FixMul64(131071, 131071, high, low);
    EXPECT_EQ(high, 3);
    EXPECT_EQ((static_cast<uint64_t>(high) << 32) | low, 131071ull * 131071ull);
    FixMul64(-2, 3, high, low);
    EXPECT_EQ(high, -1);
    // Both words form one two's complement number: -6 is -1 above and 2^32 - 6 below.
    EXPECT_EQ(low, static_cast<uint32_t>(-6));
    FixMul64(INT32_MIN, INT32_MIN, high, low);
    EXPECT_EQ(high, 1 << 30);
    EXPECT_EQ(low, 0u);
}

TEST(FixedPoint, Sqrt64IsTheIntegerSquareRoot) {
    EXPECT_EQ(FixSqrt64(1, 0), 65536u);
    EXPECT_EQ(FixSqrt64(0, 2), 1u);
    EXPECT_EQ(FixSqrt64(0, 0), 0u);
    EXPECT_EQ(FixSqrt64(0, 16), 4u);
    EXPECT_EQ(FixSqrt64(0, 15), 3u);
    EXPECT_EQ(FixSqrt64(0xFFFFFFFFu, 0xFFFFFFFFu), 4294967295u);
    std::mt19937_64 random(3);
    for (int i = 0; i < 1000; ++i) {
        // The changing shift spreads the samples from 64 bits down to a few. The two bounds below
        // hold together for just one r, the root rounded down.
        const uint64_t v = random() >> (i % 60);
        const uint64_t r = FixSqrt64(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v));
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
    // 7° lies between the table points 5° and 10°. The result is the interpolated 4798 + 3186
    // worked out in InterpolationRoundsEveryFactor; the real sine would give 7987.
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
            // Minutes count away from zero with the sign of the degrees: -30 and 15 mean -30.25°,
            // not -29.75°.
            const double angle = (std::abs(degrees) + minutes / 60.0) * (degrees < 0 ? -1 : 1);
            const double expected = 65536 * std::sin(angle * std::numbers::pi / 180);
            ASSERT_NEAR(FixSin(static_cast<int16_t>(degrees), static_cast<uint16_t>(minutes)), expected, 16)
                << degrees << "° " << minutes << "'";
        }
    }
}

TEST(FixedPoint, CommonLogarithm) {
    EXPECT_EQ(FixLog10(Fix(2.0)), 19728);
    // A factor of ten adds one whole unit: 65536 + 19728 = 85264.
    EXPECT_EQ(FixLog10(Fix(20.0)), 85264);
    EXPECT_EQ(FixLog10(Fix(0.5)), -19728);
    EXPECT_EQ(FixLog10(Fix(1.0)), 0);
    EXPECT_EQ(FixLog10(Fix(10.0)), 65536);
    EXPECT_EQ(FixLog10(Fix(100.0)), 2 * 65536);
    EXPECT_EQ(FixLog10(-1), 0x7FFF);
    // The reference takes the logarithm of Fix(x), not of x: 0.01 is cut to 655 / 65536, which
    // alone moves the result by about 16. The loop ends below 32768, where 16.16 ends.
    for (double x = 0.01; x < 30000; x *= 1.37)
        EXPECT_NEAR(FixLog10(Fix(x)), 65536 * std::log10(Fix(x) / 65536.0), 200) << x; // within 0.003
}

TEST(FixedPoint, PowerOfTen) {
    EXPECT_EQ(FixPow10(Fix(0.5)), 207243);
    EXPECT_EQ(FixPow10(0), 65536);
    // The power of the fraction is rounded before the factor 100 is applied; rounding at the end
    // would give 20724303.
    EXPECT_EQ(FixPow10(Fix(2.5)), 100 * 207243);
    EXPECT_EQ(FixPow10(Fix(4.0)), 10000 * 65536);
    EXPECT_EQ(FixPow10(Fix(4.5)), INT32_MAX);
    EXPECT_EQ(FixPow10(Fix(-5.5)), 0);
    EXPECT_EQ(FixPow10(Fix(-1.0)), 6554) << "0.1 rounded to 16.16";
    for (int32_t x = 0; x < 65536; x += 97) {
        const double expected = 65536 * std::pow(10.0, x / 65536.0);
        EXPECT_NEAR(FixPow10(x), expected, expected / 2000) << x; // within 0.05 %
    }
}

TEST(FixedPoint, InterpolationRoundsEveryFactor) {
    // The points are 0°, 5° and 10° in minutes with their sines. The first adds nothing, its value
    // being 0.
    const int32_t xs[3] = {0, 300, 600};
    const int32_t ys[3] = {0, 5712, 11380};
    // 5712 × 420/300 = 7996.8 → 7997, × (−180)/(−300) = 4798.2 → 4798; 11380 × 420/600 = 7966, × 120/300 = 3186.4 →
    // 3186.
    EXPECT_EQ(FixInterpolate3(420, 3, xs, ys), 4798 + 3186);
    EXPECT_EQ(FixInterpolate3(300, 3, xs, ys), 5712) << "at a point, its value";
}
