/*
 * Holds the editing steps that math structures share: passing commands and writing ranges down to
 * a child, building caret paths, handing a list over as a replacement and moving the caret across
 * children. Paths are nested, one index per level, and each helper peels off or adds one level.
 * Results travel through the edit context, where an answer of 0 means not handled.
 */
#include "document/math/structure_editing.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/tex_writer_state.h"

std::unique_ptr<CObjectList> WithKind(std::unique_ptr<CObjectList> list, int32_t kind) {
    if (!list || list->GetKind() == kind)
        return list;
    auto changed = std::make_unique<CObjectList>(kind, list->GetMode());
    // The content moves to a new list of the same mode, and the old list is destroyed on return.
    changed->TakeContentOf(*list);
    return changed;
}

int HandOverList(std::unique_ptr<CObjectList>& list, int32_t kind, int side, CEditContext& context) {
    // The list must not be null: WithKind passes a null through and the next line dereferences it.
    list = WithKind(std::move(list), kind);
    list->InvalidateLayout(nullptr, 0, false);
    // The path is built before the list is moved away, while the pointer and the child count can
    // still be read from it.
    context.outPath = std::make_unique<CPositionPath>(list.get(), side == 1 ? 0 : list->GetChildCount());
    context.replacement = std::move(list);
    context.changed = 1;
    return EDIT_REPLACE_ME;
}

std::unique_ptr<CPositionPath> PathIntoChild(CDocObject& owner, int index, CDocObject& child, int side) {
    std::unique_ptr<CPositionPath> inner = child.MakeEdgePath(side);
    // A child that offers no edge path of its own gets a plain one, at index 0 or after its last
    // item.
    if (!inner)
        inner = std::make_unique<CPositionPath>(&child, side == 1 ? 0 : child.GetChildCount());
    auto path = std::make_unique<CPositionPath>(&owner, index);
    path->SetDeeper(std::move(inner));
    return path;
}

int DispatchProperties(CDocObject& object, CAppServices* app) {
    std::unique_ptr<CCommandMessage> request = object.BuildPropertiesMessage(nullptr, nullptr);
    if (!request)
        return 0;
    DispatchEditMessage(app, *request, true);
    return EDIT_HANDLED;
}

bool HasObjectSelector(const CCommandMessage& message, int selector) {
    CValuePair pair;
    return message.GetPair(0, pair) && pair == CValuePair(selector, 1);
}

int ForwardToChildAt(CDocObject& owner, CCommandMessage& message, int mode, CPositionPath* path,
                     CEditContext& context) {
    if (mode != 3 || !path || !path->GetDeeper())
        return 0;
    CDocObject* child = owner.GetChildAt(path->GetIndex());
    if (!child)
        return 0;
    // The child receives the path one level down and its own mode word as style, not the owner's.
    const int answer = child->HandleCommand(message, 3, path->GetDeeper(), child->GetMode(), context);
    if (answer != 0 && context.changed)
        owner.InvalidateLayout(nullptr, 0, false);
    return answer;
}

bool WriteRangeInChild(CDocObject& owner, CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end, int& written) {
    if (!RangeInOneChild(start, end))
        return false;
    CDocObject* child = owner.GetChildAt(start->GetIndex());
    // A missing child writes 0 bytes, yet the range still counts as dealt with.
    written = child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
    return true;
}

void EndKeywordWithBlank(CByteBuffer& buffer, CTexWriterState& state) {
    buffer.AppendByte(' ');
    state.m_controlWordMark = 1;
}

bool MoveToSamePlace(CDocObject& owner, CPositionPath& path, int targetIndex, int32_t shift, CFormatState* state) {
    CDocObject* current = owner.GetChildAt(path.GetIndex());
    CDocObject* target = owner.GetChildAt(targetIndex);
    if (!state || !current || !target || !path.GetDeeper())
        return false;
    // The offset is read from the old path, so the path may be changed only at the end; the early
    // return above leaves it as it was.
    int32_t x = current->GetPositionOffset(*state, nullptr, path.GetDeeper()).x + shift;
    std::unique_ptr<CPositionPath> inner;
    // In a target 20 wide, an x of 4 goes to the hit test, 25 falls through to the end and -6 to
    // the start.
    if (x >= 0 && !target->IsEmpty() && x <= target->GetCachedWidth(state->GetView())) {
        int32_t rightX = 0;
        inner = target->HitTest(x, nullptr, *state, 0, 0, rightX, nullptr);
    }
    // This also catches a hit test that finds no position.
    if (!inner) {
        const bool atEnd = x > 0 && !target->IsEmpty();
        inner = std::make_unique<CPositionPath>(target, atEnd ? target->GetChildCount() : 0);
    }
    path.SetIndex(targetIndex);
    path.SetDeeper(std::move(inner));
    return true;
}
