/*
 * Answers position, range, search and edit queries for a link by choosing between two base
 * behaviours. Where IsPictureLink() holds, the link acts as one closed item, and its answer comes
 * from CDocObject or is a fixed one. Otherwise the work goes to CObjectList, which looks at the
 * children. The methods that change the content drop the cached layout after the change has
 * succeeded.
 */
#include "document/objects/input_state.h"
#include "document/objects/link_base.h"
#include "document/objects/position_path.h"
#include "document/objects/word_scan_state.h"

int CLinkBase::GetChildCountCached() {
    return IsPictureLink() ? 1 : CObjectList::GetChildCountCached();
}

bool CLinkBase::ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) {
    return IsPictureLink() ? CDocObject::ContainsKind(kind, start, end, deep)
                           : CObjectList::ContainsKind(kind, start, end, deep);
}

// Both sorts of link take the single-object answer, so the list's own caret search is not used
// here.
int32_t CLinkBase::GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                             int flag) {
    return CDocObject::GetCaretX(path, x, side, state, style, flag);
}

FixRect CLinkBase::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                  int32_t endX, CFormatState& state) {
    return IsPictureLink() ? CDocObject::GetRangeCaretX(start, end, position, endX, state)
                           : CObjectList::GetRangeCaretX(start, end, position, endX, state);
}

// The ends decide here, not the picture: with both paths present the list version runs, with one
// or none the plain object version.
void CLinkBase::LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) {
    if (start && end)
        CObjectList::LiftRangeEnds(start, end);
    else
        CDocObject::LiftRangeEnds(start, end);
}

std::unique_ptr<CPositionPath> CLinkBase::MakeEdgePath(int side) {
    return IsPictureLink() ? nullptr : CObjectList::MakeEdgePath(side);
}

std::unique_ptr<CDocObject> CLinkBase::SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) {
    if (IsPictureLink())
        return nullptr;
    std::unique_ptr<CDocObject> second = CObjectList::SplitAt(path, paragraph, mode);
    if (!second)
        return nullptr;
    // The list's split gives a bare second half. A clone of this link, taken after the split,
    // receives that half as its content, so both halves are links.
    std::unique_ptr<CDocObject> link = Clone(paragraph);
    link->AdoptContent(std::move(second), paragraph);
    return link;
}

bool CLinkBase::IsValidPosition(int index) {
    return !IsPictureLink() && CObjectList::IsValidPosition(index);
}

bool CLinkBase::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    if (!IsPictureLink())
        return CObjectList::GetFormatForRange(input, start, end);
    // Slot 0 gets the mode the link's children would have, 1 for math and 0 otherwise. The answer
    // stays false although the slot was filled.
    input.SetValue(0, (GetChildStyle(GetMode()) & MODE_MATH) ? 1 : 0);
    return false;
}

// The answer is -1 for any point, and both output paths stay as they were.
int CLinkBase::GetItemRangeAt(DevicePoint, const CPositionPath*, CFormatState&, uint16_t,
                              std::unique_ptr<CPositionPath>&, std::unique_ptr<CPositionPath>&) {
    return -1;
}

void CLinkBase::FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                               CWordScanState& scan, int direction, uint16_t style) {
    if (IsPictureLink()) {
        CDocObject::FindWordBounds(start, end, scan, direction, style);
        return;
    }
    // Outside a word, or with bit 0x200 set, the children are searched as in a plain list.
    if (!(scan.m_flags & CWordScanState::IN_WORD) || (scan.m_flags & 0x200)) {
        CObjectList::FindWordBounds(start, end, scan, direction, style);
        return;
    }
    // Inside a word the link ends it, as one item.
    scan.m_flags |= direction == 2 ? CWordScanState::END_FORWARD : CWordScanState::END_BACKWARD;
    start.reset();
    end.reset();
}

bool CLinkBase::NormalizeRange(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end, int flags) {
    return !IsPictureLink() && CObjectList::NormalizeRange(start, end, flags);
}

int CLinkBase::FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                        const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                        std::unique_ptr<CPositionPath>* matchEnd) {
    if (target.GetKind() != GetKind())
        return 0;
    if (!IsPictureLink())
        return CObjectList::FindText(target, constraint, flags, start, limit, matchStart, matchEnd);
    // A picture matches as a whole, so the constraint, flags and paths play no part and the match
    // paths stay unset. This link must have a first argument, while a target without one simply
    // gives 0.
    const CPicture* picture = target.GetFirstArgument();
    return picture && GetFirstArgument()->SameImages(*picture) ? 2 : 0;
}

bool CLinkBase::ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                             CTexParagraph* paragraph) {
    // A picture link can be replaced only by a range with both ends given.
    if (IsPictureLink() && !(start && end))
        return false;
    if (!CObjectList::ReplaceRange(start, end, object, paragraph))
        return false;
    InvalidateLayout(nullptr, 0, false);
    return true;
}

bool CLinkBase::CopyContentFrom(const CDocObject* source, CTexParagraph* paragraph) {
    if (!source)
        return false;
    // The source is cloned, so it keeps its own content.
    AdoptContent(source->Clone(paragraph), paragraph);
    InvalidateLayout(nullptr, 0, true);
    return true;
}
