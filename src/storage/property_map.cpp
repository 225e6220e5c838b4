/*
 * Stores integers and doubles by key in a chained hash table. The setters check the key range and
 * let Place find or make the entry; the getters use Find and then compare the kind. Key 0 marks an
 * empty bucket, and an empty bucket has no chain behind it, which Remove preserves.
 */
#include "storage/property_map.h"

#include <cstring>

CPropertyMap::CPropertyMap(int buckets) : m_buckets(static_cast<size_t>(buckets < 8 ? TAG_BUCKETS : buckets)) {}

CPropertyMap::CPropertyMap(const CPropertyMap& other) : m_buckets(other.m_buckets.size()) {
    for (size_t i = 0; i < m_buckets.size(); ++i) {
        Entry* to = &m_buckets[i];
        // The first entry of a bucket is filled in place; each later one gets a node of its own,
        // so the two maps share nothing.
        for (const Entry* from = &other.m_buckets[i]; from != nullptr; from = from->next.get()) {
            if (from != &other.m_buckets[i]) {
                to->next = std::make_unique<Entry>();
                to = to->next.get();
            }
            to->key = from->key;
            to->kind = from->kind;
            to->first = from->first;
            to->second = from->second;
        }
    }
}

const CPropertyMap::Entry* CPropertyMap::Find(int key) const {
    if (key <= 0 || key > 0xFFFF)
        return nullptr;
    // With 7 buckets, keys 2, 9 and 16 all fall into bucket 2 and are told apart by walking the
    // chain.
    for (const Entry* entry = &m_buckets[static_cast<size_t>(key) % m_buckets.size()]; entry != nullptr;
         entry = entry->next.get()) {
        if (entry->key == key)
            return entry;
    }
    return nullptr;
}

// The key must already lie in 1 to 0xFFFF, as it is narrowed to 16 bits here. A new entry has no
// kind until the setter fills it in.
CPropertyMap::Entry& CPropertyMap::Place(int key) {
    Entry* entry = &m_buckets[static_cast<size_t>(key) % m_buckets.size()];
    if (entry->key == 0 || entry->key == key) {
        entry->key = static_cast<uint16_t>(key);
        return *entry;
    }
    for (; entry->next != nullptr; entry = entry->next.get()) {
        if (entry->next->key == key)
            return *entry->next;
    }
    entry->next = std::make_unique<Entry>();
    entry->next->key = static_cast<uint16_t>(key);
    return *entry->next;
}

bool CPropertyMap::Get(int key, int32_t& value) const {
    const Entry* entry = Find(key);
    // A key stored as a double counts as absent here, and the value is left untouched.
    if (entry == nullptr || entry->kind != KIND_INT)
        return false;
    value = entry->first;
    return true;
}

bool CPropertyMap::GetDouble(int key, double& value) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || entry->kind != KIND_DOUBLE)
        return false;
    // The words go back in the order in which SetDouble split them, so the double returns bit for
    // bit.
    const uint32_t words[2] = {static_cast<uint32_t>(entry->first), static_cast<uint32_t>(entry->second)};
    std::memcpy(&value, words, sizeof value);
    return true;
}

void CPropertyMap::Set(int key, int32_t value) {
    if (key <= 0 || key > 0xFFFF)
        return;
    Entry& entry = Place(key);
    entry.kind = KIND_INT;
    entry.first = value;
    entry.second = 0;
}

void CPropertyMap::SetDouble(int key, double value) {
    if (key <= 0 || key > 0xFFFF)
        return;
    uint32_t words[2];
    std::memcpy(words, &value, sizeof value);
    Entry& entry = Place(key);
    entry.kind = KIND_DOUBLE;
    entry.first = static_cast<int32_t>(words[0]);
    entry.second = static_cast<int32_t>(words[1]);
}

bool CPropertyMap::Remove(int key) {
    // This also turns away keys outside the valid range before they reach the bucket computation.
    if (Find(key) == nullptr)
        return false;
    Entry& head = m_buckets[static_cast<size_t>(key) % m_buckets.size()];
    if (head.key == key) {
        // The next chain entry moves into the bucket, or the bucket becomes empty.
        if (head.next != nullptr) {
            std::unique_ptr<Entry> next = std::move(head.next);
            head.key = next->key;
            head.kind = next->kind;
            head.first = next->first;
            head.second = next->second;
            head.next = std::move(next->next);
        } else {
            // The old value may stay behind, since Find never accepts key 0.
            head.key = 0;
            head.kind = 0;
        }
        return true;
    }
    for (Entry* entry = &head; entry->next != nullptr; entry = entry->next.get()) {
        if (entry->next->key == key) {
            // The rest of the chain is detached from the removed entry before that entry is
            // destroyed.
            entry->next = std::move(entry->next->next);
            return true;
        }
    }
    return false;
}
