/*
 * Translates between display positions, which name a paragraph and a line start, and the marks
 * that edit ranges use. A range can be built from a position, compared with one or moved to one.
 * Line starts are handed to the paragraph only when both sides share it.
 */
#include "editing/display_position.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"

CEditRange::CEditRange(const CDisplayPosition& position) {
    if (!position.GetCursor() || !position.GetParagraph())
        return;
    Set(position.GetCursor(), position.GetParagraph(), position.GetOwner());
    // Set has already given the range a mark; it is released before the member is overwritten, or
    // the paragraph would keep a mark nobody owns.
    m_paragraph->ReleaseMark(m_mark);
    m_mark = m_paragraph->NewMarkAtLineStart(position.GetLineStart());
}

bool CEditRange::IsAtOrBeforePosition(const CDisplayPosition& position) const {
    if (m_paragraph && m_paragraph == position.GetParagraph())
        return m_paragraph->IsMarkBeforeLineStart(m_mark, position.GetLineStart());
    // In different paragraphs the lines say nothing about order, so the records are compared.
    return position.CompareRecord(m_cursor.get()) == CRecordTable::ORDER_AFTER;
}

bool CEditRange::IsOnLine(const CDisplayPosition& start, const CDisplayPosition* end) const {
    if (!m_paragraph)
        return false;
    const auto lineStart = [this](const CDisplayPosition* position) {
        // A position in another paragraph, or no end at all, becomes line start 0.
        return position && position->GetParagraph() == m_paragraph ? position->GetLineStart() : 0;
    };
    return m_paragraph->IsMarkOnLine(m_mark, lineStart(&start), lineStart(end));
}

bool CEditRange::IsBeforeLineStart(const CDisplayPosition& position) const {
    return m_paragraph && m_paragraph->IsMarkBeforeLineStart(
                              m_mark, position.GetParagraph() == m_paragraph ? position.GetLineStart() : 0);
}

void CEditRange::MoveToParagraphOf(const CDisplayPosition& position) {
    if (!position.GetParagraph() || position.GetParagraph() == m_paragraph)
        return;
    const CParaCursor* cursor = position.GetCursor() ? position.GetCursor() : m_cursor.get();
    if (cursor)
        Set(cursor, position.GetParagraph(), m_editorId);
}

int CEditRange::SetToLineStart(const CDisplayPosition& start, const CDisplayPosition* end) {
    // When the end lies in another paragraph, the range goes to the end's line and the start is
    // ignored; otherwise the end's line start goes along as a second bound.
    const bool endElsewhere = end && end->GetParagraph() != start.GetParagraph();
    const CDisplayPosition& at = endElsewhere ? *end : start;
    MoveToParagraphOf(at);
    // The move does nothing without a paragraph or cursor, so the line start is used only once the
    // range really stands in that paragraph.
    if (!m_paragraph || m_paragraph != at.GetParagraph())
        return 0;
    return m_paragraph->SetMarkToLineStart(m_mark, at.GetLineStart(), end && !endElsewhere ? end->GetLineStart() : 0);
}
