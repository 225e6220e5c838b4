/*
 * Converts between a count of seconds and calendar fields through the C run-time. Fields coming
 * in, by the constructor or FromSystemTime, are read as local time, while GetGmTime and
 * ToSystemTime give UTC, so a record taken in and put out again moves by the zone's offset. Format
 * shows local time.
 */
#include "foundation/time_value.h"

#include "foundation/char_string.h"

CTimeValue::CTimeValue(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Any negative value leaves the choice to mktime, which also carries fields beyond their range
    // over: 32 January becomes 1 February.
    fields.tm_isdst = -1;
    m_seconds = std::mktime(&fields);
}

CTimeValue CTimeValue::FromSystemTime(const SystemTimeRecord& record) {
    if (record.year < 1900)
        return CTimeValue(0);
    return CTimeValue(record.year, record.month, record.day, record.hour, record.minute, record.second);
}

CTimeValue CTimeValue::Now() {
    return CTimeValue(std::time(nullptr));
}

bool CTimeValue::GetGmTime(std::tm* out) const {
    const std::time_t value = static_cast<std::time_t>(m_seconds);
    std::tm fields;
    if (!gmtime_r(&value, &fields))
        return false;
    if (out)
        *out = fields;
    return true;
}

bool CTimeValue::ToSystemTime(SystemTimeRecord& record) const {
    std::tm fields;
    // The record's year is an unsigned 16-bit number, so other years are refused before any field
    // is written and the record stays as it was.
    if (!GetGmTime(&fields) || fields.tm_year + 1900 < 0 || fields.tm_year + 1900 > 65535)
        return false;
    record.year = static_cast<uint16_t>(fields.tm_year + 1900);
    record.month = static_cast<uint16_t>(fields.tm_mon + 1);
    record.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    record.day = static_cast<uint16_t>(fields.tm_mday);
    record.hour = static_cast<uint16_t>(fields.tm_hour);
    record.minute = static_cast<uint16_t>(fields.tm_min);
    record.second = static_cast<uint16_t>(fields.tm_sec);
    record.milliseconds = 0;
    return true;
}

void CTimeValue::Format(CCharString& text, const char* format) const {
    text.Empty();
    const std::time_t value = static_cast<std::time_t>(m_seconds);
    std::tm fields;
    if (!format || !localtime_r(&value, &fields))
        return;
    char buffer[128];
    // The terminating zero needs a place too, so at most 127 characters come out; strftime answers
    // 0 for a longer text.
    const size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
    text = CCharString(buffer, static_cast<int>(length));
}
