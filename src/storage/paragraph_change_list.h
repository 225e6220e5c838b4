#pragma once

#include <cstdint>
#include <memory>

class CParagraph;

// What one structural edit did to one paragraph, so that the ranges registered in it can follow.
struct CParagraphChange {
    // Kinds: not yet known, removed, split (the content after the split went to the replacement), merged into the
    // replacement.
    enum : int32_t { KIND_UNKNOWN = 0, KIND_REMOVED = 2, KIND_SPLIT = 3, KIND_MERGED = 4 };
    // Side bits: the start range's paragraph, the end range's paragraph; or a paragraph between them.
    enum : uint16_t { SIDE_START = 1, SIDE_END = 2, SIDE_BETWEEN = 0x8000 };

    std::unique_ptr<CParagraphChange> next;
    CParagraph* paragraph = nullptr;
    CParagraph* replacement = nullptr;
    int32_t kind = KIND_UNKNOWN;
    uint16_t side = 0;
    int32_t extra = 0;
};

// The changes one structural edit collects, in the order the paragraphs were first noted.
class CParagraphChangeList {
public:
    // Notes what happened to the paragraph: its entry takes the side, replacement, kind and extra word given
    // (those that are zero or null leave it as it was); entries that were replaced by the paragraph take the new
    // replacement when it was removed, split or merged. Without an entry one is appended when `add` is set. The
    // paragraph's entry, or null.
    CParagraphChange* Note(CParagraph* paragraph, uint16_t side, bool add, CParagraph* replacement = nullptr,
                           int32_t kind = CParagraphChange::KIND_UNKNOWN, int32_t extra = 0);
    CParagraphChange* Find(const CParagraph* paragraph) const;
    // Entries without a replacement take, in order, the start paragraph (start side), the end paragraph (end side
    // or between), or else the replacement of the entry before them.
    void FillReplacements(CParagraph* start, CParagraph* end);
    const CParagraphChange* GetHead() const { return m_head.get(); }
    void Clear() { m_head.reset(); }

private:
    std::unique_ptr<CParagraphChange> m_head;
};
