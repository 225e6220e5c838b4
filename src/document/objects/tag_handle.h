#pragma once

#include "document/objects/device_types.h"
#include "document/objects/style_properties.h"
#include "foundation/char_string.h"

#include <cstdint>

class CStyleTable;

// Class tests on bare tag classes (the tag kinds 1-9 of the style table).
bool IsTagClassBody(int tagClass); // 5 to 9: body and environment tags
bool IsTagClass3or4(int tagClass);
bool IsTagClass4(int tagClass);
bool IsTagClass1or2(int tagClass);

// A reference to a tag of the document's style table: the tag's id, whether it was named in its starred form, and the
// style table (borrowed). Every question about the tag goes through the handle to the table.
class CTagHandle {
public:
    // A trailing "*" is removed and makes the handle starred; an unknown name gets a new, empty tag definition.
    CTagHandle(const char* name, CStyleTable* table);
    CTagHandle(uint32_t id, CStyleTable* table) : m_id(id), m_table(table) {}
    // Records a new tag definition {name, text, value, the template's name} in the template's style table, applies
    // it at once and names that tag.
    CTagHandle(const CTagHandle& templateTag, const char* name, const char* text, int32_t value);
    CTagHandle(const CTagHandle& source) = default;
    // With `resolve`, a source tag that has an alternate name gives a plain handle on the tag of that name.
    CTagHandle(const CTagHandle& source, bool resolve);
    CTagHandle& operator=(const CTagHandle& other) = default;
    // The same tag of the same table; the starred flag is not compared.
    bool operator==(const CTagHandle& other) const { return m_table == other.m_table && m_id == other.m_id; }

    uint32_t GetId() const { return m_id; }
    bool IsStarred() const { return m_starred; }
    CStyleTable* GetStyleTable() const { return m_table; }

    // The name (or the alternate name, falling back to the name) into a buffer of `size` bytes; a starred handle
    // asking for the plain name adds "*" when the name and the star still leave room for the terminator. The length.
    int GetNameInto(char* buffer, int size, bool alternate) const;
    void GetName(CCharString& name, bool alternate) const;

    int GetTagClass() const;
    bool IsBodyClass() const { return IsTagClassBody(GetTagClass()); }
    bool IsClass4() const { return GetTagClass() == 4; }
    bool IsClass9() const { return GetTagClass() == 9; }
    // The same class, both class 4, or both body classes.
    bool HasCompatibleClass(const CTagHandle& other) const;
    // Class 3 and the tag that the style table designates.
    bool IsClass3Special() const;
    // The keyword that introduces the tag when it is written.
    unsigned GetKeywordId() const;

    bool GetPropertyValue(int property, int32_t& value) const;
    bool GetPropertyString(int property, CCharString& text) const;
    // Several properties at once: found[i] tells whether values[i] was set. The number found.
    int GetPropertyValues(int count, const int* properties, int32_t* values, bool* found) const;
    void SetProperty(int property, int32_t value, int32_t extra);
    // Tests of the class flags property (false, or 0, when the tag has no value for it).
    bool TestProperty5613(int32_t mask) const;
    int GetProperty5613LowBits() const;
    // Bit 0x8 of the class flags for class 4, bit 0x4 for the body classes; false otherwise.
    bool TestClassBit5613(int tagClass) const;
    // The list-label property of a class-4 tag; 0 when it has none.
    int32_t GetProperty5604() const;

private:
    // Removes a trailing "*" from the name and notes the star.
    CCharString TakeStar(const char* name);

    uint32_t m_id = 0;
    bool m_starred = false;
    CStyleTable* m_table = nullptr;
};

// Two caret notes that paragraph editing keeps while it works: each note, once set, holds a value and two points
// until the record is cleared.
class CCaretNotes {
public:
    // Stores the note when it is not set yet; whether it stored.
    bool NoteFirst(uint16_t value, DevicePoint a, DevicePoint b) { return m_first.Note(value, a, b); }
    bool NoteSecond(uint16_t value, DevicePoint a, DevicePoint b) { return m_second.Note(value, a, b); }
    // Whether the note is set; delivers it when it is.
    bool GetFirst(uint16_t& value, DevicePoint& a, DevicePoint& b) const { return m_first.Get(value, a, b); }
    bool GetSecond(uint16_t& value, DevicePoint& a, DevicePoint& b) const { return m_second.Get(value, a, b); }
    void Clear() { *this = CCaretNotes(); }

private:
    struct CNote {
        bool Note(uint16_t noteValue, DevicePoint noteA, DevicePoint noteB);
        bool Get(uint16_t& noteValue, DevicePoint& noteA, DevicePoint& noteB) const;

        bool set = false;
        DevicePoint a;
        DevicePoint b;
        uint16_t value = 0;
    };

    CNote m_first;
    CNote m_second;
};
