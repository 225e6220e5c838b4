/*
 * Converts texts, times, class ids and currency amounts between the program's forms and those of
 * automation, and maps value kinds and HRESULTs to their counterparts. No state is kept between
 * calls: results go out through reference parameters or the return value. Texts cross the input
 * code page of the application in both directions, and StringToBstr and BstrToString wrap that
 * pair in error codes. The currency parser and the class id reader work on local values and assign
 * the output last, so refused input leaves the caller's value as it was.
 */
#include "foundation/automation_values.h"

#include "foundation/app_services.h"
#include "foundation/code_pages.h"
#include "foundation/hex_bytes.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Days from 30 December 1899 to 1 January 1970.
const double kUnixEpochDays = 25569.0;
const double kSecondsPerDay = 86400.0;
const int kCurrencyScale = 10000;

// `count` hexadecimal digits from the position.
bool ReadHex(const CCharString& text, int position, int count, uint64_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = position + i < text.GetLength() ? HexDigitValue(text[position + i]) : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

} // namespace

bool WidenWithInputCodePage(CAppServices* app, const CCharString& text, AutomationString& units) {
    units.clear();
    if (text.IsEmpty())
        return true;
    const int codePage = InputCodePageOf(app);
    // The first call has no output and only measures. The second must then fill exactly that many
    // units, otherwise the conversion counts as failed. Empty text has returned before this, so a
    // measured size of 0 here means failure.
    const int needed = AnsiToWide(text.GetString(), text.GetLength(), nullptr, 0, codePage);
    units.resize(static_cast<size_t>(needed));
    return needed > 0 && AnsiToWide(text.GetString(), text.GetLength(), units.data(), needed, codePage) == needed;
}

CCharString NarrowWithInputCodePage(CAppServices* app, const AutomationString& units) {
    std::string bytes;
    if (!WideToAnsi(units.data(), static_cast<int>(units.size()), bytes, InputCodePageOf(app)))
        return CCharString();
    return CCharString(bytes.data(), static_cast<int>(bytes.size()));
}

bool CLSIDFromText(const CCharString& text, AutomationClassId& id) {
    // {8-4-4-4-12}
    if (text.GetLength() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    uint64_t value = 0;
    // Filled apart from `id`, so a bad digit in a late group cannot leave the caller with half a
    // class id.
    AutomationClassId read;
    if (!ReadHex(text, 1, 8, value))
        return false;
    read.data1 = static_cast<uint32_t>(value);
    if (!ReadHex(text, 10, 4, value))
        return false;
    read.data2 = static_cast<uint16_t>(value);
    if (!ReadHex(text, 15, 4, value))
        return false;
    read.data3 = static_cast<uint16_t>(value);
    // Text offsets of the last eight bytes: two in the group at 20-23 and six in the group at
    // 25-36, stepping over the dash at 24.
    const int bytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePositions[i], 2, value))
            return false;
        read.data4[i] = static_cast<uint8_t>(value);
    }
    id = read;
    return true;
}

int StringToBstr(CAppServices* app, const CCharString& text, AutomationString& bstr) {
    return WidenWithInputCodePage(app, text, bstr) ? AUTOMATION_OK : AUTOMATION_ALLOCATION_FAILED;
}

int BstrToString(CAppServices* app, const AutomationString& bstr, CCharString& text) {
    text = NarrowWithInputCodePage(app, bstr);
    return AUTOMATION_OK;
}

int TimeToVariantDate(const CTimeValue& time, AutomationDate& date) {
    const double days = kUnixEpochDays + static_cast<double>(time.GetSeconds()) / kSecondsPerDay;
    // Before 30 December 1899 the day counts backward and its time forward: 29 December, 06:00 is -1.25.
    const double whole = std::floor(days);
    // For days = -0.75, `whole` is -1 and the time of day 0.25, which gives -1 - 0.25 = -1.25.
    date = days >= 0 ? days : whole - (days - whole);
    return AUTOMATION_OK;
}

int VariantDateToTime(AutomationDate date, CTimeValue& time) {
    // Undoes the backward day count: -1.25 splits into day -1 and time 0.25, which is -0.75 on a
    // continuous scale. The sign of the fraction is dropped, so -0.25 and 0.25 name the same
    // moment.
    const double days = std::trunc(date);
    const double fraction = std::fabs(date - days);
    const double seconds = ((days - kUnixEpochDays) + fraction) * kSecondsPerDay;
    // Many times of day have no exact binary fraction, so the product can land just below a whole
    // second; truncating would lose that second.
    time = CTimeValue(static_cast<int64_t>(std::llround(seconds)));
    return AUTOMATION_OK;
}

int StringToCurrency(const CCharString& text, AutomationCurrency& amount) {
    int i = 0;
    const int length = text.GetLength();
    while (i < length && text[i] == ' ')
        ++i;
    const bool negative = i < length && text[i] == '-';
    if (i < length && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Wider than the result, so that scaling to four decimals can be done first and the range
    // checked once at the end.
    __int128 value = 0;
    int digits = 0, decimals = -1;
    for (; i < length; ++i) {
        const char c = text[i];
        // Only the first point is accepted. A second one ends the loop as a non-digit, and the
        // check for leftover text then refuses the input.
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        ++digits;
        // Extra decimals are cut, not rounded: "12.34567" leaves value 123456, which is 12.3456.
        if (decimals >= 0 && ++decimals > 4)
            continue; // further decimals are below the currency's unit
        value = value * 10 + (c - '0');
        // A loose bound that only keeps the accumulator from overflowing on long digit strings;
        // the exact range is decided after scaling.
        if (value > static_cast<__int128>(std::numeric_limits<int64_t>::max()) * kCurrencyScale)
            return AUTOMATION_INVALID;
    }
    while (i < length && text[i] == ' ')
        ++i;
    // Refuses "", "-" and "." for want of a digit, and "1 2" for its leftover text, while "5." and
    // ".5" pass.
    if (digits == 0 || i != length)
        return AUTOMATION_INVALID;
    // Supplies the decimals not written: "12.5" arrives as 125 with one decimal and is multiplied
    // three times to 125000.
    for (int d = decimals < 0 ? 0 : std::min(decimals, 4); d < 4; ++d)
        value *= 10;
    // Negated before the range check because the negative range reaches one unit further than the
    // positive one.
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        return AUTOMATION_INVALID;
    amount = static_cast<AutomationCurrency>(value);
    return AUTOMATION_OK;
}

int CurrencyToString(AutomationCurrency amount, CCharString& text) {
    const bool negative = amount < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed counterpart.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / kCurrencyScale),
                  static_cast<unsigned long long>(magnitude % kCurrencyScale));
    std::string result(buffer);
    // The point stops this loop, so zeros of the whole part survive: "100.0000" becomes "100." and
    // then "100".
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    text = result.c_str();
    return AUTOMATION_OK;
}

uint16_t ValueKindToVarType(int kind) {
    // Kinds are numbered differently from VARTYPE: they agree from 2 to 8, but kind 10 is
    // VT_DISPATCH, whose value is 9.
    switch (kind) {
    case 2:
        return VT_I2;
    case 3:
        return VT_I4;
    case 4:
        return VT_R4;
    case 5:
        return VT_R8;
    case 6:
        return VT_CY;
    case 7:
        return VT_DATE;
    case 8:
    case 9:
        return VT_BSTR;
    case 10:
        return VT_DISPATCH;
    case 11:
        return VT_ERROR;
    case 12:
        return VT_BOOL;
    case 13:
        return VT_VARIANT | VT_BYREF;
    case 14:
        return VT_UNKNOWN;
    case 15:
    case 17:
        return VT_BYREF;
    case 16:
        return VT_UI1;
    default:
        return VT_EMPTY;
    }
}

int HResultToErrorCode(uint32_t result) {
    switch (result) {
    case DISP_E_BADINDEX:
        return AUTOMATION_BAD_INDEX;
    case E_OUTOFMEMORY:
        // The same code that StringToBstr returns for a failed conversion, not
        // AUTOMATION_NO_MEMORY.
        return AUTOMATION_ALLOCATION_FAILED;
    case E_INVALIDARG:
        return AUTOMATION_INVALID;
    default:
        return AUTOMATION_OK;
    }
}
