/*
 * Maps each pair of key text and kind to the record that holds it, in sorted order, with one flag
 * that notes changes. Insert, Remove, SetRef and Find cut the text the same way first, so an
 * overlong key is found again under its first 250 characters.
 */
#include "storage/key_table.h"

#include <climits>

namespace {

std::string Cut(const std::string& key) {
    return key.substr(0, CKeyTable::MAX_KEY);
}

} // namespace

// A key already there with that kind keeps its first record, and the modified flag stays as it
// was.
bool CKeyTable::Insert(const std::string& key, int kind, const CRecordRef& reference) {
    const bool inserted = m_keys.emplace(std::make_pair(Cut(key), kind), reference).second;
    m_modified = m_modified || inserted;
    return inserted;
}

bool CKeyTable::Remove(const std::string& key, int kind) {
    const bool removed = m_keys.erase(std::make_pair(Cut(key), kind)) != 0;
    m_modified = m_modified || removed;
    return removed;
}

bool CKeyTable::SetRef(const std::string& key, int kind, const CRecordRef& reference) {
    const auto found = m_keys.find(std::make_pair(Cut(key), kind));
    if (found == m_keys.end())
        return false;
    found->second = reference;
    m_modified = true;
    return true;
}

const CRecordRef* CKeyTable::Find(const std::string& key, int kind) const {
    const std::string text = Cut(key);
    if (kind != ANY_KIND) {
        const auto found = m_keys.find(std::make_pair(text, kind));
        return found == m_keys.end() ? nullptr : &found->second;
    }
    // INT_MIN sorts before the other kinds, so this lands on the key's lowest kind (2 for kinds 2
    // and 5), or on a later key when the text is absent, hence the comparison.
    const auto found = m_keys.lower_bound(std::make_pair(text, INT_MIN));
    return found != m_keys.end() && found->first.first == text ? &found->second : nullptr;
}

void CKeyTable::RemoveTable(const CRecordTable* table) {
    if (std::erase_if(m_keys, [table](const auto& entry) { return entry.second.GetTable() == table; }) > 0)
        m_modified = true;
}

std::vector<std::pair<std::string, int>> CKeyTable::TakeKeysOf(const CRecordRef& reference) {
    std::vector<std::pair<std::string, int>> taken;
    for (auto entry = m_keys.begin(); entry != m_keys.end();) {
        if (entry->second.Compare(reference) == CRecordTable::ORDER_SAME) {
            taken.push_back(entry->first);
            // erase gives the following entry, so this branch must not advance again.
            entry = m_keys.erase(entry);
            m_modified = true;
        } else {
            ++entry;
        }
    }
    return taken;
}
