/*
 * Fills, copies and empties one typed value. Init clears the old value and records the type, and a
 * setter called after it stores only when that type matches, so Init has to come first. CopyFrom
 * runs the same two steps with another record as the source.
 */
#include "graphics/frames/property_value.h"

#include "graphics/frames/property_keys.h"

#include <cstring>

CPropertyValue& CPropertyValue::operator=(const CPropertyValue& other) {
    // CopyFrom empties this record before it reads the source, so copying a record onto itself
    // would lose the value.
    if (this != &other)
        Assign(other);
    return *this;
}

void CPropertyValue::Init(int32_t id, uint16_t type, uint16_t length, intptr_t contextA, intptr_t contextB, bool owns) {
    FreeValue();
    m_id = id;
    m_type = type;
    m_length = length;
    m_contextA = contextA;
    m_contextB = contextB;
    m_owns = owns;
}

void CPropertyValue::CopyFrom(const CPropertyValue& other, bool owns) {
    Init(other.m_id, other.m_type, other.m_length, other.m_contextA, other.m_contextB, owns);
    switch (m_type) {
    case T_STRING:
    case T_SQSTRING:
        SetText(other.m_text);
        break;
    case T_DIMENSION:
        SetDimension(other.m_dimension);
        break;
    case T_NUMBER:
        SetNumber(other.m_number);
        break;
    case T_BOOLEAN:
        SetBoolean(other.m_boolean != 0);
        break;
    default:
        break;
    }
}

void CPropertyValue::SetText(const char* text) {
    if (m_type != T_STRING && m_type != T_SQSTRING)
        return;
    // The pointer is kept as it is, so the text must stay alive as long as this record uses it.
    if (!m_owns) {
        m_text = text;
        return;
    }
    // Length bytes, the terminator among them: what the text lacks is zeros.
    m_ownText.assign(m_length, '\0');
    // With length 4, "abcdef" is kept as "abc", and "a" is followed by three zeros.
    if (text)
        memcpy(m_ownText.data(), text, strnlen(text, m_length));
    if (!m_ownText.empty())
        m_ownText.back() = '\0';
    m_text = m_ownText.c_str();
}

void CPropertyValue::SetDimension(const CCharString& dimension) {
    if (m_type == T_DIMENSION)
        m_dimension = dimension;
}

// Wraps rather than clamps: 40000 becomes -25536.
void CPropertyValue::SetNumber(int32_t number) {
    if (m_type == T_NUMBER)
        m_number = static_cast<int16_t>(static_cast<uint16_t>(number));
}

void CPropertyValue::SetBoolean(bool value) {
    if (m_type == T_BOOLEAN)
        m_boolean = value ? 1 : 0;
}

void CPropertyValue::FreeValue() {
    m_text = nullptr;
    m_ownText.clear();
    m_dimension.Empty();
    m_number = 0;
    m_boolean = 0;
}
