/*
 * Loads file types from up to two settings sections into a singly linked list, which it then
 * searches, extends, sorts and turns into dialog filters. Each entry owns its successor through
 * m_next, so unlinking an entry means moving its successor into the slot that held it. An entry
 * notes where its fields start when it is built and cuts them out of the text on request. Callers
 * refer to entries by id; pointers handed out still belong to the list and end with Clear, a new
 * load or the removal of the entry.
 */
#include "foundation/file_type_list.h"

#include "foundation/file_system.h"
#include "foundation/settings_store.h"

#include <cstring>
#include <vector>

namespace {

// The end of the field that starts at `start`: the first comma from one character after it, else the text's end.
int FieldEnd(const CCharString& text, int start) {
    if (start >= text.GetLength())
        return text.GetLength();
    // Searching from start + 1 makes a comma at the start part of the field: in "a,,,b" the field
    // that starts at 2 is "," and ends at 3.
    const int comma = text.Find(',', start + 1);
    return comma < 0 ? text.GetLength() : comma;
}

uint16_t Clamped(int offset, int length) {
    // An offset past the end becomes the length, so the fields missing from a short text read as
    // empty. The cast keeps 16 bits, so texts must be shorter than 65536 characters.
    return static_cast<uint16_t>(offset < length ? offset : length);
}

} // namespace

CFileTypeEntry::CFileTypeEntry(const CCharString& text, int id) : m_id(id), m_text(text) {
    const int length = text.GetLength();
    const int firstComma = text.Find(',');
    if (firstComma >= 0 && firstComma + 1 < length)
        m_kind = text.GetString()[firstComma + 1];
    m_fieldStart[0] = 0;
    // The 3 skips the comma, the single kind letter and the comma after it. For
    // "Doc,A,ed,1,k,.txt" the kind is at 4 and the starts become 0, 6, 9, 11 and 13. Without any
    // comma the kind stays 0 and the fields after the first are empty.
    m_fieldStart[1] = Clamped(firstComma < 0 ? length : firstComma + 3, length);
    for (int n = 2; n < 5; ++n)
        m_fieldStart[n] = Clamped(FieldEnd(text, m_fieldStart[n - 1]) + 1, length);
}

bool CFileTypeEntry::GetField(int n, CCharString& out) const {
    if (n < 1 || n > 5)
        return false;
    const int start = m_fieldStart[n - 1];
    // The kind has no field number: 1 is the description, 2 the program, 3 the uses, 4 the key and
    // 5 the extension. Field 5 stops at a further comma, while AppendFilter takes the rest of the
    // text.
    out = m_text.Mid(start, FieldEnd(m_text, start) - start);
    return true;
}

void CFileTypeEntry::AppendFilter(CByteBuffer& buffer) const {
    CCharString description;
    GetField(1, description);
    // The extension runs to the end of the text here.
    const CCharString extension = m_text.Mid(m_fieldStart[4]);
    buffer.AppendSz((description + " (*" + extension + ")").GetString());
    buffer.AppendSz(("*" + extension).GetString());
}

// The move takes the successor out before the old entry is deleted, so each entry dies with an
// empty m_next.
void CFileTypeList::Clear() {
    // Unlinked one by one: a long list must not recurse through its destructors.
    while (m_first)
        m_first = std::move(m_first->m_next);
}

void CFileTypeList::Load(CSettingsStore* settings, const CCharString& kinds, const CCharString& uses,
                         const CPathName& folder) {
    LoadSections(settings, kinds, uses, folder, CCharString());
}

void CFileTypeList::LoadSections(CSettingsStore* settings, const CCharString& kinds, const CCharString& uses,
                                 const CPathName& folder, const CCharString& exempt) {
    Clear();
    if (!settings)
        return;
    // Ids run on across both sections and advance only for entries that are kept, so a fresh load
    // numbers them from 1 without gaps.
    int nextId = 1;
    for (const int section : {m_section, m_secondSection}) {
        if (section == 0)
            continue;
        CByteBuffer values;
        // A section that cannot be read is skipped; the other one is still loaded.
        if (!settings->EnumToBuffer(CSettingsKey(section, 0), values, SETTINGS_LEVEL_USER_MACHINE))
            continue;
        // "key=value" texts, each with its NUL, ended by an empty one.
        const char* item = reinterpret_cast<const char*>(values.GetData());
        const char* end = item + values.GetLength();
        for (; item < end && *item; item += strlen(item) + 1) {
            const char* equals = strchr(item, '=');
            if (!equals)
                continue;
            // Only the part after the first "=" matters; the settings key itself is dropped.
            auto entry = std::make_unique<CFileTypeEntry>(CCharString(equals + 1), nextId);
            if (entry->m_kind == 0 || kinds.Find(entry->m_kind) < 0)
                continue;
            CCharString program, use, key;
            entry->GetField(2, program);
            entry->GetField(3, use);
            entry->GetField(4, key);
            // Folder and program are joined as they stand, so the folder's text must end with a
            // separator.
            if (!folder.IsEmpty() && !(!exempt.IsEmpty() && key == exempt) &&
                !PathExists(folder.WithText(folder.GetText() + program)))
                continue;
            // One character in common with the wanted uses is enough.
            if (use.FindOneOf(uses.GetString()) < 0)
                continue;
            Append(std::move(entry));
            ++nextId;
        }
    }
}

void CFileTypeList::Append(std::unique_ptr<CFileTypeEntry> entry) {
    // The slot is the pointer that will own the new entry: m_first for an empty list, else the
    // m_next of the last entry.
    std::unique_ptr<CFileTypeEntry>* slot = &m_first;
    while (*slot)
        slot = &(*slot)->m_next;
    *slot = std::move(entry);
}

bool CFileTypeList::FindByField(const CCharString& text, int n, int& id, int startId) const {
    id = -1;
    if (n != 1 && n != 2 && n != 5)
        return false;
    // The search includes the start entry itself, so to go on after a match, pass the id of the
    // entry that follows it. An unknown start id finds nothing.
    CFileTypeEntry* entry = startId == -1 ? m_first.get() : FindById(startId);
    CCharString field;
    for (; entry; entry = entry->m_next.get()) {
        entry->GetField(n, field);
        if (field.CompareNoCase(text.GetString()) == 0) {
            id = entry->m_id;
            return true;
        }
    }
    return false;
}

// If two entries share an id, only the first can be reached.
CFileTypeEntry* CFileTypeList::FindById(int id) const {
    for (CFileTypeEntry* entry = m_first.get(); entry; entry = entry->m_next.get())
        if (entry->m_id == id)
            return entry;
    return nullptr;
}

CFileTypeEntry* CFileTypeList::NthEntry(int n, int& id) const {
    CFileTypeEntry* entry = n >= 1 ? m_first.get() : nullptr;
    for (int i = 1; entry && i < n; ++i)
        entry = entry->m_next.get();
    id = entry ? entry->m_id : -1;
    return entry;
}

CFileTypeEntry* CFileTypeList::NextEntry(int& cursor) const {
    CFileTypeEntry* entry = cursor == -1 ? nullptr : FindById(cursor);
    // The cursor holds an id, not a pointer: with entries 1 and 2 it goes 1, 2, -1, and then the
    // answer is null. If the entry it names is removed between calls, the walk ends.
    cursor = entry && entry->m_next ? entry->m_next->m_id : -1;
    return entry;
}

int CFileTypeList::BuildFilter(CByteBuffer& buffer, int id, int& position) const {
    int count = 0;
    for (CFileTypeEntry* entry = m_first.get(); entry; entry = entry->m_next.get()) {
        entry->AppendFilter(buffer);
        ++count;
        if (entry->m_id == id)
            position = count;
    }
    // Together with the NUL of the last pair this makes the double NUL that ends the filter. The
    // position is left as it was when no entry has the id.
    buffer.AppendByte(0);
    return count;
}

void CFileTypeList::BuildPatternList(CCharString& out) const {
    out = CCharString();
    CCharString use, extension;
    for (CFileTypeEntry* entry = m_first.get(); entry; entry = entry->m_next.get()) {
        entry->GetField(3, use);
        if (use.Find('0') >= 0)
            continue;
        entry->GetField(5, extension);
        if (!out.IsEmpty())
            out += ';';
        out += "*" + extension;
    }
}

int CFileTypeList::AddEntry(const CFileTypeEntry& entry, bool keepId) {
    int lastId = 0;
    for (CFileTypeEntry* other = m_first.get(); other; other = other->m_next.get()) {
        // Equality looks at the text alone, so an equal entry keeps its own id even when keepId is
        // set.
        if (other->Equals(entry))
            return other->m_id;
        lastId = other->m_id;
    }
    // In an empty list lastId is 0 and the new id is 1. With keepId the id is not checked, so the
    // caller must bring one that is free.
    const int id = keepId ? entry.m_id : lastId + 1;
    // Built anew from the text, because an entry owns its successor and cannot be copied.
    Append(std::make_unique<CFileTypeEntry>(entry.m_text, id));
    return id;
}

bool CFileTypeList::RemoveById(int id) {
    // Walking the slots instead of the entries lets the first entry be removed like any other.
    for (std::unique_ptr<CFileTypeEntry>* slot = &m_first; *slot; slot = &(*slot)->m_next) {
        if ((*slot)->m_id == id) {
            *slot = std::move((*slot)->m_next);
            return true;
        }
    }
    return false;
}

void CFileTypeList::SortByField(int n) {
    if (!m_first || !m_first->m_next)
        return;
    // An insertion sort on two parallel vectors: keys[i] is always the field of sorted[i], so both
    // inserts must use the same position.
    std::vector<std::unique_ptr<CFileTypeEntry>> sorted;
    std::vector<CCharString> keys;
    while (m_first) {
        std::unique_ptr<CFileTypeEntry> entry = std::move(m_first);
        // Taking the successor out leaves the entry with an empty m_next, which the rebuilding
        // below relies on.
        m_first = std::move(entry->m_next);
        CCharString key;
        // For an n outside 1 to 5 the key stays empty, all keys are equal and the order does not
        // change.
        entry->GetField(n, key);
        // Before the first entry whose field is greater: equal fields keep their order.
        size_t at = 0;
        while (at < keys.size() && !(key < keys[at]))
            ++at;
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    }
    // The list is empty by now, so appending in turn gives the sorted order. The entries are
    // moved, not copied: their ids and the pointers to them stay valid.
    for (auto& entry : sorted)
        Append(std::move(entry));
}
