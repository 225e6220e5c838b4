/*
 * Reads and edits the header at the front of a paragraph record: three decimal digits with the
 * header's length, then an opening p tag with quoted attributes; the rest of the record follows
 * it. HeaderLength checks this form and gives 0 when it does not hold, on which the attribute
 * methods fail. Attribute edits find their place with FindAttribute or at the header's end and go
 * through Splice, which keeps the digits in step. UpdateRecordHeader uses them to bring a stored
 * header in line with its paragraph.
 */
#include "storage/para_record.h"

#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

#include <cstring>

namespace {

// A raw quote would end the value early, and a raw ampersand could be read back as the start of an
// escape. Angle brackets may stay, because the header's end is found from its length digits and
// not by searching.
std::string Escape(const char* value) {
    std::string out;
    for (const char* c = value; *c; ++c) {
        if (*c == '&')
            out += "&amp;";
        else if (*c == '"')
            out += "&quot;";
        else
            out += *c;
    }
    return out;
}

// Only the two escapes the writer makes are resolved, so older values holding a bare '&' read as they stand.
CCharString Unescape(const char* text, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // The length test keeps memcmp inside the value. Output is not scanned again, so an
        // escaped ampersand followed by "quot;" comes back as that literal text and not as a
        // quote.
        if (text[i] == '&' && length - i >= 5 && std::memcmp(text + i, "&amp;", 5) == 0) {
            out += '&';
            i += 4;
        } else if (text[i] == '&' && length - i >= 6 && std::memcmp(text + i, "&quot;", 6) == 0) {
            out += '"';
            i += 5;
        } else {
            out += text[i];
        }
    }
    return CCharString(out.data(), static_cast<int>(out.size()));
}

// A name that cannot break the header's syntax.
bool IsValidName(const char* name) {
    // Blank, equals sign and quote are what FindAttribute steers by, so a name holding one could
    // not be found again.
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c) {
        if (*c == ' ' || *c == '=' || *c == '"' || *c == '<' || *c == '>')
            return false;
    }
    return true;
}

std::string Attribute(const char* name, const char* value) {
    return std::string(name) + "=\"" + Escape(value) + "\"";
}

} // namespace

// The buffer takes precedence over the plain text. The pointer leads into the record's own bytes,
// so it must not be kept across a write.
const char* CParaRecord::Data() const {
    return m_buffer ? reinterpret_cast<const char*>(m_buffer->GetData()) : m_text;
}

uint32_t CParaRecord::Length() const {
    if (m_buffer)
        return m_buffer->GetLength();
    return m_text ? static_cast<uint32_t>(std::strlen(m_text)) : 0;
}

// Fills from the right with leading zeros, so 42 becomes 042. Exactly three bytes are written,
// without a NUL, and digits above the hundreds are lost.
void CParaRecord::WriteDigits(unsigned char* at, int value) {
    for (int i = 2; i >= 0; --i) {
        at[i] = static_cast<unsigned char>('0' + value % 10);
        value /= 10;
    }
}

// A character outside 1 to 9 counts as 0, so this does not detect bad input; HeaderLength tests
// the digits before calling it. Three bytes must be readable at the position.
int CParaRecord::ParseDigits(const char* text, int position) {
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = text[position + i];
        value = value * 10 + (c >= '1' && c <= '9' ? c - '0' : 0);
    }
    return value;
}

uint16_t CParaRecord::HeaderLength() const {
    const char* data = Data();
    const uint32_t length = Length();
    if (!data || length < MIN_HEADER_LENGTH)
        return 0;
    for (int i = 0; i < 3; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return 0;
    }
    const int header = ParseDigits(data, 0);
    // The stated length must lie within the record and end on the closing bracket, so the
    // attribute methods can index up to it without further checks.
    if (header < MIN_HEADER_LENGTH || static_cast<uint32_t>(header) > length || data[3] != '<' || data[4] != 'p' ||
        data[header - 1] != '>')
        return 0;
    return static_cast<uint16_t>(header);
}

// Replaces the bytes from `from` up to but not including `to`, both inside the header. Replacing
// 10 bytes by 14 in a 30-byte header gives 34.
bool CParaRecord::Splice(int from, int to, const std::string& text) {
    const int header = HeaderLength();
    const int newHeader = header - (to - from) + static_cast<int>(text.size());
    if (m_readOnly || !header || newHeader > MAX_HEADER_LENGTH)
        return false;
    const char* data = Data();
    // The new record is put together in a separate string, since its pieces come from the buffer
    // that Put then overwrites.
    std::string record(data, from);
    record += text;
    record.append(data + to, Length() - to);
    // The digits must follow the new length, or HeaderLength would look for the closing bracket in
    // the wrong place and reject the record.
    WriteDigits(reinterpret_cast<unsigned char*>(record.data()), newHeader);
    m_buffer->Put(record.data(), static_cast<int>(record.size()), CByteBuffer::PUT_REPLACE);
    return m_buffer->GetLength() == record.size();
}

// Replaces the whole record, including text after an old header. The digits start as 000 and are
// filled in once the size is known: a plain header has 7 bytes and gets 007.
bool CParaRecord::WriteHeader(int kind, const char* tag) {
    if (m_readOnly || (kind != KIND_PLAIN && kind != KIND_TEX))
        return false;
    std::string header = "000<p";
    if (kind == KIND_TEX) {
        header += " type=\"texpara\"";
        if (tag && *tag)
            header += " " + Attribute("tag", tag);
    }
    header += " >";
    if (header.size() > MAX_HEADER_LENGTH)
        return false;
    WriteDigits(reinterpret_cast<unsigned char*>(header.data()), static_cast<int>(header.size()));
    m_buffer->Put(header.data(), static_cast<int>(header.size()), CByteBuffer::PUT_REPLACE);
    return m_buffer->GetLength() == header.size();
}

bool CParaRecord::FindAttribute(const char* name, int occurrence, CCharString& value, int* namePosition,
                                int* valueEnd) const {
    const int header = HeaderLength();
    if (!header || !IsValidName(name) || occurrence < 1)
        return false;
    const char* data = Data();
    const int nameLength = static_cast<int>(std::strlen(name));
    bool quoted = false;
    int found = 0;
    // Looks for equals signs outside quotes and compares the name backwards from there. Values
    // hold no raw quotes, since Escape replaces them, so each quote met opens or closes a value.
    for (int i = 3; i < header - 1; ++i) {
        if (data[i] == '"')
            quoted = !quoted;
        if (data[i] != '=' || quoted)
            continue;
        const int start = i - nameLength;
        // The blank before the name prevents a match on the tail of a longer name. For "tag" with
        // the equals sign at 24 the name starts at 21 and the blank must be at 20.
        if (start < 4 || data[start - 1] != ' ' || std::memcmp(data + start, name, nameLength) != 0)
            continue;
        if (++found < occurrence)
            continue;
        // Both searches stop before the header's closing bracket, so an unclosed value fails
        // instead of running on into the record's text.
        const char* open = static_cast<const char*>(std::memchr(data + i, '"', header - 1 - i));
        const char* close =
            open ? static_cast<const char*>(std::memchr(open + 1, '"', data + header - 1 - open - 1)) : nullptr;
        if (!close)
            return false;
        value = Unescape(open + 1, static_cast<int>(close - open - 1));
        if (namePosition)
            *namePosition = start;
        if (valueEnd)
            *valueEnd = static_cast<int>(close - data);
        return true;
    }
    return false;
}

// The blank before the name goes along with the attribute, so repeated deletions leave no run of
// blanks.
bool CParaRecord::DeleteAttribute(const char* name, int occurrence) {
    CCharString value;
    int namePosition = 0;
    int valueEnd = 0;
    return FindAttribute(name, occurrence, value, &namePosition, &valueEnd) &&
           Splice(namePosition - 1, valueEnd + 1, std::string());
}

bool CParaRecord::AddAttribute(const char* name, const char* value) {
    const int header = HeaderLength();
    if (!header || !IsValidName(name) || !value)
        return false;
    const bool blankBefore = Data()[header - 2] == ' ';
    // Goes in just before the closing bracket and leaves a blank there for the next one. Adding et
    // with the value a to a 7-byte plain header brings 6 bytes and that blank, giving 14.
    return Splice(header - 1, header - 1, (blankBefore ? "" : " ") + Attribute(name, value) + " ");
}

bool CParaRecord::SetAttribute(const char* name, int occurrence, const char* value) {
    if (!value)
        return false;
    CCharString current;
    int namePosition = 0;
    int valueEnd = 0;
    if (!FindAttribute(name, occurrence, current, &namePosition, &valueEnd))
        return AddAttribute(name, value);
    // An equal value needs no rewrite, but a read-only record still fails, so the result does not
    // depend on the value.
    if (current == value)
        return !m_readOnly;
    return Splice(namePosition, valueEnd + 1, Attribute(name, value));
}

uint16_t UpdateRecordHeader(CParagraph& paragraph, CByteBuffer& buffer) {
    CParaRecord record(buffer);
    if (!record.HeaderLength())
        return 0;
    CCharString name;
    if (const CTagHandle* tag = paragraph.GetTag()) {
        tag->GetName(name, false);
        // A record without a tag was loaded with the default one: while the paragraph keeps it, the record stays as
        // it was read (the style filter joins the records of a paragraph it continued only when they have none).
        CCharString read;
        const bool untagged = !record.GetAttribute("tag", 1, read) || read.IsEmpty();
        if (!(untagged && name == ResString(ResourcesOf(AppServicesOf(&paragraph)), STRING_DEFAULT_TAG)) &&
            !record.SetAttribute("tag", 1, name.GetString()))
            return 0;
    }
    const int count = paragraph.GetEnvironmentTagCount();
    // Environment tags are stored as repeated "et" attributes in order. Going up from occurrence 1
    // matters, because a missing occurrence is appended at the end and must become the next one.
    for (int i = 0; i < count; ++i) {
        paragraph.GetEnvironmentTag(i)->GetName(name, false);
        if (!record.SetAttribute("et", i + 1, name.GetString()))
            return 0;
    }
    // Each deletion moves the following occurrence down to the same number. With one tag left in
    // the paragraph and three in the record, occurrence 2 is deleted twice.
    while (record.DeleteAttribute("et", count + 1)) {
    }
    const unsigned graphics = paragraph.GetGraphicsCount();
    if (graphics) {
        if (!record.SetAttribute("grfx", 1, std::to_string(graphics).c_str()))
            return 0;
    } else {
        // The result is ignored, because a record without the attribute is the ordinary case here.
        record.DeleteAttribute("grfx", 1);
    }
    // Measured afresh, since the edits above may have changed the length.
    return record.HeaderLength();
}
