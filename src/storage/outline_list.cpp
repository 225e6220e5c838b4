#include "storage/outline_list.h"

#include "document/objects/input_state.h"

#include <algorithm>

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
    const size_t at = UpperBound(entry->reference);
    m_entries.insert(m_entries.begin() + static_cast<long>(at), std::move(entry));
    return true;
}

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
    return true;
}

bool COutlineList::SetEntry(const CRecordRef& reference, const CCharString& text, int level) {
    const int index = Find(reference, true, 0);
    if (index < 0)
        return false;
    m_entries[index]->text = text;
    m_entries[index]->level = level;
    return true;
}

bool COutlineList::RemoveTable(const CRecordTable* table) {
    const size_t before = m_entries.size();
    std::erase_if(m_entries, [table](const std::unique_ptr<COutlineEntry>& entry) {
        return entry->reference.GetTable() == table;
    });
    return m_entries.size() != before;
}

int COutlineList::FindNth(int n, int level) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->level <= level && n-- == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const COutlineEntry* COutlineList::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[index].get() : nullptr;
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
        if (i == index)
            place = before;
    }
    int flags = (before ? 1 : 0) | (after ? 2 : 0);
    if (flags || index != -1)
        flags |= 4;
    input.SetValue(5, place);
    input.SetValue(6, flags);
}
