#pragma once

#include "foundation/char_string.h"
#include "foundation/string_ids.h"

#include <cstdint>

class CResourceModule;

// Numbers as dialogs enter and show them. One numbering serves as unit code and display mode: 0 a whole number (or
// a length counted in twips), 1 inch, 2 centimetre, 3 pica, 4 point, 5-9 a plain number with 0-4 decimals. Codes
// 0-4 share the scale of 1/256 twip, codes 5-9 the plain scale of 1/10000.
enum : int {
    UNIT_TWIPS = 0,
    UNIT_INCH = 1,
    UNIT_CENTIMETRE = 2,
    UNIT_PICA = 3,
    UNIT_POINT = 4,
    UNIT_PLAIN = 5,
    UNIT_LAST = 9
};

// The units' names are the strings UNIT_NAME_INCH + code - 1 for codes 1-4.

// What parsing found; the spin field adds the two range flags.
enum : uint16_t {
    ENTRY_NEGATIVE = 0x01,
    ENTRY_DECIMAL = 0x02,
    ENTRY_ABOVE_MAX = 0x04,
    ENTRY_BELOW_MIN = 0x08,
    ENTRY_INVALID = 0x10,
};

// Internal units per 1 of the code (a code above 9 counts as 0).
int32_t UnitFactor(int code);
// Decimals shown where a caller asks for the code's default.
int UnitDefaultDecimals(int code);
// The text of one step of the code (".05cm" for centimetres).
const char* UnitDefaultStepText(int code);
// "in", "cm", "pc", "pt" for codes 1-4, else "".
const char* UnitWord(int code);
// The string id of the unit's name for codes 1-4, else 0.
int UnitNameStringId(int code);

// A number in the scale of its kind.
class CUnitValue {
public:
    CUnitValue() = default;
    // Parses the text with unit words allowed; a unit word found replaces the code.
    CUnitValue(const CCharString& text, int& code) { Parse(text, code); }

    // value := n x factor(code).
    void Set(int32_t n, int code);
    // The value in whole units of the code, to the nearest, halves away from zero.
    int32_t Get(int code) const;
    // Entry flags of the text; a unit word ("2.5cm") replaces the code.
    uint16_t Parse(const CCharString& text, int& code);
    // Entry flags of the text read in the code; any unit word is invalid.
    uint16_t ParseNumber(const CCharString& text, int code);
    // The value as decimal text in the code, without unit.
    CCharString& Format(CCharString& out, int code, int decimals) const;
    // The same followed by the unit word of codes 1-4.
    CCharString& FormatWithUnit(CCharString& out, int code, int decimals) const;
    // The same followed by a blank and the unit's name (a string of the resource library) for codes 1-4.
    CCharString& FormatWithUnitName(const CResourceModule* resources, CCharString& out, int code, int decimals) const;
    // Rounds the value to what the code shows with that many decimals; the shown number times ten to the decimals.
    int32_t Quantize(int decimals, int code);
    // Moves the value to a multiple of the step: direction 1 towards plus infinity, -1 towards minus infinity, 0 to
    // the nearest (halves away from zero).
    void SnapToStep(const CUnitValue& step, int direction);

    bool IsSameKind(const CUnitValue& other) const { return m_plain == other.m_plain; }

    int32_t m_value = 0;
    uint8_t m_plain = 0;

private:
    uint16_t ParseText(const CCharString& text, int& code, bool unitWords);
};

// Lengths as TeX keeps them (16.16 points, 72.27 to the inch) and in the lengths' scale of CUnitValue (1/256 twip,
// 1440 twips to the inch), each to the nearest.
int32_t TexPointsToFineTwips(int32_t points);
int32_t FineTwipsToTexPoints(int32_t fine);

// Whole-twips lengths as the settings keep them, in unit code 1-4 (1440, 567, 240, 20 twips per unit; any other
// code counts single twips).
enum : int { TWIPS_ERROR = 65535, TWIPS_NEGATIVE_ERROR = -32768, TWIPS_LIMIT = 31681 };
int TwipsPerUnit(int unit);
// The twips in the unit with two decimals ("3.00" for 4320 in inches).
CCharString& FormatTwips(int32_t twips, CCharString& out, int unit);
// An optional "-", digits, optionally "." and digits, nothing else, as whole twips (hundredths count, further
// digits are cut); TWIPS_ERROR (TWIPS_NEGATIVE_ERROR after "-") for any other text or a magnitude of TWIPS_LIMIT
// or more.
int32_t ParseTwips(const char* text, int unit);
// The unit name id of the unit word that starts at the first letter within the length: UNIT_NAME_CENTIMETRE for
// "cm", UNIT_NAME_PICA for "pc", UNIT_NAME_POINT for "pt" or "bp", else UNIT_NAME_INCH; the text is cut there.
int FindUnitSuffix(CCharString& text, int length);
// "in", "cm", "pc" for the name ids of those units, "bp" for any other id.
const char* UnitAbbrevForId(int id);
