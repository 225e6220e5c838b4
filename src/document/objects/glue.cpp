/*
 * Reads, writes, adds and resolves TeX glue: a natural length with a stretch and a shrink part.
 * Each part is a component whose order tells finite lengths (0) from fil, fill and filll (1 to 3),
 * and components of different orders are not mixed in sums or shares. The glue methods build on
 * the component ones and move a length given in an infinite unit from the natural part to the
 * stretch.
 */
#include "document/objects/glue.h"

#include "foundation/fixed_point.h"

#include <algorithm>
#include <cstring>

namespace {

// The unit of a component: its first letter exactly, the rest without regard to case; longer fil forms first.
struct ComponentUnit {
    char first;
    const char* rest;
    uint32_t unit;
};

// The search stops at the first match, so with fil ahead of filll the text "1filll" would be read
// as 1fil with "ll" left over.
constexpr ComponentUnit kComponentUnits[] = {
    {'b', "p", UNIT_BP}, {'c', "m", UNIT_CM},       {'c', "c", UNIT_CC},     {'d', "d", UNIT_DD},   {'e', "m", UNIT_EM},
    {'e', "x", UNIT_EX}, {'f', "illl", UNIT_FILLL}, {'f', "ill", UNIT_FILL}, {'f', "il", UNIT_FIL}, {'i', "n", UNIT_IN},
    {'m', "m", UNIT_MM}, {'p', "t", UNIT_PT},       {'p', "c", UNIT_PC},     {'s', "p", UNIT_SP},
};

// Relies on the three fil codes being consecutive; any other unit has order 0.
int16_t OrderOfUnit(uint32_t unitCode) {
    return unitCode >= UNIT_FIL && unitCode <= UNIT_FILLL ? static_cast<int16_t>(unitCode - UNIT_FIL + 1) : 0;
}

bool IsFontRelative(uint32_t unitCode) {
    return unitCode == UNIT_EM || unitCode == UNIT_EX;
}

const char* ComponentUnitText(uint32_t unitCode) {
    static const char* const kInfinite[] = {"fil", "fill", "filll"};
    if (unitCode >= UNIT_FIL && unitCode <= UNIT_FILLL)
        return kInfinite[unitCode - UNIT_FIL];
    return unitCode > UNIT_FILLL ? "sp" : GetUnitText(unitCode);
}

int64_t FloorToInteger(int64_t value) {
    // Division truncates toward zero, so negatives are rounded up in magnitude first: -1.5 gives
    // -2, while -2 stays -2.
    return value >= 0 ? value / FIX_ONE : -((-value + FIX_ONE - 1) / FIX_ONE);
}

} // namespace

// An empty rest of the text counts as success and changes neither the component nor the position.
bool CGlueComponent::ParseText(const char* text, int& position, int length) {
    if (text == nullptr || position < 0 || position >= length)
        return true;
    int p = position;
    while (p < length && static_cast<unsigned char>(text[p]) <= 32)
        ++p;
    const LengthNumber number = ReadLengthNumber(text, p, length);

    int q = p;
    // The word "true" is skipped together with any non-letters after it, so "2truecm" is read as
    // 2cm.
    if (MatchesWordNoCase(text, q, length, "true", 4)) {
        q += 4;
        while (q < length && !IsLengthLetter(text[q]))
            ++q;
    }
    const ComponentUnit* found = nullptr;
    for (const ComponentUnit& unit : kComponentUnits) {
        const int restLength = static_cast<int>(std::strlen(unit.rest));
        if (q < length && text[q] == unit.first && MatchesWordNoCase(text, q + 1, length, unit.rest, restLength)) {
            found = &unit;
            q += 1 + restLength;
            break;
        }
    }
    const uint32_t unit = found ? found->unit : UNIT_PT;
    // Without a known unit the length is in points and the position goes back to just after the
    // number, so a skipped "true" or an unknown word is left for the caller. "3CM" is such a case,
    // as the first letter must match exactly.
    position = found ? q : p;

    int32_t value = 0;
    // Scaled points are whole, so the fraction is dropped before conversion: 1.5sp becomes 1sp.
    const bool converted = unit == UNIT_SP ? ConvertToPoints(unit, FloorToInteger(number.value), value)
                                           : ConvertToPoints(unit, number.value, value);
    // A failed conversion leaves the component unchanged, but the position has already moved past
    // the text.
    if (!converted)
        return false;
    m_unitWord = unit;
    m_value = value;
    m_state = IsFontRelative(unit) ? DIMENSION_FONT_RELATIVE : DIMENSION_ABSOLUTE;
    m_order = OrderOfUnit(unit);
    return true;
}

bool CGlueComponent::Format(CCharString& out, bool noUnit) const {
    out = FormatNumber();
    const char* unitText = ComponentUnitText(GetUnitCode());
    if (!noUnit && unitText != nullptr)
        out += unitText;
    return true;
}

int CGlueComponent::FormatToBuffer(char* buffer, int size, bool noUnit) const {
    if (buffer == nullptr || size <= 0)
        return 0;
    CCharString text;
    Format(text, noUnit);
    // One byte is kept for the terminator: ten characters into a buffer of 8 give 7 copied, and 7
    // is returned.
    const int copied = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, text.GetString(), static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

void CGlueComponent::AssignLength(const CDimension& other) {
    Assign(other);
}

bool CGlueComponent::SetValue(uint32_t unitWord, int32_t value, bool deriveOrder, int16_t order) {
    if (!SetInUnit(unitWord, value))
        return false;
    m_order = deriveOrder ? OrderOfUnit(unitWord & UNIT_CODE_MASK) : order;
    return true;
}

void CGlueComponent::SetFromDeviceValue(int32_t deviceValue, uint32_t unitWord, CFormatState& state) {
    const uint32_t code = unitWord & UNIT_CODE_MASK;
    if (code > UNIT_FILLL) {
        m_unitWord = unitWord & 0xFFFF;
        m_state = DIMENSION_ABSOLUTE;
        return;
    }
    SetFromDevice(deviceValue, unitWord & 0xFFFF, state);
    // An infinite unit has no device size, so the value becomes one unit whatever length was
    // passed.
    if (code >= UNIT_FIL)
        m_value = FIX_ONE;
}

int32_t CGlueComponent::ResolveShare(CFormatState* state, const CGlueComponent* total, const int32_t* amount) const {
    return ResolveLength(state, total, amount);
}

// Gives this component's proportional part of the amount: a value of 2 in a total of 5 takes 40 of
// 100. A total of another order gives 0, since it does not share with this one, and so does a zero
// total, which could not be divided by.
int32_t CGlueComponent::ShareOf(const CGlueComponent* total, int32_t amount) const {
    if (total == nullptr || total->m_order != m_order || total->m_value == 0)
        return 0;
    return FixMulDiv(m_value, amount, total->m_value);
}

int32_t CGlueComponent::ResolveLength(CFormatState* state, const CGlueComponent* total, const int32_t* amount) const {
    // Units past UNIT_EX have no length of their own and need both the total and the amount; the
    // others resolve by themselves.
    if (GetUnitCode() > UNIT_EX)
        return total != nullptr && amount != nullptr ? ShareOf(total, *amount) : 0;
    return GetDeviceLength(state);
}

void CGlueComponent::Clear() {
    *this = CGlueComponent();
}

// Replaces just the unit code, keeping the other bits of the unit word and the value. An order
// outside 1 to 3 is stored as given, with points as its unit.
void CGlueComponent::SetOrder(int16_t order) {
    m_order = order;
    const uint32_t code = order >= 1 && order <= 3 ? UNIT_FIL + static_cast<uint32_t>(order - 1) : UNIT_PT;
    m_unitWord = (m_unitWord & ~UNIT_CODE_MASK) | code;
}

// The higher order wins outright: order 1 with value 3 plus order 2 with value 1 leaves order 2
// with value 1, and a lower-order addend is ignored. Equal orders are summed in 64 bits and
// clamped, so the sum cannot wrap.
void CGlueComponent::Add(const CGlueComponent& other) {
    if (m_order < other.m_order) {
        m_order = other.m_order;
        m_value = other.m_value;
        m_state = other.m_state;
    } else if (m_order == other.m_order) {
        const int64_t sum = static_cast<int64_t>(m_value) + other.m_value;
        m_value = static_cast<int32_t>(std::clamp<int64_t>(sum, -DIMENSION_MAX, DIMENSION_MAX));
        m_state = std::min(m_state, other.m_state);
    }
}

CGlue::CGlue(uint32_t unitCode, int32_t value) {
    SetLength(unitCode, value);
}

CGlue& CGlue::operator+=(const CGlue& other) {
    natural.Add(other.natural);
    stretch.Add(other.stretch);
    shrink.Add(other.shrink);
    return *this;
}

bool CGlue::SetLength(uint32_t unitCode, int32_t value) {
    if ((unitCode & UNIT_CODE_MASK) < UNIT_FIL)
        return natural.SetValue(unitCode, value, true, 0);
    // Built aside first, so that a refused value leaves the whole glue as it was. On success the
    // shrink part is kept.
    CGlueComponent infinite;
    if (!infinite.SetValue(unitCode, value, true, 0))
        return false;
    natural.Clear();
    stretch = infinite;
    return true;
}

void CGlue::SetFromDeviceValue(int32_t deviceValue, uint32_t unitWord, CFormatState& state) {
    if ((unitWord & UNIT_CODE_MASK) < UNIT_FIL) {
        natural.SetFromDeviceValue(deviceValue, unitWord, state);
        return;
    }
    stretch.SetFromDeviceValue(deviceValue, unitWord, state);
    natural.Clear();
}

int CGlue::ParseLength(const CCharString& text, int start) {
    const int position = natural.ParseString(text, start);
    if (natural.GetUnitCode() > UNIT_EX) {
        stretch = natural;
        natural.Clear();
    }
    return position;
}

int CGlue::Parse(const CCharString& text, int start) {
    int position = std::max(start, 0);
    ParseText(text.GetString(), position, text.GetLength());
    return position;
}

// Reads a length, then "plus" and "minus" parts in either order. A part that the text does not
// name keeps its earlier value, so reused glue must be cleared first. A repeated "plus" before any
// "minus" overwrites the earlier stretch.
bool CGlue::ParseText(const char* text, int& position, int length) {
    if (text == nullptr)
        length = 0;
    int p = std::max(position, 0);
    bool accepted = natural.ParseText(text, p, length);
    if (natural.GetUnitCode() > UNIT_EX) {
        stretch = natural;
        natural.Clear();
    }
    bool stretchRead = false;
    bool shrinkRead = false;
    while (!(stretchRead && shrinkRead)) {
        // The skip over non-letters uses its own index, so if no keyword follows, the reported
        // position stays right after the last part read.
        int q = p;
        while (q < length && !IsLengthLetter(text[q]))
            ++q;
        CGlueComponent* part = nullptr;
        if (MatchesWordNoCase(text, q, length, "plus", 4)) {
            part = &stretch;
            stretchRead = true;
            q += 4;
        } else if (MatchesWordNoCase(text, q, length, "minus", 5)) {
            part = &shrink;
            shrinkRead = true;
            q += 5;
        } else {
            break;
        }
        // The part is parsed before the flag is tested, so an earlier failure does not stop later
        // parts from being read.
        accepted = part->ParseText(text, q, length) && accepted;
        p = q;
    }
    position = p;
    return accepted;
}

// Appends to the text already in out, unlike the component's Format, which replaces it. Zero
// stretch or shrink is left out.
bool CGlue::Format(CCharString& out, bool noUnit) const {
    CCharString part;
    natural.Format(part, noUnit);
    out += part;
    if (stretch.GetValue() != 0) {
        stretch.Format(part, noUnit);
        out += " plus ";
        out += part;
    }
    if (shrink.GetValue() != 0) {
        shrink.Format(part, noUnit);
        out += " minus ";
        out += part;
    }
    return true;
}
