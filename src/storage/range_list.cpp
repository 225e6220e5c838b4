/*
 * Keeps the registered ranges in a singly linked list, with a count that each change adjusts
 * alongside it.
 */
#include "storage/range_list.h"

#include <algorithm>

bool CRangeList::Add(CRegisteredRange* range, CEditController* editor) {
    if (!range || Find(range))
        return false;
    auto last = m_ranges.before_begin();
    // The list has no access to its tail, so it is walked; when empty, `last` stays before the
    // beginning.
    for (auto at = m_ranges.begin(); at != m_ranges.end(); ++at)
        last = at;
    m_ranges.insert_after(last, Node{range, editor});
    ++m_count;
    return true;
}

bool CRangeList::Remove(CRegisteredRange* range) {
    // `before` trails one node behind, because erase_after needs the predecessor.
    for (auto before = m_ranges.before_begin(), at = m_ranges.begin(); at != m_ranges.end(); before = at++) {
        if (at->range == range) {
            m_ranges.erase_after(before);
            --m_count;
            return true;
        }
    }
    return false;
}

bool CRangeList::Find(const CRegisteredRange* range) const {
    return std::any_of(m_ranges.begin(), m_ranges.end(), [range](const Node& node) { return node.range == range; });
}

void CRangeList::RemoveEditor(const CEditController* editor) {
    // remove_if returns how many nodes it dropped.
    m_count -= static_cast<uint16_t>(m_ranges.remove_if([editor](const Node& node) { return node.editor == editor; }));
}
