/*
 * Passes questions and commands about a caret or selection to the paragraph that holds the range's
 * mark. A range without a paragraph answers false or 0 instead. A second range counts only as a
 * mark in the same paragraph, and MarkOf turns it into 0 otherwise. Pointer events share one path
 * that also marks the document modified when the paragraph reports changed content. The input
 * state combines the paragraph's format with what the cursor adds, and for a selection over
 * several paragraphs it walks the records in between.
 */
#include "document/objects/input_state.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"

namespace {

// Input-state value 3: how the ends of the selection relate.
enum : int { INPUT_CARET = 0, INPUT_ONE_PARAGRAPH = 1, INPUT_PARAGRAPHS = 2 };

} // namespace

// Marks have meaning only inside their own paragraph, so a range elsewhere, a null range and an
// unbound one all give 0, which the callers pass on as "no mark".
int CEditRange::MarkOf(const CEditRange* other) const {
    return other && m_paragraph && other->m_paragraph == m_paragraph ? other->m_mark : 0;
}

bool CEditRange::StepUp(CFormatState& state) {
    return m_paragraph && m_paragraph->MoveMarkUp(m_mark, state);
}

bool CEditRange::StepDown(CFormatState& state) {
    return m_paragraph && m_paragraph->MoveMarkDown(m_mark, state);
}

bool CEditRange::HasViewState(LayoutKey view) const {
    return m_paragraph && m_paragraph->HasViewStateAtMark(m_mark, view);
}

int CEditRange::QueryObject(const CEditRange* other) const {
    return m_paragraph ? m_paragraph->QueryObjectAtMark(m_mark, MarkOf(other)) : 0;
}

bool CEditRange::QueryObjectRange(const CEditRange* other, int value) const {
    return m_paragraph && m_paragraph->QueryObjectRange(m_mark, MarkOf(other), value);
}

int CEditRange::ObjectMessage(LayoutKey view, CCommandMessage& message) {
    return m_paragraph ? m_paragraph->ObjectMessageAtMark(view, m_mark, message) : 0;
}

void CEditRange::DropViewState(LayoutKey view) {
    if (m_paragraph)
        m_paragraph->DropViewStateAtMark(m_mark, view);
}

int CEditRange::PointerMessage(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                               CCommandMessage& message, int& result) {
    return PointerAtMark(anchor, start, end, message, result, false);
}

int CEditRange::PointerAction(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                              CCommandMessage& message, int& result) {
    return PointerAtMark(anchor, start, end, message, result, true);
}

int CEditRange::PointerAtMark(const CEditRange* anchor, const CEditRange* start, const CEditRange* end,
                              CCommandMessage& message, int& result, bool action) {
    // Cleared before the early return, so a caller that ignores the 0 answer still reads a defined
    // result.
    result = 0;
    unsigned flags = 0;
    // The value itself is not used here: a message without an unsigned argument 3 is turned away
    // before the paragraph sees it.
    if (!m_paragraph || !message.GetUnsigned(3, flags))
        return 0;
    message.SetInt(7, m_editorId);
    const int answer =
        action ? m_paragraph->PointerActionAtMark(m_mark, MarkOf(anchor), MarkOf(start), MarkOf(end), message, result)
               : m_paragraph->PointerMessageAtMark(m_mark, MarkOf(anchor), MarkOf(start), MarkOf(end), message, result);
    // The answer is a set of bits. Only the changed-content bit matters here, and the whole answer
    // still goes back to the caller.
    if ((answer & CTexParagraphImpl::POINTER_CHANGED_CONTENT) && m_cursor)
        m_cursor->SetModified();
    return answer;
}

bool CEditRange::IsInSameField(const CEditRange& other) const {
    const int mark = MarkOf(&other);
    // A nonzero mark proves that m_paragraph is set, since MarkOf gives 0 without one.
    return mark && m_paragraph->AreMarksInSameField(m_mark, mark);
}

bool CEditRange::GetInputState(CInputState& input, const CEditRange* end) const {
    if (!m_paragraph || !m_cursor)
        return false;
    if (!end) {
        if (!m_paragraph->GetFormatAtMark(m_mark, input, nullptr))
            return false;
        m_cursor->UpdateInputState(input);
        // Set after the cursor's update, so this value stands whatever the update wrote.
        input.SetValue(3, INPUT_CARET);
        return true;
    }
    // The table's pending undo step is offered with a selection as with a caret: an edit that leaves its material
    // selected (a drop) can be undone from the menu too.
    if (end->m_paragraph == m_paragraph) {
        if (!m_paragraph->GetFormatForMarks(m_mark, end->m_mark, input))
            return false;
        m_cursor->UpdateInputState(input);
        input.SetValue(3, INPUT_ONE_PARAGRAPH);
        return true;
    }
    m_cursor->UpdateInputState(input);
    input.SetValue(3, INPUT_PARAGRAPHS);
    input.SetValue(0, 0);
    // The tags name the selection only while each paragraph up to the end keeps the tag or the environment of the
    // one before it.
    CParaCursor walker(*m_cursor);
    const CParagraph* previous = m_paragraph;
    // The end is tested before each move, so its own paragraph is still compared. With a selection
    // from A to C, the walker compares B with A, then C with B, and stops on C. A mismatch or a
    // paragraph that cannot be loaded returns true with the tags left unfilled, because the rest
    // of the state is still valid.
    while (!end->m_cursor->IsAtOrBefore(walker) && walker.MoveNext()) {
        CTexParagraphImpl* next = LoadParagraph(walker);
        if (!next || !(next->CompareTags(*previous, 0) & 3))
            return true;
        previous = next;
    }
    m_paragraph->FillTagIds(input);
    return true;
}

bool CEditRange::AppendPositionDescription(CByteBuffer& buffer) const {
    CCharString reference;
    if (!m_paragraph || !m_cursor || !m_cursor->GetRefText(reference))
        return false;
    // The record's reference goes in first; if the mark's part then fails, the buffer keeps the
    // reference although the answer is false.
    buffer.Append(reference.GetString(), reference.GetLength());
    return m_paragraph->AppendMarkPositionText(m_mark, buffer);
}
