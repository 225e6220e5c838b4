/*
 * Checks the text FormatString builds and the exact numbers EstimateFormatLength gives. The
 * estimate may fall short of the real length, and the text must still come out whole.
 */
#include "foundation/format_string.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Arguments must match their conversions in type, as with printf, because the list is read by the
// format.
int Estimate(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = EstimateFormatLength(format, arguments);
    va_end(arguments);
    return length;
}

} // namespace

TEST(FormatString, ResultHoldsTheWholeText) {
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    const std::string longText(5000, 'q');
    EXPECT_EQ(FormatString("<%s>", longText.c_str()).GetLength(), 5002);
    // Floating-point output far beyond the estimate's 32 bytes.
    const CCharString huge = FormatString("%f", 1e300);
    // 301 digits, the point and 6 decimals.
    EXPECT_EQ(huge.GetLength(), 308);
    EXPECT_EQ(FormatString("%s", ""), "");
}

TEST(FormatString, EstimateFollowsTheConversions) {
    EXPECT_EQ(Estimate("ab%%"), 3);
    EXPECT_EQ(Estimate("%d", 5), 32);
    // Width plus precision, 40 + 3, as it exceeds the 32 of a plain number.
    EXPECT_EQ(Estimate("%40.3d", 5), 43);
    EXPECT_EQ(Estimate("%*d", 50, 5), 50);
    EXPECT_EQ(Estimate("%#x", 5), 34);
    EXPECT_EQ(Estimate("%c", 'a'), 2);
    EXPECT_EQ(Estimate("%s", "hello"), 5);
    EXPECT_EQ(Estimate("%s", ""), 1);
    EXPECT_EQ(Estimate("%8s", "hi"), 8);
    EXPECT_EQ(Estimate("%.2s", "hello"), 2);
    EXPECT_EQ(Estimate("%f|%s", 1.5, "abc"), 32 + 1 + 3) << "a double argument is consumed whole";
    EXPECT_EQ(Estimate("%ld %lld %s", 1L, 2LL, "x"), 32 + 1 + 32 + 1 + 1);
}
