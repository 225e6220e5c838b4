#pragma once

#include <cstdint>
#include <memory>

class CDocObject;

// One level of a mark's path as it stood before an edit, so that the mark can be rebuilt afterwards: where the mark
// stood against the edited stretch (top level only), the object, the index and the object's child count then.
struct CMarkFixup {
    // Relation bits.
    enum : uint8_t { AT_START = 2, TOUCHED = 4, INSIDE = 8, AT_END = 16, AFTER = 32 };

    // The next mark's chain (top-level records of a list only).
    std::unique_ptr<CMarkFixup> next;
    uint8_t relation = 0;
    // The mark to restore; 0 for a snapshot, which is restored into a mark named later.
    int mark = 0;
    // Only compared by address, never followed: the edit may have deleted it.
    const CDocObject* object = nullptr;
    int index = 0;
    int childCount = 0;
    std::unique_ptr<CMarkFixup> deeper;
};

// The chains of every mark an edit concerns.
struct CMarkFixupList {
    bool IsEmpty() const { return !head; }
    void Clear() { head.reset(); }

    std::unique_ptr<CMarkFixup> head;
};
