/*
 * Carries one input field between the attributes its object announces, the record the form keeps
 * and a run of NUL-terminated texts in a byte buffer. FromAttributes and ApplyTo have to agree on
 * where the value lives: a picture's is its source, any other kind's is its value. Write and Read
 * have to keep the same order of eight texts, because nothing in the buffer names them.
 */
#include "storage/form_field_data.h"

#include "document/objects/input_field.h"
#include "foundation/byte_buffer.h"
#include "foundation/number_format.h"

#include <cstring>

namespace {

// The text at the position, which may be empty; false only at the end of the buffer.
bool NextText(const CByteBuffer& buffer, uint32_t& position, CCharString& text) {
    // An empty text is a legal stored value, so the end of the buffer has to be told by position,
    // not by what was read.
    if (position >= buffer.GetLength())
        return false;
    BufferNextString(buffer, position, text);
    return true;
}

} // namespace

bool SameText(const CCharString& a, const CCharString& b) {
    // The length test comes first so that memcmp cannot run past the shorter text.
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetString(), b.GetString(), static_cast<size_t>(a.GetLength())) == 0;
}

CFormFieldData::CFormFieldData(int32_t fieldKind, const CCharString& fieldName, const CCharString& path)
    : name(fieldName), picturePath(path), kind(fieldKind) {}

CFormFieldData CFormFieldData::FromAttributes(const CFieldAttributes& attributes) {
    // The picture path starts empty, so this data does not match a stored field that has one until
    // the caller fills it in.
    CFormFieldData data(attributes.type, attributes.name, CCharString());
    data.value = attributes.type == CInputField::TYPE_IMAGE ? attributes.source : attributes.value;
    data.secondValue = attributes.answerText;
    data.checked = attributes.checked;
    data.math = attributes.math;
    data.size = attributes.size;
    return data;
}

void CFormFieldData::ApplyTo(CFieldAttributes& attributes) const {
    if (kind == CInputField::TYPE_IMAGE)
        attributes.source = value;
    else
        attributes.value = value;
    attributes.checked = checked;
}

// Checked flag, math flag, size and second value are left out, so ticking a box does not make it
// another field.
bool CFormFieldData::IsSameField(const CFormFieldData& other) const {
    return kind == other.kind && SameText(name, other.name) && SameText(value, other.value) &&
           SameText(picturePath, other.picturePath);
}

void CFormFieldData::Write(CByteBuffer& buffer) const {
    buffer.AppendSz(IntToString(kind).GetString());
    buffer.AppendSz(IntToString(size).GetString());
    buffer.AppendSz(IntToString(checked).GetString());
    buffer.AppendSz(IntToString(math).GetString());
    buffer.AppendSz(name.GetString());
    buffer.AppendSz(value.GetString());
    buffer.AppendSz(picturePath.GetString());
    buffer.AppendSz(secondValue.GetString());
}

// The four numbers are parsed only once all are there, but the texts go straight into the members:
// after a false result the object may be half filled and the position moved.
bool CFormFieldData::Read(const CByteBuffer& buffer, uint32_t& position) {
    CCharString number[4];
    for (CCharString& text : number) {
        if (!NextText(buffer, position, text))
            return false;
    }
    kind = StringToDecimal(number[0].GetString());
    size = StringToDecimal(number[1].GetString());
    checked = StringToDecimal(number[2].GetString()) != 0;
    math = StringToDecimal(number[3].GetString()) != 0;
    if (!NextText(buffer, position, name) || !NextText(buffer, position, value) ||
        !NextText(buffer, position, picturePath) || !NextText(buffer, position, secondValue))
        return false;
    return kind != 0 && !name.IsEmpty();
}
