#pragma once

#include "storage/record_ref.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The keys that document objects define (labels and the like), each with a kind, and the record that holds each.
// A key is unique per kind; keys longer than MAX_KEY characters are cut.
class CKeyTable {
public:
    enum : int { MAX_KEY = 250, ANY_KIND = -1 };

    // False when the key exists with that kind.
    bool Insert(const std::string& key, int kind, const CRecordRef& reference);
    bool Remove(const std::string& key, int kind);
    // The key's entry takes the record; false when the key is not there with that kind.
    bool SetRef(const std::string& key, int kind, const CRecordRef& reference);
    // The record of the key with that kind (or any kind); null when absent.
    const CRecordRef* Find(const std::string& key, int kind) const;
    // Forgets every key held by a record of the table.
    void RemoveTable(const CRecordTable* table);
    // Removes the keys the record holds; they are answered with their kinds.
    std::vector<std::pair<std::string, int>> TakeKeysOf(const CRecordRef& reference);
    // Every key with its kind and record, in the order of key and kind.
    using Entries = std::map<std::pair<std::string, int>, CRecordRef>;
    const Entries& GetEntries() const { return m_keys; }
    // Set by every change, cleared when the table was written into the working file.
    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }

private:
    Entries m_keys;
    bool m_modified = false;
};
