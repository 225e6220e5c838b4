/*
 * Turns TeX length text into a value and back, and converts that value to and from device units.
 * Text is read through ParseText, which stores a length only after its conversion to points has
 * succeeded, so a refused one leaves the old fields intact. The unit word decides how the value is
 * understood: points for a unit such as cm, a bare count for em or sp. Writing starts from
 * FormatNumber, and measuring from GetDeviceLength, which needs the formatting state's device.
 */
#include "document/objects/dimension.h"

#include "document/objects/cached_box.h"
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <cstring>

CDimension::CDimension(const char* text, int& position, int length) {
    if (text == nullptr || position >= length)
        return;
    // Replaces the 0pt of a new dimension before reading, so that "5" without a unit, or a length
    // too large, stays unset and measures 0. The virtual call that follows is made in a
    // constructor and therefore reaches this class's own reader.
    m_state = DIMENSION_UNSET;
    ParseText(text, position, length);
}

CDimension::CDimension(const CCharString& text, int start) {
    if (start >= text.GetLength())
        return;
    m_state = DIMENSION_UNSET;
    ParseString(text, start);
}

CDimension::CDimension(int32_t deviceValue, uint32_t unitWord, CFormatState& state) {
    SetFromDevice(deviceValue, unitWord, state);
}

void CDimension::Assign(const CDimension& other) {
    m_unitWord = other.m_unitWord;
    m_value = other.m_value;
    m_state = other.m_state;
}

bool CDimension::SetInUnit(uint32_t unitWord, int32_t value) {
    int32_t points = 0;
    if (!ConvertToPoints(unitWord & UNIT_CODE_MASK, value, points))
        return false;
    m_unitWord = unitWord;
    m_value = points;
    m_state = DIMENSION_ABSOLUTE;
    return true;
}

int CDimension::ParseString(const CCharString& text, int start) {
    int position = std::max(start, 0);
    ParseText(text.GetString(), position, text.GetLength());
    return position;
}

bool CDimension::ParseText(const char* text, int& position, int length) {
    if (text == nullptr)
        length = 0;
    int p = std::max(position, 0);
    const LengthNumber number = ReadLengthNumber(text, p, length);
    position = p;
    // A unit takes two letters, so with fewer than two characters left there is none: "0" resets
    // to 0pt, while "5" leaves the fields as they were. A single last character stays unread.
    if (p + 1 >= length) {
        if (number.value == 0)
            *this = CDimension();
        return true;
    }

    uint32_t unit = UNIT_PT;
    uint32_t trueFlag = 0;
    uint16_t state = DIMENSION_ABSOLUTE;
    if (MatchesWordNoCase(text, p, length, "em", 2) || MatchesWordNoCase(text, p, length, "ex", 2)) {
        unit = MatchesWordNoCase(text, p, length, "em", 2) ? UNIT_EM : UNIT_EX;
        state = DIMENSION_FONT_RELATIVE;
    } else {
        if (MatchesWordNoCase(text, p, length, "true", 4)) {
            trueFlag = UNIT_TRUE_FLAG;
            // Anything that is not a length letter may stand between "true" and the unit, so
            // "12true pt" reads like "12truept".
            p += 4;
            while (p < length && !IsLengthLetter(text[p]))
                ++p;
        }
        bool known = false;
        for (uint32_t code = UNIT_IN; code <= UNIT_DD && !known; ++code) {
            known = MatchesWordNoCase(text, p, length, GetUnitText(code), 2);
            if (known)
                unit = code;
        }
        // An unknown unit falls back to plain points, and the position still moves past its two
        // characters.
        if (!known)
            trueFlag = 0;
    }
    position = std::min(p + 2, length);

    int32_t value = 0;
    // sp holds a raw count, so it takes the integer part of the number instead of the 16.16 value.
    if (!ConvertToPoints(unit, unit == UNIT_SP ? number.integer : number.value, value))
        return false;
    m_unitWord = unit | trueFlag;
    m_value = value;
    m_state = state;
    return true;
}

void CDimension::SetFromDevice(int32_t deviceValue, uint32_t unitWord, CFormatState& state) {
    COutputDevice* device = state.GetOutputDevice();
    m_unitWord = unitWord;
    m_state = DIMENSION_ABSOLUTE;
    m_value = device ? device->DeviceToPoints(state.GetView(), deviceValue) : 0;
}

int32_t CDimension::GetPlainDeviceLength(CFormatState* state) const {
    // The temporary is exactly a CDimension, so the call cannot land in a derived class's
    // override.
    return CDimension(m_unitWord, m_value, m_state).GetDeviceLength(state);
}

int32_t CDimension::GetDeviceLength(CFormatState* state) const {
    COutputDevice* device = state ? state->GetOutputDevice() : nullptr;
    if (device == nullptr)
        return 0;
    const uint32_t code = GetUnitCode();
    if (code == UNIT_EM || code == UNIT_EX) {
        // The tag font must be selected before the current font is read. With an "m" 10 units
        // wide, 2em gives 20.
        state->SelectTagFont();
        const char16_t letter = code == UNIT_EM ? u'm' : u'x';
        CBox box;
        device->MeasureWideText(box, state->GetView(), state->GetCurrentFont(), &letter, 1, 0, nullptr);
        return FixMulDiv(m_value, box.width, FIX_ONE);
    }
    if (m_state != DIMENSION_ABSOLUTE)
        return 0;
    return device->PointsToDevice(state->GetView(), m_value);
}

CCharString CDimension::FormatNumber() const {
    const uint32_t code = GetUnitCode();
    return FormatLengthNumber(ConvertFromPoints(code, m_value), code == UNIT_SP);
}

bool CDimension::Format(CCharString& out, bool noUnit) const {
    out = FormatNumber();
    const char* unitText = GetUnitText(GetUnitCode());
    if (!noUnit && unitText != nullptr)
        out += unitText;
    return true;
}

int CDimension::FormatToBuffer(char* buffer, int size, bool noUnit) const {
    if (buffer == nullptr || size <= 0)
        return 0;
    const CCharString number = FormatNumber();
    int written = std::min(number.GetLength(), size - 1);
    std::memcpy(buffer, number.GetString(), static_cast<size_t>(written));
    const char* unitText = GetUnitText(GetUnitCode());
    // Keeps room for two unit letters and the terminator: with a size of 8 the number must be
    // shorter than 5 characters, so "1.5" gets its unit and "12.25" does not. Numbers of 10
    // characters or more go without one.
    if (!noUnit && unitText != nullptr && number.GetLength() < std::min(size - 3, 10)) {
        std::memcpy(buffer + written, unitText, 2);
        written += 2;
    }
    buffer[written] = '\0';
    return written;
}

bool CDimension::SetUnit(uint32_t unitWord) {
    const bool changed = unitWord != m_unitWord;
    m_unitWord = unitWord;
    return changed;
}
