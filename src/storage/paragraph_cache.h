#pragma once

#include "storage/record_ref.h"

#include <cstdint>
#include <functional>
#include <memory>

class CParagraph;

// The loaded paragraphs of a document by record: 32 buckets chained by record number (a paragraph's id is its
// record number), each entry with a use count. The cache owns the paragraphs; only those an editor touches are
// loaded, and Trim gives idle ones back once too many are.
class CParagraphCache {
public:
    enum : int { BUCKETS = 32, TRIM_PER_BUCKET = 8 };
    // Removal modes: unconditionally, or only an entry that is idle (no use, not modified, no positions in it).
    enum : int { REMOVE_ALWAYS = 1, REMOVE_IDLE = 3 };

    CParagraphCache() = default;
    CParagraphCache(const CParagraphCache&) = delete;
    CParagraphCache& operator=(const CParagraphCache&) = delete;
    ~CParagraphCache();

    int GetCount() const { return m_count; }
    // Takes the paragraph for the reference's record with one use, unless that record has an entry already (the
    // paragraph then stays with the caller); the count.
    int Add(std::unique_ptr<CParagraph>& paragraph, const CRecordRef& reference);
    bool Contains(const CRecordRef& reference) const;
    // The paragraph with one more use; null when not loaded.
    CParagraph* GetParagraph(const CRecordRef& reference);
    // One use fewer; the uses left (0 when not loaded).
    int Unpin(const CRecordRef& reference);
    int GetPinCount(const CRecordRef& reference) const;
    // Stands the reference on the paragraph's record; false when the paragraph is not cached.
    bool FindReference(const CParagraph* paragraph, CRecordRef& reference) const;
    bool IsModified(const CRecordRef& reference) const;
    // Whether any loaded paragraph is modified.
    bool HasModified() const;
    bool IsParagraphDetached(const CRecordRef& reference) const;
    // The paragraph and its table become modified.
    void MarkModified(const CRecordRef& reference);
    // Removes the record's entry (with REMOVE_IDLE only an idle one), deleting its paragraph; whether it went.
    bool Remove(const CRecordRef& reference, int mode);
    void RemoveTable(const CRecordTable* table);
    void Clear();
    // Every loaded paragraph to the visitor.
    void ForEach(const std::function<void(CParagraph&)>& visitor);
    // Removes the first entry of each bucket unconditionally.
    void DropBucketHeads();
    // The loaded paragraphs of the reference's table one by one, the counter starting at 0: each call stands the
    // reference on the next one's record and answers it; null at the end.
    CParagraph* NextOfTable(int& counter, CRecordRef& reference);
    // The loaded paragraphs, modified or not, of every table one by one (the counter starting at 0); null at the end.
    CParagraph* NextEntry(int& counter, CRecordRef& reference);
    // One pass over the buckets while more than min(N + 10, 32) paragraphs are loaded, N the cache size setting
    // divided by 5: up to 8 idle paragraphs of each bucket are removed. The number removed.
    int Trim(int cacheSetting);

private:
    // The entry's own reference follows its record when the table renumbers its keys.
    struct Entry {
        CRecordTable* table;
        int32_t recordNumber;
        CRecordRef reference;
        std::unique_ptr<CParagraph> paragraph;
        int pins;
        std::unique_ptr<Entry> next;
    };

    Entry* Find(const CRecordTable* table, int32_t recordNumber) const;
    Entry* Find(const CRecordRef& reference) const;
    static bool IsIdle(const Entry& entry);
    // Unlinks the entry from its bucket, deleting it and its paragraph.
    void Unlink(Entry* entry);
    // The counter-th entry in bucket order among those the test accepts.
    Entry* NthEntry(int counter, const CRecordTable* table) const;

    std::unique_ptr<Entry> m_buckets[BUCKETS];
    int m_count = 0;
};
