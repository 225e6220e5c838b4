#pragma once

#include "document/objects/run_kinds.h"

#include <cstdint>

class CDocObject;
class CPositionPath;
class CTagHandle;

// The run context of a position, innermost on top: text runs, math, and tagged runs with their tags. Only the
// innermost nine contexts are kept.
class CRunStack {
public:
    static constexpr int CAPACITY = 9;

    struct Entry {
        uint16_t type = 0;
        const CTagHandle* tag = nullptr; // borrowed
    };

    void Clear() { *this = CRunStack(); }
    void Assign(const CRunStack& other) { *this = other; }
    // Past the capacity the oldest entry is dropped.
    void Push(uint16_t type, const CTagHandle* tag);
    void Pop();
    // Pushes the context that a run opens (nothing for other objects).
    void PushRun(CDocObject& run);
    int GetCount() const { return m_count; }
    const Entry& GetEntry(int index) const { return m_entries[index]; }

    // Whether a pattern in this context may match in the document context `document`: an empty pattern context
    // matches anything; a plain or math context must be the document's innermost context of that mode (tagged runs
    // above it passed over); tagged contexts must nest with equal tags from the top.
    bool Matches(const CRunStack& document) const;

private:
    Entry m_entries[CAPACITY];
    uint16_t m_count = 0;
};

// The run context of the position, level by level from its top: runs push their context, a math structure starts
// afresh with math when its children are math.
void CollectRunStack(const CPositionPath& path, CRunStack& stack);
