/*
 * Writes a number as editor markup. Typed numbers keep their digits and only gain spacing, and
 * angle marks turn into superscripts. An engine float is rounded to the digits the session shows,
 * then laid out either with its point in place or as one leading digit times a power of ten. That
 * choice depends on the decimal position of the first digit after rounding, so rounding has to
 * come first.
 */
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_number.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char THIN_SPACE[] = "\\,";
constexpr char ALLOW_BREAK[] = "\\allowbreak ";

// Digits grouped by three from the end with thin spaces, with a break allowed every nine.
void WriteGroupedInteger(CByteBuffer& out, const char* digits, int count) {
    // Spaces are placed by the distance from the end: 12345 becomes 12, thin space, 345. The test
    // on k keeps a separator from standing before the first digit.
    for (int k = 0; k < count; ++k) {
        const int fromEnd = count - k;
        if (k > 0 && fromEnd % 3 == 0) {
            out.Append(THIN_SPACE);
            if (fromEnd % 9 == 0)
                out.Append(ALLOW_BREAK);
        }
        out.AppendByte(static_cast<unsigned char>(digits[k]));
    }
}

void WritePlain(CByteBuffer& out, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    const char* exponent = std::strchr(text, 'e');
    const int digits = exponent ? static_cast<int>(exponent - text) : length;
    // Numbers with a point and integers of up to four digits are not grouped: 1234 stays whole,
    // 12345 is split.
    if (std::strchr(text, '.') || digits < 5)
        out.Append(text, digits);
    else
        WriteGroupedInteger(out, text, digits);
    if (exponent) {
        out.Append("\\times 10^{");
        out.Append(exponent + 1);
        out.Append("}");
    }
}

void WriteAngle(CByteBuffer& out, const char* text) {
    for (const char* c = text; *c;) {
        if (*c == 'd') {
            out.Append("^{\\circ }");
            ++c;
        } else if (*c == 'p') {
            // Consecutive primes share one superscript, since a second superscript on the same
            // base would not be valid markup.
            out.Append("^{");
            for (; *c == 'p'; ++c)
                out.Append("\\prime ");
            out.Append("}");
        } else {
            out.AppendByte(static_cast<unsigned char>(*c++));
        }
    }
}

// The digits the user sees of the mantissa: at most `shown` of them, rounded half up; false, with the digits made a
// 1 and zeros, when the rounding carried out of the first digit.
bool RoundMantissa(std::string& digits, int shown) {
    // Only the first dropped digit decides. "12995" cut to four digits has '5' next, so 1299 is
    // raised and the carry through both nines gives "1300".
    const bool roundUp = static_cast<int>(digits.size()) > shown && digits[static_cast<size_t>(shown)] >= '5';
    digits.resize(static_cast<size_t>(std::min<int>(shown, static_cast<int>(digits.size()))));
    if (!roundUp) {
        // Zeros at the end are dropped only when nothing was rounded up, and one digit stays so
        // that zero remains "0".
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        return true;
    }
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    // Reached when every kept digit was 9: "9996" cut to three becomes "1000", one digit longer
    // than asked, and the caller must raise the power.
    digits.insert(digits.begin(), '1');
    return false;
}

void WriteEngineFloat(CByteBuffer& out, const char* text, int shownLimit, int exponentLimit) {
    const char* comma = std::strchr(text, ',');
    if (!comma)
        return;
    const bool negative = text[0] == '-';
    std::string digits(text + (negative ? 1 : 0), comma);
    long exponent = std::strtol(comma + 1, nullptr, 10);
    // Leading zeros carry no value: "05,-1" is 0.5.
    while (digits.size() > 1 && digits.front() == '0')
        digits.erase(digits.begin());
    const int mantissaDigits = static_cast<int>(digits.size());
    const int digitLimit = std::max(1, shownLimit);
    // The power of ten of the first digit: "12345,-3" gives -3 + 5 - 1 = 1, that is 1.2345 times
    // 10^1.
    long power = exponent + mantissaDigits - 1;
    if (!RoundMantissa(digits, digitLimit))
        ++power;
    const int shown = static_cast<int>(digits.size());
    // How many places after the point may be used before a small number turns to a power of ten;
    // the more digits are shown, the fewer remain.
    const long spare = std::min<long>(digitLimit + 1 - shown, exponentLimit);

    if (negative)
        out.AppendByte('-');
    // With ten digits and a threshold of ten, "5,-3" has power -3 and spare 10, so it is written
    // as 0.005. Ten significant digits at the same power leave a spare of 1 and go to the power
    // form.
    if (power < 0 && power + spare >= 0) {
        out.Append("0.");
        std::string after(static_cast<size_t>(-power - 1), '0');
        after += digits;
        for (size_t k = 0; k < after.size(); ++k) {
            out.AppendByte(static_cast<unsigned char>(after[k]));
            const size_t written = k + 1;
            if (written < after.size() && written % 3 == 0) {
                out.Append(THIN_SPACE);
                if (written % 9 == 0)
                    out.Append(ALLOW_BREAK);
            }
        }
    } else {
        // Digits before the point. Outside the threshold it is one, and the factor that makes up
        // for it is appended at the end.
        const long whole = power > 0 && power < exponentLimit ? power + 1 : 1;
        // Places beyond the known digits are filled with zeros: "12,3" has power 4, so five places
        // give 12000.
        for (long k = 0; k < whole; ++k)
            out.AppendByte(static_cast<unsigned char>(k < shown ? digits[static_cast<size_t>(k)] : '0'));
        out.AppendByte('.');
        if (whole >= shown) {
            if (shown < digitLimit)
                out.AppendByte('0');
        } else {
            for (long k = whole; k < shown; ++k) {
                const long after = k - whole;
                if (after % 3 == 0) {
                    out.Append(THIN_SPACE);
                    if (after % 9 == 0)
                        out.Append(ALLOW_BREAK);
                }
                out.AppendByte(static_cast<unsigned char>(digits[static_cast<size_t>(k)]));
            }
        }
    }
    // This must match the cases in which the layout above put a single digit before the point for
    // scientific form; otherwise the value shown would be off by a power of ten.
    if (power + spare < 0 || power >= exponentLimit) {
        out.Append("\\times 10^{");
        out.Append(std::to_string(power).c_str());
        out.Append("}");
    }
}

} // namespace

void CExprNumber::WriteEditorForm(CByteBuffer& out, CConversionContext& context) const {
    if (!m_text)
        return;
    if (m_angle) {
        WriteAngle(out, m_text.get());
    } else if (m_engineFloat) {
        // Without a session ten digits are shown, and the threshold equals that number.
        CCasSession* session = context.Options().Session;
        const int shown =
            session ? session->GetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, context.Options().Settings) : 10;
        const int threshold =
            session ? session->GetUserSetting(CCasSession::OPTION_SCIENTIFIC_THRESHOLD, context.Options().Settings)
                    : shown;
        // The threshold is capped at the shown digits, so a number with more whole places than
        // that is not padded with zeros that look like known digits.
        WriteEngineFloat(out, m_text.get(), shown, std::min(threshold, shown));
    } else {
        WritePlain(out, m_text.get());
    }
}
