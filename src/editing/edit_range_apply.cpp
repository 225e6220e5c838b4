#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "editing/document_messages.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/lent_pointer.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/range_compute.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/wait_cursor.h"
#include "storage/para_record.h"

#include <memory>
#include <vector>

bool CEditRange::ApplyEdit(CCommandMessage& message, CLayoutUpdates& layout) {
    if (!m_paragraph || !m_cursor)
        return false;
    const int code = message.GetCode();
    CFormatState* state = layout.GetFormatState();
    if (IsComputeCode(code))
        return ComputeAtCaret(message, layout);
    int report = 0;
    int extentKind = 0;
    bool handled = false;
    // An insertion drops the step before it, but not one that a dialog's answer nested in it (a request the new
    // object sent) made.
    const CUndoStepRecord* stepBefore = m_cursor->GetUndoRecord();
    switch (code) {
    case CODE_APPEND_PARAGRAPH:
        // Answers not handled; the frame still marks the table and redraws the whole of it.
        AppendParagraph(layout, report);
        break;
    case CMD_DELETE_RIGHT:
    case CODE_DELETE_TEXT_ITEM:
    case CMD_DELETE_LEFT:
        handled = DeleteAtCaret(message, layout, report, extentKind);
        break;
    case CMD_INSERT_WIDE_TEXT:
        handled = InsertInputText(message, layout);
        break;
    case CMD_INSERT_OBJECT:
        handled = InsertAtCaret(message, layout);
        break;
    case CMD_UNDO:
    case CODE_ENTRY_FIND:
        // Undo is the controller's; the entry search the cursor offers never finds anything.
        break;
    case CODE_POP_ENVIRONMENT:
    case CODE_PUSH_ENVIRONMENT:
    case CODE_APPLY_TAG:
        handled = ChangeTagAtCaret(message, layout);
        break;
    case CMD_SPLIT:
        handled = Split(message, layout, false);
        if (handled) {
            m_cursor->DiscardUndoStep();
            KeepInsertionBeforeSplit(message);
        }
        break;
    case CMD_PASTE:
        handled = PasteAtCaret(message, layout);
        break;
    case CMD_COPY:
        handled = CopyAtCaret(message, state);
        break;
    case CODE_RESET_MARK_STATES:
        m_paragraph->ResetMarkStates(state ? state->GetView() : nullptr);
        handled = true;
        break;
    case CODE_PARAGRAPH_STEP:
    case CODE_ENTRY_STEP:
    case CODE_GOTO_POSITION:
        handled = MoveToParagraph(message);
        break;
    case CMD_FOLLOW_LINK:
        handled = FollowLink(message, state, report);
        break;
    case CMD_GET_CONTENTS:
        handled = HandOverParagraph(message, state);
        break;
    case CODE_MERGE_QUERY: {
        CParagraph* other = nullptr;
        if (message.GetPointer(0, other) && other)
            message.SetInt(1, m_paragraph->MergeCompatibility(other, state));
        break;
    }
    default:
        handled = m_paragraph->EditAtMark(m_mark, message, report, state, nullptr);
        break;
    }
    const bool answerStep = code == CMD_INSERT_OBJECT && m_cursor->GetUndoRecord() != stepBefore;
    if (handled && (code == CMD_INSERT_OBJECT || code == CODE_POP_ENVIRONMENT || code == CODE_PUSH_ENVIRONMENT) &&
        !answerStep)
        m_cursor->DiscardUndoStep();
    if (report) {
        m_cursor->SetModified();
        CEditRange end(*this);
        int extent = 0;
        if (extentKind)
            end.ExtendOverEnvironment(extent, extentKind);
        layout.UpdateAfterEdit(*this, end, report, extent, nullptr);
    }
    return handled;
}

bool CEditRange::ComputeAtCaret(CCommandMessage& message, CLayoutUpdates& layout) {
    // The objects at the caret offer the stretch to compute on (the formula around the caret, say).
    CEditRange second(*this);
    CEditRange end(*this);
    if (const int announcement = ComputeResultPlacement(message)) {
        CCommandMessage announce(CODE_WIDEN_TO_MATH, message.GetTarget());
        announce.SetUnsigned(0, static_cast<unsigned>(announcement));
        int changed = 0;
        const bool offered =
            m_paragraph->MessageAtMark(m_mark, second.m_mark, end.m_mark, announce, changed, layout.GetFormatState());
        if (changed)
            m_cursor->SetModified();
        if (!offered)
            return ReportNothingToCompute(MessageServiceOf(m_paragraph));
    }
    int report = 0;
    const bool handled = Compute(*this, second, end, message, layout, report);
    if (report) {
        m_cursor->SetModified();
        CEditRange from(*this);
        from.StepBack(layout.GetFormatState());
        const CEditRange to(*this);
        layout.UpdateAfterEdit(from, to, report | REPORT_CARET_LINE, 0, nullptr);
    }
    return handled;
}

bool CEditRange::DeleteAtCaret(CCommandMessage& message, CLayoutUpdates& layout, int& report, int& extentKind) {
    const CWaitCursor wait(AppServicesOf(m_paragraph));
    const int code = message.GetCode();
    // Read first: a deletion across the boundary leaves its report in argument 5.
    const bool callerRedraws = HasMessageBit(message, 5, 1);
    m_cursor->BeginOperation(CDocContent::OP_RANGE_DELETE);
    const bool hadLeadin = m_paragraph->HasLeadinLevelMark(0);
    CEditMaterial material;
    int changed = 0;
    bool handled = m_paragraph->EditAtMark(m_mark, message, changed, layout.GetFormatState(), &material);
    m_cursor->EndOperation(CDocContent::OP_RANGE_DELETE);
    report |= changed;
    if (handled) {
        if (material.IsEmpty())
            m_cursor->DiscardUndoStep();
        else
            m_cursor->BeginUndoStep(std::make_unique<CUndoRecord>(code == CMD_DELETE_RIGHT
                                                                      ? CUndoRecord::UNDO_DELETE_RIGHT
                                                                      : CUndoRecord::UNDO_DELETE_LEFT,
                                                                  material.Clone(), GetPositionText()),
                                    nullptr, nullptr);
        if (hadLeadin && !m_paragraph->HasLeadinLevelMark(0))
            extentKind = 2;
    } else if (code != CODE_DELETE_TEXT_ITEM) {
        // The deletion crosses the paragraph boundary: the two paragraphs are joined as a selection over the
        // boundary would be. Code 8 moves the range itself; the copy keeps the other end.
        CEditRange other(*this);
        const bool stepped = code == CMD_DELETE_RIGHT ? other.StepParagraph(true) : StepParagraph(false);
        if (stepped && ApplyEditThrough(other, message, layout)) {
            handled = true;
            if (auto* record = dynamic_cast<CUndoRecord*>(m_cursor->GetUndoRecord()))
                record->SetExtentCount(1);
        }
    }
    if (callerRedraws)
        report = 0;
    return handled;
}

bool CEditRange::AppendParagraph(CLayoutUpdates& layout, int& report) {
    const CWaitCursor wait(AppServicesOf(m_paragraph));
    CParaCursor last(*m_cursor);
    if (!last.MoveLast())
        return false;
    CTexParagraphImpl* lastParagraph = LoadParagraph(last);
    if (!lastParagraph || !last.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr))
        return false;
    CTexParagraphImpl* appended = LoadParagraph(last);
    if (!appended)
        return false;
    // The record was written with the default tag: the paragraph writes the last one's back into it.
    if (const CTagHandle* tag = lastParagraph->GetTag()) {
        appended->SetTag(*tag);
        appended->SetModified(true);
    }
    CFormatState* state = layout.GetFormatState();
    if (state)
        state->SetParagraph(appended);
    Set(&last, appended, m_editorId);
    // Every range of the same editor up to here goes along (collected first: rebinding changes the list).
    std::vector<CEditRange*> following;
    for (const CRangeList::Node& node : m_cursor->GetRangeList()->GetRanges()) {
        auto* range = static_cast<CEditRange*>(node.range);
        if (range != this && node.editor == m_cursor->GetEditor() && range->m_editorId == m_editorId &&
            IsAtOrBefore(*range, *this))
            following.push_back(range);
    }
    for (CEditRange* range : following)
        *range = *this;
    // The paragraphs before the new one are given back; one that another view still stands in stays loaded.
    CParaCursor walker(*m_cursor);
    for (bool more = walker.MoveFirst(); more && !m_cursor->IsAtOrBefore(walker); more = walker.MoveNext())
        if (walker.IsLoaded())
            walker.CloseParagraph();
    if (state)
        state->Invalidate(true);
    report = REPORT_WHOLE_TABLE;
    return true;
}

bool CEditRange::InsertAtCaret(CCommandMessage& message, CLayoutUpdates& layout) {
    CFormatState* state = layout.GetFormatState();
    CValuePair selector;
    const bool leadinInEnvironment = m_paragraph->StartsWithLeadin() && m_paragraph->HasFlaggedEnvTag(false) &&
                                     message.GetPair(0, selector) && selector.m_first == CLeadin::SELECTOR &&
                                     selector.m_second == 1;
    int changed = 0;
    const bool handled = m_paragraph->EditAtMark(m_mark, message, changed, state, nullptr);
    if (changed) {
        m_cursor->SetModified();
        CEditRange start(*this);
        start.StepBack(state);
        CEditRange end(*this);
        int extent = 0;
        if (leadinInEnvironment)
            end.ExtendOverEnvironment(extent, 1);
        const CEditRange rebuild(*this);
        layout.UpdateAfterEdit(start, end, changed | REPORT_CARET_LINE, extent, &rebuild);
    }
    return handled;
}

namespace {

// The tag class of the paragraph's outermost environment; 0 without one. Class 5 is a numbered list.
int OutermostTagClass(CTexParagraphImpl& paragraph) {
    const CTagHandle* outermost = paragraph.GetEnvironmentTagCount() ? paragraph.GetEnvironmentTag(0) : nullptr;
    return outermost ? outermost->GetTagClass() : 0;
}
constexpr int kNumberedList = 5;

} // namespace

bool CEditRange::ChangeTagAtCaret(CCommandMessage& message, CLayoutUpdates& layout) {
    const int code = message.GetCode();
    CCharString name;
    if (code != CODE_POP_ENVIRONMENT && !message.GetString(0, name))
        return false;
    // Entering a list right after a numbered item of a numbered list: the paragraph compares that list's tag with
    // the one entered (argument 3), and the change carries on into the next paragraph of the list.
    const std::unique_ptr<CTagHandle> previousList = code == CODE_PUSH_ENVIRONMENT ? PreviousListItemTag() : nullptr;
    const bool afterListItem = previousList != nullptr;
    const CLentPointer lent(message, 3, previousList.get());
    CFormatState* state = layout.GetFormatState();
    if (state)
        state->Invalidate(true);
    CEditMaterial material;
    int changed = 0;
    if (!m_paragraph->EditAtMark(m_mark, message, changed, state, &material))
        return false;
    if (material.IsEmpty())
        m_cursor->DiscardUndoStep();
    else
        m_cursor->BeginUndoStep(
            std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PARAGRAPH_TAG, material.Clone(), GetPositionText()),
            nullptr, nullptr);
    CEditRange start(*this);
    start.SetToEdge(true);
    CEditRange end(*this);
    const bool carried = afterListItem && end.CarryIntoNextListItem(message, state, false, nullptr);
    // Without the next paragraph the stretch stays in this one and the caret's line is rebuilt and shown.
    const int report = carried ? REPORT_PARAGRAPH_FORMAT : REPORT_PARAGRAPH_FORMAT | REPORT_SHOW;
    end.SetToEdge(false);
    int extent = 0;
    if (code == CODE_POP_ENVIRONMENT)
        end.ExtendOverEnvironment(extent, 4);
    else if (code == CODE_PUSH_ENVIRONMENT)
        end.ExtendOverEnvironment(extent, 3);
    const CEditRange rebuild(end);
    layout.UpdateAfterEdit(start, end, report, extent, carried ? nullptr : &rebuild);
    if (carried)
        layout.EnsureVisible(*this);
    m_cursor->SetModified();
    return true;
}

std::unique_ptr<CTagHandle> CEditRange::PreviousListItemTag() const {
    CParaCursor previous(*m_cursor);
    CTexParagraphImpl* paragraph = previous.MovePrevious() ? LoadParagraph(previous) : nullptr;
    if (!paragraph || !paragraph->HasLeadinLevelMark(0) || OutermostTagClass(*paragraph) != kNumberedList)
        return nullptr;
    // A copy: the edit must not depend on the other paragraph staying loaded.
    return std::make_unique<CTagHandle>(*paragraph->GetEnvironmentTag(0));
}

bool CEditRange::CarryIntoNextListItem(CCommandMessage& message, CFormatState* state, bool anyList,
                                       CEditMaterial* material) {
    CParaCursor next(*m_cursor);
    CTexParagraphImpl* paragraph = next.MoveNext() ? LoadParagraph(next) : nullptr;
    if (!paragraph || paragraph->HasLeadinLevelMark(0))
        return false;
    const int tagClass = OutermostTagClass(*paragraph);
    if ((tagClass != kNumberedList && !(anyList && tagClass == kNumberedList + 1)) || !BindTo(next, true))
        return false;
    int changed = 0;
    m_paragraph->EditAtMark(m_mark, message, changed, state, material);
    return true;
}

bool CEditRange::HandOverParagraph(CCommandMessage& message, CFormatState* state) {
    if (state) {
        m_paragraph->SetRunType(static_cast<int>(state->GetPendingMode()));
        if (const std::unique_ptr<CTagHandle>& tag = state->PendingTag())
            m_paragraph->SetRunTag(tag.get());
    }
    message.SetPointer(0, static_cast<CParagraph*>(m_paragraph));
    return true;
}

bool CEditRange::FollowLink(CCommandMessage& message, CFormatState* state, int& report) {
    CCharString name;
    if (!message.GetString(0, name))
        return false;
    CParaCursor cursor(*m_cursor);
    if (!cursor.GotoKey(name.GetString()) || !BindTo(cursor, true))
        return false;
    // The paragraph finds the target's own place; without it the range stays at the paragraph's start.
    int changed = 0;
    m_paragraph->EditAtMark(m_mark, message, changed, state, nullptr);
    report |= changed;
    return true;
}

bool CEditRange::MoveToParagraph(CCommandMessage& message) {
    const int code = message.GetCode();
    CParaCursor cursor(*m_cursor);
    int first = 0;
    int second = 0;
    // Senders give these arguments signed or unsigned.
    if (code == CODE_PARAGRAPH_STEP) {
        int direction = 0;
        GetMessageValue(message, 0, first);
        GetMessageValue(message, 1, second);
        GetMessageValue(message, 2, direction);
        return cursor.MoveBy(first != 0, second, direction != 0) && BindTo(cursor, true);
    }
    if (code == CODE_ENTRY_STEP) {
        GetMessageValue(message, 0, first);
        GetMessageValue(message, 1, second);
        const int mode = first == 0 ? 3 : first == 1 ? 1 : 2;
        return cursor.GotoOutline(mode, second) && BindTo(cursor, true);
    }
    // A position description: the record's reference text, then the mark's numeric position text.
    CCharString description;
    if (!message.GetString(0, description))
        return false;
    const char* text = description.GetString();
    uint32_t remaining = static_cast<uint32_t>(description.GetLength());
    if (cursor.GotoRefText(text, remaining) && BindTo(cursor, true) && remaining > 1) {
        int left = static_cast<int>(remaining);
        m_paragraph->SetMarkFromPositionText(m_mark, text, left);
    }
    return true;
}
