/*
 * Passes questions and messages about a view's state down a position path, one level for each
 * call, until an object answers for itself. ForwardTarget picks the child to go on with, and range
 * queries go on only while both ends lie in the same child. When a path ends in a list, messages
 * and the state queries and drops go to the frames next to that position instead. The last two
 * methods build rectangles from the measures cached for the view.
 */
#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/position_path.h"

namespace {

// The frames on either side of a list's position keep the state of a view while they are worked with the mouse.
template <class Call>
int ForFramesBeside(CDocObject& list, const CPositionPath* path, Call call) {
    // Position i lies between the children i and i + 1, so position 3 tries children 3 and 4. At
    // either end of the list one of them may be missing, hence the null test.
    if (!path || path->GetDeeper() || !list.IsList())
        return 0;
    int result = 0;
    for (const int index : {path->GetIndex(), path->GetIndex() + 1})
        if (CDocObject* frame = list.GetChildAt(index); frame && frame->IsFrame())
            result |= call(*frame);
    return result;
}

} // namespace

int CDocObject::ViewMessage(LayoutKey view, const CPositionPath* path, CCommandMessage& message) {
    if (CDocObject* child = ForwardTarget(path))
        return child->ViewMessage(view, path->GetDeeper(), message);
    // The frame is addressed as a whole, so it gets no path.
    return ForFramesBeside(*this, path,
                           [&](CDocObject& frame) { return frame.ViewMessage(view, nullptr, message); });
}

int16_t CDocObject::QueryBefore(const CPositionPath* path) {
    CDocObject* child = ForwardTarget(path);
    return child ? child->QueryBefore(path->GetDeeper()) : 0;
}

// A range that spans several children has no single object to answer for it and gives 0.
int16_t CDocObject::QueryRange(const CPositionPath* start, const CPositionPath* end) {
    CDocObject* child = RangeInOneChild(start, end) ? ForwardTarget(start) : nullptr;
    return child ? child->QueryRange(start->GetDeeper(), end->GetDeeper()) : 0;
}

bool CDocObject::QueryRangeFor(const CPositionPath* start, const CPositionPath* end, int value, CParagraph* paragraph) {
    // One position (no end), or a range inside one child.
    CDocObject* child = !end || RangeInOneChild(start, end) ? ForwardTarget(start) : nullptr;
    return child && child->QueryRangeFor(start->GetDeeper(), end ? end->GetDeeper() : nullptr, value, paragraph);
}

bool CDocObject::HasViewState(LayoutKey view, const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path))
        return child->HasViewState(view, path->GetDeeper());
    return ForFramesBeside(*this, path, [&](CDocObject& frame) { return frame.HasViewState(view, nullptr) ? 1 : 0; });
}

void CDocObject::DropViewState(LayoutKey view, const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path)) {
        child->DropViewState(view, path->GetDeeper());
        return;
    }
    // The helper needs a number from each call; the 0 is not used.
    ForFramesBeside(*this, path, [&](CDocObject& frame) {
        frame.DropViewState(view, nullptr);
        return 0;
    });
}

// Unlike the drop above, this does not reach the frames beside a position.
void CDocObject::RefreshViewState(LayoutKey view, const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path))
        child->RefreshViewState(view, path->GetDeeper());
}

// Works back from the x of the start position to the object's left edge. With startX 120, an
// offset of 20 and a cached width of 300, the range runs from 100 to 400.
FixRect CDocObject::WholeRangeRect(const CPositionPath* start, int32_t startX, CFormatState& state) {
    const int32_t left = startX - (start ? GetPositionOffset(state, nullptr, start).x : 0);
    return OpenRangeRect(left, left + GetCachedWidth(state.GetView()));
}

FixRect CDocObject::GetRangeCaretX(const CPositionPath*, const CPositionPath*, DevicePoint position, int32_t endX,
                                   CFormatState& state) {
    const CBox box = GetCachedBox(state.GetView());
    // y grows upwards: a baseline at 50 with height 12 and depth 4 gives the edges 62 and 46.
    return {position.x, position.y + box.height, endX, position.y - box.depth};
}
