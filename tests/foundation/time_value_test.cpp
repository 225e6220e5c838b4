/*
 * Checks a time value held as a count of seconds: building it from calendar fields, converting it
 * to system records, formatting and comparing. Construction from fields and Format both work in
 * local time, whereas ToSystemTime and GetGmTime give UTC. The tests therefore either go out and
 * back in local time or start from a fixed second count, which keeps them independent of the
 * machine's time zone.
 */
#include "foundation/char_string.h"
#include "foundation/time_value.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Formatted(const CTimeValue& value, const char* format) {
    CCharString text;
    value.Format(text, format);
    return text.GetString();
}

TEST(TimeValue, LocalFieldsRoundTripPast2038) {
    const CTimeValue value(2040, 6, 15, 12, 30, 45);
    // Proves the count is wider than 32 bits, since a signed 32-bit one ends in January 2038.
    EXPECT_GT(value.GetSeconds(), static_cast<int64_t>(INT32_MAX));
    EXPECT_EQ(Formatted(value, "%Y-%m-%d %H:%M:%S"), "2040-06-15 12:30:45");
    EXPECT_EQ(Formatted(value, "%Y"), "2040");
}

TEST(TimeValue, FromSystemTime) {
    SystemTimeRecord record{1850, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(CTimeValue::FromSystemTime(record).GetSeconds(), 0) << "years before 1900 give 0";
    // The third member is the day of the week and is ignored: 0 stands for Sunday, yet 3 February
    // 2001 was a Saturday.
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

    // The large number is midnight UTC on 1 January 2040; the added 11045 seconds make it
    // 03:04:05.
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
    EXPECT_EQ(fields.tm_year, 140);
    EXPECT_TRUE(CTimeValue(0).GetGmTime(nullptr));
    EXPECT_FALSE(CTimeValue(INT64_MAX).ToSystemTime(record)) << "out of range fails rather than wrapping";
}

// Text of 127 characters still fits, while 130 gives an empty string rather than a cut-off one. A
// null format is empty too.
TEST(TimeValue, FormatThatDoesNotFitIsEmpty) {
    const CTimeValue value(2020, 1, 1, 0, 0, 0);
    EXPECT_EQ(Formatted(value, std::string(130, 'x').c_str()), "");
    EXPECT_EQ(Formatted(value, std::string(127, 'x').c_str()), std::string(127, 'x'));
    EXPECT_EQ(Formatted(value, nullptr), "");
}

TEST(TimeValue, NowAndComparison) {
    // Has to be taken before SetNow for the ordering below to hold.
    const CTimeValue before = CTimeValue::Now();
    CTimeValue now;
    now.SetNow();
    EXPECT_LE(before, now);
    EXPECT_LT(now.GetSeconds() - before.GetSeconds(), 5);
    EXPECT_GT(now, CTimeValue(2020, 1, 1, 0, 0, 0));
    EXPECT_EQ(CTimeValue::FromFileTime(1234).GetSeconds(), 1234);
}

} // namespace
