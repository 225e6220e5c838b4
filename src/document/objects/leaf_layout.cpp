/*
 * Small helpers for leaves: a text measuring option, running line widths and mouse hits. The width
 * helpers share only the line state passed in, whose changed flag picks the sum that grows. The
 * mouse helpers read a point and state in the form the box test takes.
 */
#include "document/objects/leaf_layout.h"

#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/position_path.h"
#include "foundation/command_message.h"

int TextMeasureOption(CFormatState& state, uint16_t style) {
    // Tested first, so a style without a math style gives -1 even with MODE_MATH set.
    if (GetMathStyle(style) == STYLE_NONE)
        return -1;
    return (style & MODE_MATH) ? GetMathStyleOptions(state) : 0;
}

void AddCachedWidth(CLineSpacingState* line, int32_t width) {
    if (!line)
        return;
    if (line->changed)
        line->widthAfter += width;
    else
        line->widthBefore += width;
}

void NoteNewLayout(CLineSpacingState* line) {
    if (!line)
        return;
    // Restarting at zero leaves in widthAfter only cached widths added since the latest new
    // layout; widthBefore stays.
    line->changed = true;
    line->widthAfter = 0;
}

bool BoxContainsPoint(CDocObject& object, int32_t margin, DevicePoint point, CFormatState& state,
                      const CPositionPath* path) {
    CCachedBox* record = object.FindBox(state.GetView());
    if (!record)
        return false;
    const CBox box = *record->GetBox();
    if (path) {
        const DevicePoint offset = object.GetPositionOffset(state, nullptr, path);
        point.x += offset.x;
        point.y += offset.y;
    } else {
        // Measured from the end, x runs from -width to 0: with width 100 and margin 2, -30 becomes
        // 70 and passes 2 < 70 < 98.
        point.x += box.width;
    }
    return margin < point.x && point.x < box.width - margin && -box.depth < point.y && point.y < box.height;
}

bool GetMousePoint(const CCommandMessage& message, DevicePoint& point, CFormatState*& state) {
    state = nullptr;
    return message.GetInt(1, point.x) && message.GetInt(2, point.y) && message.GetPointer(5, state) && state;
}

void NoteFieldPointer(CCommandMessage& message) {
    if (message.GetSlotType(6) != CCommandMessage::SLOT_EMPTY)
        message.SetUnsigned(6, POINTER_OVER_FIELD);
}
