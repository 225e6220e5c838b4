// The find-and-replace and proofing walks over the paragraph table: each paragraph searches, replaces or checks its
// own content, and what changed is redrawn at once.

#include "document/objects/format_state.h"
#include "editing/edit_range.h"
#include "editing/layout_updates.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/proofing_session.h"
#include "editing/replace_all_step.h"
#include "editing/span_step.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_record.h"
#include "editing/undo_span.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"

#include <memory>

namespace {

// A step of code 21 that first puts the session's replacement in place of the word.
const unsigned kStepApplyReplacement = 1;

} // namespace

bool CEditRange::FindReplace(CEditRange& end, const CEditRange& limit, CCommandMessage& message,
                             CLayoutUpdates& layout) {
    if (!m_paragraph || !m_cursor || !end.m_paragraph)
        return false;
    switch (message.GetCode()) {
    case CMD_FIND_REPLACE:
        FindReplacePass(end, limit, message, layout);
        return false;
    case CMD_FIND_NEXT:
        return ProofingStep(end, limit, message, layout);
    default:
        return false;
    }
}

void CEditRange::FindReplacePass(CEditRange& end, const CEditRange& limit, CCommandMessage& message,
                                 CLayoutUpdates& layout) {
    CTexParagraph* pattern = nullptr;
    CSearchState* search = nullptr;
    if (!message.GetPointer(0, pattern) || !pattern || !message.GetPointer(2, search) || !search)
        return;
    const int32_t operation = search->m_operation;
    const bool replacing =
        operation == CSearchState::OPERATION_REPLACE || operation == CSearchState::OPERATION_REPLACE_ALL;
    CTexParagraph* replacement = nullptr;
    if (replacing)
        message.GetPointer(1, replacement);
    const bool forward = !search->IsBackward();
    CFormatState* state = layout.GetFormatState();
    if (end.m_paragraph != m_paragraph)
        end = *this;
    const CEditRange passStart(*this);
    CEditRange redrawStart(*this);
    // The user's answer for one match of a Replace All (pass it over, or take a replacement of its own) is part of
    // that Replace All.
    const bool answering = search->m_replaceMode != 0;
    // Replacing the match at hand is an edit the user can undo: what stood there comes back.
    CUndoSpan span;
    CCharString matchStart;
    bool keepUndo = operation == CSearchState::OPERATION_REPLACE && !answering && replacement &&
                    search->m_status == CSearchState::STATUS_FOUND && end.m_paragraph == m_paragraph;
    if (keepUndo) {
        m_cursor->DiscardUndoStep();
        CaptureEditSpan(*this, end, span);
        matchStart = GetPositionText();
    }
    bool recorded = false;
    // Replace All (forwards) is one undo step for all its passes: those after the user's answers, at the end of the
    // document or of the selection and for a match it could not replace, extend the step of the pass before.
    CReplaceAllStep* all = nullptr;
    if ((operation == CSearchState::OPERATION_REPLACE_ALL || answering) && replacement && forward)
        all = &CReplaceAllStep::ForPass(*search, *m_cursor);
    bool entered = false;
    bool paragraphChanged = false;
    // The paragraph is laid out again whole once the walk is done with it, not after each of its replacements.
    bool unlaid = false;
    const auto layOut = [&] {
        if (!unlaid)
            return;
        unlaid = false;
        layout.UpdateAfterEdit(redrawStart, end, REPORT_PARAGRAPH_FORMAT, 0, nullptr);
    };
    int found = CTexParagraphImpl::FIND_NONE;
    for (;;) {
        if (all && !entered) {
            all->Enter(*this);
            entered = true;
        }
        int changed = 0;
        const bool inLimit = limit.m_paragraph == m_paragraph;
        found = m_paragraph->FindReplaceStep(m_mark, end.m_mark, inLimit ? limit.m_mark : 0, *pattern, replacement,
                                             changed, *search, state);
        paragraphChanged |= changed != 0;
        if (changed && !keepUndo && !recorded && !all) {
            // Replace All keeps no step: the earlier one no longer describes the paragraph, so it goes.
            m_cursor->DiscardUndoStep();
            recorded = true;
        }
        if (changed && keepUndo) {
            keepUndo = false;
            recorded = true;
            KeepSpanStep(*this, span, matchStart);
        }
        if (changed) {
            if (state) {
                state->SetParagraph(nullptr);
                state->SetParagraph(m_paragraph);
            }
            unlaid = true;
            m_cursor->SetModified();
        }
        if (found == CTexParagraphImpl::FIND_NONE) {
            layOut();
            if (all) {
                all->Leave(*this, paragraphChanged);
                entered = false;
                paragraphChanged = false;
            }
            if (inLimit) {
                search->m_status =
                    limit.IsAtDocumentEdge(!forward) ? CSearchState::STATUS_TABLE_END : CSearchState::STATUS_ENDED;
                break;
            }
            // A limit the walk cannot reach (in another table, or behind it) ends the pass at the table's edge.
            if (!StepParagraph(forward)) {
                search->m_status = CSearchState::STATUS_TABLE_END;
                break;
            }
            redrawStart = *this;
            end = *this;
            m_cursor->TrimCache();
            search->Reset();
            continue;
        }
        if (operation != CSearchState::OPERATION_REPLACE_ALL || found == CTexParagraphImpl::FIND_REFUSED) {
            layOut();
            search->m_status = found;
            break;
        }
    }
    if (all) {
        if (entered)
            all->Leave(*this, paragraphChanged);
        all->Keep(*m_cursor);
    }
    if (operation == CSearchState::OPERATION_REPLACE_ALL && found != CTexParagraphImpl::FIND_REFUSED) {
        *this = passStart;
        layout.UpdateAfterEdit(*this, *this, REPORT_WHOLE_TABLE, 0, nullptr);
        m_cursor->SetModified();
        if (found == CTexParagraphImpl::FIND_NONE)
            end = *this;
    } else if (found == CTexParagraphImpl::FIND_NONE) {
        if (operation == CSearchState::OPERATION_REPLACE)
            *this = passStart;
        end = *this;
    }
}

bool CEditRange::ProofingStep(CEditRange& end, const CEditRange& limit, CCommandMessage& message,
                              CLayoutUpdates& layout) {
    unsigned kind = 0;
    if (!GetMessageValue(message, 1, kind))
        return false;
    // A selection across paragraphs is no word the session's replacement could be meant for.
    if (end.m_paragraph != m_paragraph) {
        end = *this;
        kind = 0;
        message.SetUnsigned(1, kind);
    }
    CFormatState* state = layout.GetFormatState();
    CProofingSession* session = nullptr;
    if (kind == kStepApplyReplacement && message.GetPointer(2, session) && session) {
        CByteBuffer text;
        session->WriteReplacementAsTeX(text);
        CCommandMessage edit(CMD_DELETE_RIGHT, message.GetTarget());
        edit.SetUnsigned(0, text.GetLength() ? DELETE_REPLACE_BY_TEXT : DELETE_WITH_SPACE);
        edit.SetPointer(1, &text);
        // Through the selection's road, so that the replacement can be undone like any other.
        ApplyEditThrough(end, edit, layout);
        m_cursor->SetModified();
    }
    for (;;) {
        int changed = 0;
        const bool inLimit = limit.m_paragraph == m_paragraph;
        if (m_paragraph->MessageAtMark(m_mark, end.m_mark, inLimit ? limit.m_mark : 0, message, changed, state))
            return true;
        if (inLimit || !StepParagraph(true))
            return false;
        m_cursor->TrimCache();
        end = *this;
    }
}
