#pragma once

#include "foundation/hash_dictionary.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Records owned under byte-string names, found by hashing and walked in the order they were first stored (a
// replaced record keeps its place).
template <class Record>
class CNamedRecordTable {
public:
    CNamedRecordTable() : m_names(kBuckets, false) {}
    CNamedRecordTable(const CNamedRecordTable&) = delete;
    CNamedRecordTable& operator=(const CNamedRecordTable&) = delete;
    ~CNamedRecordTable() {
        for (const std::string& name : Names())
            Remove(name);
    }

    Record* Find(std::string_view name) const {
        void* value = nullptr;
        return m_names.Find(name.data(), Length(name), 0, &value) ? static_cast<Record*>(value) : nullptr;
    }
    // Stores the record under the name, in place of the one there was.
    void Put(std::string_view name, std::unique_ptr<Record> record) {
        if (Record* old = Find(name)) {
            m_names.FindEntry(name.data(), Length(name), 0)->value = record.release();
            delete old;
        } else {
            m_names.Insert(name.data(), Length(name), 0, record.release());
        }
    }
    bool Remove(std::string_view name) {
        Record* record = Find(name);
        if (!record)
            return false;
        m_names.Remove(name.data(), Length(name), 0);
        delete record;
        return true;
    }
    // The names in order: a copy, so that records may be removed while it is walked.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        CCharString key;
        for (const CHashDictionary::Entry* entry = m_names.NextInOrderStr(nullptr, key, nullptr, nullptr); entry;
             entry = m_names.NextInOrderStr(entry, key, nullptr, nullptr))
            names.emplace_back(key.GetString(), static_cast<size_t>(key.GetLength()));
        return names;
    }

private:
    enum : int { kBuckets = 31 };
    static int Length(std::string_view name) { return static_cast<int>(name.size()); }

    CHashDictionary m_names;
};
