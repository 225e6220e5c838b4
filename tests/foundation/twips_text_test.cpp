/*
 * Checks the conversion between typed measurements and twips in both directions. The unit number
 * selects the scale: the rows give 1440 twips for unit 1, 240 for unit 3 and 20 for unit 4. Bad or
 * too large input yields an error code instead of a length.
 */
#include "foundation/twips_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// In unit 2, 1.5 times 567 is 850.5, which rounds up to 851. The upper limit of 31680 twips is
// itself allowed. Text with a leading minus gets its own error code, even when no number follows.
TEST(TwipsText, NumberTextsBecomeRoundedTwips) {
    struct Case {
        const char* text;
        int unit;
        int twips;
    };
    const Case cases[] = {
        {"3", 1, 4320},         {"0.01", 1, 14},
        {"22", 1, 31680},       {"22.01", 1, TWIPS_ERROR},
        {"23", 1, TWIPS_ERROR}, {"-23", 1, TWIPS_NEGATIVE_ERROR},
        {"1.5", 2, 851},        {"-1.5", 4, -30},
        {"12", 3, 2880},        {" 2 ", 1, 2880},
        {"x", 1, TWIPS_ERROR},  {"-x", 1, TWIPS_NEGATIVE_ERROR},
        {"", 1, TWIPS_ERROR},   {"1e1", 4, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToTwips(c.text, c.unit), c.twips) << c.text << " in unit " << c.unit;
}

// 1439 / 1440 rounds to 1.00, and -1 twip in unit 1 comes out as 0.00 without a minus sign.
TEST(TwipsText, TwipsAreWrittenWithTwoDecimals) {
    struct Case {
        int twips;
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {4320, 1, "3.00"}, {850, 2, "1.50"}, {1439, 1, "1.00"}, {-30, 4, "-1.50"},
        {0, 3, "0.00"},    {-1, 1, "0.00"},  {2, 7, "2.00"},    {31680, 1, "22.00"},
    };
    for (const Case& c : cases) {
        CCharString text;
        EXPECT_STREQ(TwipsToText(c.twips, text, c.unit).GetString(), c.text) << c.twips << " in unit " << c.unit;
    }
}

} // namespace
