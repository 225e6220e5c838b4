#pragma once

#include <cstdint>
#include <forward_list>

class CEditController;
class CRegisteredRange;

// The edit ranges registered with a document, so that structural edits through one range can move the others. The
// list holds each range once and owns none.
class CRangeList {
public:
    // False when the range is registered already; else it is appended, noted with the editor it belongs to.
    bool Add(CRegisteredRange* range, CEditController* editor = nullptr);
    // False when the range is not registered.
    bool Remove(CRegisteredRange* range);
    bool Find(const CRegisteredRange* range) const;
    // Forgets the ranges of an editor.
    void RemoveEditor(const CEditController* editor);
    void Clear() {
        m_ranges.clear();
        m_count = 0;
    }
    uint16_t GetCount() const { return m_count; }
    struct Node {
        CRegisteredRange* range;
        CEditController* editor;
    };
    // The ranges in the order they were registered.
    const std::forward_list<Node>& GetRanges() const { return m_ranges; }

private:
    std::forward_list<Node> m_ranges;
    uint16_t m_count = 0;
};
