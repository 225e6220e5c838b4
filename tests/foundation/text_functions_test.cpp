/*
 * Checks small text helpers: case changes, 16-bit comparison, widening of bytes, a reusable heap
 * copy, and conversion between bytes and hexadecimal digits. The cases centre on the edges, such
 * as null pointers, a buffer that is just too small, and an odd number of digits.
 */
#include "foundation/hex_bytes.h"
#include "foundation/text_functions.h"

#include <gtest/gtest.h>

TEST(TextFunctions, CaseOfCStrings) {
    char text[] = "aB9é";
    EXPECT_STREQ(UpperCaseInPlace(text), "AB9é");
    EXPECT_STREQ(LowerCaseInPlace(text), "ab9é");
    EXPECT_EQ(UpperCaseInPlace(nullptr), nullptr);
    EXPECT_EQ(SafeStrLen(nullptr), 0);
    EXPECT_EQ(SafeStrLen("abc"), 3);
}

TEST(TextFunctions, WideComparisonFoldsLatinOneLetters) {
    EXPECT_EQ(WideCompareNoCaseN(u"\u00ff", u"\u0178", 1), 0);
    EXPECT_EQ(WideCompareNoCaseN(u"\u00e9", u"\u00c9", 1), 0);
    EXPECT_EQ(WideCompareNoCaseN(u"\u017a", u"\u0179", 1), 0);
    // 0xF7 and 0xD7 lie 0x20 apart just like é and É, so folding by that distance alone would join
    // them.
    EXPECT_NE(WideCompareNoCaseN(u"\u00f7", u"\u00d7", 1), 0) << "division and multiplication signs are no pair";
    EXPECT_EQ(WideCompareNoCaseN(u"Abc", u"aBd", 2), 0);
    EXPECT_EQ(WideCompareN(u"ab", u"ab", 10), 0) << "both end together";
    EXPECT_EQ(WideCompareN(u"ab", u"abc", 10), -1);
    EXPECT_EQ(WideCompareN(u"\uffff", u"a", 1), 1) << "units compare unsigned";
}

TEST(TextFunctions, WidenBytesAlwaysTerminates) {
    char16_t units[4] = {1, 1, 1, 1};
    // Room for 4 units holds 3 characters and the terminator, so the z is dropped.
    EXPECT_EQ(WidenBytes("\xe9xyz", 4, units, 4), 3);
    EXPECT_EQ(units[0], 0xE9);
    EXPECT_EQ(units[3], 0);
    EXPECT_EQ(WidenBytes(nullptr, 4, units, 4), 0);
    EXPECT_EQ(units[0], 0);
}

TEST(TextFunctions, HeapTextGrowsOnlyWhenTooSmall) {
    char* block = nullptr;
    int size = 0;
    CopyToHeapText("hello", block, size);
    EXPECT_STREQ(block, "hello");
    // The size counts the terminator, 5 + 1; "hi" needs 3 and stays in the same block.
    EXPECT_EQ(size, 6);
    const char* before = block;
    CopyToHeapText("hi", block, size);
    EXPECT_EQ(block, before);
    EXPECT_STREQ(block, "hi");
    delete[] block;
}

TEST(HexBytes, PairsBothWays) {
    EXPECT_EQ(HexDigitValue('7'), 7);
    EXPECT_EQ(HexDigitValue('b'), 11);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_EQ(HexPairToByte('4', '1'), 0x41);
    EXPECT_EQ(HexPairToByte('f', 'F'), 0xFF);
    EXPECT_EQ(ByteToHex(0x0A), "0A");
    EXPECT_EQ(BytesToHex(CCharString("A\xff", 2)), "41FF");
    EXPECT_EQ(HexToBytes("414"), "A") << "an odd last digit is ignored";
    EXPECT_EQ(HexToBytes("").GetLength(), 0);
    // Checked by length, as the second byte is zero.
    EXPECT_EQ(HexToBytes("4100").GetLength(), 2);
}
