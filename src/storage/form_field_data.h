#pragma once

#include "foundation/char_string.h"

#include <cstdint>

class CByteBuffer;
struct CFieldAttributes;

// What the document keeps of one input field for its form: the field's name and value (a picture submit's value is
// its picture source), the answer text a math field is also sent with, and the flags the form handling reads.
class CFormFieldData {
public:
    CFormFieldData() = default;
    CFormFieldData(int32_t kind, const CCharString& name, const CCharString& path);
    // The settings an input field announces.
    static CFormFieldData FromAttributes(const CFieldAttributes& attributes);
    // The field takes back what the form handling decided (a fresh value, the checked flag).
    void ApplyTo(CFieldAttributes& attributes) const;

    // Kind, name, value and picture path are the same: the two stand for one field.
    bool IsSameField(const CFormFieldData& other) const;

    // Appends the stored form: kind, size, checked and math flag in decimal, then name, value, picture path and
    // second value, each with its NUL.
    void Write(CByteBuffer& buffer) const;
    // Reads the stored form at the position, which moves past it; true when it has a kind and a name.
    bool Read(const CByteBuffer& buffer, uint32_t& position);

    CCharString name;
    CCharString value;
    CCharString picturePath;
    // For a math field: the engine's text of its value.
    CCharString secondValue;
    uint8_t checked = 0;
    uint8_t math = 0;
    int32_t kind = 0;
    int32_t size = 0;
};

// Texts equal byte for byte (CCharString's own comparison stops at a NUL).
bool SameText(const CCharString& a, const CCharString& b);
