/*
 * Checks the conversions between the program's own values and those of Automation: currency,
 * dates, strings, class ids, variant types and result codes. Currency, dates and strings are
 * converted in both directions, and the currency tables include the ends of the range, where an
 * overflow would show.
 */
#include "foundation/automation_values.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>
#include <string>

TEST(AutomationValues, Currency) {
    struct Case {
        const char* text;
        int code;
        AutomationCurrency amount;
    };
    // The amount is a 64-bit count of ten-thousandths, so 12.5 becomes 125000. Further digits are
    // cut off: 0.00015 is 1.5 units and gives 1. The largest amount ends in .5807, and one unit
    // more is refused.
    const Case cases[] = {
        {"12.5", AUTOMATION_OK, 125000},
        {" -3 ", AUTOMATION_OK, -30000},
        {"+0.00015", AUTOMATION_OK, 1},
        {".5", AUTOMATION_OK, 5000},
        {"922337203685477.5807", AUTOMATION_OK, 9223372036854775807},
        {"922337203685477.5808", AUTOMATION_INVALID, 0},
        {"abc", AUTOMATION_INVALID, 0},
        {"12a", AUTOMATION_INVALID, 0},
        {"", AUTOMATION_INVALID, 0},
        {"-", AUTOMATION_INVALID, 0},
        {"1.2.3", AUTOMATION_INVALID, 0},
    };
    for (const Case& c : cases) {
        AutomationCurrency amount = 0;
        EXPECT_EQ(StringToCurrency(c.text, amount), c.code) << c.text;
        EXPECT_EQ(amount, c.amount) << c.text;
    }
    struct Back {
        AutomationCurrency amount;
        const char* text;
    };
    // The lowest amount has no positive counterpart in 64 bits, so its text cannot be made by
    // simply negating it first.
    const Back backs[] = {
        {125000, "12.5"}, {-30000, "-3"}, {1, "0.0001"}, {0, "0"}, {-9223372036854775807 - 1, "-922337203685477.5808"}};
    for (const Back& b : backs) {
        CCharString text;
        EXPECT_EQ(CurrencyToString(b.amount, text), AUTOMATION_OK);
        EXPECT_STREQ(text.GetString(), b.text);
    }
}

TEST(AutomationValues, DatesRoundTrip) {
    AutomationDate date = 0;
    EXPECT_EQ(TimeToVariantDate(CTimeValue(0), date), AUTOMATION_OK);
    EXPECT_DOUBLE_EQ(date, 25569.0) << "1 January 1970";
    CTimeValue time;
    EXPECT_EQ(VariantDateToTime(25569.25, time), AUTOMATION_OK);
    EXPECT_EQ(time.GetSeconds(), 6 * 3600);
    // Before the epoch of dates the fraction still counts forward: -1.25 is 29 December 1899, 06:00.
    VariantDateToTime(-1.25, time);
    // The whole part -1 is one day before day 0, the quarter adds 6 hours, and 25569 shifts the
    // count to 1970.
    EXPECT_EQ(time.GetSeconds(), (-1 - 25569) * 86400LL + 6 * 3600);
    TimeToVariantDate(time, date);
    EXPECT_DOUBLE_EQ(date, -1.25);
    // Among these are day 0 itself (-25569 * 86400 = -2209161600), the last second of 2099, and a
    // time of day before day 0, where the fraction runs against the sign.
    for (const int64_t seconds : {int64_t{0}, int64_t{1700000000}, int64_t{-2209161600}, int64_t{4102444799},
                                  int64_t{-2209204800 - 86400 * 400 + 3600}}) {
        TimeToVariantDate(CTimeValue(seconds), date);
        VariantDateToTime(date, time);
        EXPECT_EQ(time.GetSeconds(), seconds);
    }
}

TEST(AutomationValues, TextsClassIdsTypesAndResults) {
    CFakeApp app;
    app.m_inputCodePage = 1253;
    AutomationString bstr;
    EXPECT_EQ(StringToBstr(&app, "\xe1x", bstr), AUTOMATION_OK);
    EXPECT_EQ(bstr, u"\u03b1x") << "through the input code page";
    CCharString text;
    // U+4E2D has no byte in code page 1253 and comes out as a question mark.
    EXPECT_EQ(BstrToString(&app, u"\u03b1\u4e2d", text), AUTOMATION_OK);
    EXPECT_STREQ(text.GetString(), "\xe1?");

    AutomationClassId id;
    // Hex digits may be in either case, but the braces are required, and a G among the digits is
    // refused.
    ASSERT_TRUE(CLSIDFromText("{0002DF01-0000-0000-c000-000000000046}", id));
    EXPECT_EQ(id.data1, 0x0002DF01u);
    EXPECT_EQ(id.data4[0], 0xC0);
    EXPECT_EQ(id.data4[7], 0x46);
    EXPECT_FALSE(CLSIDFromText("0002DF01-0000-0000-C000-000000000046", id));
    EXPECT_FALSE(CLSIDFromText("{0002DF01-0000-0000-C000-00000000004G}", id));

    const std::pair<int, uint16_t> types[] = {{2, VT_I2},   {8, VT_BSTR}, {9, VT_BSTR},  {13, 0x400C},   {15, 0x4000},
                                              {16, VT_UI1}, {17, 0x4000}, {1, VT_EMPTY}, {18, VT_EMPTY}, {12, VT_BOOL}};
    for (const auto& [kind, type] : types)
        EXPECT_EQ(ValueKindToVarType(kind), type) << kind;
    EXPECT_EQ(HResultToErrorCode(0x8002000B), 4);
    EXPECT_EQ(HResultToErrorCode(0x8007000E), 5);
    EXPECT_EQ(HResultToErrorCode(0x80070057), 1);
    EXPECT_EQ(HResultToErrorCode(0), 0);
}
