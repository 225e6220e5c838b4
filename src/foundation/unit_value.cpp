/*
 * Converts lengths and plain numbers between dialog text and scaled integers, and does the same
 * for whole-twip settings. CUnitValue keeps an integer plus a flag for its scale; the unit code
 * passed to each call picks the row of one table that gives the factor. Parse and ParseNumber
 * share ParseText, and the two formatters with a unit build on Format. Values are worked out in 64
 * bits and clamped on the way back to 32. FormatTwips and ParseTwips are a separate pair that
 * works on bare twips with coarser factors and reports errors through reserved return values.
 */
#include "foundation/unit_value.h"

#include "foundation/fixed_point.h"
#include "foundation/resource_strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct UnitRow {
    int32_t factor;
    int decimals;
    const char* step;
};

// Indexed directly by unit code, so the row order must follow the enum. Lengths count 1/256 twip:
// an inch is 1440 x 256 = 368640.
constexpr UnitRow kUnits[] = {
    {256, 0, "1"},   {368640, 2, ".01in"}, {145134, 2, ".05cm"}, {61440, 2, ".05pc"}, {5120, 0, "1pt"},
    {10000, 4, "1"}, {1000, 3, ".1"},      {100, 2, ".01"},      {10, 1, ".001"},     {1, 0, ".0001"},
};
// Parsed plain numbers are held in ten-thousandths whichever plain code is used, so "2.5" becomes
// 25000 with code 5 as well as code 7.
constexpr int32_t kPlainFactor = 10000;
// Keeps the collected fraction below 100000, so both it and its power of ten fit in 32 bits.
constexpr int kMaxFractionDigits = 5;

// Keeps table lookups in bounds: a code outside 0-9 reads as twips.
int ValidCode(int code) {
    return code >= 0 && code <= UNIT_LAST ? code : UNIT_TWIPS;
}

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t PowerOfTen(int digits) {
    int64_t power = 1;
    while (digits-- > 0)
        power *= 10;
    return power;
}

bool StartsNoCase(const char* text, const char* word) {
    const size_t length = std::strlen(word);
    return std::strlen(text) >= length && strncasecmp(text, word, length) == 0;
}

// The unit code (1-4) of the unit word at the text, 0 for none; `end` is where the word (and one period after it)
// ends.
int ParseUnitWord(const char* text, const char*& end) {
    int code = 0;
    end = text;
    if (std::strncmp(text, "bp", 2) == 0 || std::strncmp(text, "pt", 2) == 0)
        code = UNIT_POINT, end = text + 2;
    else if (std::strncmp(text, "cm", 2) == 0)
        code = UNIT_CENTIMETRE, end = text + 2;
    else if (std::strncmp(text, "ce", 2) == 0 && StartsNoCase(text, "centimeters"))
        code = UNIT_CENTIMETRE, end = text + std::strlen("centimeters");
    else if (std::strncmp(text, "in", 2) == 0)
        code = UNIT_INCH, end = text + (std::strncmp(text + 2, "ches", 4) == 0 ? 6 : 2);
    else if (std::strncmp(text, "pc", 2) == 0)
        code = UNIT_PICA, end = text + 2;
    else if (StartsNoCase(text, "picas"))
        code = UNIT_PICA, end = text + std::strlen("picas");
    else if (StartsNoCase(text, "points"))
        code = UNIT_POINT, end = text + std::strlen("points");
    if (code != 0 && end[0] == '.')
        ++end;
    return code;
}

} // namespace

// Plain codes give their own row here, 100 for code 7, whereas parsing and formatting a plain
// value use kPlainFactor.
int32_t UnitFactor(int code) {
    return kUnits[ValidCode(code)].factor;
}

int UnitDefaultDecimals(int code) {
    return kUnits[ValidCode(code)].decimals;
}

const char* UnitDefaultStepText(int code) {
    return kUnits[ValidCode(code)].step;
}

const char* UnitWord(int code) {
    constexpr const char* kWords[] = {"in", "cm", "pc", "pt"};
    return code >= UNIT_INCH && code <= UNIT_POINT ? kWords[code - 1] : "";
}

int UnitNameStringId(int code) {
    return code >= UNIT_INCH && code <= UNIT_POINT ? UNIT_NAME_INCH + code - 1 : 0;
}

// The product is formed in 64 bits and then clamped, so a large count of inches stops at the
// 32-bit limit instead of wrapping.
void CUnitValue::Set(int32_t n, int code) {
    code = ValidCode(code);
    m_value = Saturate(int64_t{n} * UnitFactor(code));
    m_plain = code >= UNIT_PLAIN ? 1 : 0;
}

// Adding half the factor with the value's own sign offsets the truncation of the division: 384 in
// twips is (384 + 128) / 256 = 2, and -384 gives -2.
int32_t CUnitValue::Get(int code) const {
    const int64_t factor = UnitFactor(code);
    const int64_t half = factor / 2;
    return Saturate((m_value < 0 ? m_value - half : m_value + half) / factor);
}

uint16_t CUnitValue::Parse(const CCharString& text, int& code) {
    return ParseText(text, code, true);
}

// The code is a by-value copy, so the caller's code stays as it was.
uint16_t CUnitValue::ParseNumber(const CCharString& text, int code) {
    return ParseText(text, code, false);
}

// Scans once, collecting whole part and fraction separately, and scales them only at the end, when
// a unit word may have changed the code. Bad characters set ENTRY_INVALID but the value is still
// computed, so callers have to look at the flags. "2.5cm" gives 2 x 145134 + 72567 = 362835 and
// sets the code to 2.
uint16_t CUnitValue::ParseText(const CCharString& source, int& code, bool unitWords) {
    CCharString text = source;
    text.TrimLeft();
    text.TrimRight();
    const char* at = text.GetString();
    int sign = 0;
    // Set by the first digit or point, not by a sign, so blanks between "-" and the number are
    // still skipped.
    bool started = false;
    bool inFraction = false;
    bool digits = false;
    int64_t whole = 0;
    int32_t fraction = 0;
    int fractionDigits = 0;
    uint16_t flags = 0;
    int unit = 0;
    // As signed values, bytes from 0x80 up are negative and end the scan, as the terminator and
    // control characters do.
    while (static_cast<signed char>(*at) >= 32) {
        const char c = *at;
        if (c == ' ' && started) {
            while (*at == ' ')
                ++at;
        }
        if ((c == ' ' && started) || (started && std::strchr("bcip", c) != nullptr)) {
            // A unit word ends the number; nothing but one period may follow it.
            const char* end = at;
            unit = unitWords ? ParseUnitWord(at, end) : 0;
            // The word must reach the end of the text: "5 in." is accepted, while "5 inx" and "1
            // 000" are invalid and leave the code alone.
            if (unit == 0 || *end != 0) {
                flags |= ENTRY_INVALID;
                unit = 0;
            }
            break;
        }
        if (c == ' ') {
            // a blank before the number
        } else if (std::strchr("bcip", c) != nullptr) {
            flags |= ENTRY_INVALID;
        } else if (c == '-') {
            if (sign == 0 && !started) {
                sign = -1;
                flags |= ENTRY_NEGATIVE;
            } else {
                flags |= ENTRY_INVALID;
            }
        } else if (c == '.') {
            if (inFraction) {
                flags |= ENTRY_INVALID;
            } else {
                started = inFraction = true;
                // A point counts as a positive sign too, which lets the check after the loop catch
                // a lone ".".
                sign = sign == 0 ? 1 : sign;
                flags |= ENTRY_DECIMAL;
            }
        } else if (c >= '0' && c <= '9') {
            started = digits = true;
            sign = sign == 0 ? 1 : sign;
            if (!inFraction)
                whole = std::min<int64_t>(whole * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
            else if (fractionDigits < kMaxFractionDigits)
                fraction = fraction * 10 + (c - '0'), ++fractionDigits;
        } else {
            flags |= ENTRY_INVALID;
        }
        ++at;
    }
    // A sign or a point without a digit is no number (an empty text still reads as 0).
    if (sign != 0 && !digits)
        flags |= ENTRY_INVALID;
    if (unit != 0)
        code = unit;
    const int32_t factor = code >= UNIT_PLAIN ? kPlainFactor : UnitFactor(code);
    m_plain = code >= UNIT_PLAIN ? 1 : 0;
    // The fraction goes through 65536ths first: ".5" is 5 of 10, thus 32768, which at factor 10000
    // becomes 5000.
    const int32_t part =
        fractionDigits == 0
            ? 0
            : FixMulDiv(FixMulDiv(fraction, 65536, static_cast<int32_t>(PowerOfTen(fractionDigits))), factor, 65536);
    m_value = Saturate((sign < 0 ? -1 : 1) * (whole * factor + part));
    return flags;
}

// Splits the magnitude into whole and remainder and puts the sign back as text. A plain value
// shows at least the decimals of its code, so code 7 shows two even when 0 are asked for.
CCharString& CUnitValue::Format(CCharString& out, int code, int decimals) const {
    code = ValidCode(code);
    decimals = std::clamp(decimals, 0, 9);
    int64_t factor = UnitFactor(code);
    if (m_plain) {
        factor = kPlainFactor;
        decimals = std::max(decimals, code - UNIT_PLAIN);
    }
    const int64_t magnitude = std::llabs(int64_t{m_value});
    int64_t whole = magnitude / factor;
    const int64_t remainder = magnitude % factor;
    char text[48];
    if (decimals > 0) {
        // Rounds the remainder to 65536ths and then to the wanted digits; the doubled terms add
        // one half without leaving integers.
        const int64_t fraction = (remainder * 65536 * 2 + factor) / (factor * 2);
        const int64_t power = PowerOfTen(decimals);
        int64_t digits = (fraction * power * 2 + 65536) / (65536 * 2);
        // Rounding can fill the fraction: plain 19999 with two decimals gives 100 hundredths,
        // which must carry to print "2.00" and not "1.100".
        if (digits >= power)
            ++whole, digits -= power;
        std::snprintf(text, sizeof text, "%s%lld.%0*lld", m_value < 0 ? "-" : "", static_cast<long long>(whole),
                      decimals, static_cast<long long>(digits));
    } else {
        // An exact half rounds down here, unlike in Get: 384 in twips prints "1".
        if (remainder * 2 > factor)
            ++whole;
        std::snprintf(text, sizeof text, "%s%lld", m_value < 0 ? "-" : "", static_cast<long long>(whole));
    }
    out = text;
    return out;
}

CCharString& CUnitValue::FormatWithUnit(CCharString& out, int code, int decimals) const {
    Format(out, code, decimals);
    out += UnitWord(code);
    return out;
}

CCharString& CUnitValue::FormatWithUnitName(const CResourceModule* resources, CCharString& out, int code,
                                            int decimals) const {
    Format(out, code, decimals);
    // Twips and plain codes have id 0, so neither the blank nor a name is added.
    if (const int id = UnitNameStringId(code)) {
        out += " ";
        out += ResString(resources, static_cast<unsigned>(id));
    }
    return out;
}

// Scales to the shown digits and back, so the stored value equals what the user sees. With code 7
// and 0 decimals, 12345 is shown as 123 hundredths and stored as 12300.
int32_t CUnitValue::Quantize(int decimals, int code) {
    code = ValidCode(code);
    int32_t factor = UnitFactor(code);
    if (code > UNIT_PLAIN) {
        factor = kPlainFactor;
        decimals = std::max(decimals, code - UNIT_PLAIN);
    }
    int32_t scale = 1;
    // The scale stops at 100000, so decimals beyond five have no effect.
    for (int n = 0; n < decimals && scale <= 32768; ++n)
        scale *= 10;
    const int32_t shown = FixMulDiv(m_value, scale, factor);
    m_value = FixMulDiv(shown, factor, scale);
    return shown;
}

// Works on magnitudes and ignores the step's kind, so both must be in the same scale. A zero step
// leaves the value unchanged, as does a value that is already a multiple.
void CUnitValue::SnapToStep(const CUnitValue& step, int direction) {
    const int64_t size = std::llabs(int64_t{step.m_value});
    if (size == 0)
        return;
    const bool negative = m_value < 0;
    // Rounding a negative value up shrinks its magnitude, hence the flip: -700 with step 500 and
    // direction 1 becomes -500.
    if (negative)
        direction = -direction;
    const int64_t magnitude = std::llabs(int64_t{m_value});
    int64_t snapped = magnitude - magnitude % size;
    const int64_t remainder = magnitude % size;
    if (remainder != 0 && (direction > 0 || (direction == 0 && 2 * remainder >= size)))
        snapped += size;
    m_value = Saturate(negative ? -snapped : snapped);
}

namespace {

// One 16.16 TeX point is 144000 / 7227 / 65536 twips: 144000 / 1850112 of the 1/256-twip scale.
constexpr int64_t kFinePerPointNumerator = 144000;
// Both terms carry the factor 100 of 72.27; the 256 is what remains of 65536 after dividing by the
// 256 parts of a twip.
constexpr int64_t kFinePerPointDenominator = int64_t{7227} * 256;

int32_t ScaleRounded(int64_t value, int64_t numerator, int64_t denominator) {
    const int64_t product = value * numerator;
    const int64_t half = denominator / 2;
    return Saturate((product < 0 ? product - half : product + half) / denominator);
}

} // namespace

int32_t TexPointsToFineTwips(int32_t points) {
    return ScaleRounded(points, kFinePerPointNumerator, kFinePerPointDenominator);
}

// One inch, 368640, gives 4736286.72 and is rounded to 4736287; converting that back yields 368640
// again.
int32_t FineTwipsToTexPoints(int32_t fine) {
    return ScaleRounded(fine, kFinePerPointDenominator, kFinePerPointNumerator);
}

// A centimetre is a whole 567 here, while the fine scale holds about 566.93, so the two scales
// differ slightly for centimetres.
int TwipsPerUnit(int unit) {
    constexpr int kPerUnit[] = {1440, 567, 240, 20};
    return unit >= UNIT_INCH && unit <= UNIT_POINT ? kPerUnit[unit - 1] : 1;
}

CCharString& FormatTwips(int32_t twips, CCharString& out, int unit) {
    const int64_t perUnit = TwipsPerUnit(unit);
    const int64_t magnitude = std::llabs(int64_t{twips});
    int64_t whole = magnitude / perUnit;
    const int64_t rest = magnitude % perUnit * 100;
    int64_t hundredths = rest / perUnit + (rest % perUnit > perUnit / 2 ? 1 : 0);
    // 1439 twips in inches round to 100 hundredths, which carry to give "1.00".
    if (hundredths >= 100)
        ++whole, hundredths -= 100;
    char text[32];
    // The sign is left out when everything rounds to zero, so -5 twips in inches print "0.00".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", twips < 0 && (whole || hundredths) ? "-" : "",
                  static_cast<long long>(whole), static_cast<long long>(hundredths));
    out = text;
    return out;
}

// The text must not be null. Both error values lie outside the accepted range of -31680 to 31680,
// so a result is never mistaken for one.
int32_t ParseTwips(const char* text, int unit) {
    const bool negative = *text == '-';
    const int32_t error = negative ? TWIPS_NEGATIVE_ERROR : TWIPS_ERROR;
    const char* at = negative ? text + 1 : text;
    int64_t whole = 0;
    int hundredths = 0;
    int digits = 0;
    // Clamping prevents overflow on long input and still ends in the error, since a unit is at
    // least one twip.
    for (; *at >= '0' && *at <= '9'; ++at, ++digits)
        whole = std::min<int64_t>(whole * 10 + (*at - '0'), TWIPS_LIMIT);
    if (*at == '.') {
        int fractionDigits = 0;
        for (++at; *at >= '0' && *at <= '9'; ++at, ++fractionDigits) {
            if (fractionDigits < 2)
                hundredths = hundredths * 10 + (*at - '0');
        }
        // A single digit means tenths: "1.5" must count 50 hundredths, not 5.
        if (fractionDigits == 1)
            hundredths *= 10;
        digits += fractionDigits;
    }
    if (digits == 0 || *at != 0)
        return error;
    const int64_t perUnit = TwipsPerUnit(unit);
    // "1.23" in inches is 1440 + (33120 + 50) / 100 = 1771.
    const int64_t twips = whole * perUnit + (hundredths * perUnit + 50) / 100;
    if (twips >= TWIPS_LIMIT)
        return error;
    return static_cast<int32_t>(negative ? -twips : twips);
}

// "2.5cm" is cut to "2.5". Without a letter the text is cut at the length and the answer is
// inches.
int FindUnitSuffix(CCharString& text, int length) {
    length = std::min(length, text.GetLength());
    int at = 0;
    while (at < length && !std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    int id = UNIT_NAME_INCH;
    if (at < length) {
        const char* word = text.GetString() + at;
        if (strncasecmp(word, "cm", 2) == 0)
            id = UNIT_NAME_CENTIMETRE;
        else if (strncasecmp(word, "pc", 2) == 0)
            id = UNIT_NAME_PICA;
        else if (strncasecmp(word, "pt", 2) == 0 || strncasecmp(word, "bp", 2) == 0)
            id = UNIT_NAME_POINT;
    }
    text = text.Left(at);
    return id;
}

// "bp" for points reads back through FindUnitSuffix to the same id.
const char* UnitAbbrevForId(int id) {
    switch (id) {
    case UNIT_NAME_INCH:
        return "in";
    case UNIT_NAME_CENTIMETRE:
        return "cm";
    case UNIT_NAME_PICA:
        return "pc";
    default:
        return "bp";
    }
}
