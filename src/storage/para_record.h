#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <string>

class CByteBuffer;
class CParagraph;

// The header of a paragraph record: three decimal digits giving the header length L (the digits included), then
// "<p", the attributes ( name="value" each, a value's '&' and '"' written as "&amp;" and "&quot;") and " >"; the
// body follows at L. Edits of the header keep the body behind it. A record over a plain text is a read-only view.
class CParaRecord {
public:
    enum : int { KIND_PLAIN = 0, KIND_TEX = 2, MIN_HEADER_LENGTH = 7, MAX_HEADER_LENGTH = 999 };
    // The tag of a record without one.

    explicit CParaRecord(CByteBuffer& buffer) : m_buffer(&buffer) {}
    // A read-only view of a record held in a NUL-terminated text.
    explicit CParaRecord(const char* text) : m_text(text), m_readOnly(true) {}

    // Replaces the whole record by a header-only record of kind 0 or 2 (with a tag attribute when a tag is given).
    bool WriteHeader(int kind, const char* tag);
    // L; 0 when the prefix does not describe a header inside the record.
    uint16_t HeaderLength() const;
    // The value of the occurrence-th (from 1) attribute of that name, unescaped; optionally the offset of the name
    // and of the value's closing quote.
    bool FindAttribute(const char* name, int occurrence, CCharString& value, int* namePosition = nullptr,
                       int* valueEnd = nullptr) const;
    bool GetAttribute(const char* name, int occurrence, CCharString& value) const {
        return FindAttribute(name, occurrence, value);
    }
    bool DeleteAttribute(const char* name, int occurrence);
    // Appends the attribute at the end of the header.
    bool AddAttribute(const char* name, const char* value);
    // Replaces the value where the attribute stands, or adds the attribute when there is no such occurrence.
    bool SetAttribute(const char* name, int occurrence, const char* value);

    // Three digits of value at the position; ParseDigits reads them back, a character that is no digit counting 0.
    static void WriteDigits(unsigned char* at, int value);
    static int ParseDigits(const char* text, int position);

private:
    const char* Data() const;
    uint32_t Length() const;
    // Replaces the header bytes [from, to) by the text and rewrites L; false on a read-only view or when the header
    // would outgrow three digits.
    bool Splice(int from, int to, const std::string& text);

    CByteBuffer* m_buffer = nullptr;
    const char* m_text = nullptr;
    bool m_readOnly = false;
};

// Makes the header of the record in the buffer match the paragraph: its tag (none added for the default tag of a
// record that has none), one "et" per environment tag (outermost first) and "grfx" with the graphics count when it
// is not 0. Answers the new header length, 0 when the buffer holds no valid record.
uint16_t UpdateRecordHeader(CParagraph& paragraph, CByteBuffer& buffer);
