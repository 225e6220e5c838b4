#pragma once

#include "foundation/char_string.h"

#include <cstdint>

// An in-memory chained hash table of byte or UTF-16 keys with a tag and a value per entry. The bucket count is fixed
// at construction (chains grow without rehashing; each chain is newest first); entries also form an insertion-order
// list; values can be owned (freed with std::free, so owned values come from std::malloc); every change marks the
// dictionary modified. Key lengths are in bytes in every mode.
class CHashDictionary {
public:
    // Key modes: how keys hash and compare.
    enum : int { KEYS_BYTES = 0, KEYS_BYTES_NO_CASE = 1, KEYS_UTF16 = 2, KEYS_UTF16_NO_CASE = 3 };
    // The tag that matches an entry of any tag in lookups.
    enum : int32_t { TAG_ANY = 3210 };

    struct Entry {
        Entry* nextInBucket;
        Entry* nextInOrder;
        int32_t tag;
        void* value;
        int32_t keyLength; // bytes
        // The key's bytes follow the entry.
        unsigned char* Key() { return reinterpret_cast<unsigned char*>(this + 1); }
        const unsigned char* Key() const { return reinterpret_cast<const unsigned char*>(this + 1); }
    };

    CHashDictionary(int buckets, bool ownsValues);
    CHashDictionary(const CHashDictionary&) = delete;
    CHashDictionary& operator=(const CHashDictionary&) = delete;
    ~CHashDictionary();

    int GetKeyMode() const { return m_keyMode; }
    // Set by the owner right after construction, before any key is stored.
    void SetKeyMode(int mode) { m_keyMode = mode; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    int GetBucketCount() const { return m_bucketCount; }

    // Frees every entry (an owned value first); the dictionary is then empty and stays usable.
    void Clear();
    // The key's bucket: h = h × 65599 + e over the key's elements (bytes, upper-cased bytes, UTF-16 units or
    // upper-cased units by the key mode) in 32-bit arithmetic, mod the bucket count.
    int Hash(const void* key, int length) const;
    // In the key's bucket, newest first, the first entry of that key length and tag (TAG_ANY: any) whose key equals
    // by the key mode; null when none.
    Entry* FindEntry(const void* key, int length, int32_t tag) const;
    // Whether the entry exists; `value` receives its value, or null.
    bool Find(const void* key, int length, int32_t tag, void** value) const;
    // A new entry at the head of its bucket, appended to the insertion order unless `noOrder`; does not look for an
    // existing one. Marks modified.
    void Insert(const void* key, int length, int32_t tag, void* value, bool noOrder = false);
    // Inserts when no entry of that key and tag exists and returns true; otherwise false, the old value kept.
    bool FindOrInsert(const void* key, int length, int32_t tag, void* value, bool noOrder = false);
    // Replaces the value of an existing entry (an owned old value is freed), or inserts a new entry outside the
    // insertion order. Marks modified; true.
    bool SetValue(const void* key, int length, int32_t tag, void* value);
    // Gives the entry a new tag and marks modified; the entry, or null when absent.
    Entry* SetTag(const void* key, int length, int32_t tag, int32_t newTag);
    // Unlinks the entry from its bucket and the insertion order, frees an owned value and the entry; marks modified.
    // False when absent.
    bool Remove(const void* key, int length, int32_t tag);
    // The unlinking and freeing step of Remove for an entry of this key.
    void RemoveEntry(const void* key, int length, Entry* entry);

    // The entry after `entry` in insertion order (the first for null), which serves as the cursor; null at the end.
    // Copies its key (length bytes, not terminated) into `keyBuffer` when given, and its length, tag and value into
    // the outputs that are given.
    const Entry* NextInOrder(const Entry* entry, void* keyBuffer, int* length, int32_t* tag, void** value) const;
    // The same with the key's bytes as a string.
    const Entry* NextInOrderStr(const Entry* entry, CCharString& key, int32_t* tag, void** value) const;
    // Numbering every entry from 1 in bucket order (bucket 0 up, each chain newest first): the number of the first
    // entry whose number exceeds `position` and whose tag equals `tag` (0: any), with its key, length, tag and value
    // copied as NextInOrder does; 0 when there is none. Starting at 0 and passing each result back visits them all.
    int NthEntry(int position, int32_t tag, void* keyBuffer, int* length, int32_t* tagOut, void** value) const;

private:
    bool KeysEqual(const Entry* entry, const void* key, int length) const;
    Entry* NewEntry(const void* key, int length, int32_t tag, void* value) const;
    void FreeEntry(Entry* entry) const;
    void LinkInOrder(Entry* entry);
    static void CopyOut(const Entry* entry, void* keyBuffer, int* length, int32_t* tag, void** value);
    // Forgets where the last NthEntry stopped: the numbering changed.
    void ForgetWalk() { m_walk = WalkPlace(); }

    // Where the last NthEntry stopped (its number, bucket and entry), so that a walk passing each result back goes
    // on from there instead of counting again from the first bucket.
    struct WalkPlace {
        int number = 0;
        int bucket = 0;
        const Entry* entry = nullptr;
    };

    Entry** m_buckets;
    int m_bucketCount;
    bool m_ownsValues;
    Entry* m_first = nullptr;
    Entry* m_last = nullptr;
    int m_keyMode = KEYS_BYTES;
    bool m_modified = false;
    mutable WalkPlace m_walk;
};
