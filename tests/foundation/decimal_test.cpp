/*
 * Pins down the decimal arithmetic of CDecimal and the ranges CDecimalRange builds from pairs of
 * such numbers. A number is a digit string, a power of ten and a sign, so 12.5 is "125" with
 * exponent -1, and it can also be unset, which differs from zero. The tests go from parsing and
 * writing through arithmetic to fixed-point and logarithm conversions, and then to ranges that are
 * shifted, clamped and merged. Many results are compared as text, which shows exactness that a
 * double comparison would hide.
 */
#include "fixed_value.h"

#include "foundation/decimal.h"
#include "foundation/decimal_range.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The count n limits the significant digits, and plain asks for a text without an exponent,
// whatever the size of the number.
std::string Text(const CDecimal& number, int n = 16, bool plain = false) {
    CCharString out;
    number.ToText(out, n, plain);
    return out.GetString();
}

CDecimal Normalized(const char* text) {
    CDecimal number(text);
    number.Normalize();
    return number;
}

// Parsing strips neither leading nor trailing zeros: "0.000001" keeps seven digits with exponent
// -6. For "  -12.50e2" the two decimals give -2 and the e2 cancels it, leaving "1250" with
// exponent 0. The returned pointer stops after the last character used, so "5.E3" and "3e" each
// consume one character, and "abc" consumes none and leaves no digits.
TEST(Decimal, ParseKeepsTheDigitsAsWritten) {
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
        const char* end = number.Parse(c.text);
        EXPECT_EQ(number.GetDigits(), c.digits) << c.text;
        EXPECT_EQ(number.GetExponent(), c.exponent) << c.text;
        EXPECT_EQ(number.IsNegative(), c.negative) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
}

TEST(Decimal, TypedBoundsSurviveTextToNumberToText) {
    // The numbers are not normalized here, and 99 digits leave no need for rounding. Only "1E-7"
    // contains an E, so the fixed expectation "0.0000001" serves that one text; another exponent
    // text in the list would need its own.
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

// Six integer digits are still written out, while seven switch to the exponent form, as does
// 0.000001. A number with more digits than n is rounded to n digits and written with an exponent,
// keeping its zeros: 9.9996 at four digits carries over to 1.000E1.
TEST(Decimal, WritesNormalizedNumbers) {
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

// Operands are aligned to the smaller exponent, and trailing zeros are then dropped from the
// result: 99.99 + 0.01 becomes "1" with exponent 2. Digits are not capped, so 1E20 + 1E-20 needs
// all 41. A difference of zero is "0" with exponent 0 and no minus sign.
TEST(Decimal, AdditionAndSubtractionAreExact) {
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
    // An unset number is not less than 1 even though IsZero() is true for it, so code that orders
    // numbers has to check IsSet() first.
    EXPECT_FALSE(CDecimal().IsLess(CDecimal("1")));
    EXPECT_TRUE(CDecimal().IsZero());
    EXPECT_TRUE(CDecimal("0.000").IsZero());
    // Magnitude counts the digits before the decimal point, three for 123.4.
    EXPECT_EQ(CDecimal("123.4").Magnitude(), 3);
    EXPECT_EQ(CDecimal().Magnitude(), 0);
    EXPECT_TRUE(CDecimal(-2.5).IsNegative());
    EXPECT_EQ(Text(CDecimal(-2.5)), "-2.5");
    // The second argument is a power of ten: -1200 times 1000 is -1200000, which has seven digits
    // and so is written with an exponent.
    EXPECT_EQ(Text(CDecimal(-1200, 3)), "-1.2E6");
    EXPECT_DOUBLE_EQ(CDecimal("-12.5e2").ToDouble(), -1250.0);
    // Copying a number without digits leaves it unset.
    CDecimal empty("abc");
    CDecimal copy;
    copy = empty;
    EXPECT_FALSE(copy.IsSet());
}

// Fixed-point values count in units of 1/65536 and drop the remainder: 0.0001 is 6.55 units and
// gives 6. The scale divides by a power of ten, so 250 with scale 2 is 2.5. On overflow the value
// still receives the leading digits, 12345.6 for 123456. A zero result can be either status:
// 0.000001 reports OK, 0.0000001 underflow.
TEST(Decimal, FixedPointConversions) {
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
        // Starting from -1 shows that a result of 0 was really written.
        int32_t value = -1;
        EXPECT_EQ(CDecimal(c.text).ToFixed(value, static_cast<int16_t>(c.scale)), c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t untouched = 7;
    EXPECT_EQ(CDecimal().ToFixed(untouched, 0), CDecimal::FIXED_UNSET);
    EXPECT_EQ(untouched, 7);

    CDecimal fixed;
    // Four decimals are kept without normalizing, hence "15000" with exponent -4. The scale
    // multiplies here, the reverse of ToFixed: -2 with scale 3 is -2000.
    fixed.SetFixed(Fix(1.5), 0);
    EXPECT_EQ(fixed.GetDigits(), "15000");
    EXPECT_EQ(fixed.GetExponent(), -4);
    fixed.SetFixed(Fix(-2), 3);
    EXPECT_EQ(Text(fixed), "-2000");
    fixed.SetRatio(1, 4);
    EXPECT_EQ(Text(fixed, 16, true), "0.2500");
    // A zero denominator clears the 0.25 held before instead of leaving it in place.
    fixed.SetRatio(1, 0);
    EXPECT_FALSE(fixed.IsSet());

    int32_t scaled = 0;
    int16_t exponent = 0;
    // The value is scaled to three integer digits and the exponent undoes it: 100 times 10 to the
    // power -1 is 10.
    EXPECT_EQ(CDecimal("10").ToScaledFixed(scaled, exponent, 3), CDecimal::FIXED_OK);
    EXPECT_EQ(scaled, 100 * 65536);
    EXPECT_EQ(exponent, -1);
    EXPECT_EQ(CDecimal().ToScaledFixed(scaled, exponent, 3), CDecimal::FIXED_UNSET);
}

TEST(Decimal, LogarithmAndPowerOfTen) {
    EXPECT_EQ(Text(CDecimal("1000").Log10()), "3");
    // Zero and negative numbers have no logarithm, so the result is a marker, -1 with a reserved
    // exponent, which callers can recognise by GetExponent().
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
    // A power this large comes back as 0 rather than as a huge number.
    EXPECT_EQ(Text(CDecimal("123456").Pow10()), "0");
    EXPECT_EQ(std::string(CDecimal("3").Pow10Text().GetString()), "1000");
    CDecimal number;
    number.SetLog10Of("100");
    EXPECT_EQ(Text(number), "2");
    number.SetPow10Of("0");
    EXPECT_EQ(Text(number), "1");
}

// A logarithmic axis needs both bounds above zero. With no positive bound the range becomes 1 to
// 1E16; with only a positive high bound, that bound stays and the low one is set 16 decades below
// it. The result tells whether anything changed.
TEST(DecimalRange, MakePositiveForLogarithmicAxes) {
    CDecimalRange range(CDecimal("-5"), CDecimal("0"));
    EXPECT_TRUE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "1");
    EXPECT_EQ(Text(range.GetHigh()), "1E16");

    range.Set(CDecimal("-1"), CDecimal("1"));
    EXPECT_TRUE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "1E-16");
    EXPECT_EQ(Text(range.GetHigh()), "1");

    range.Set(CDecimal("2"), CDecimal("5"));
    EXPECT_FALSE(range.MakePositive(0));
    EXPECT_EQ(Text(range.GetLow()), "2");
}

// Each bound moves by its own fraction of the original width, 10. In the second case the high
// bound goes to 10 + 5 = 15; had the width been taken again after the low bound moved to -5, it
// would be 17.5.
TEST(DecimalRange, ShiftsByFractionsOfItsWidth) {
    CDecimalRange range(CDecimal("0"), CDecimal("10"));
    range.UpdateWidthDigits(3);
    CDecimalRange moved(range);
    moved.Shift(Fix(0.5), Fix(0.5), 3);
    EXPECT_EQ(Text(moved.GetLow()), "5");
    EXPECT_EQ(Text(moved.GetHigh()), "15");
    range.Shift(-Fix(0.5), Fix(0.5), 3);
    EXPECT_EQ(Text(range.GetLow()), "-5");
    EXPECT_EQ(Text(range.GetHigh()), "15");
}

// A width outside the limits is replaced by the nearer limit around the same centre: 0 to 1 grows
// to width 2 around 0.5, and 0 to 20 shrinks to width 10 around 10. A range without bounds is left
// alone and returns false.
TEST(DecimalRange, ClampsItsWidth) {
    CDecimalRange range(CDecimal("0"), CDecimal("1"));
    EXPECT_FALSE(range.ClampWidth(CDecimal("0.1"), CDecimal("5")));
    EXPECT_TRUE(range.ClampWidth(CDecimal("2"), CDecimal("10")));
    EXPECT_NEAR(range.GetLowDouble(), -0.5, 1e-3);
    EXPECT_NEAR(range.GetHighDouble(), 1.5, 1e-3);

    CDecimalRange wide(CDecimal("0"), CDecimal("20"));
    EXPECT_TRUE(wide.ClampWidth(CDecimal("2"), CDecimal("10")));
    EXPECT_NEAR(wide.GetLowDouble(), 5, 1e-2);
    EXPECT_NEAR(wide.GetHighDouble(), 15, 1e-2);
    EXPECT_FALSE(CDecimalRange().ClampWidth(CDecimal("1"), CDecimal("2")));
}

// Bounds too large for fixed point are held at the ends, unlike the leading digits ToFixed leaves.
// The upper end is 32767.0, that is 0x7FFF0000, not INT32_MAX. The second range has its low bound
// above its high one, and each is converted on its own.
TEST(DecimalRange, BoundsAsFixedPointAndInclusion) {
    CDecimalRange range(CDecimal("-40000"), CDecimal("2.5"));
    int32_t low = 0;
    int32_t high = 0;
    range.GetFixed(low, high, 0, 0);
    EXPECT_EQ(low, INT32_MIN);
    EXPECT_EQ(high, Fix(2.5));
    CDecimalRange(CDecimal("40000"), CDecimal("1e-9")).GetFixed(low, high, 0, 0);
    EXPECT_EQ(low, 0x7FFF0000);
    EXPECT_EQ(high, 0);

    // A range without bounds takes over the first one included; after that each bound only moves
    // outwards, so 1.5 does not lower the high bound of 2.
    CDecimalRange all;
    all.Include(CDecimalRange(CDecimal("1"), CDecimal("2")));
    all.Include(CDecimalRange(CDecimal("-1"), CDecimal("1.5")));
    EXPECT_EQ(Text(all.GetLow()), "-1");
    EXPECT_EQ(Text(all.GetHigh()), "2");

    // The 3 does not scale the bounds as it would in CDecimal::SetFixed, so the high bound stays
    // 3, and its double agrees with the text.
    range.SetFixed(Fix(1), Fix(3), 3);
    EXPECT_EQ(Text(range.GetHigh()), "3");
    EXPECT_DOUBLE_EQ(range.GetHighDouble(), 3.0);
}

} // namespace
