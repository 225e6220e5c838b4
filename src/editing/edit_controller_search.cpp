// The search and proofing walks of the editor: where a walk begins and where it is bounded, the answers to the
// wrap question, and the selection that comes back when the walk ends. The ranges walk the paragraphs themselves
// (CEditRange::FindReplace).

#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/message_bits.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/proofing_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"

#include <memory>

namespace {

// Argument 3 of a find step: the user's answer to the question asked when the walk reached its limit.
enum : unsigned { ANSWER_WRAP = 1, ANSWER_PAST_LIMIT = 2 };
// Argument 1 of a proofing step: go on after the last word (also what 2 and 3 become), the limit to the document's
// end, wrap round to the document's start, and the value of a step that names none.
enum : unsigned { PROOF_CONTINUE = 0, PROOF_TO_END = 2, PROOF_WRAP = 3, PROOF_DEFAULT = 4 };

std::unique_ptr<CEditRange> CopyForWalk(const CEditRange& range) {
    return std::make_unique<CEditRange>(range);
}

// The range takes the other's position; a missing one is made.
void PlaceOrMake(std::unique_ptr<CEditRange>& range, const CEditRange& from) {
    if (range)
        *range = from;
    else
        range = CopyForWalk(from);
}

// A copy of the range at the document's first or last position.
std::unique_ptr<CEditRange> CopyAtDocumentEdge(const CEditRange& range, bool atStart) {
    std::unique_ptr<CEditRange> copy = CopyForWalk(range);
    copy->MoveToDocumentEdge(atStart);
    return copy;
}

// What the search state keeps is the editor's own ranges.
const CEditRange* KeptRange(const std::unique_ptr<CSavedRange>& saved) {
    return dynamic_cast<const CEditRange*>(saved.get());
}

// A kept range given back to the editor (null when none was kept).
std::unique_ptr<CEditRange> TakeBackKeptRange(std::unique_ptr<CSavedRange>& saved) {
    CSavedRange* kept = saved.release();
    auto* range = dynamic_cast<CEditRange*>(kept);
    if (!range)
        delete kept;
    return std::unique_ptr<CEditRange>(range);
}

void KeepRange(std::unique_ptr<CSavedRange>& saved, const CEditRange* range) {
    saved = range ? CopyForWalk(*range) : nullptr;
}

// The marks at the two ends of a selection settle where the objects want them before a walk is bounded by them;
// each paragraph normalizes its own stretch.
void NormalizeSelectionEnds(CEditRange& start, CEditRange& end, CDocumentHost* target, CLayoutUpdates& layout) {
    CCommandMessage normalize(CODE_NORMALIZE, target);
    if (start.GetParagraph() == end.GetParagraph()) {
        start.ApplyEditThrough(end, normalize, layout);
        return;
    }
    CEditRange firstEnd(start);
    firstEnd.SetToEdge(false);
    start.ApplyEditThrough(firstEnd, normalize, layout);
    CEditRange lastStart(end);
    lastStart.SetToEdge(true);
    CCommandMessage normalizeLast(CODE_NORMALIZE, target);
    lastStart.ApplyEditThrough(end, normalizeLast, layout);
}

} // namespace

bool CEditController::BeginSearch(CCommandMessage& message) {
    CProofingSession* session = nullptr;
    const int32_t scope = message.GetPointer(2, session) && session ? session->m_scope : 0;
    if (scope == CProofingSession::SCOPE_DOCUMENT || scope == CProofingSession::SCOPE_FROM_CARET) {
        m_searchLimit = CopyAtDocumentEdge(*m_caret, false);
        if (scope == CProofingSession::SCOPE_DOCUMENT)
            m_caret->MoveToDocumentEdge(true);
    } else {
        // The selection: the walk runs from its start to its end.
        SetDisplayState(DISPLAY_OFF, false);
        OrderSelectionEnds();
        if (m_other)
            NormalizeSelectionEnds(*m_caret, *m_other, message.GetTarget(), *m_layout);
        m_searchLimit = CopyForWalk(m_other ? *m_other : *m_caret);
    }
    DropSelection();
    m_other = CopyForWalk(*m_caret);
    m_searchOrigin = CopyForWalk(*m_caret);
    return true;
}

bool CEditController::FindReplaceStep(CCommandMessage& message) {
    CSearchState* search = nullptr;
    if (!message.GetPointer(2, search) || !search)
        return false;
    if (search->m_operation == CSearchState::OPERATION_END)
        return EndFindWalk(*search);
    const bool forward = !search->IsBackward();
    if (!search->m_started || !m_searchOrigin || !m_searchLimit) {
        StartFindWalk(*search, message.GetTarget());
    } else if (search->m_restartOnOptionChange) {
        // Again from the current match, to the document's edge.
        m_searchOrigin = CopyForWalk(!forward && m_other ? *m_other : *m_caret);
        m_searchLimit->MoveToDocumentEdge(!forward);
        search->m_restartOnOptionChange = 0;
    } else {
        AnswerAtLimit(*search, message);
    }
    if (search->m_operation == CSearchState::OPERATION_REPLACE_ALL) {
        KeepRange(search->m_savedCaret, m_caret.get());
        search->m_savedOtherEnd.reset();
    }
    if (!m_other)
        m_other = CopyForWalk(*m_caret);
    const bool result = m_caret->FindReplace(*m_other, *m_searchLimit, message, *m_layout);
    if (search->m_status == CSearchState::STATUS_FOUND) {
        KeepRange(search->m_savedCaret, m_caret.get());
        KeepRange(search->m_savedOtherEnd, m_other.get());
    } else if (search->m_operation == CSearchState::OPERATION_FIND) {
        // Nothing more found: the caret and the other end go back to the last match, or to where the walk began.
        if (const CEditRange* caret = KeptRange(search->m_savedCaret))
            *m_caret = *caret;
        if (const CEditRange* other = KeptRange(search->m_savedOtherEnd))
            PlaceOrMake(m_other, *other);
        else
            m_other.reset();
    } else {
        search->m_savedOtherEnd.reset();
        KeepRange(search->m_savedCaret, m_caret.get());
    }
    // A walk that began at the document's edge and ran to the other one has nothing left to wrap round to.
    if (!search->m_wrapped && search->m_status == CSearchState::STATUS_TABLE_END &&
        m_searchOrigin->IsAtDocumentEdge(forward))
        search->m_status = CSearchState::STATUS_ENDED;
    return result;
}

void CEditController::StartFindWalk(CSearchState& search, CDocumentHost* target) {
    const bool forward = !search.IsBackward();
    m_searchOrigin = CopyForWalk(*m_caret);
    KeepRange(search.m_savedCaret, m_caret.get());
    // The selection the walk starts in comes back when the walk ends without a match.
    KeepRange(search.m_savedOtherEnd, HasSelection() ? m_other.get() : nullptr);
    if (HasSelection()) {
        // The walk stays inside the selection.
        OrderSelectionEnds();
        NormalizeSelectionEnds(*m_caret, *m_other, target, *m_layout);
        m_searchLimit = std::move(m_other);
        m_selectionState = SELECTION_NONE;
    } else {
        m_other.reset();
        m_selectionState = SELECTION_NONE;
        m_searchLimit = CopyAtDocumentEdge(*m_caret, !forward);
    }
    search.m_started = 1;
    search.m_restartOnOptionChange = 0;
}

void CEditController::AnswerAtLimit(CSearchState& search, const CCommandMessage& message) {
    const bool forward = !search.IsBackward();
    if (!search.m_wrapped && search.m_changedOptions) {
        // The options changed: the walk goes on from the current match, to the edge of a new direction.
        m_searchOrigin = CopyForWalk(!forward && m_other ? *m_other : *m_caret);
        if (search.m_changedOptions & CSearchState::OPTION_BACKWARD)
            m_searchLimit->MoveToDocumentEdge(!forward);
        return;
    }
    unsigned answer = 0;
    if (!GetMessageValue(message, 3, answer))
        return;
    if (answer == ANSWER_WRAP) {
        // From the other end of the document up to where the walk began.
        *m_searchLimit = *m_searchOrigin;
        m_caret->MoveToDocumentEdge(forward);
    } else if (answer == ANSWER_PAST_LIMIT) {
        *m_caret = *m_searchLimit;
        m_searchLimit->MoveToDocumentEdge(!forward);
        search.m_wrapped = 0;
    } else {
        return;
    }
    PlaceOrMake(m_other, *m_caret);
    KeepRange(search.m_savedCaret, m_caret.get());
    search.m_savedOtherEnd.reset();
}

bool CEditController::EndFindWalk(CSearchState& search) {
    if (!search.m_started)
        return false;
    search.m_started = 0;
    m_searchOrigin.reset();
    m_searchLimit.reset();
    m_other = TakeBackKeptRange(search.m_savedOtherEnd);
    if (std::unique_ptr<CEditRange> caret = TakeBackKeptRange(search.m_savedCaret))
        m_caret = std::move(caret);
    if (m_other && m_other->Differs(*m_caret))
        SetStateByParagraphs();
    else
        DropSelection();
    return true;
}

bool CEditController::FindNextStep(CCommandMessage& message) {
    if (!m_searchLimit || !m_searchOrigin)
        return false;
    unsigned step = PROOF_DEFAULT;
    GetMessageValue(message, 1, step);
    if (!m_other)
        m_other = CopyForWalk(*m_caret);
    if (step == PROOF_TO_END) {
        m_searchLimit->MoveToDocumentEdge(false);
        step = PROOF_CONTINUE;
    } else if (step == PROOF_WRAP) {
        *m_searchLimit = *m_searchOrigin;
        m_other->MoveToDocumentEdge(true);
        step = PROOF_CONTINUE;
    }
    message.SetUnsigned(1, step);
    if (step == PROOF_CONTINUE)
        *m_caret = *m_other;
    return m_caret->FindReplace(*m_other, *m_searchLimit, message, *m_layout);
}

bool CEditController::EndSearch() {
    if (m_other)
        *m_caret = *m_other;
    DropSelection();
    m_searchLimit.reset();
    m_searchOrigin.reset();
    return true;
}
