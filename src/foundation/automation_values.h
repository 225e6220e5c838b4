#pragma once

#include "foundation/char_string.h"
#include "foundation/time_value.h"

#include <cstdint>
#include <string>

class CAppServices;

// The values that the automation interface exchanges, with the constants of OLE automation, and their conversions
// from and to the program's values. The program's 8-bit texts are in the input code page.

// Automation value types (VARTYPE).
enum : uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_BYREF = 0x4000,
};

// Automation results (HRESULT).
enum : uint32_t {
    DISP_E_TYPEMISMATCH = 0x80020005,
    DISP_E_BADVARTYPE = 0x80020008,
    DISP_E_OVERFLOW = 0x8002000A,
    DISP_E_BADINDEX = 0x8002000B,
    E_OUTOFMEMORY = 0x8007000E,
    E_INVALIDARG = 0x80070057,
};

// Error codes of the conversions.
enum : int {
    AUTOMATION_OK = 0,
    AUTOMATION_INVALID = 1,
    AUTOMATION_NO_MEMORY = 2,
    AUTOMATION_BAD_INDEX = 4,
    AUTOMATION_ALLOCATION_FAILED = 5
};

// A text of 16-bit units, as automation passes texts.
using AutomationString = std::u16string;
// Days since 30 December 1899, 00:00, the fraction being the time of day (UTC here).
using AutomationDate = double;
// A currency amount: the value times 10000.
using AutomationCurrency = int64_t;
// A class id.
struct AutomationClassId {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};
    bool operator==(const AutomationClassId&) const = default;
};

// The text widened from the input code page of the application (which may be null), and narrowed back ("?" for what
// the code page lacks).
bool WidenWithInputCodePage(CAppServices* app, const CCharString& text, AutomationString& units);
CCharString NarrowWithInputCodePage(CAppServices* app, const AutomationString& units);

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hexadecimal digits of either case) into a class id.
bool CLSIDFromText(const CCharString& text, AutomationClassId& id);

int StringToBstr(CAppServices* app, const CCharString& text, AutomationString& bstr);
int BstrToString(CAppServices* app, const AutomationString& bstr, CCharString& text);
int TimeToVariantDate(const CTimeValue& time, AutomationDate& date);
int VariantDateToTime(AutomationDate date, CTimeValue& time);
// A decimal number with an optional sign and at most four decimals into a currency amount; AUTOMATION_INVALID for
// a text that is no number or an amount out of range.
int StringToCurrency(const CCharString& text, AutomationCurrency& amount);
// The amount as the shortest decimal text ("12.5", "-3", "0.0001").
int CurrencyToString(AutomationCurrency amount, CCharString& text);
// The automation type of a value kind of the automation interface; VT_EMPTY for an unknown kind.
uint16_t ValueKindToVarType(int kind);
int HResultToErrorCode(uint32_t result);
