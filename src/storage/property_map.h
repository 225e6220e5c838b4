#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The properties a tag defines: a hash table keyed by property number with a fixed bucket count (a request below 8
// gives 7). Each bucket holds one entry in place and chains the others after it. An entry holds one 32-bit value
// or a double.
class CPropertyMap {
public:
    enum : int { TAG_BUCKETS = 7 };

    explicit CPropertyMap(int buckets);
    CPropertyMap(const CPropertyMap& other);
    CPropertyMap& operator=(const CPropertyMap&) = delete;

    int GetBucketCount() const { return static_cast<int>(m_buckets.size()); }
    bool Get(int key, int32_t& value) const;
    bool GetDouble(int key, double& value) const;
    bool Has(int key) const { return Find(key) != nullptr; }
    void Set(int key, int32_t value);
    void SetDouble(int key, double value);
    // False when the key is absent.
    bool Remove(int key);

private:
    enum : uint16_t { KIND_INT = 1, KIND_DOUBLE = 2 };
    struct Entry {
        uint16_t key = 0; // 0: an empty bucket
        uint16_t kind = 0;
        int32_t first = 0;
        int32_t second = 0;
        std::unique_ptr<Entry> next;
    };

    const Entry* Find(int key) const;
    Entry& Place(int key);

    std::vector<Entry> m_buckets;
};
