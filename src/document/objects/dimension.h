#pragma once

#include "document/objects/length_text.h"
#include "foundation/char_string.h"

#include <cstdint>

class CFormatState;

// What a dimension's value is.
enum : uint16_t {
    // Read from a text that gave a non-zero number without a unit: the value means nothing and measures 0.
    DIMENSION_UNSET = 0,
    // An absolute length, or zero.
    DIMENSION_ABSOLUTE = 1,
    // A count of ems or exes.
    DIMENSION_FONT_RELATIVE = 3,
};

// A dimension is written with at most this many characters.
constexpr int DIMENSION_TEXT = 32;

// One TeX length with its unit: a unit word (DimensionUnit and the "true" flag), the value in 16.16 points (a count
// for em, ex and the infinite units; the raw count of scaled points for sp) and a state. It reads TeX text
// ("1.5cm", "12truept", "2em"), writes it back in its unit and converts to device units for layout. A new dimension
// is 0pt.
//
// Lengths beyond DIMENSION_MAX are refused: the readers and setters leave the dimension as it was and answer false.
class CDimension {
public:
    CDimension() = default;
    // A plain value of the three fields.
    CDimension(uint32_t unitWord, int32_t value, uint16_t state)
        : m_unitWord(unitWord), m_value(value), m_state(state) {}
    // Reads from a C text at the position, which advances; an empty text gives 0pt, otherwise the dimension starts
    // unset and takes what the reader finds.
    CDimension(const char* text, int& position, int length);
    // The same from a string: 0pt when the start is at or past the end.
    CDimension(const CCharString& text, int start);
    // The device value converted to points (SetFromDevice).
    CDimension(int32_t deviceValue, uint32_t unitWord, CFormatState& state);
    CDimension(const CDimension&) = default;
    CDimension& operator=(const CDimension&) = default;
    virtual ~CDimension() = default;

    virtual void Assign(const CDimension& other);
    // The unit word and the value in that unit, converted to points; state absolute. False when too large.
    virtual bool SetInUnit(uint32_t unitWord, int32_t value);
    // Reads the text from the start through ParseText; answers the position after what was read.
    virtual int ParseString(const CCharString& text, int start);
    // Reads a number and a unit at the position of a text of `length` characters; the position moves past them. A
    // number without a unit leaves the dimension alone unless it is 0 (then 0pt). False when the length was too
    // large for a dimension (the dimension is left alone, the position still moves past it).
    virtual bool ParseText(const char* text, int& position, int length);
    // The unit word and the device value converted to points through the formatting state's device; state
    // absolute.
    virtual void SetFromDevice(int32_t deviceValue, uint32_t unitWord, CFormatState& state);
    // GetDeviceLength of a plain dimension with the same fields: an infinite glue component measures as if finite.
    virtual int32_t GetPlainDeviceLength(CFormatState* state) const;
    // The length in device units: em and ex from the width of "m" and "x" in the tag font; 0 without a formatting
    // state or for a dimension that is not absolute.
    virtual int32_t GetDeviceLength(CFormatState* state) const;
    // The TeX text ("1.5cm"; without the unit with the flag) in place of the string's content; true.
    virtual bool Format(CCharString& out, bool noUnit) const;
    // The TeX text into a buffer of `size` bytes, terminated, never past its end; the unit only when the number
    // leaves room for it. Answers the number of characters written.
    virtual int FormatToBuffer(char* buffer, int size, bool noUnit) const;

    // Stores a new unit word without converting the value; whether it changed.
    bool SetUnit(uint32_t unitWord);

    uint32_t GetUnitWord() const { return m_unitWord; }
    uint32_t GetUnitCode() const { return m_unitWord & UNIT_CODE_MASK; }
    bool IsTrue() const { return (m_unitWord & UNIT_TRUE_FLAG) != 0; }
    int32_t GetValue() const { return m_value; }
    uint16_t GetState() const { return m_state; }

protected:
    // The number text of the value in its unit.
    CCharString FormatNumber() const;

    uint32_t m_unitWord = UNIT_PT;
    int32_t m_value = 0;
    uint16_t m_state = DIMENSION_ABSOLUTE;
};
