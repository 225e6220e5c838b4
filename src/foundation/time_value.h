#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

class CCharString;

// The other platform's broken-down time record, kept for the conversions that exchange it.
struct SystemTimeRecord {
    uint16_t year;
    uint16_t month; // 1-12
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// Seconds since 1 January 1970, 00:00 UTC, as the C run-time counts them; 64 bits, so dates past 2038 hold.
class CTimeValue {
public:
    constexpr explicit CTimeValue(int64_t seconds = 0) : m_seconds(seconds) {}
    // Local year, month (1-12), day, hour, minute and second; daylight saving is decided by the run-time.
    CTimeValue(int year, int month, int day, int hour, int minute, int second);

    // From a record of local time; 0 for a year before 1900.
    static CTimeValue FromSystemTime(const SystemTimeRecord& record);
    // From a file's last-write time, in seconds since 1970.
    static CTimeValue FromFileTime(int64_t fileSeconds) { return CTimeValue(fileSeconds); }
    static CTimeValue Now();
    void SetNow() { *this = Now(); }

    int64_t GetSeconds() const { return m_seconds; }
    // The UTC broken-down time, copied into `out` when given; false when the value is out of the run-time's range.
    bool GetGmTime(std::tm* out) const;
    // The UTC time as a record (milliseconds 0); false when the value is out of the record's range.
    bool ToSystemTime(SystemTimeRecord& record) const;
    // strftime of the local time into at most 128 bytes; an empty text when it does not fit.
    void Format(CCharString& text, const char* format) const;

    friend auto operator<=>(const CTimeValue&, const CTimeValue&) = default;

private:
    int64_t m_seconds;
};
