/*
 * Snapshots of a mark are taken against the side of a change, copied and freed here.
 */
#include "editing/mark_fixup.h"
#include "editing/tex_paragraph.h"
#include "storage/paragraph_change_list.h"

std::unique_ptr<CMarkFixup> CTexParagraphImpl::SnapshotMark(int mark, const CParagraphChange& change) {
    return SnapshotMarkValue(mark, static_cast<uint8_t>(change.side));
}

// Recurses through `deeper`, so the copy owns its own levels; `next` stays null, and `object` is
// copied as a bare address.
std::unique_ptr<CMarkFixup> CTexParagraphImpl::CopyMarkSnapshot(const CMarkFixup& chain) const {
    auto copy = std::make_unique<CMarkFixup>();
    copy->relation = chain.relation;
    copy->mark = chain.mark;
    copy->object = chain.object;
    copy->index = chain.index;
    copy->childCount = chain.childCount;
    if (chain.deeper)
        copy->deeper = CopyMarkSnapshot(*chain.deeper);
    return copy;
}

void CTexParagraphImpl::FreeMarkSnapshot(std::unique_ptr<CMarkFixup> chain) {
    chain.reset();
}
