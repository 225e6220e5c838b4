#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/position_path.h"

int CDocObject::ViewMessage(LayoutKey view, const CPositionPath* path, CCommandMessage& message) {
    CDocObject* child = ForwardTarget(path);
    return child ? child->ViewMessage(view, path->GetDeeper(), message) : 0;
}

int16_t CDocObject::QueryBefore(const CPositionPath* path) {
    CDocObject* child = ForwardTarget(path);
    return child ? child->QueryBefore(path->GetDeeper()) : 0;
}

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
    CDocObject* child = ForwardTarget(path);
    return child && child->HasViewState(view, path->GetDeeper());
}

void CDocObject::DropViewState(LayoutKey view, const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path))
        child->DropViewState(view, path->GetDeeper());
}

void CDocObject::RefreshViewState(LayoutKey view, const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path))
        child->RefreshViewState(view, path->GetDeeper());
}

FixRect CDocObject::WholeRangeRect(const CPositionPath* start, int32_t startX, CFormatState& state) {
    const int32_t left = startX - (start ? GetPositionOffset(state, nullptr, start).x : 0);
    return OpenRangeRect(left, left + GetCachedWidth(state.GetView()));
}

FixRect CDocObject::GetRangeCaretX(const CPositionPath*, const CPositionPath*, DevicePoint position, int32_t endX,
                                   CFormatState& state) {
    const CBox box = GetCachedBox(state.GetView());
    return {position.x, position.y + box.height, endX, position.y - box.depth};
}
