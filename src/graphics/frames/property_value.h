#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>

// One typed entry of a property block: the key's id, the value's type (a token kind 0 to 5), the length of the
// value's token text with its terminator, the value, and the two context words of the reader that made it. A record
// that owns its value holds its own copy of the text; one that does not points at text it borrows (the reader's
// token buffer, valid until it scans again). A dimension is always kept as its own text, exactly as written.
class CPropertyValue {
public:
    CPropertyValue() = default;
    CPropertyValue(const CPropertyValue& other) { Assign(other); }
    CPropertyValue& operator=(const CPropertyValue& other);

    // Value empty.
    void Init(int32_t id, uint16_t type, uint16_t length, intptr_t contextA, intptr_t contextB, bool owns);
    // Every field, then the value with the owns flag given.
    void CopyFrom(const CPropertyValue& other, bool owns);
    void Assign(const CPropertyValue& other) { CopyFrom(other, other.m_owns); }
    // By type: an owning record copies the text (length bytes, zero-filled past a shorter or null text), a borrowing
    // one keeps the pointer; other types store nothing.
    void SetText(const char* text);
    void SetDimension(const CCharString& dimension);
    // The low 16 bits.
    void SetNumber(int32_t number);
    void SetBoolean(bool value);
    void FreeValue();

    int32_t GetId() const { return m_id; }
    uint16_t GetType() const { return m_type; }
    uint16_t GetLength() const { return m_length; }
    // Null unless the type is T_STRING or T_SQSTRING.
    const char* GetText() const { return m_text; }
    const CCharString& GetDimension() const { return m_dimension; }
    int16_t GetNumber() const { return m_number; }
    bool GetBoolean() const { return m_boolean != 0; }
    intptr_t GetContextA() const { return m_contextA; }
    intptr_t GetContextB() const { return m_contextB; }
    bool OwnsValue() const { return m_owns; }

private:
    int32_t m_id = 0;
    uint16_t m_type = 0;
    uint16_t m_length = 0;
    const char* m_text = nullptr;
    std::string m_ownText;
    CCharString m_dimension;
    int16_t m_number = 0;
    uint8_t m_boolean = 0;
    intptr_t m_contextA = 0;
    intptr_t m_contextB = 0;
    bool m_owns = false;
};
