#pragma once

#include <cstdint>
#include <forward_list>

class CEditRange;

// The edit ranges registered with a document, so that structural edits through one range can move the others. The
// list holds each range once and owns none.
class CRangeList {
public:
    // False when the range is registered already; else it is appended.
    bool Add(CEditRange* range);
    // False when the range is not registered.
    bool Remove(CEditRange* range);
    bool Find(const CEditRange* range) const;
    void Clear() {
        m_ranges.clear();
        m_count = 0;
    }
    uint16_t GetCount() const { return m_count; }
    // The ranges in the order they were registered.
    const std::forward_list<CEditRange*>& GetRanges() const { return m_ranges; }

private:
    std::forward_list<CEditRange*> m_ranges;
    uint16_t m_count = 0;
};
