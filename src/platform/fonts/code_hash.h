#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The number of buckets for n entries of a character-map hash table: n + n / 4, or 1 when n is 0; from 2 on raised
// to the first of a list of primes not below it (above the largest, 6007, it stays).
int CharMapBucketCount(int n);

// Entries by 16-bit character code: code c lies in bucket c mod the bucket count, and a bucket keeps its entries in
// the order they were added, the first of a code winning. Code 0 marks an empty bucket in the stored form, so it is
// never stored.
template <class Value>
class CCodeHash {
public:
    explicit CCodeHash(int entryCount) : m_buckets(CharMapBucketCount(entryCount)) {}

    void Add(uint16_t code, const Value& value) {
        if (code != 0)
            m_buckets[code % m_buckets.size()].emplace_back(code, value);
    }
    const Value* Find(uint16_t code) const {
        if (code == 0)
            return nullptr;
        for (const auto& [stored, value] : m_buckets[code % m_buckets.size()])
            if (stored == code)
                return &value;
        return nullptr;
    }
    int GetBucketCount() const { return static_cast<int>(m_buckets.size()); }

private:
    std::vector<std::vector<std::pair<uint16_t, Value>>> m_buckets;
};
