/*
 * Keeps one counter per document in a small list that is searched linearly by document number.
 * Callers add a document first. The later changes and queries go through Find, so a document
 * without a counter is skipped silently or answered with -1 or false.
 */
#include "compute/engines/doc_def_counters.h"

#include <algorithm>

void CDocDefCounters::Add(uint16_t docId) {
    // A second Add for the same document keeps its count and changed flag as they are.
    if (!Contains(docId))
        m_counters.push_back({docId, false, 0});
}

void CDocDefCounters::Remove(uint16_t docId) {
    std::erase_if(m_counters, [docId](const Counter& counter) { return counter.docId == docId; });
}

void CDocDefCounters::Increment(uint16_t docId, bool fromDocument) {
    if (Counter* counter = Find(docId)) {
        ++counter->count;
        // A definition from the document itself leaves an earlier changed flag standing.
        if (!fromDocument)
            counter->changed = true;
    }
}

void CDocDefCounters::Decrement(uint16_t docId) {
    if (Counter* counter = Find(docId)) {
        --counter->count;
        counter->changed = true;
    }
}

int CDocDefCounters::GetCount(uint16_t docId) const {
    const Counter* counter = Find(docId);
    return counter ? counter->count : -1;
}

bool CDocDefCounters::IsChanged(uint16_t docId) const {
    const Counter* counter = Find(docId);
    return counter && counter->changed;
}

void CDocDefCounters::MarkSaved(uint16_t docId) {
    if (Counter* counter = Find(docId))
        counter->changed = false;
}

void CDocDefCounters::ResetCount(uint16_t docId) {
    if (Counter* counter = Find(docId))
        counter->count = 0;
}

CDocDefCounters::Counter* CDocDefCounters::Find(uint16_t docId) {
    auto found = std::find_if(m_counters.begin(), m_counters.end(),
                              [docId](const Counter& counter) { return counter.docId == docId; });
    // The pointer goes into the vector, so it holds until the next Add or Remove.
    return found != m_counters.end() ? &*found : nullptr;
}

const CDocDefCounters::Counter* CDocDefCounters::Find(uint16_t docId) const {
    return const_cast<CDocDefCounters*>(this)->Find(docId);
}
