/*
 * Routes a command on a range down the object tree. While both ends lie inside the same child,
 * each object hands the command on with the deeper levels; the object where the ends part acts on
 * it according to its kind and the command code. On the way back up, each object passed drops its
 * layout if the context is marked as changed.
 */
#include "document/objects/doc_object.h"
#include "document/objects/edit_context.h"
#include "document/objects/paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"

namespace {

// Structures whose properties and decorations a range across their parts addresses.
bool TakesRangeProperties(int32_t kind) {
    return kind == FRACTION || kind == OPERATOR || kind == FUNCTION || kind == LABEL;
}

} // namespace

int CDocObject::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                   CEditContext& context) {
    int result = 0;
    const int code = message.GetCode();
    if (start && start->GetDeeper() && end && end->GetDeeper()) {
        const uint16_t childStyle = GetChildStyle(style);
        if (start->GetIndex() == end->GetIndex()) {
            CDocObject* child = GetChildAt(start->GetIndex());
            result = child
                         ? child->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(), childStyle, context)
                         : 0;
        } else if (TakesRangeProperties(GetKind()) && code == CMD_PROPERTIES) {
            // Without a built message nothing is dispatched and the result stays 0.
            if (std::unique_ptr<CCommandMessage> properties = BuildPropertiesMessage(start, end)) {
                DispatchEditMessage(AppServicesOf(context.paragraph), *properties, false);
                result = 1;
            }
        } else if (TakesRangeProperties(GetKind()) && code == CMD_DECORATE) {
            result = HandleCommand(message, 2, start, childStyle, context);
        } else if (code == CMD_MODIFY_OBJECT) {
            FillMessageValues(message);
            // The values are filled in for any object, but only a math structure reports the
            // command as handled.
            result = IsMathStructure() ? 1 : 0;
        }
    } else if (GetKind() == FRAME) {
        // Reached when an end is missing or stands directly in this object.
        result = HandleCommand(message, 3, start, style, context);
    }
    // Tested after the recursion, so a change made in a child also reaches the layouts of its
    // containers.
    if (context.changed)
        InvalidateLayout(nullptr, 0, false);
    return result;
}
