#include "document/objects/length_text.h"

#include "foundation/fixed_point.h"
#include "foundation/format_string.h"
#include "foundation/markup_bytes.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct UnitInfo {
    const char* text;
    // Reading multiplies by toPoints / perUnit, writing by the inverse; 0 marks a unit stored as it stands.
    int32_t toPoints;
    int32_t perUnit;
};

constexpr UnitInfo kUnits[] = {
    {"in", 7227, 100}, {"cm", 7227, 254},   {"mm", 7227, 2540}, {"pc", 12, 1}, {"pt", 0, 0}, {"bp", 7227, 7200},
    {"sp", 0, 0},      {"cc", 14856, 1157}, {"dd", 1238, 1157}, {"em", 0, 0},  {"ex", 0, 0},
};
constexpr uint32_t kUnitCount = sizeof(kUnits) / sizeof(kUnits[0]);

// Past this the integer part cannot give a length, however it is scaled; reading stops growing it there.
constexpr int64_t kIntegerCeiling = int64_t(1) << 40;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal integer at the position as strtol reads it (blanks, a sign, digits), bounded by the length.
int64_t ReadCInteger(const char* text, int position, int length) {
    int p = static_cast<int>(SkipBlanks(text, static_cast<uint32_t>(std::max(length, 0)),
                                        static_cast<uint32_t>(std::max(position, 0)), Blanks::C_SPACE));
    bool negative = false;
    if (p < length && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    int64_t value = 0;
    for (; p < length && IsDigit(text[p]); ++p)
        value = std::min(value * 10 + (text[p] - '0'), kIntegerCeiling);
    return negative ? -value : value;
}

// TeX's rounding of decimal digits to a 16.16 fraction: from the last digit to the first.
int32_t RoundDecimalFraction(const char* digits, int count) {
    uint32_t a = 0;
    for (int i = count - 1; i >= 0; --i)
        a = (a + static_cast<uint32_t>(digits[i] - '0') * 131072u) / 10;
    return static_cast<int32_t>((a + 1) / 2);
}

} // namespace

const char* GetUnitText(uint32_t unitCode) {
    return unitCode < kUnitCount ? kUnits[unitCode].text : nullptr;
}

bool ConvertToPoints(uint32_t unitCode, int64_t value, int32_t& points) {
    if (unitCode >= kUnitCount || kUnits[unitCode].toPoints == 0) {
        if (std::llabs(value) > DIMENSION_MAX)
            return false;
        points = static_cast<int32_t>(value);
        return true;
    }
    if (std::llabs(value) > INT32_MAX)
        return false;
    const UnitInfo& unit = kUnits[unitCode];
    // Every factor here is at least 1, so a zero answer for a non-zero value is FixMulDiv's overflow answer (a
    // quotient of 2^30 or more): the length is too large.
    const int32_t converted = FixMulDiv(static_cast<int32_t>(value), unit.toPoints, unit.perUnit);
    if (converted == 0 && value != 0)
        return false;
    points = converted;
    return true;
}

int32_t ConvertFromPoints(uint32_t unitCode, int32_t points) {
    if (unitCode >= kUnitCount || kUnits[unitCode].toPoints == 0)
        return points;
    return FixMulDiv(points, kUnits[unitCode].perUnit, kUnits[unitCode].toPoints);
}

LengthNumber ReadLengthNumber(const char* text, int& position, int length) {
    LengthNumber number;
    int p = position;
    const bool negative = p < length && text[p] == '-';
    if (negative)
        ++p;
    number.integer = ReadCInteger(text, p, length);
    number.value = number.integer * FIX_ONE;
    bool fractionRead = false;
    while (p < length && !IsLengthLetter(text[p])) {
        if (text[p] == '.' && !fractionRead) {
            fractionRead = true;
            const int start = ++p;
            while (p < length && IsDigit(text[p]))
                ++p;
            number.value += RoundDecimalFraction(text + start, p - start);
        } else {
            ++p;
        }
    }
    if (negative) {
        number.value = -number.value;
        number.integer = -number.integer;
    }
    position = p;
    return number;
}

CCharString FormatLengthNumber(int32_t value, bool scaledPoints) {
    if (scaledPoints)
        return FormatString("%d", value);
    const bool negative = value < 0;
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    int64_t whole = magnitude / FIX_ONE;
    const int32_t fractionBits = static_cast<int32_t>(magnitude % FIX_ONE);
    if (fractionBits != 0) {
        int32_t decimals = FixMulDiv(fractionBits, 10000, FIX_ONE);
        if (decimals >= 10000) {
            decimals -= 10000;
            ++whole;
        }
        if (decimals != 0) {
            CCharString text =
                FormatString("%s%lld.%04d", negative ? "-" : "", static_cast<long long>(whole), decimals);
            int end = text.GetLength();
            while (text[end - 1] == '0')
                --end;
            return text.Left(end);
        }
    }
    return FormatString("%lld", static_cast<long long>(negative ? -whole : whole));
}

bool MatchesWordNoCase(const char* text, int position, int length, const char* word, int count) {
    if (position < 0 || count > length - position)
        return false;
    for (int i = 0; i < count; ++i) {
        char c = text[position + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}
