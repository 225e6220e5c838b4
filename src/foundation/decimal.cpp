/*
 * Does decimal arithmetic on digit texts: a number is its digits, the power of ten of the last
 * digit and a sign. Addition, subtraction and comparison walk positions, which are powers of ten,
 * through DigitAt, so numbers with different exponents line up without being rescaled. The signed
 * operators choose between the magnitude helpers, which ignore signs and hand their digits to
 * SetFromPositions for normalizing. Logarithms, powers and ratios go through 16.16 fixed point
 * instead and are therefore approximate. Exponents are clamped to 16 bits wherever they are
 * computed.
 */
#include "foundation/decimal.h"

#include "foundation/fixed_point.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Digit counts and exponents are 16-bit quantities: longer digit texts lose their lowest digits.
constexpr int MAX_DIGITS = 32767;
constexpr int32_t FIXED_INTEGER_MAX = 32767;
constexpr int32_t FRACTION_DIVISOR_LIMIT = 32768;

int16_t ClampExponent(long value) {
    return static_cast<int16_t>(std::clamp<long>(value, -32768, 32767));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

CDecimal::CDecimal(const char* text) {
    if (text)
        Parse(text);
}

CDecimal::CDecimal(const CCharString& text) {
    if (!text.IsEmpty())
        Parse(text.GetString());
}

CDecimal::CDecimal(int m, int16_t e) {
    char digits[16];
    // Negating as unsigned long gives the right magnitude for INT_MIN too, which has no positive
    // int.
    const unsigned long magnitude = m < 0 ? 0ul - static_cast<unsigned long>(static_cast<long>(m)) : m;
    std::snprintf(digits, sizeof digits, "%lu", magnitude);
    m_digits = digits;
    m_set = true;
    m_negative = m < 0;
    m_exponent = e;
    Normalize();
}

CDecimal::CDecimal(double x) {
    char text[40];
    // The sign is kept out of the text and set after Parse, which would otherwise overwrite it.
    std::snprintf(text, sizeof text, "%.10g", x < 0 ? -x : x);
    Parse(text);
    m_negative = x < 0;
}

CDecimal& CDecimal::operator=(const CDecimal& other) {
    m_digits = other.m_digits;
    // A parsed text without digits is set but has no digits; assigning it makes the copy unset,
    // while the copy constructor keeps the flag.
    m_set = other.m_set && !other.m_digits.empty();
    m_exponent = other.m_exponent;
    m_negative = other.m_negative;
    return *this;
}

void CDecimal::SetText(const char* text) {
    *this = CDecimal();
    if (text)
        Parse(text);
}

// Collects the digits on both sides of the point into one text and lets the exponent account for
// the point: "12.50e3" gives digits "1250" and exponent -2 + 3 = 1.
const char* CDecimal::Parse(const char* text) {
    m_exponent = 0;
    m_digits.clear();
    m_set = true;
    const char* p = text;
    while (*p != '\0' && static_cast<unsigned char>(*p) <= ' ')
        ++p;
    m_negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long exponent = 0;
    while (IsDigit(*p))
        m_digits += *p++;
    const char* end = p;
    bool exponentAllowed = true;
    if (*p == '.') {
        const char* fraction = ++p;
        while (IsDigit(*p))
            m_digits += *p++;
        exponent = -(p - fraction);
        // "5." ends at its point, and an exponent after it is no part of the number.
        exponentAllowed = p > fraction;
        if (exponentAllowed)
            end = p;
    }
    // The end moves past the letter only when a digit follows, so "5e" and "5e+" end before the
    // "e".
    if (exponentAllowed && (*end == 'E' || *end == 'e')) {
        const char* digits = end + 1;
        if (*digits == '-' || *digits == '+')
            ++digits;
        if (IsDigit(*digits)) {
            char* after = nullptr;
            const long value = std::strtol(end + 1, &after, 10);
            // The clamp keeps the sums with the fraction's length within a 32-bit long; the final
            // exponent is clamped to 16 bits below.
            exponent += std::clamp<long>(value, -100000, 100000);
            end = after;
        }
    }
    if (static_cast<int>(m_digits.size()) > MAX_DIGITS) {
        // Each dropped digit raises the exponent by one, so the remaining digits keep their
        // places.
        exponent += static_cast<long>(m_digits.size()) - MAX_DIGITS;
        m_digits.resize(MAX_DIGITS);
    }
    m_exponent = ClampExponent(exponent);
    return end;
}

void CDecimal::SetZero() {
    m_digits = "0";
    m_set = true;
    m_exponent = 0;
    m_negative = false;
}

// The fraction is cut, not rounded, to four decimals: 0x18000 (1.5) has fraction 32768, which
// gives 5000, so the digits are "15000" with exponent -4.
void CDecimal::SetFixed(int32_t v, int16_t e) {
    const uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    const unsigned long decimals = static_cast<unsigned long>(magnitude & 0xFFFF) * 10000ul / 65536ul;
    char text[24];
    if (decimals != 0)
        std::snprintf(text, sizeof text, "%d%04lu", static_cast<int>(magnitude >> 16), decimals);
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(magnitude >> 16));
    m_digits = text;
    m_set = true;
    m_negative = v < 0;
    m_exponent = ClampExponent(decimals != 0 ? e - 4L : e);
}

void CDecimal::SetRatio(int num, int den) {
    if (den == 0) {
        *this = CDecimal();
        return;
    }
    // One third becomes 21845 in 16.16 and then digits "03333" with exponent -4.
    SetFixed(FixMulDiv(num, FIX_ONE, den), 0);
}

void CDecimal::ShiftExponent(int delta) {
    m_exponent = ClampExponent(static_cast<long>(m_exponent) + delta);
}

// Only trailing zeros change the exponent: "0100" with exponent -2 becomes "1" with exponent 0.
void CDecimal::Normalize() {
    size_t trailing = 0;
    while (m_digits.size() - trailing > 1 && m_digits[m_digits.size() - 1 - trailing] == '0')
        ++trailing;
    size_t leading = 0;
    while (m_digits.size() - trailing - leading > 1 && m_digits[leading] == '0')
        ++leading;
    if (trailing == 0 && leading == 0)
        return;
    m_digits = m_digits.substr(leading, m_digits.size() - trailing - leading);
    m_exponent = ClampExponent(static_cast<long>(m_exponent) + static_cast<long>(trailing));
}

bool CDecimal::IsZero() const {
    return !m_set || std::all_of(m_digits.begin(), m_digits.end(), [](char c) { return c == '0'; });
}

// Subtracts exactly rather than comparing texts, so differing exponents and zeros do not matter.
// An unset other number counts as zero.
bool CDecimal::IsLess(const CDecimal& other) const {
    if (!m_set)
        return false;
    CDecimal difference(*this);
    difference -= other;
    return difference.m_negative && !difference.IsZero();
}

int CDecimal::Magnitude() const {
    return m_set ? static_cast<int>(m_digits.size()) + m_exponent : 0;
}

// The offset counts from the last digit: in 12.5 (digits "125", exponent -1) position 1 has offset
// 2 and gives 1. Positions outside the text read as 0, which lets the callers walk past either
// number's ends.
int CDecimal::DigitAt(int position) const {
    const int offset = position - m_exponent;
    if (offset < 0 || offset >= static_cast<int>(m_digits.size()))
        return 0;
    return m_digits[m_digits.size() - 1 - static_cast<size_t>(offset)] - '0';
}

// The first differing digit from the top decides; 1.5 and 1.50 are equal because the missing
// position reads as 0.
int CDecimal::CompareMagnitude(const CDecimal& other) const {
    const int low = std::min<int>(m_exponent, other.m_exponent);
    for (int p = std::max(TopPosition(), other.TopPosition()); p >= low; --p) {
        const int a = DigitAt(p);
        const int b = other.DigitAt(p);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// Leaves the sign alone; the operators set it.
void CDecimal::SetFromPositions(const std::string& reversed, int low) {
    m_digits.assign(reversed.rbegin(), reversed.rend());
    m_exponent = ClampExponent(low);
    Normalize();
}

void CDecimal::AddMagnitude(const CDecimal& other) {
    const int low = std::min<int>(m_exponent, other.m_exponent);
    // One position above both tops takes the last carry: 9.5 + 0.75 yields 5, 2, 0, 1 from the
    // lowest position up, which is 10.25.
    const int high = std::max(TopPosition(), other.TopPosition()) + 1;
    std::string reversed;
    int carry = 0;
    for (int p = low; p <= high; ++p) {
        const int sum = DigitAt(p) + other.DigitAt(p) + carry;
        reversed += static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    SetFromPositions(reversed, low);
}

// This magnitude must not be below the other's, since a borrow left after the top position would
// be lost. The subtraction operator compares first and swaps the two when needed.
void CDecimal::SubtractMagnitude(const CDecimal& other) {
    const int low = std::min<int>(m_exponent, other.m_exponent);
    const int high = std::max(TopPosition(), other.TopPosition());
    std::string reversed;
    int borrow = 0;
    for (int p = low; p <= high; ++p) {
        int difference = DigitAt(p) - other.DigitAt(p) - borrow;
        borrow = difference < 0 ? 1 : 0;
        reversed += static_cast<char>('0' + difference + 10 * borrow);
    }
    SetFromPositions(reversed, low);
}

CDecimal& CDecimal::operator+=(const CDecimal& other) {
    if (!m_set) {
        *this = other;
        return *this;
    }
    if (other.IsZero())
        return *this;
    if (m_negative == other.m_negative) {
        AddMagnitude(other);
        return *this;
    }
    CDecimal magnitude(other);
    magnitude.m_negative = false;
    if (other.m_negative)
        return *this -= magnitude;
    // A negative number plus a positive one: minus (|this| - other).
    m_negative = false;
    *this -= magnitude;
    // Turns the sign of the difference around: -3 + 5 computes 3 - 5 = -2 and ends as 2. A zero
    // result stays without a minus sign.
    m_negative = !m_negative && !IsZero();
    return *this;
}

CDecimal& CDecimal::operator-=(const CDecimal& other) {
    if (!m_set)
        SetZero();
    if (other.IsZero())
        return *this;
    // With opposite signs the magnitudes add and this number's sign stays: -3 - 5 is -8.
    if (m_negative != other.m_negative) {
        CDecimal magnitude(other);
        magnitude.m_negative = m_negative;
        AddMagnitude(magnitude);
        return *this;
    }
    const int order = CompareMagnitude(other);
    if (order == 0) {
        SetZero();
        return *this;
    }
    if (order > 0) {
        SubtractMagnitude(other);
        return *this;
    }
    // The larger magnitude has to stand on the left, so the difference is formed in a copy and its
    // sign reversed: 3 - 5 becomes 5 - 3 = 2, then -2.
    CDecimal larger(other);
    larger.SubtractMagnitude(*this);
    larger.m_negative = !m_negative;
    *this = larger;
    return *this;
}

// Chooses the lowest position to write, writes the digits from the top down, then rounds the
// finished text by the first dropped digit. Digits are dropped only in the exponent form, so
// 1.23456 with n = 3 gives "1.23E0".
void CDecimal::ToText(CCharString& out, int n, bool plain) const {
    out.Empty();
    if (!m_set || m_digits.empty())
        return;
    const int count = static_cast<int>(m_digits.size());
    int top = TopPosition();
    int low = m_exponent;
    bool exponentForm = false;
    // The digit just below the last one written, when digits are dropped.
    int dropped = 0;
    n = std::max(n, 1);
    if (count > n && !plain) {
        exponentForm = true;
        low = top - n + 1;
        dropped = DigitAt(low - 1);
    }
    if (!plain && (top > 5 || top < -5))
        exponentForm = true;
    // In the exponent form the top digit stands at position 0.
    const int shift = exponentForm ? top : 0;
    std::string text;
    if (m_negative)
        text += '-';
    // The range takes in position 0 whatever the digits cover, so 5 with exponent -2 is written
    // "0.05" and 15 with exponent 2 is written "1500".
    const int highest = std::max(top - shift, 0);
    const int lowest = std::min(low - shift, 0);
    for (int p = highest; p >= lowest; --p) {
        const int source = p + shift;
        text += static_cast<char>('0' + (source >= low && source <= top ? DigitAt(source) : 0));
        if (p == 0 && lowest < 0)
            text += '.';
    }
    if (dropped >= 5) {
        bool carry = true;
        // Adds one at the last digit and carries leftwards, stepping over the point and the sign.
        for (size_t i = text.size(); carry && i-- > 0;) {
            if (!IsDigit(text[i]))
                continue;
            carry = text[i] == '9';
            text[i] = carry ? '0' : static_cast<char>(text[i] + 1);
        }
        // The carry ran through nines alone, so the digits are now zeros and the first becomes 1
        // one power higher: 9996 with n = 3 goes from "9.99" to "1.00E4".
        if (carry) {
            text[m_negative ? 1 : 0] = '1';
            ++top;
        }
    }
    if (exponentForm) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "E%d", top);
        text += suffix;
    }
    out = text.c_str();
}

double CDecimal::ToDouble() const {
    CCharString text;
    // An unset number gives an empty text, which strtod reads as 0.
    ToText(text, 99, false);
    return std::strtod(text.GetString(), nullptr);
}

// Builds the integer part from the positions at and above scale, then the fraction from those
// below: 12.5 at scale 0 gives integer 12 and 5 / 10, which is 819200.
int CDecimal::ToFixed(int32_t& out, int16_t scale) const {
    if (!m_set)
        return FIXED_UNSET;
    int status = FIXED_OK;
    int32_t integer = 0;
    // The position just below the integer part.
    int end = scale;
    for (int p = TopPosition(); p >= scale; --p) {
        const int32_t next = integer * 10 + DigitAt(p);
        if (next > FIXED_INTEGER_MAX) {
            status = FIXED_OVERFLOW;
            // The digit that no longer fits becomes the first of the fraction: 123456 at scale 0
            // answers overflow with 12345.6.
            end = p + 1;
            break;
        }
        integer = next;
    }
    int32_t numerator = 0;
    int32_t divisor = 1;
    int p = end - 1;
    for (; divisor < FRACTION_DIVISOR_LIMIT && p >= m_exponent; --p) {
        numerator = numerator * 10 + DigitAt(p);
        divisor *= 10;
    }
    if (integer == 0 && numerator == 0) {
        for (; p >= m_exponent; --p) {
            if (DigitAt(p) == 0) {
                status = FIXED_UNDERFLOW;
                break;
            }
        }
    }
    // Up to five fraction digits were read; cutting the divisor back to 10000 leaves four.
    while (divisor > FIXED_INTEGER_MAX) {
        numerator /= 10;
        divisor /= 10;
    }
    const int32_t value = integer * FIX_ONE + static_cast<int32_t>(static_cast<int64_t>(numerator) * FIX_ONE / divisor);
    out = m_negative ? -value : value;
    return status;
}

int CDecimal::ToScaledFixed(int32_t& out, int16_t& outExponent, int n) const {
    if (!m_set)
        return FIXED_UNSET;
    const auto digitsFrom = [this](int from, int count) {
        int32_t value = 0;
        for (int i = from; i < from + count; ++i)
            value = value * 10 + (i < static_cast<int>(m_digits.size()) ? m_digits[static_cast<size_t>(i)] - '0' : 0);
        return value;
    };
    // At most four integer digits keep the 16.16 value within 32 bits. Digits "12345" with
    // exponent 0 and n = 2 give 12.345 and outExponent 3.
    n = std::clamp(n, 0, 4);
    const int32_t integer = digitsFrom(0, n);
    const int32_t fraction = digitsFrom(n, 4);
    outExponent = ClampExponent(static_cast<long>(m_exponent) + static_cast<long>(m_digits.size()) - n);
    const int32_t value = integer * FIX_ONE + fraction * FIX_ONE / 10000;
    out = m_negative ? -value : value;
    return FIXED_OK;
}

CDecimal CDecimal::Log10() const {
    CDecimal result;
    if (IsZero() || m_negative) {
        result.m_digits = "1";
        result.m_set = true;
        result.m_negative = true;
        result.m_exponent = MINUS_INFINITY_EXPONENT;
        return result;
    }
    const size_t first = m_digits.find_first_not_of('0');
    const int significant = static_cast<int>(m_digits.size() - first);
    // The power of ten of the first nonzero digit. Dividing by 10^k leaves a value from 1 up to
    // below 10, whose logarithm is the fraction added to k: 2000 gives k = 3 and about 0.3010, so
    // 3.3010.
    const int k = significant + m_exponent - 1;
    int32_t scaled = 0;
    ToFixed(scaled, ClampExponent(k));
    result = CDecimal(k, 0);
    CDecimal fraction;
    fraction.SetFixed(FixLog10(scaled), 0);
    result += fraction;
    return result;
}

CDecimal CDecimal::Pow10() const {
    int32_t x = 0;
    CDecimal result;
    if (ToFixed(x, 0) != FIXED_OK) {
        result.SetZero();
        return result;
    }
    // The shift rounds down and the mask keeps the matching nonnegative fraction: -1.5 splits into
    // -2 and 0.5, giving 10^0.5 × 10^-2.
    result.SetFixed(FixPow10(x & 0xFFFF), static_cast<int16_t>(x >> 16));
    return result;
}

CCharString CDecimal::Pow10Text() const {
    CCharString text;
    Pow10().ToText(text, 16, false);
    return text;
}

// A null text counts as unset, so the result is minus infinity.
void CDecimal::SetLog10Of(const char* text) {
    *this = CDecimal(text).Log10();
}

void CDecimal::SetPow10Of(const char* text) {
    *this = CDecimal(text).Pow10();
}
