/*
 * Guards numbered access to the value tables by range and keeps the item codes packed at the front
 * of their table.
 */
#include "document/objects/input_state.h"

#include <algorithm>

void CInputState::SetValue(int n, int32_t value) {
    if (n >= 0 && n < VALUE_COUNT)
        m_fields.values[n] = value;
}

int32_t CInputState::GetValue(int n) const {
    return n >= 0 && n < VALUE_COUNT ? m_fields.values[n] : 0;
}

void CInputState::SetAltValue(int n, int32_t value) {
    if (n >= 0 && n < ALT_VALUE_COUNT)
        m_fields.altValues[n] = value;
}

int32_t CInputState::GetAltValue(int n) const {
    return n >= 0 && n < ALT_VALUE_COUNT ? m_fields.altValues[n] : 0;
}

int CInputState::AddTag(int code) {
    // A full table drops the code without a sign; the count just stays at 13.
    if (m_fields.itemCount < MAX_ITEMS)
        m_fields.items[m_fields.itemCount++] = code;
    return m_fields.itemCount;
}

// Searches only the filled part, since the zeros in unused slots would otherwise match code 0.
bool CInputState::HasTag(int code) const {
    return std::find(m_fields.items.begin(), m_fields.items.begin() + m_fields.itemCount, code) !=
           m_fields.items.begin() + m_fields.itemCount;
}
