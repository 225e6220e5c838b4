// The editing commands of matrices and tables.
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"

namespace {

enum : int { SELECT_MATRIX = 2, SELECT_TABLE = 18 };

// Sends a property request built over the records; EDIT_HANDLED, or 0 without a request.
int SendRequest(std::unique_ptr<CCommandMessage> request) {
    if (!request)
        return 0;
    DispatchEditMessage(*request, true);
    return EDIT_HANDLED;
}

unsigned SlotValue(const CCommandMessage& message, int n) {
    unsigned value = 0;
    int signedValue = 0;
    if (!message.GetUnsigned(n, value) && message.GetInt(n, signedValue))
        value = static_cast<unsigned>(signedValue);
    return value;
}

} // namespace

int CTabularObject::MoveToNeighbourField(int code, CPositionPath& path) {
    const int count = m_cells.GetCount();
    if (count < 1)
        return 0;
    const int n = path.GetIndex();
    const int target = code == CMD_NEXT_FIELD ? (n >= count ? 1 : n + 1) : (n <= 1 ? count : n - 1);
    CDocObject* content = GetCellContent(target, true);
    std::unique_ptr<CPositionPath> start = content->MakeEdgePath(1);
    path.SetIndex(target);
    path.SetDeeper(start ? std::move(start) : std::make_unique<CPositionPath>(content, 0));
    return EDIT_HANDLED;
}

int CMatrix::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t,
                           CEditContext& context) {
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    const bool table = GetKind() == TABLE;
    const bool inside = mode == 3 && path;
    int answer = 0;
    bool changed = false;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        const bool atEdge = (message.GetCode() == CMD_DELETE_RIGHT && mode == 1) ||
                            (message.GetCode() == CMD_DELETE_LEFT && mode == 2);
        if (!inside && !atEdge)
            return 0;
        answer = JoinAtBoundary(message, context, inside ? path : nullptr);
        changed = answer != 0;
        break;
    }
    case CMD_DECORATE:
        if (!HasObjectSelector(message, table ? SELECT_TABLE : SELECT_MATRIX))
            return EDIT_HANDLED;
        answer = ApplyStructureCommand(message, inside ? path : nullptr, nullptr);
        changed = answer != 0;
        answer = answer ? answer : EDIT_HANDLED;
        break;
    case CMD_SPLIT:
        if (!inside)
            return 0;
        answer = SplitCell(context, *path);
        changed = answer != 0;
        break;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        return inside && context.pending ? MoveCaretVertically(message.GetCode(), *path, *context.pending) : 0;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return inside ? MoveToNeighbourField(message.GetCode(), *path) : 0;
    case CMD_PROPERTIES:
        if (table) {
            CRequestRecords records;
            SendRequest(BuildRangeProperties(path, path, records, message.GetTarget()));
            return EDIT_HANDLED;
        }
        if (mode == 3)
            return 0;
        {
            CRequestRecords records;
            return SendRequest(BuildRangeProperties(nullptr, nullptr, records, message.GetTarget()));
        }
    case CMD_MODIFY_OBJECT: {
        const bool filled = FillRangeValues(message, path, path, m_requestRecords);
        return table ? (filled ? EDIT_HANDLED : 0) : (mode == 3 ? EDIT_HANDLED : 0);
    }
    case CMD_FILL_MATRIX: {
        CTabularObject* source = nullptr;
        if (table || !message.GetPointer(3, source) || !source)
            return 0;
        const CCellRect range{static_cast<uint16_t>(SlotValue(message, 7) - 1),
                              static_cast<uint16_t>(SlotValue(message, 6) - 1),
                              static_cast<uint16_t>(SlotValue(message, 9)), static_cast<uint16_t>(SlotValue(message, 1))};
        FillRange(range, *source, inside ? path : nullptr, nullptr);
        changed = true;
        answer = EDIT_HANDLED;
        break;
    }
    default:
        return 0;
    }
    if (changed) {
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
    }
    return answer;
}

int CMatrix::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t,
                                CEditContext& context) {
    if (!start || !end || !start->GetDeeper() || !end->GetDeeper())
        return 0;
    const bool table = GetKind() == TABLE;
    const int code = message.GetCode();
    const int selector = table ? SELECT_TABLE : SELECT_MATRIX;
    int answer = 0;
    bool changed = false;
    if (RangeInOneChild(start, end)) {
        CDocObject* content = GetChildAt(start->GetIndex());
        answer = content ? content->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(),
                                                       content->GetMode(), context)
                         : 0;
        if (answer)
            return answer;
        if (code == CMD_DECORATE && HasObjectSelector(message, selector)) {
            answer = ApplyStructureCommand(message, start, end);
            changed = answer != 0;
            answer = answer ? answer : EDIT_HANDLED;
        } else if (code == CMD_PROPERTIES) {
            CRequestRecords records;
            SendRequest(BuildRangeProperties(start, end, records, message.GetTarget()));
            return EDIT_HANDLED;
        } else if (code == CMD_MODIFY_OBJECT) {
            FillRangeValues(message, start, end, m_requestRecords);
            return EDIT_HANDLED;
        } else {
            return 0;
        }
    } else {
        switch (code) {
        case CMD_PROPERTIES: {
            CRequestRecords records;
            return SendRequest(BuildRangeProperties(start, end, records, message.GetTarget()));
        }
        case CMD_DECORATE:
            if (!HasObjectSelector(message, selector))
                return 0;
            answer = ApplyStructureCommand(message, start, end);
            changed = answer != 0;
            answer = answer ? answer : EDIT_HANDLED;
            break;
        case 1: {
            if (message.GetSlotType(0) == CCommandMessage::SLOT_EMPTY)
                return 0;
            const CCellRect range = GetCellRange(start, end, nullptr);
            changed = SetColumnAlignment(static_cast<int>(SlotValue(message, 0)), range.left + 1, range.ColumnSpan());
            answer = EDIT_HANDLED;
            break;
        }
        case CMD_MODIFY_OBJECT:
            FillRangeValues(message, start, end, m_requestRecords);
            return EDIT_HANDLED;
        default:
            return 0;
        }
    }
    if (changed) {
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
    }
    return answer;
}
