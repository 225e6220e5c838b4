// The editing commands of matrices and tables.
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"

namespace {

// Sends a property request built over the records through the application; EDIT_HANDLED, or 0 without a request. The
// request is posted, so the records it points to must outlive the command: they are the object's own.
int SendRequest(std::unique_ptr<CCommandMessage> request, CAppServices* app) {
    if (!request)
        return 0;
    DispatchEditMessage(app, *request, true);
    return EDIT_HANDLED;
}

} // namespace

// Cell numbers run from 1 to the count and wrap round: with 6 cells, next from 6 gives 1 and
// previous from 1 gives 6. An index outside that range also lands on a real cell, since next tests
// for n >= count and previous for n <= 1.
int CTabularObject::MoveToNeighbourField(int code, CPositionPath& path) {
    const int count = m_cells.GetCount();
    if (count < 1)
        return 0;
    const int n = path.GetIndex();
    const int target = code == CMD_NEXT_FIELD ? (n >= count ? 1 : n + 1) : (n <= 1 ? count : n - 1);
    CDocObject* content = GetCellContent(target, true);
    std::unique_ptr<CPositionPath> start = content->MakeEdgePath(1);
    path.SetIndex(target);
    // Content that offers no edge path still gets a position, at index 0 of itself, so the path
    // never keeps the level that belonged to the cell just left.
    path.SetDeeper(start ? std::move(start) : std::make_unique<CPositionPath>(content, 0));
    return EDIT_HANDLED;
}

int CMatrix::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t, CEditContext& context) {
    // The child at the path is asked first. The matrix acts only when that answers 0, so ordinary
    // editing within a cell never reaches the switch below.
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    const bool table = GetKind() == TABLE;
    const bool inside = mode == 3 && path;
    int answer = 0;
    bool changed = false;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        // At an edge only the deletion that runs towards the matrix counts: to the right in mode
        // 1, to the left in mode 2. The opposite pairs return 0.
        const bool atEdge =
            (message.GetCode() == CMD_DELETE_RIGHT && mode == 1) || (message.GetCode() == CMD_DELETE_LEFT && mode == 2);
        if (!inside && !atEdge)
            return 0;
        answer = JoinAtBoundary(message, context, inside ? path : nullptr);
        changed = answer != 0;
        break;
    }
    case CMD_DECORATE:
        // A decoration meant for another kind of object is answered as handled and changes
        // nothing.
        if (!HasObjectSelector(message, table ? SELECT_TABLE : SELECT_MATRIX))
            return EDIT_HANDLED;
        answer = ApplyStructureCommand(message, inside ? path : nullptr, nullptr);
        // The change must be noted before the next line turns a 0 into EDIT_HANDLED; afterwards
        // the two outcomes look the same.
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
        // Caret moves return at once and skip FinishCommand, since they leave the content as it
        // was. They need both a caret inside and the pending record of the context.
        return inside && context.pending ? MoveCaretVertically(message.GetCode(), *path, *context.pending) : 0;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return inside ? MoveToNeighbourField(message.GetCode(), *path) : 0;
    case CMD_PROPERTIES: {
        // A matrix opens its dialog from its edges; a table from anywhere, for the cell at the caret.
        if (!table && mode == 3)
            return 0;
        // The same path serves as start and end, which makes the request cover the single cell at
        // the caret. A matrix passes null for both.
        const CPositionPath* at = table ? path : nullptr;
        const int sent = SendRequest(BuildRangeProperties(at, at, m_requestRecords, message.GetTarget()),
                                     AppServicesOf(context.paragraph));
        return table ? EDIT_HANDLED : sent;
    }
    case CMD_MODIFY_OBJECT: {
        const bool filled = FillRangeValues(message, path, path, m_requestRecords);
        // For a table the answer tells whether values were filled in; for a matrix it depends on
        // the mode alone, whatever the filling gave.
        return table ? (filled ? EDIT_HANDLED : 0) : (mode == 3 ? EDIT_HANDLED : 0);
    }
    case CMD_FILL_MATRIX: {
        CTabularObject* source = nullptr;
        if (table || !message.GetPointer(3, source) || !source)
            return 0;
        // The first two values are lowered by one and the last two are not, which turns one-based
        // first and last numbers into a zero-based range whose end lies one past the last: 2 to 4
        // becomes 1 to 4, a span of 3.
        const CCellRect range{
            static_cast<uint16_t>(SlotNumber(message, 7) - 1), static_cast<uint16_t>(SlotNumber(message, 6) - 1),
            static_cast<uint16_t>(SlotNumber(message, 9)), static_cast<uint16_t>(SlotNumber(message, 1))};
        if (!FillRange(range, *source, inside ? path : nullptr, nullptr))
            return 0;
        changed = true;
        answer = EDIT_HANDLED;
        break;
    }
    default:
        return 0;
    }
    // Only commands that can alter the content arrive here; changed tells FinishCommand whether
    // they did.
    return FinishCommand(changed, answer, context);
}

int CMatrix::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t,
                                CEditContext& context) {
    if (!start || !end || !start->GetDeeper() || !end->GetDeeper())
        return 0;
    const int code = message.GetCode();
    const bool oneCell = RangeInOneChild(start, end);
    // A range within one cell is offered to its content first, with the outer level of both paths
    // taken off. An answer of 0 lets the matrix try the command itself.
    if (oneCell) {
        CDocObject* content = GetChildAt(start->GetIndex());
        if (const int answer = content ? content->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(),
                                                                     content->GetMode(), context)
                                       : 0)
            return answer;
    }
    switch (code) {
    case CMD_DECORATE: {
        if (!HasObjectSelector(message, GetKind() == TABLE ? SELECT_TABLE : SELECT_MATRIX))
            return oneCell ? EDIT_HANDLED : 0;
        const int answer = ApplyStructureCommand(message, start, end);
        return FinishCommand(answer != 0, answer ? answer : EDIT_HANDLED, context);
    }
    case CMD_PROPERTIES: {
        // Within one cell the request is made wherever it can be; across cells it answers whether it was.
        const int sent = SendRequest(BuildRangeProperties(start, end, m_requestRecords, message.GetTarget()),
                                     AppServicesOf(context.paragraph));
        return oneCell ? EDIT_HANDLED : sent;
    }
    case CMD_MODIFY_OBJECT:
        FillRangeValues(message, start, end, m_requestRecords);
        return EDIT_HANDLED;
    case 1: {
        if (oneCell || message.GetSlotType(0) == CCommandMessage::SLOT_EMPTY)
            return 0;
        const CCellRect range = GetCellRange(start, end, nullptr);
        // The alignment applies to the full columns that the range touches; its rows play no part.
        // The zero-based left edge becomes a one-based column: left 1 with a span of 2 sets
        // columns 2 and 3.
        const bool changed =
            SetColumnAlignment(static_cast<int>(SlotNumber(message, 0)), range.left + 1, range.ColumnSpan());
        return FinishCommand(changed, EDIT_HANDLED, context);
    }
    default:
        return 0;
    }
}
