/*
 * Applies a command to the stretch between two range ends, then updates undo and layout.
 * ApplyEditThrough picks the way: EditSelection, Compute, an edit inside one paragraph, or a
 * deletion. A deletion across paragraphs trims the first and last, merges what remains into the
 * first and gives the paragraphs between to the undo step. Each way gathers report bits, which
 * decide at the end whether the layout is updated. DeleteAcrossParagraphs also serves an object
 * that replaces a selection, where it is called directly.
 */
#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/range_compute.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/wait_cursor.h"
#include "storage/para_cursor.h"

namespace {

// Argument 0 of a deletion made for a paste: the paste redraws.
constexpr int kDeletionForPaste = CMD_PASTE;

bool IsDeletion(int code) {
    return code == CMD_DELETE_RIGHT || code == CODE_DELETE_TEXT_ITEM || code == CMD_DELETE_LEFT;
}

int DeletionUndoKind(int code) {
    // An item deletion shares the left kind with CMD_DELETE_LEFT.
    return code == CMD_DELETE_RIGHT ? CUndoRecord::UNDO_DELETE_RIGHT : CUndoRecord::UNDO_DELETE_LEFT;
}

} // namespace

bool CEditRange::ApplyEditThrough(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout) {
    if (!m_paragraph || !m_cursor || !end.m_paragraph || !end.m_cursor)
        return false;
    const int code = message.GetCode();
    CFormatState* state = layout.GetFormatState();
    const bool sameParagraph = m_paragraph == end.m_paragraph;
    int report = 0;
    int extentKind = 0;
    bool handled = false;
    if (HasSelectionRoad(code)) {
        handled = EditSelection(end, message, layout, report);
    } else if (IsComputeCode(code)) {
        handled = Compute(*this, *this, end, message, layout, report);
    } else if (!IsDeletion(code)) {
        // Only the deletions have a road across paragraphs.
        if (sameParagraph)
            handled = m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, report, state, nullptr);
    } else {
        const CWaitCursor wait(AppServicesOf(m_paragraph));
        // The earlier undo step goes before the edit, so a deletion that yields no material leaves
        // no older step behind.
        m_cursor->DiscardUndoStep();
        int deleted = 0;
        if (sameParagraph) {
            m_cursor->BeginOperation(CDocContent::OP_RANGE_DELETE);
            CEditMaterial material;
            handled = m_paragraph->EditBetweenMarks(m_mark, end.m_mark, message, deleted, state, &material);
            m_cursor->EndOperation(CDocContent::OP_RANGE_DELETE);
            if (handled && !material.IsEmpty())
                m_cursor->BeginUndoStep(
                    std::make_unique<CUndoRecord>(DeletionUndoKind(code), material.Clone(), GetPositionText()), nullptr,
                    nullptr);
            // The selection collapses to its start, whether or not the paragraph took the
            // deletion.
            end = *this;
        } else if (code != CODE_DELETE_TEXT_ITEM) {
            // Deleting an item is the paragraph's own step; across paragraphs only the delete keys have a road.
            handled = DeleteAcrossParagraphs(end, message, layout, deleted);
            extentKind = 2;
        }
        if (!handled)
            return false;
        int purpose = 0;
        // A deletion made for a paste reports 0. Any other reports its own bits, or 1 when it has
        // none, so that a handled deletion still redraws.
        report = GetMessageValue(message, 0, purpose) && purpose == kDeletionForPaste ? 0 : (deleted ? deleted : 1);
        // Bit 1 of argument 5 suppresses the redraw, and bit 2 beside it also drops the undo step
        // just made; bit 2 alone has no effect here. SetModified is called at this point because a
        // report of 0 skips the block below that would call it.
        if (HasMessageBit(message, 5, 1)) {
            report = 0;
            if (HasMessageBit(message, 5, 2))
                m_cursor->DiscardUndoStep();
            m_cursor->SetModified();
        }
        // Argument 5 is both input and output: its bits must be read before the deletion's report
        // overwrites them.
        message.SetInt(5, deleted);
    }
    if (report) {
        m_cursor->SetModified();
        CEditRange to(end);
        int extent = 0;
        if (extentKind)
            to.ExtendOverEnvironment(extent, extentKind);
        layout.UpdateAfterEdit(*this, to, report, extent, nullptr);
    }
    return handled;
}

// This range must stand in the earlier paragraph. The result is true even when the merge is
// refused; both paragraphs then stay, already trimmed.
bool CEditRange::DeleteAcrossParagraphs(CEditRange& end, CCommandMessage& message, CLayoutUpdates& layout,
                                        int& report) {
    CFormatState* state = layout.GetFormatState();
    CTexParagraphImpl* first = m_paragraph;
    CTexParagraphImpl* last = end.m_paragraph;
    // When the content refuses to collect the other ranges, the edit runs without moving them.
    CRangeList moved;
    CParagraphChangeList changes;
    // Ranges are collected before the content changes and rebound at the end from what the change
    // list has noted.
    const bool collected = m_cursor->UpdateRanges(this, &end, &moved, &changes);
    // The join removes the last paragraph's record: undo makes it again with this header.
    CByteBuffer lastHeader;
    const uint16_t lastHeaderLength = end.m_cursor->GetRecordHeader(lastHeader);

    // An object replacing the selection takes the first paragraph's tail; the last paragraph's head is deleted.
    const bool replacing = message.GetCode() == CMD_INSERT_OBJECT;
    CCommandMessage deletion(CMD_DELETE_RIGHT, message.GetTarget());
    // Sent to both paragraphs, an object command would act twice, so the last one gets a plain
    // deletion.
    CCommandMessage& lastEdit = replacing ? deletion : message;
    auto head = std::make_unique<CEditMaterial>();
    head->flag = 1;
    head->kind = replacing ? 2 : 0;
    const int firstEnd = first->GetMark(m_mark);
    first->SetMarkToEdge(firstEnd, false);
    int changed = 0;
    first->EditBetweenMarks(m_mark, firstEnd, message, changed, state, head.get());
    report |= changed;
    first->ReleaseMark(firstEnd);

    auto tail = std::make_unique<CEditMaterial>();
    tail->flag = 1;
    tail->recordHeader = CCharString(reinterpret_cast<const char*>(lastHeader.GetData()), lastHeaderLength);
    const int lastStart = last->NewMark();
    last->SetMarkToEdge(lastStart, true);
    changed = 0;
    last->EditBetweenMarks(lastStart, end.m_mark, lastEdit, changed, state, tail.get());
    report |= changed;
    last->ReleaseMark(lastStart);

    CParaCursor afterFirst(*m_cursor);
    CParaCursor beforeLast(*end.m_cursor);
    // The two cursors step towards each other. From paragraphs 3 and 6 they reach 4 and 5, so
    // there is something between; from 3 and 4 they cross to 4 and 3, so there is not. This is
    // worked out while the last paragraph's record still exists.
    const bool between = afterFirst.MoveNext() && beforeLast.MovePrevious() && afterFirst.IsAtOrBefore(beforeLast);

    // Undo splits the paragraphs again where the last one's remainder begins: at the join, or at the end when
    // nothing of the last one is left to join.
    const bool nothingJoined = last->IsEmpty(false, state);
    // Read before the merge so that a change can be noticed afterwards and reported as a change of
    // paragraph format.
    const bool leadingSpace = first->HasLeadingSpace();
    const bool merged = first->Merge(m_mark, last, message, 0, 0, 0);
    if (merged) {
        if (first->HasLeadingSpace() != leadingSpace)
            report |= REPORT_PARAGRAPH_FORMAT;
        if (state)
            state->Invalidate(true);
        changes.Note(last, CParagraphChange::SIDE_END, true, first, CParagraphChange::KIND_MERGED);
    }
    // Assigning end below loses its place in the last paragraph, so the cursor is copied first; it
    // is needed to delete that record. By then end no longer refers to the paragraph being
    // removed.
    CParaCursor lastCursor(*end.m_cursor);
    end = *this;
    if (merged)
        lastCursor.DeleteParagraph(last);

    // ReplaceSelection takes a second record in the chain as the sign of a deletion across
    // paragraphs.
    head->next = std::move(tail);
    CEditRange joinPoint(*this);
    if (nothingJoined)
        joinPoint.SetToEdge(false);
    // One position serves as both ends of the undo record, since the deletion leaves nothing
    // between them.
    const CCharString join = joinPoint.GetPositionText();
    auto record = std::make_unique<CUndoRecord>(replacing ? CUndoRecord::UNDO_REPLACE_OBJECT
                                                          : DeletionUndoKind(message.GetCode()),
                                                std::move(head), join, join);
    record->SetRestoresCopies(between);
    record->SetExtentCount(2);
    // The paragraphs between go whole into the undo step, which deletes their records.
    m_cursor->BeginUndoStep(std::move(record), between ? &afterFirst : nullptr, between ? &beforeLast : nullptr,
                            between ? &changes : nullptr);
    // Rebinding waits for BeginUndoStep, which is given the same change list when it removes the
    // paragraphs between.
    if (collected)
        m_cursor->RebindRanges(&moved, &changes, this, nullptr);
    return true;
}
