#pragma once

#include "foundation/char_string.h"
#include "storage/record_ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CByteBuffer;
class CInputState;

// One heading of a document's body: its record, its text and its level.
struct COutlineEntry {
    CRecordRef reference;
    CCharString text;
    int level = 0;
};

// The headings of "MAIN" in document order (by their records' order).
class COutlineList {
public:
    enum : int { MAX_ENTRIES = 16320 };

    // Reads a reference text at the position of a buffer and moves past it; false when none reads.
    using RefTextReader = std::function<bool(const CByteBuffer& buffer, uint32_t& position, CRecordRef& reference)>;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Inserts after the last entry that does not come after it; false when the list is full.
    bool Add(std::unique_ptr<COutlineEntry> entry);
    // The index of the last entry that does not come after the reference (with `exact` only one at its position);
    // with a level above 0, back to the nearest entry of at most that level; -1 when none.
    int Find(const CRecordRef& reference, bool exact, int level) const;
    bool Remove(const CRecordRef& reference);
    // The entry at exactly the reference's position takes the text and level; false when there is none.
    bool SetEntry(const CRecordRef& reference, const CCharString& text, int level);
    bool RemoveTable(const CRecordTable* table);
    void Clear();
    // The index of the n-th entry (from 0) of at most that level; -1 when there are fewer.
    int FindNth(int n, int level) const;
    // For an index out of range: null, the empty text, 0.
    const COutlineEntry* GetEntry(int index) const;
    const CCharString& GetText(int index) const;
    int GetLevel(int index) const;
    // Set by every change; cleared once the list is written.
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    // For the heading at or before the reference (within the level): input-state value 5 its place among the
    // headings within the level (-1 for none), value 6 bit 1 when such a heading lies before it, bit 2 when one lies
    // after it, bit 4 when either does or there is a heading at or before the reference.
    void SetNavigationState(CInputState& input, const CRecordRef& reference, int level) const;

    // One record of the stored list: the first (position 0) begins with the header (32-bit little-endian); then
    // from the entry at `position` on, as many as fit, each as its reference text, heading text and decimal level,
    // each with a NUL. The position advances past them; whether any were written.
    bool Write(CByteBuffer& buffer, int& position, uint32_t header) const;
    // Adds the entries of one record; the first record (`index` 0) only when its header matches.
    bool Read(const CByteBuffer& buffer, int index, uint32_t header, const RefTextReader& readRef);

private:
    // The number of entries that do not come after the reference.
    size_t UpperBound(const CRecordRef& reference) const;

    std::vector<std::unique_ptr<COutlineEntry>> m_entries;
    bool m_changed = false;
};
