/*
 * Binds a range to a paragraph and mark, and orders two ranges. Construction, assignment and
 * destruction go through Set, which keeps cursor, paragraph, mark and registration in step. The
 * comparisons share Order, whose 0 means the two cannot be ordered.
 */
#include "editing/edit_range.h"

#include "editing/tex_paragraph.h"

CEditRange::CEditRange(const CParaCursor* cursor, CTexParagraphImpl* paragraph, int editorId) {
    Set(cursor, paragraph, editorId);
}

// Kept mark state is not carried over here; only assignment copies it.
CEditRange::CEditRange(const CEditRange& other) {
    Set(other.m_cursor.get(), other.m_paragraph, other.m_editorId, other.m_mark);
}

CEditRange& CEditRange::operator=(const CEditRange& other) {
    if (this == &other)
        return *this;
    DropMarkState();
    Set(other.m_cursor.get(), other.m_paragraph, other.m_editorId, other.m_mark);
    if (other.m_markState && other.m_paragraph) {
        m_markState = std::make_unique<CSavedMarkState>();
        // Both ranges then point at the same change, while each owns its fix-up chain.
        m_markState->change = other.m_markState->change;
        if (other.m_markState->fixup)
            m_markState->fixup = other.m_paragraph->CopyMarkSnapshot(*other.m_markState->fixup);
    }
    return *this;
}

CEditRange::~CEditRange() {
    DropMarkState();
    // Unbinding releases the mark through the paragraph, so a paragraph still bound here must be
    // alive.
    Set(nullptr, nullptr, 0);
}

CParagraph* CEditRange::GetBoundParagraph() const {
    return m_paragraph;
}

void CEditRange::Set(const CParaCursor* cursor, CTexParagraphImpl* paragraph, int editorId, int mark) {
    // The new mark is taken before the old one goes: both may be the same mark of the same paragraph.
    const int newMark = cursor && paragraph ? paragraph->GetMark(mark) : 0;
    if (m_paragraph && m_mark)
        m_paragraph->ReleaseMark(m_mark);
    if (!cursor) {
        if (m_cursor)
            m_cursor->RemoveRange(this);
        m_cursor.reset();
        m_paragraph = nullptr;
        m_mark = 0;
        m_editorId = 0;
        return;
    }
    // Unregistering goes through the old cursor, so it must come before that cursor is
    // overwritten.
    if (m_cursor && m_cursor->GetContent() != cursor->GetContent())
        m_cursor->RemoveRange(this);
    if (m_cursor)
        *m_cursor = *cursor;
    else
        m_cursor = std::make_unique<CParaCursor>(*cursor);
    // Without a paragraph the cursor stays on the record it was copied with, and the mark is 0.
    if (paragraph)
        m_cursor->SetToParagraph(paragraph);
    m_cursor->AddRange(this);
    m_paragraph = paragraph;
    m_mark = newMark;
    m_editorId = editorId;
}

int CEditRange::Order(const CEditRange& a, const CEditRange& b) {
    if (!a.m_cursor || !b.m_cursor || a.m_cursor->GetContent() != b.m_cursor->GetContent() ||
        a.m_cursor->GetEditor() != b.m_cursor->GetEditor())
        return 0;
    // Marks compare only within one paragraph; two ranges without a paragraph fall through to
    // their records.
    if (a.m_paragraph && a.m_paragraph == b.m_paragraph)
        return a.m_paragraph->CompareMarks(a.m_mark, b.m_mark);
    return a.m_cursor->GetContent()->CompareRecords(a.m_cursor->GetHandle(), b.m_cursor->GetHandle());
}

bool CEditRange::IsBefore(const CEditRange& a, const CEditRange& b) {
    // False does not mean at or after: unordered ranges give false both ways round.
    return Order(a, b) == CRecordTable::ORDER_BEFORE;
}

bool CEditRange::IsAtOrBefore(const CEditRange& a, const CEditRange& b) {
    const int order = Order(a, b);
    return order == CRecordTable::ORDER_BEFORE || order == CRecordTable::ORDER_SAME;
}

bool CEditRange::IsAtOrBeforeRange(const CRegisteredRange& other) const {
    // Every registered range is an edit range: the content registers nothing else.
    return IsAtOrBefore(*this, static_cast<const CEditRange&>(other));
}
