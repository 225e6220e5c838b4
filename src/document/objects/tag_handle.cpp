/*
 * Lets callers ask about one tag by id: name, class and property calls pass the id, narrowed to
 * the 16 bits the table uses, to the borrowed style table. Without a table, class and property
 * questions answer 0 or false. The constructors that take a name strip its star before the table
 * sees it, and the name getters add it again for the plain name. The caret notes at the end are
 * separate: a note accepts one value and refuses others while it is set.
 */
#include "document/objects/tag_handle.h"

#include "document/objects/style_table.h"
#include "foundation/keyword_ids.h"

#include <cstring>

namespace {

// The alternate name is read as the tag definition keeps it: at most 31 bytes.
constexpr int MAX_ALTERNATE_NAME = 31;

} // namespace

bool IsTagClassBody(int tagClass) {
    return tagClass >= 5 && tagClass <= 9;
}

bool IsTagClass3or4(int tagClass) {
    return tagClass == 3 || tagClass == 4;
}

bool IsTagClass4(int tagClass) {
    return tagClass == 4;
}

bool IsTagClass1or2(int tagClass) {
    return tagClass == 1 || tagClass == 2;
}

CTagHandle::CTagHandle(const char* name, CStyleTable* table) : m_table(table) {
    const CCharString plain = TakeStar(name);
    if (m_table)
        m_id = m_table->FindOrAddTag(plain.GetString());
}

CTagHandle::CTagHandle(const CTagHandle& templateTag, const char* name, const char* text, int32_t value)
    : m_table(templateTag.m_table) {
    const CCharString plain = TakeStar(name);
    if (!m_table)
        return;
    CCharString templateName;
    templateTag.GetName(templateName, false);
    // The definition is applied before the id is asked for. In the other order FindOrAddTag would
    // first create an empty definition for a new name.
    m_table->AddTagDefinition(plain.GetString(), text, value, templateName.GetString(), true);
    m_id = m_table->FindOrAddTag(plain.GetString());
}

// The delegated copy already names the source tag, so each early return leaves an ordinary copy,
// star included.
CTagHandle::CTagHandle(const CTagHandle& source, bool resolve) : CTagHandle(source) {
    if (!resolve || !m_table)
        return;
    CCharString alternate;
    if (!m_table->GetTagString(static_cast<uint16_t>(m_id), PROP_FOURTH_NAME, alternate) || alternate.IsEmpty())
        return;
    if (alternate.GetLength() > MAX_ALTERNATE_NAME)
        alternate = alternate.Left(MAX_ALTERNATE_NAME);
    // The alternate name does not pass through TakeStar, so a "*" at its end stays part of the
    // name looked up.
    m_id = m_table->FindOrAddTag(alternate.GetString());
    m_starred = false;
}

// Takes off one star at most: "a**" gives "a*" and a starred handle. A null name counts as empty.
// The flag is only raised here, so a constructor relies on its initial false.
CCharString CTagHandle::TakeStar(const char* name) {
    CCharString plain(name ? name : "");
    const int length = plain.GetLength();
    if (length > 0 && plain[length - 1] == '*') {
        m_starred = true;
        plain = plain.Left(length - 1);
    }
    return plain;
}

int CTagHandle::GetNameInto(char* buffer, int size, bool alternate) const {
    if (!buffer || size < 1)
        return 0;
    buffer[0] = 0;
    if (!m_table)
        return 0;
    int length = m_table->GetTagNameInto(static_cast<uint16_t>(m_id), buffer, size, alternate);
    // Star and terminator must both fit. A 7-byte name in a 9-byte buffer gets its star at index 7
    // and the terminator at 8; with 8 bytes the name is returned without the star.
    if (m_starred && !alternate && length + 1 < size) {
        buffer[length++] = '*';
        buffer[length] = 0;
    }
    return length;
}

void CTagHandle::GetName(CCharString& name, bool alternate) const {
    name.Empty();
    if (m_table)
        m_table->GetTagName(static_cast<uint16_t>(m_id), name, alternate);
    if (m_starred && !alternate)
        name += "*";
}

int CTagHandle::GetTagClass() const {
    return m_table ? m_table->GetTagDefinition(static_cast<uint16_t>(m_id)) : 0;
}

// Classes 5 and 9 are compatible, 3 and 4 are not. Two tags of unknown class both answer 0 and so
// count as compatible.
bool CTagHandle::HasCompatibleClass(const CTagHandle& other) const {
    const int mine = GetTagClass();
    const int theirs = other.GetTagClass();
    return mine == theirs || (IsTagClassBody(mine) && IsTagClassBody(theirs));
}

bool CTagHandle::IsClass3Special() const {
    return GetTagClass() == 3 && m_table && m_table->IsDesignatedTag(static_cast<uint16_t>(m_id));
}

unsigned CTagHandle::GetKeywordId() const {
    switch (GetTagClass()) {
    case 5:
    case 6:
    case 7:
        return KEYWORD_QLC;
    case 8:
        return KEYWORD_QDT;
    case 9:
        return TestProperty5613(0x80) ? KEYWORD_QLS : KEYWORD_QLD;
    default:
        return KEYWORD_QLE;
    }
}

bool CTagHandle::GetPropertyValue(int property, int32_t& value) const {
    return m_table && m_table->GetTagValue(static_cast<uint16_t>(m_id), property, value);
}

bool CTagHandle::GetPropertyString(int property, CCharString& text) const {
    return m_table && m_table->GetTagString(static_cast<uint16_t>(m_id), property, text);
}

// All three arrays need `count` entries. Read values[i] only where found[i] is true.
int CTagHandle::GetPropertyValues(int count, const int* properties, int32_t* values, bool* found) const {
    int foundCount = 0;
    for (int i = 0; i < count; ++i) {
        found[i] = GetPropertyValue(properties[i], values[i]);
        if (found[i])
            ++foundCount;
    }
    return foundCount;
}

void CTagHandle::SetProperty(int property, int32_t value, int32_t extra) {
    if (m_table)
        m_table->SetTagProperty(static_cast<uint16_t>(m_id), property, value, extra);
}

// One matching bit is enough when the mask has several.
bool CTagHandle::TestProperty5613(int32_t mask) const {
    int32_t flags = 0;
    return GetPropertyValue(PROP_CLASS_FLAGS, flags) && (flags & mask) != 0;
}

int CTagHandle::GetProperty5613LowBits() const {
    int32_t flags = 0;
    return GetPropertyValue(PROP_CLASS_FLAGS, flags) ? (flags & 3) : 0;
}

bool CTagHandle::TestClassBit5613(int tagClass) const {
    if (tagClass == 4)
        return TestProperty5613(0x8);
    if (IsTagClassBody(tagClass))
        return TestProperty5613(0x4);
    return false;
}

// The class is tested first, so a value that another class has for this property is reported as 0.
int32_t CTagHandle::GetProperty5604() const {
    int32_t value = 0;
    if (IsClass4() && GetPropertyValue(PROP_LIST_LABEL, value))
        return value;
    return 0;
}

bool CCaretNotes::CNote::Note(uint16_t noteValue, DevicePoint noteA, DevicePoint noteB) {
    if (set)
        return false;
    set = true;
    value = noteValue;
    a = noteA;
    b = noteB;
    return true;
}

// The outputs stay untouched when the note is not set.
bool CCaretNotes::CNote::Get(uint16_t& noteValue, DevicePoint& noteA, DevicePoint& noteB) const {
    if (!set)
        return false;
    noteValue = value;
    noteA = a;
    noteB = b;
    return true;
}
