/*
 * Fixes the exact texts that the number helpers write and the values they read: padded hex,
 * arbitrary bases, Roman and letter counters, and parsing that tolerates other text around the
 * number.
 */
#include "foundation/number_format.h"

#include <climits>
#include <gtest/gtest.h>

TEST(NumberFormat, HexWidthsAndPrefixes) {
    EXPECT_EQ(HexToString(0x1F, 4, false), "001f");
    // With the prefix the field is 4 + 2 = 6 characters wide, which is why zero, written without
    // one, gets six digits.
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
    // The digit set decides the base when it is short: "ab" makes base 3 into 2, so 5 is 101 and
    // reads "bab". With "xyz" base 3 stands, and 6 is 20, thus "zx".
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
    EXPECT_EQ(IntToRoman(3888, true), "MMMDCCCLXXXVIII");

    EXPECT_EQ(IntToAlpha(1, false), "a");
    EXPECT_EQ(IntToAlpha(26, false), "z");
    EXPECT_EQ(IntToAlpha(27, false), "aa");
    // Letters repeat instead of carrying: 53 = 2 × 26 + 1 gives the first letter three times.
    EXPECT_EQ(IntToAlpha(53, false), "aaa");
    EXPECT_EQ(IntToAlpha(28, true), "BB");
    EXPECT_EQ(IntToAlpha(-1, false), "-a");
    EXPECT_EQ(IntToAlpha(0, false), "");
    // Would need 3847 letters; the length is capped at 100.
    EXPECT_EQ(IntToAlpha(100000, false).GetLength(), 100);

    const CCharString zero = CharToString('\0');
    EXPECT_EQ(zero.GetLength(), 1);
}

TEST(NumberFormat, Parsing) {
    EXPECT_EQ(StringToInt("width=0x1A"), 26);
    EXPECT_EQ(StringToInt("abc-12"), -12);
    EXPECT_EQ(StringToInt("x"), 0);
    // The prefix needs a small x, so reading ends after the 0.
    EXPECT_EQ(StringToInt("0X1F"), 0);
    EXPECT_EQ(StringToInt(nullptr), 0);
    // One sign is accepted, and a second one ends the number before any digit.
    EXPECT_EQ(StringToDecimal("+-5"), 0);
    EXPECT_EQ(StringToDecimal("99999999999"), INT_MAX);
    EXPECT_EQ(StringToDecimal("-99999999999"), INT_MIN);
    // "23456789" is what remains of the digits, and 0x23456789 is 591751049.
    EXPECT_EQ(StringToHex("ff123456789"), 591751049) << "only the last eight digits count";
    EXPECT_EQ(StringToHex("zz"), 0);
    EXPECT_EQ(StringToHex("0xffffffff"), -1);
}
