#pragma once

#include "foundation/char_string.h"

#include <cstdint>

// The parts shared by the readers and writers of TeX lengths (dimensions and glue components): the unit codes with
// their conversions to and from points, the number reader and the number writer.

// Unit codes, kept in the low 15 bits of a unit word; bit 15 records the "true" prefix, which never changes a value.
enum DimensionUnit : uint32_t {
    UNIT_IN = 0,
    UNIT_CM = 1,
    UNIT_MM = 2,
    UNIT_PC = 3,
    UNIT_PT = 4,
    UNIT_BP = 5,
    UNIT_SP = 6,
    UNIT_CC = 7,
    UNIT_DD = 8,
    UNIT_EM = 9,
    UNIT_EX = 10,
    // The infinite orders of glue: fil, fill, filll.
    UNIT_FIL = 11,
    UNIT_FILL = 12,
    UNIT_FILLL = 13,
};
constexpr uint32_t UNIT_CODE_MASK = 0x7FFF;
constexpr uint32_t UNIT_TRUE_FLAG = 0x8000;

// TeX's largest length, 16383.99998pt (2^30 - 1 scaled points): every stored value, in points or as a count, stays
// within it, which also keeps every conversion inside FixMulDiv's range.
constexpr int32_t DIMENSION_MAX = 0x3FFFFFFF;

// The unit text of codes 0-10 ("in" ... "ex"); null for any other code.
const char* GetUnitText(uint32_t unitCode);
// A 16.16 value in the unit converted to points (em, ex, sp and the infinite units unchanged); false when the result
// would lie beyond DIMENSION_MAX, `points` then untouched.
bool ConvertToPoints(uint32_t unitCode, int64_t value, int32_t& points);
// A value in points converted to the unit (em, ex, sp, the infinite units and unknown codes unchanged).
int32_t ConvertFromPoints(uint32_t unitCode, int32_t points);

// The number of a length: its 16.16 value and its signed integer part, both with the sign applied.
struct LengthNumber {
    int64_t value = 0;
    int64_t integer = 0;
};
// Reads the number at `position` of the text of `length` characters: an optional minus sign, the integer part as the
// C library reads it, then every non-letter up to the unit, the first full stop starting a fraction rounded as TeX
// rounds decimal fractions. `position` stops at the first letter or at the end.
LengthNumber ReadLengthNumber(const char* text, int& position, int length);
// The number text of a value (already in its unit): an sp value as a decimal integer, others with up to four
// decimals and no trailing zeros.
CCharString FormatLengthNumber(int32_t value, bool scaledPoints);

// ASCII letters: the readers step over everything else up to a unit.
constexpr bool IsLengthLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Whether the `count` characters at `position` exist and equal the lower-case word without regard to case.
bool MatchesWordNoCase(const char* text, int position, int length, const char* word, int count);
