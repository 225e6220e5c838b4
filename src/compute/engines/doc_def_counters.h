#pragma once

#include <cstdint>
#include <vector>

// Per-document counts of definitions and whether they changed since they were last saved, for the documents whose
// definitions were offered when they opened. Every operation on a document without a counter does nothing.
class CDocDefCounters {
public:
    // A counter of 0 unless the document has one.
    void Add(uint16_t docId);
    void Remove(uint16_t docId);
    bool Contains(uint16_t docId) const { return Find(docId) != nullptr; }
    // One more; changed unless it came from the document itself.
    void Increment(uint16_t docId, bool fromDocument);
    // One less, and changed.
    void Decrement(uint16_t docId);
    // -1 without a counter.
    int GetCount(uint16_t docId) const;
    bool IsChanged(uint16_t docId) const;
    void MarkSaved(uint16_t docId);
    void ResetCount(uint16_t docId);

private:
    struct Counter {
        uint16_t docId;
        bool changed;
        int count;
    };
    Counter* Find(uint16_t docId);
    const Counter* Find(uint16_t docId) const;

    std::vector<Counter> m_counters;
};
