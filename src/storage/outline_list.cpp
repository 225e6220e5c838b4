/*
 * Keeps the headings as a list sorted by record reference and converts it to and from storage
 * records. Lookups share one binary search: Find steps back from its result, and removing or
 * rewriting an entry starts with an exact Find. Insertion uses the same search, so the order holds
 * without a separate sort. Each mutation that takes effect raises the changed flag. Write and Read
 * exchange the same three pieces per entry, and reading feeds them back through Add.
 */
#include "storage/outline_list.h"

#include "document/objects/input_state.h"
#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "storage/record_store.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// The reference is the left side of the comparison, so the result is the first entry that the
// reference lies before; entries at the same position count as passed. The search relies on
// m_entries staying sorted.
size_t COutlineList::UpperBound(const CRecordRef& reference) const {
    return std::upper_bound(m_entries.begin(), m_entries.end(), &reference,
                            [](const CRecordRef* position, const std::unique_ptr<COutlineEntry>& entry) {
                                return position->Compare(entry->reference) == CRecordTable::ORDER_BEFORE;
                            }) -
           m_entries.begin();
}

bool COutlineList::Add(std::unique_ptr<COutlineEntry> entry) {
    if (!entry || m_entries.size() >= MAX_ENTRIES)
        return false;
    // Inserting at the upper bound puts an entry behind those already at the same position, so
    // duplicates keep their order of arrival.
    const size_t at = UpperBound(entry->reference);
    m_entries.insert(m_entries.begin() + static_cast<long>(at), std::move(entry));
    m_changed = true;
    return true;
}

// With entries of levels 1, 2, 3 and a reference at the third, level 1 walks back from index 2 to
// 0, while level 0 skips the walk and gives 2. Among several entries at one position the last is
// found.
int COutlineList::Find(const CRecordRef& reference, bool exact, int level) const {
    int index = static_cast<int>(UpperBound(reference)) - 1;
    if (exact && (index < 0 || m_entries[index]->reference.Compare(reference) != CRecordTable::ORDER_SAME))
        return -1;
    while (level > 0 && index >= 0 && m_entries[index]->level > level)
        --index;
    return index;
}

bool COutlineList::Remove(const CRecordRef& reference) {
    const int index = Find(reference, true, 0);
    if (index < 0)
        return false;
    m_entries.erase(m_entries.begin() + index);
    m_changed = true;
    return true;
}

bool COutlineList::SetEntry(const CRecordRef& reference, const CCharString& text, int level) {
    const int index = Find(reference, true, 0);
    if (index < 0)
        return false;
    // The reference is left alone, so the entry keeps its sorted place and needs no reinsertion.
    m_entries[index]->text = text;
    m_entries[index]->level = level;
    m_changed = true;
    return true;
}

bool COutlineList::RemoveTable(const CRecordTable* table) {
    const size_t before = m_entries.size();
    std::erase_if(m_entries, [table](const std::unique_ptr<COutlineEntry>& entry) {
        return entry->reference.GetTable() == table;
    });
    if (m_entries.size() == before)
        return false;
    m_changed = true;
    return true;
}

void COutlineList::Clear() {
    if (!m_entries.empty())
        m_changed = true;
    m_entries.clear();
}

int COutlineList::FindNth(int n, int level) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The level test comes first, so n counts down only on entries that qualify: n = 1 and
        // level 2 over the levels 1, 3, 2 gives index 2.
        if (m_entries[i]->level <= level && n-- == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const COutlineEntry* COutlineList::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[index].get() : nullptr;
}

const CCharString& COutlineList::GetText(int index) const {
    static const CCharString empty;
    const COutlineEntry* entry = GetEntry(index);
    return entry ? entry->text : empty;
}

int COutlineList::GetLevel(int index) const {
    const COutlineEntry* entry = GetEntry(index);
    return entry ? entry->level : 0;
}

void COutlineList::SetNavigationState(CInputState& input, const CRecordRef& reference, int level) const {
    const int index = Find(reference, false, level);
    int place = -1;
    int before = 0;
    int after = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_entries[i]->level > level)
            continue;
        if (i < index)
            ++before;
        else if (i > index)
            ++after;
        // The heading itself is in neither count, so `before` is its place counted from 0. An
        // entry too deep for the level was skipped above and leaves the place at -1.
        if (i == index)
            place = before;
    }
    int flags = (before ? 1 : 0) | (after ? 2 : 0);
    if (flags || index != -1)
        flags |= 4;
    input.SetValue(5, place);
    input.SetValue(6, flags);
}

bool COutlineList::Write(CByteBuffer& buffer, int& position, uint32_t header) const {
    buffer.SetLength(0);
    if (position == 0) {
        unsigned char bytes[4];
        WriteLe32(header, bytes);
        buffer.Append(bytes, 4);
    }
    const int first = position;
    while (position >= 0 && position < GetCount()) {
        const COutlineEntry& entry = *m_entries[position];
        const std::string reference = FormatRecordRef(entry.reference);
        const std::string level = std::to_string(entry.level);
        // Everything but the heading text: both strings and the three NULs, so a 9-byte reference
        // with level 2 takes 13 bytes.
        const uint32_t fixed = static_cast<uint32_t>(reference.size() + level.size()) + 3;
        const uint32_t room = CRecordStore::MAX_RECORD - buffer.GetLength();
        uint32_t textLength = static_cast<uint32_t>(entry.text.GetLength());
        if (fixed + textLength > room) {
            // Only an entry alone in its record is cut to fit: one oversized heading must not end the list.
            if (position != first || fixed >= room)
                break;
            // With 100 bytes of room and 13 fixed, a longer text keeps its first 87.
            textLength = room - fixed;
        }
        buffer.AppendSz(reference.c_str());
        buffer.Append(entry.text.GetString(), static_cast<int>(textLength));
        buffer.AppendByte(0);
        buffer.AppendSz(level.c_str());
        ++position;
    }
    return position > first;
}

bool COutlineList::Read(const CByteBuffer& buffer, int index, uint32_t header, const RefTextReader& readRef) {
    uint32_t position = 0;
    if (index == 0) {
        const unsigned char* bytes = buffer.GetData();
        if (buffer.GetLength() < 4 || (static_cast<uint32_t>(bytes[2]) << 16 | bytes[0]) != header)
            return false;
        position = 4;
    }
    CRecordRef reference;
    while (readRef(buffer, position, reference)) {
        auto entry = std::make_unique<COutlineEntry>();
        entry->reference = reference;
        CCharString level;
        // An empty heading reads as an empty text, which still moves past it.
        BufferNextString(buffer, position, entry->text);
        BufferNextString(buffer, position, level);
        entry->level = std::atoi(level.GetString());
        // Add places the entry by its reference, so the stored order does not matter. It also
        // marks the list as changed, which lasts until ClearChanged.
        Add(std::move(entry));
    }
    return true;
}
