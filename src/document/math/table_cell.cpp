/*
 * A table cell that works as an ordinary object list until m_showsWidth is set, and then as one
 * closed item with two caret positions, 0 before it and 1 after it. The content stays in the base
 * list in both states; while the flag is set, the child accessors hide it and the code that still
 * needs it calls CObjectList by name. Editing through the property dialog sends out a copy of the
 * cell and takes the edited content back in CMD_DECORATE.
 */
#include "document/math/table_cell.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/tex_writer_state.h"

namespace {

// Slot 7 of a structure request: 0 inserts rows, 1 columns; the table handles those.
constexpr int SLOT_INSERTION = 7;

} // namespace

std::unique_ptr<CDocObject> CTableCell::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTableCell>(*this, paragraph);
}

bool CTableCell::CoversWhole(const CPositionPath* start, const CPositionPath* end) {
    const bool fromStart = !start || (start->GetIndex() == 0 && !start->GetDeeper());
    // The count comes from the base class because the cell's own answers 1 while the width is
    // shown. With 4 items, the range from 0 to 4 is the whole cell, and a null end stands for the
    // edge on its side.
    const bool toEnd = !end || (end->GetIndex() == CObjectList::GetChildCount() && !end->GetDeeper());
    return fromStart && toEnd;
}

std::unique_ptr<CCommandMessage> CTableCell::PropertiesRequest(CDocumentHost* target) const {
    auto request = std::make_unique<CCommandMessage>(CMD_TABLE_CELL_PROPERTIES, target);
    std::unique_ptr<CDocObject> copy = Clone(nullptr);
    // The copy has its flag cleared so that its receiver can reach the items, which a cell showing
    // its width would hide.
    copy->SetCellFlag(false);
    // The message carries a bare pointer, so from here on whoever takes the request has to free
    // the copy.
    request->SetPointer(1, copy.release());
    return request;
}

std::unique_ptr<CCommandMessage> CTableCell::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    return PropertiesRequest(nullptr);
}

int CTableCell::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                              CEditContext& context) {
    const int code = message.GetCode();
    if (!m_showsWidth) {
        if (GetKind() == TABLECELL && code == CMD_PROPERTIES) {
            // An empty cell declines, which leaves the request to its owner. A filled one claims
            // it even when no item answers.
            if (IsEmpty())
                return 0;
            const int answer = CObjectList::HandleCommand(message, mode, path, style, context);
            return answer != 0 ? answer : EDIT_HANDLED;
        }
        return CObjectList::HandleCommand(message, mode, path, style, context);
    }
    switch (code) {
    case CMD_INSERT_OBJECT:
    // Claimed without doing anything, so nothing is inserted into a closed cell.
    case CMD_PASTE:
        return EDIT_HANDLED;
    case CMD_DECORATE: {
        unsigned insertion = 0;
        // Answering 0 passes a row or column insertion on.
        if (GetKind() == TABLECELL && message.GetUnsigned(SLOT_INSERTION, insertion) && insertion <= 1)
            return 0;
        CDocObject* edited = nullptr;
        if (message.GetPointer(1, edited) && edited) {
            // The edited content of the cell property dialog: the message hands it over.
            message.SetPointer(1, nullptr);
            AdoptContent(std::unique_ptr<CDocObject>(edited), context.paragraph);
        }
        // Reached without edited content too, so a decorate request always counts as a change
        // here.
        InvalidateLayout(nullptr, 0, false);
        context.changed = 1;
        return EDIT_HANDLED;
    }
    case CMD_PROPERTIES: {
        std::unique_ptr<CCommandMessage> request = PropertiesRequest(message.GetTarget());
        // Dispatched at once rather than deferred, because the answer decides who owns the copy.
        if (DispatchEditMessage(AppServicesOf(context.paragraph), *request, false) == 0) {
            // Nobody took the request, nor the copy it carries.
            CDocObject* copy = nullptr;
            request->GetPointer(1, copy);
            delete copy;
        }
        return EDIT_HANDLED;
    }
    default:
        return 0;
    }
}

int CTableCell::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                   CEditContext& context) {
    const int code = message.GetCode();
    // Insertions and pastes over a range are swallowed as well; other commands are declined.
    if (m_showsWidth)
        return code == CMD_INSERT_OBJECT || code == CMD_PASTE ? EDIT_HANDLED : 0;
    const bool wholeCellRequest = code == CMD_PROPERTIES || code == CMD_DECORATE || code == CMD_MODIFY_OBJECT;
    // A range over the whole cell is declined, so that the request can be applied to the cell
    // itself and not to its items.
    if (wholeCellRequest && start && start->GetIndex() == 0 && end && end->GetIndex() == CObjectList::GetChildCount() &&
        !end->GetDeeper())
        return 0;
    const int answer = CObjectList::HandleRangeCommand(message, start, end, style, context);
    // A properties request for part of the cell stops here even when no item took it.
    return answer == 0 && code == CMD_PROPERTIES ? EDIT_HANDLED : answer;
}

bool CTableCell::SpansSingleItem(const CPositionPath* start, const CPositionPath* end) {
    return CoversWhole(start, end) || CObjectList::SpansSingleItem(start, end);
}

bool CTableCell::CanTakeScriptAt(const CPositionPath* path) {
    // The place after the last item, a null path and a closed cell accept a script without asking
    // the list.
    if (m_showsWidth || !path || (path->GetIndex() == CObjectList::GetChildCount() && !path->GetDeeper()))
        return true;
    return CObjectList::CanTakeScriptAt(path);
}

int CTableCell::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    return m_showsWidth ? 1 : CObjectList::GetNestingDepth(start, end);
}

CDocObject* CTableCell::GetChild(int index) {
    return m_showsWidth ? nullptr : CObjectList::GetChild(index);
}

CDocObject* CTableCell::GetChildAt(int index) {
    return m_showsWidth ? nullptr : CObjectList::GetChildAt(index);
}

int CTableCell::GetChildCount() {
    // A count of 1 yields the caret positions 0 and 1, although GetChildAt answers null for every
    // index in this state; loops over the children have to expect that.
    return m_showsWidth ? 1 : CObjectList::GetChildCount();
}

int CTableCell::GetChildCountCached() {
    return m_showsWidth ? 1 : CObjectList::GetChildCountCached();
}

DevicePoint CTableCell::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    if (!m_showsWidth)
        return CObjectList::GetPositionOffset(state, from, to);
    const CPositionPath* single = from ? from : to;
    // Two ends at different indexes span the closed cell and give its full width, as does a null
    // start with the end at 1. Equal ends give zero.
    const bool covers = from && to ? from->GetIndex() != to->GetIndex() : single && single->GetIndex() == 1;
    return covers ? DevicePoint{GetCachedWidth(state.GetView()), 0} : DevicePoint{};
}

bool CTableCell::MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) {
    if (!m_showsWidth)
        return CObjectList::MoveCaret(path, direction, flags, paragraph);
    if (flags != 0)
        return false;
    // Direction 2 steps from 0 to 1 and direction 1 steps back. False at the far side tells the
    // caller that the caret found no further place in the cell.
    if (direction == 2 && path.GetIndex() == 0) {
        path.SetIndex(1);
        return true;
    }
    if (direction == 1 && path.GetIndex() == 1) {
        path.SetIndex(0);
        return true;
    }
    return false;
}

std::unique_ptr<CPositionPath> CTableCell::MakeEdgePath(int side) {
    if (!m_showsWidth)
        return CObjectList::MakeEdgePath(side);
    return std::make_unique<CPositionPath>(this, side == 1 ? 0 : 1);
}

int CTableCell::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                           const CPositionPath* end) {
    if (!m_showsWidth) {
        const int written = CObjectList::WriteLatex(buffer, state, start, end);
        // Cleared so that a blank noted after the last keyword of this cell does not affect what
        // is written next.
        state.m_controlWordMark = 0;
        return written;
    }
    int written = 0;
    CDocObject* previous = nullptr;
    const int count = CObjectList::GetChildCount();
    // Items are numbered from 1 here. The calls name CObjectList because the cell's own accessors
    // would answer null, and the given range is ignored: the content is written whole.
    for (int i = 1; i <= count; ++i) {
        CDocObject* child = CObjectList::GetChildAt(i);
        if (!child)
            continue;
        // Set anew before each item, so the item knows whether the one written before it carries
        // scripts. Absent items are skipped and do not count as the previous one.
        state.m_afterScripts = previous && previous->HasScripts() ? 1 : 0;
        written += child->WriteLatex(buffer, state, nullptr, nullptr);
        previous = child;
    }
    state.m_controlWordMark = 0;
    return written;
}

bool CTableCell::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                                CTexParagraph* paragraph) {
    // A closed cell reports success and leaves its content untouched.
    return m_showsWidth || CObjectList::ReplaceInRange(start, end, paste, paragraph);
}

void CTableCell::SetMinimumBox(LayoutKey key, const CBox& box) {
    CCachedBox* record = GetOrCreateBox(key);
    if (!record)
        return;
    // A closed cell takes the given box as its own, width included, since it has no visible items
    // to measure.
    if (m_showsWidth) {
        record->SetBox(box, 1);
        return;
    }
    // Otherwise the box only grows, and its width stays. A cell of height 8 and depth 3 given a
    // minimum of 10 and 2 ends with 10 and 3.
    CBox raised = *record->GetBox();
    raised.height = std::max(raised.height, box.height);
    raised.depth = std::max(raised.depth, box.depth);
    *record->GetBox() = raised;
}

void CTableCell::SetCellFlag(bool flag) {
    // Only a real change drops the layout, so setting the same value again costs no new measuring.
    if (flag != m_showsWidth)
        InvalidateLayout(nullptr, 0, true);
    m_showsWidth = flag;
}

bool CTableCell::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    // The range is dropped because the positions 0 and 1 of a closed cell do not index its items.
    if (m_showsWidth)
        return CDocObject::GetFormatForRange(input, nullptr, nullptr);
    return CObjectList::GetFormatForRange(input, start, end);
}

bool CTableCell::IsValidPosition(int index) {
    return m_showsWidth ? index == 0 || index == 1 : CObjectList::IsValidPosition(index);
}

std::unique_ptr<CPositionPath> CTableCell::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                   int value, int flag, int32_t& rightX, CBox* box) {
    if (!m_showsWidth)
        return CObjectList::HitTest(x, hint, state, value, flag, rightX, box);
    const CBox cached = GetCachedBox(state.GetView());
    // Filled only when the caller's box is still in its default state, so a box found earlier is
    // kept.
    if (box && *box == CBox())
        *box = cached;
    // The nearer edge wins, the middle going to the front: at width 21 the half is 10, so x 10
    // gives position 0 and x 11 gives position 1.
    if (x < 0 || x <= cached.width / 2)
        return std::make_unique<CPositionPath>(this, 0);
    // The right edge advances by the cell's width only when the caret lands behind it.
    rightX += cached.width;
    return std::make_unique<CPositionPath>(this, 1);
}
