#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "editing/copy_buffer.h"
#include "editing/document_messages.h"
#include "editing/edit_range.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/clipboard.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/record_store.h"
#include "storage/style_filter_dll.h"
#include "storage/style_folder.h"

namespace {

// Argument 10 of a paste: insert as plain material even when the buffer holds records.
constexpr int kAsPlainMaterial = 2;

// How a table took one pasted record.
enum : int { RECORDS_END = 0, RECORD_TAKEN = 1, RECORD_REJECTED = 2 };

// Offers one pasted block as a record after the cursor's record; the cursor then stands on it. A block that is no
// paragraph record of ours, or is longer than a record can be, is rejected without reaching the table; a table that
// cannot write ends the attempts.
int OfferRecord(CParaCursor& cursor, CByteBuffer& block) {
    CCharString type;
    const CParaRecord record(block);
    if (block.GetLength() > CRecordStore::MAX_RECORD || !record.HeaderLength() ||
        !record.GetAttribute("type", 1, type) || type != CCharString("texpara"))
        return RECORD_REJECTED;
    return cursor.InsertRecordText(block, cursor.GetStyles(), true) ? RECORD_TAKEN : RECORDS_END;
}

void StoreReport(CCommandMessage& message, int report) {
    if (message.GetSlotType(5) != CCommandMessage::SLOT_EMPTY)
        message.SetInt(5, report);
}

int StartReport(const CCommandMessage& message) {
    int report = REPORT_CARET_LINE;
    GetMessageValue(message, 5, report);
    return report;
}

} // namespace

bool CEditRange::InsertMaterial(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state,
                                bool noRecords) {
    if (!m_paragraph || !m_cursor)
        return false;
    int asPlain = 0;
    GetMessageValue(message, 10, asPlain);
    CEditRange* start = nullptr;
    message.GetPointer(6, start);
    if (start && (!start->IsBound() || start->m_cursor->GetContent() != m_cursor->GetContent()))
        start = nullptr;
    int report = StartReport(message);
    bool inserted = false;
    if (!copy_buffer::HoldsRecords(buffer) || asPlain == kAsPlainMaterial)
        inserted = InsertPlain(buffer, message, state, start, report);
    else if (noRecords || !m_paragraph->IsMarkInTextFlow(m_mark))
        QueueMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_NO_PARAGRAPHS_HERE);
    else
        inserted = InsertRecords(buffer, message, state, start, report);
    StoreReport(message, report);
    return inserted;
}

bool CEditRange::InsertPlain(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state,
                             CEditRange* start, int& report) {
    message.SetCode(CMD_PASTE);
    message.SetPointer(0, const_cast<CByteBuffer*>(&buffer));
    message.SetUnsigned(1, 0);
    message.ClearSlot(6);
    // Marks at the insertion point end up behind the insertion, the range's as the start range's: the start range
    // waits one step before it and comes back after the first insertion.
    const bool keepStart = start && start->SamePosition(*this);
    const bool startStepped = keepStart && start->StepBack(state);
    const uint32_t length = buffer.GetLength();
    uint32_t consumed = 0;
    bool inserted = false;
    for (;;) {
        message.ClearSlot(9);
        int changed = 0;
        m_cursor->BeginOperation(CDocContent::OP_INSERT);
        const bool done = m_paragraph->EditAtMark(m_mark, message, changed, state, nullptr);
        m_cursor->EndOperation(CDocContent::OP_INSERT);
        report |= changed | REPORT_CARET_LINE;
        if (keepStart && consumed == 0) {
            if (startStepped)
                start->StepForward(state);
            else
                start->SetToEdge(true);
        }
        // Argument 9: where in the buffer the paragraph stopped reading.
        unsigned readTo = 0;
        if (!done || !message.GetUnsigned(9, readTo) || readTo <= consumed)
            break;
        inserted = true;
        consumed = std::min<uint32_t>(readTo, length);
        if (consumed >= length)
            break;
        // The rest continues in a new paragraph after the mark, which takes what followed the mark.
        message.SetUnsigned(1, consumed);
        SplitForMaterial(message);
    }
    // The buffer is the caller's: the message does not keep a pointer to it.
    message.ClearSlot(0);
    if (start)
        message.SetPointer(6, start);
    return inserted;
}

void CEditRange::SplitForMaterial(CCommandMessage& message) {
    CParaCursor next(*m_cursor);
    if (!next.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr))
        return;
    CTexParagraphImpl* fresh = LoadParagraph(next);
    CParagraphChangeList changes;
    CRangeList moved;
    const bool collected = m_cursor->UpdateRanges(nullptr, this, &moved, &changes);
    if (fresh && m_paragraph->Split(m_mark, fresh, message)) {
        changes.Note(m_paragraph, 0, true, fresh, CParagraphChange::KIND_SPLIT);
        BindTo(next, true);
    } else if (fresh) {
        // Refused: the record made for the split goes again rather than stay as a stray empty paragraph.
        next.DeleteParagraph(fresh);
    } else {
        next.DeleteAndMove(false);
    }
    if (collected)
        m_cursor->RebindRanges(&moved, &changes, nullptr, this);
}

bool CEditRange::InsertRecords(const CByteBuffer& buffer, CCommandMessage& message, CFormatState* state,
                               CEditRange* start, int& report) {
    if (start && !start->SamePosition(*this))
        *start = *this;
    CRangeList moved;
    CParagraphChangeList changes;
    const bool collected = m_cursor->UpdateRanges(start, this, &moved, &changes);

    // What follows the mark goes into a new paragraph, the tail, which joins the last pasted record at the end.
    CParaCursor tailCursor(*m_cursor);
    CTexParagraphImpl* tail = SplitOffTail(message, tailCursor, changes);

    uint32_t position = 0;
    bool separatorSeen = false;
    bool rejected = false;
    CByteBuffer block;
    CParaCursor last(*m_cursor);
    int answer = RECORDS_END;
    while (BufferNextBlock(buffer, position, block, separatorSeen, false)) {
        answer = OfferRecord(last, block);
        if (answer != RECORD_REJECTED)
            break;
        rejected = true;
    }
    const bool taken = answer == RECORD_TAKEN;
    if (taken) {
        // The first record joins the text before the mark.
        m_cursor->BeginOperation(CDocContent::OP_INSERT);
        MergeFirstRecord(last, message, start, changes, report);
        m_cursor->EndOperation(CDocContent::OP_INSERT);
        if (state)
            state->Invalidate(true);
        // Every further record after the one before it.
        m_cursor->BeginOperation(CDocContent::OP_INSERT);
        while (BufferNextBlock(buffer, position, block, separatorSeen, false)) {
            CParaCursor next(last);
            answer = OfferRecord(next, block);
            if (answer == RECORDS_END)
                break;
            if (answer == RECORD_REJECTED)
                rejected = true;
            else
                last = next;
        }
        m_cursor->EndOperation(CDocContent::OP_INSERT);
        if (!last.IsSame(*this))
            BindTo(last, false);
        else
            SetToEdge(false);
    }

    if (tail) {
        tailCursor.ReleaseParagraph();
        const bool leadingSpace = m_paragraph->HasLeadingSpace();
        const uint16_t mode = message.GetCode() == CMD_UNDO ? 2 : 0;
        // The range stays at the join, before the tail's content.
        if (m_paragraph->Merge(m_mark, tail, message, mode, 0, 0)) {
            if (state)
                state->Invalidate(true);
            changes.Note(tail, 0, true, m_paragraph, CParagraphChange::KIND_MERGED);
            tailCursor.DeleteParagraph(tail);
            if (m_paragraph->HasLeadingSpace() != leadingSpace)
                report |= REPORT_PARAGRAPH_FORMAT;
        }
    }
    if (collected)
        m_cursor->RebindRanges(&moved, &changes, start, this);
    if (rejected)
        ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_PARAGRAPHS_REJECTED);
    return taken;
}

CTexParagraphImpl* CEditRange::SplitOffTail(CCommandMessage& message, CParaCursor& tailCursor,
                                            CParagraphChangeList& changes) {
    if (!tailCursor.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr))
        return nullptr;
    CTexParagraphImpl* tail = LoadParagraph(tailCursor);
    if (tail && m_paragraph->Split(m_mark, tail, message)) {
        tailCursor.GetParagraph();
        changes.Note(m_paragraph, 0, true, tail, CParagraphChange::KIND_SPLIT);
        return tail;
    }
    if (tail)
        tailCursor.DeleteParagraph(tail);
    else
        tailCursor.DeleteAndMove(false);
    return nullptr;
}

void CEditRange::MergeFirstRecord(CParaCursor& last, CCommandMessage& message, CEditRange* start,
                                  CParagraphChangeList& changes, int& report) {
    CTexParagraphImpl* first = LoadParagraph(last);
    if (!first)
        return;
    const bool leadingSpace = m_paragraph->HasLeadingSpace();
    // The join point goes to the start range, the range to the end of the record's content.
    const int join = m_paragraph->GetMark(m_mark);
    const int startMark = start && start->m_paragraph == m_paragraph ? start->m_mark : 0;
    const bool merged = m_paragraph->Merge(join, first, message, 0, startMark, m_mark);
    m_paragraph->ReleaseMark(join);
    if (!merged)
        return;
    changes.Note(first, 0, true, m_paragraph, CParagraphChange::KIND_MERGED);
    CParaCursor firstCursor(last);
    last = *m_cursor;
    firstCursor.DeleteParagraph(first);
    if (m_paragraph->HasLeadingSpace() != leadingSpace)
        report |= REPORT_PARAGRAPH_FORMAT;
}

bool CEditRange::InsertFile(const CPathName& path, CCommandMessage& message, CFormatState* state) {
    if (!m_paragraph || !m_cursor)
        return false;
    if (!m_paragraph->IsMarkInTextFlow(m_mark)) {
        ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_NO_PARAGRAPHS_HERE);
        return false;
    }
    CCharString style;
    message.GetString(4, style);
    const CDocContent* content = m_cursor->GetContent();
    CAppServices* app = content ? content->GetAppServices() : nullptr;
    CStyleFilterDll filter(app, style);
    if (!filter.IsLoaded())
        return false;
    // The file is opened before the paragraph is split: a file that cannot be read leaves the text as it was.
    const CCharString file = path.GetOsText();
    const int opened = filter.Open(file.GetString(), filter.GetDataPath().GetString(), STYLE_FILTER_READ,
                                   GetStyleFolder(content ? content->GetSettings() : nullptr, app).GetString());
    int status = 0;
    if (opened <= 0) {
        if (opened < 0)
            ShowMessage(MessageServiceOf(m_paragraph), MSG_WARNING, MSG_FILTER_CANNOT_WRITE, style.GetString(),
                        file.GetString());
        filter.Close(true, status);
        return false;
    }
    CEditRange* start = nullptr;
    message.GetPointer(6, start);
    if (start && (!start->IsBound() || start->m_cursor->GetContent() != m_cursor->GetContent()))
        start = nullptr;
    if (start && !start->SamePosition(*this))
        *start = *this;
    int report = StartReport(message);
    CRangeList moved;
    CParagraphChangeList changes;
    const bool collected = m_cursor->UpdateRanges(start, this, &moved, &changes);
    CParaCursor tailCursor(*m_cursor);
    CTexParagraphImpl* tail = SplitOffTail(message, tailCursor, changes);

    CParaCursor last(*m_cursor);
    CByteBuffer block;
    int count = 0;
    bool rejected = false;
    m_cursor->BeginOperation(CDocContent::OP_INSERT);
    for (const StyleFilterRecord* record = filter.NextRecord(); record && record->code != STYLE_FILTER_CODE_END;
         record = filter.NextRecord()) {
        int code = record->code;
        if (code != STYLE_FILTER_CODE_SKIP && code < STYLE_FILTER_CODE_BAD_RECORD &&
            !CDocContent::IsFilterRecordText(record->record))
            code = STYLE_FILTER_CODE_BAD_RECORD;
        if (code == STYLE_FILTER_CODE_SKIP)
            continue;
        if (code >= STYLE_FILTER_CODE_BAD_RECORD && code <= STYLE_FILTER_CODE_ABORTED) {
            ShowMessage(MessageServiceOf(m_paragraph), MSG_WARNING,
                        code == STYLE_FILTER_CODE_READ_FAILED ? MSG_FILTER_READ_FAILED
                        : code == STYLE_FILTER_CODE_ABORTED   ? MSG_FILTER_ABORTED
                                                              : MSG_BAD_RECORD);
            break;
        }
        block.Put(record->record.text, static_cast<int>(record->record.length), CByteBuffer::PUT_REPLACE);
        CParaCursor next(last);
        const int answer = OfferRecord(next, block);
        if (answer == RECORDS_END)
            break;
        if (answer == RECORD_REJECTED) {
            rejected = true;
            continue;
        }
        last = next;
        // The first paragraph read takes the place of an empty one at the mark.
        if (++count == 1 && m_paragraph->IsEmpty(false, state))
            MergeFirstRecord(last, message, start, changes, report);
        ShowStatusTextId(AppServicesOf(m_paragraph), STRING_PARAGRAPH_PROGRESS, count);
    }
    m_cursor->EndOperation(CDocContent::OP_INSERT);
    ShowStatusText(AppServicesOf(m_paragraph), "%s", "");
    filter.Close(true, status);

    if (tail) {
        tailCursor.ReleaseParagraph();
        if (tail->IsEmpty(true, state)) {
            changes.Note(tail, 0, true, nullptr, CParagraphChange::KIND_REMOVED);
            tailCursor.DeleteParagraph(tail);
            tail = nullptr;
        }
    }
    if (count > 0 && !last.IsSame(*this))
        BindTo(last, false);
    if (collected)
        m_cursor->RebindRanges(&moved, &changes, start, this);
    if (state)
        state->Invalidate(true);
    if (rejected)
        ShowMessage(MessageServiceOf(m_paragraph), MSG_INFO, MSG_PARAGRAPHS_REJECTED);
    // The paragraphs read stand between the head and the tail, which the layout has not seen either: all of it is
    // laid out again.
    StoreReport(message, count > 0 ? REPORT_WHOLE_TABLE : report);
    return count > 0;
}
