#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/position_path.h"
#include "foundation/command_message.h"

namespace {

const CPositionPath* LevelIn(const CPositionPath* end, CDocObject* child) {
    return end ? end->FindLevel(child) : nullptr;
}

// Slot 6, when the sender asks for it, learns whether the mouse is over math or text.
void NoteMode(CCommandMessage& message, uint16_t childStyle) {
    unsigned mode = 0;
    if (message.GetUnsigned(6, mode))
        message.SetUnsigned(6, (childStyle & MODE_MATH) ? MOUSE_OVER_MATH : MOUSE_OVER_TEXT);
}

// A position beside a frame may stand before it as well as after it: the frame after a list's position sees the
// mouse too, with the point of the position after it, as the object before a position has it.
int OfferToFrameAfter(CDocObject& list, const CPositionPath* path, CCommandMessage& message, uint16_t childStyle,
                      bool track) {
    if (!path || path->GetDeeper() || !list.IsList())
        return 0;
    CDocObject* after = list.GetChildAt(path->GetIndex() + 1);
    CFormatState* state = nullptr;
    int x = 0;
    if (!after || !after->IsFrame() || !message.GetPointer(5, state) || !state || !message.GetInt(1, x))
        return 0;
    message.SetInt(1, x + after->GetCachedWidth(state->GetView()));
    const int result = track ? after->TrackMouse(nullptr, nullptr, nullptr, nullptr, message, childStyle)
                             : after->HandleMouse(nullptr, nullptr, nullptr, nullptr, message, childStyle);
    message.SetInt(1, x);
    return result;
}

} // namespace

int CDocObject::HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                            const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    const uint16_t childStyle = GetChildStyle(style);
    int result = 0;
    if (CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr) {
        result = child->HandleMouse(path->GetDeeper(), LevelIn(start, child), LevelIn(end, child),
                                    LevelIn(anchor, child), message, childStyle);
    }
    result |= OfferToFrameAfter(*this, path, message, childStyle, false);
    if (result & MOUSE_INVALIDATE)
        InvalidateLayout(nullptr, 0, false);
    // A frame that chose the cursor keeps it.
    if (path && !path->GetDeeper() && !(result & MOUSE_NOTED))
        NoteMode(message, childStyle);
    return result;
}

int CDocObject::TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                           const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    const uint16_t childStyle = GetChildStyle(style);
    int result = 0;
    if (CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr) {
        result = child->TrackMouse(path->GetDeeper(), LevelIn(start, child), LevelIn(end, child),
                                   LevelIn(anchor, child), message, childStyle);
    } else if (!path && IsList()) {
        // Past the list's content the mouse is over its last child, which sees the point relative to itself.
        const int count = GetChildCount();
        CDocObject* last = GetChildAt(count);
        CFormatState* state = nullptr;
        int x = 0;
        int y = 0;
        if (last && IsValidPosition(count) && message.GetPointer(5, state) && state && message.GetInt(1, x) &&
            message.GetInt(2, y)) {
            const CPositionPath before(this, count - 1);
            const DevicePoint offset = GetPositionOffset(*state, nullptr, &before);
            message.SetInt(1, x - offset.x);
            message.SetInt(2, y - offset.y);
            result = last->TrackMouse(nullptr, nullptr, nullptr, nullptr, message, childStyle);
        }
    }
    result |= OfferToFrameAfter(*this, path, message, childStyle, true);
    if (!(result & MOUSE_NOTED)) {
        NoteMode(message, childStyle);
        result |= MOUSE_NOTED;
    }
    CCharString text;
    if (!(result & MOUSE_DESCRIBED) && GetDescriptionText(text)) {
        message.SetString(9, text);
        result |= MOUSE_DESCRIBED;
    }
    return result;
}
