#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <cstdint>
#include <memory>

class CSettingsStore;

// One file type of the settings: "description,kind,program,uses,key,.ext". Each field ends at the first comma from
// one character after its start, so a field is at least one character long.
class CFileTypeEntry {
public:
    CFileTypeEntry(const CCharString& text, int id);

    // Field n (1-5); false for another n.
    bool GetField(int n, CCharString& out) const;
    // "desc (*.ext)" NUL "*.ext" NUL: one pair of a dialog filter.
    void AppendFilter(CByteBuffer& buffer) const;
    bool Equals(const CFileTypeEntry& other) const { return m_text == other.m_text; }

    int GetId() const { return m_id; }
    char GetKind() const { return m_kind; }
    const CCharString& GetText() const { return m_text; }

private:
    friend class CFileTypeList;

    std::unique_ptr<CFileTypeEntry> m_next;
    int m_id = 0;
    char m_kind = 0;
    uint16_t m_fieldStart[5] = {};
    CCharString m_text;
};

// The file types of up to two settings sections, filtered by kind letters and use characters (and, when asked, by
// the existence of the handling program in a folder), in load order.
class CFileTypeList {
public:
    CFileTypeList(int section, int secondSection = 0) : m_section(section), m_secondSection(secondSection) {}
    CFileTypeList(const CFileTypeList&) = delete;
    CFileTypeList& operator=(const CFileTypeList&) = delete;
    ~CFileTypeList() { Clear(); }

    void Clear();
    // The entries of the store's sections (none without a store). With an empty folder the program files are not
    // looked for.
    void Load(CSettingsStore* settings, const CCharString& kinds, const CCharString& uses, const CPathName& folder);
    // An entry whose field 4 equals the exempt text (when not empty) skips the program's existence check.
    void LoadSections(CSettingsStore* settings, const CCharString& kinds, const CCharString& uses,
                      const CPathName& folder, const CCharString& exempt);

    // The first entry from the one with the start id on (-1: from the first) whose field n (1, 2 or 5) equals the
    // text ignoring case; false with id -1 when none does or for another n.
    bool FindByField(const CCharString& text, int n, int& id, int startId = -1) const;
    CFileTypeEntry* FindById(int id) const;
    // The n-th entry from 1 and its id; null and -1 past the end.
    CFileTypeEntry* NthEntry(int n, int& id) const;
    // The cursor's entry; the cursor moves to the next id, -1 after the last.
    CFileTypeEntry* NextEntry(int& cursor) const;
    // Every entry's filter pair, then one NUL; the position (from 1) of the entry with the id goes to position
    // when found. Answers the number of entries.
    int BuildFilter(CByteBuffer& buffer, int id, int& position) const;
    // "*.a;*.b" over the entries whose uses hold no "0".
    void BuildPatternList(CCharString& out) const;
    // The id of an equal entry, else of an appended copy (its own id, or the last id + 1).
    int AddEntry(const CFileTypeEntry& entry, bool keepId);
    bool RemoveById(int id);
    // Stable ascending sort by field n, byte by byte.
    void SortByField(int n);

    CFileTypeEntry* First() const { return m_first.get(); }
    bool IsEmpty() const { return !m_first; }

private:
    void Append(std::unique_ptr<CFileTypeEntry> entry);

    std::unique_ptr<CFileTypeEntry> m_first;
    int m_section;
    int m_secondSection;
};
