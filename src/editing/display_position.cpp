/*
 * Identifies a laid-out line by its paragraph, a line-start handle from that paragraph and a
 * copied cursor, and forwards layout, drawing, selection and hit testing to the paragraph. Methods
 * that need the line's end take a second position, which LineStartOf turns into a handle or 0.
 * Ordering compares line starts within one paragraph and otherwise falls back to the cursors'
 * records. Copies obtain their own handle and Release gives it back, so the paragraph must outlive
 * the position.
 */
#include "editing/display_position.h"

#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "storage/para_cursor.h"

CDisplayPosition::CDisplayPosition(const CEditRange& range, bool atRange)
    : m_paragraph(range.GetParagraph()), m_owner(range.GetEditorId()) {
    if (range.GetCursor())
        m_cursor = std::make_unique<CParaCursor>(*range.GetCursor());
    if (m_paragraph && range.GetMark())
        m_lineStart = m_paragraph->NewLineStart(range.GetMark(), atRange);
}

// Takes over the line start as given: the destructor releases it, so the caller must not release
// it as well. The cursor, by contrast, is copied.
CDisplayPosition::CDisplayPosition(CTexParagraphImpl* paragraph, const CParaCursor* cursor, int lineStart, int owner)
    : m_paragraph(paragraph), m_lineStart(lineStart), m_owner(owner) {
    if (cursor)
        m_cursor = std::make_unique<CParaCursor>(*cursor);
}

CDisplayPosition::CDisplayPosition(const CDisplayPosition& other) {
    CopyFrom(other);
}

CDisplayPosition& CDisplayPosition::operator=(const CDisplayPosition& other) {
    if (this != &other) {
        // The old handle has to go back to the paragraph that issued it before CopyFrom replaces
        // m_paragraph; the self-assignment test keeps Release from clearing the source.
        Release();
        CopyFrom(other);
    }
    return *this;
}

CDisplayPosition::~CDisplayPosition() {
    Release();
}

void CDisplayPosition::Release() {
    if (m_paragraph && m_lineStart)
        m_paragraph->ReleaseLineStart(m_lineStart);
    m_lineStart = 0;
    m_cursor.reset();
}

void CDisplayPosition::CopyFrom(const CDisplayPosition& other) {
    m_paragraph = other.m_paragraph;
    m_owner = other.m_owner;
    // Both positions release their handle, so the copy asks the paragraph for another; sharing the
    // number would release it twice.
    m_lineStart = m_paragraph && other.m_lineStart ? m_paragraph->CopyLineStart(other.m_lineStart) : 0;
    if (other.m_cursor) {
        m_cursor = std::make_unique<CParaCursor>(*other.m_cursor);
        if (m_paragraph)
            m_cursor->SetToParagraph(m_paragraph);
    }
}

bool CDisplayPosition::IsAtOrBefore(const CEditRange& range) const {
    // Lines of the same paragraph are told apart by line start and mark; the record comparison
    // below serves different paragraphs.
    if (m_paragraph && m_paragraph == range.GetParagraph())
        return m_paragraph->IsLineStartBeforeMark(m_lineStart, range.GetMark());
    return CompareRecord(range.GetCursor()) == CRecordTable::ORDER_BEFORE;
}

bool CDisplayPosition::IsBefore(const CDisplayPosition& other) const {
    if (m_paragraph && m_paragraph == other.m_paragraph)
        return m_paragraph->CompareLineStarts(m_lineStart, other.m_lineStart) == CRecordTable::ORDER_BEFORE;
    return CompareRecord(other.m_cursor.get()) == CRecordTable::ORDER_BEFORE;
}

bool CDisplayPosition::Equals(const CDisplayPosition& other) const {
    // A position without a paragraph equals nothing, itself included.
    return m_paragraph && m_paragraph == other.m_paragraph &&
           m_paragraph->CompareLineStarts(m_lineStart, other.m_lineStart) == CRecordTable::ORDER_SAME;
}

// An end in another paragraph has no handle here and yields 0. Callers test m_paragraph first,
// since two null paragraphs would compare equal.
int CDisplayPosition::LineStartOf(const CDisplayPosition& other) const {
    return other.m_paragraph == m_paragraph ? other.m_lineStart : 0;
}

int CDisplayPosition::CompareRecord(const CParaCursor* cursor) const {
    // Handles are compared within one content; otherwise the answer is unrelated, which
    // IsAtOrBefore and IsBefore both turn into false.
    if (!m_cursor || !cursor || !m_cursor->GetContent() || m_cursor->GetContent() != cursor->GetContent())
        return CRecordTable::ORDER_UNRELATED;
    return m_cursor->GetContent()->CompareRecords(m_cursor->GetHandle(), cursor->GetHandle());
}

bool CDisplayPosition::LayoutLine(CFormatState& state, int32_t width, const CDisplayPosition& end,
                                  CLineMetrics& metrics, bool& pageBreak) const {
    uint16_t startState = 0;
    return m_paragraph &&
           m_paragraph->LayoutLine(m_lineStart, state, width, LineStartOf(end), metrics, startState, pageBreak);
}

bool CDisplayPosition::RelayoutLine(CFormatState& state, int32_t width, const CDisplayPosition& end,
                                    CLineRelayout& out) const {
    return m_paragraph && m_paragraph->RelayoutLine(m_lineStart, state, width, LineStartOf(end), out);
}

void CDisplayPosition::DrawLine(CFormatState& state, DevicePoint origin, const CDisplayPosition& end) const {
    if (m_paragraph)
        m_paragraph->DrawLine(state, origin, m_lineStart, LineStartOf(end));
}

int CDisplayPosition::AddSelectionRects(CFormatState& state, const CDisplayPosition& end, DevicePoint origin,
                                        const CBox& lineBox, const CEditRange* caret, int mode, const CEditRange& first,
                                        const CEditRange& second, bool firstOutside, bool secondOutside, bool reversed,
                                        CSelectionRegion& region) const {
    if (!m_paragraph)
        return 0;
    // A mark belongs to its paragraph, so a range elsewhere, or a null caret, is passed as 0; the
    // outside flags go through as the caller set them.
    const auto markHere = [this](const CEditRange* range) {
        return range && range->GetParagraph() == m_paragraph ? range->GetMark() : 0;
    };
    return m_paragraph->AddSelectionRects(state, m_lineStart, LineStartOf(end), origin, lineBox, markHere(caret), mode,
                                          markHere(&first), markHere(&second), firstOutside, secondOutside, reversed,
                                          region);
}

int CDisplayPosition::GetCaretGeometry(const CEditRange& range, CFormatState& state, DevicePoint& point,
                                       const CBox& defaultBox, CBox& box) const {
    // A range in another paragraph gives -1 and leaves the point and box untouched.
    if (!m_paragraph || range.GetParagraph() != m_paragraph)
        return -1;
    return m_paragraph->GetMarkCaretGeometry(range.GetMark(), m_lineStart, state, point, defaultBox, box);
}

bool CDisplayPosition::HitTestLine(CEditRange& range, const CDisplayPosition& end, CFormatState& state,
                                   const CBox& lineBox, DevicePoint& point) const {
    // The move comes before GetMark is read, so that the mark handed over is the one for this
    // paragraph. It is not undone when the test fails, so a false result can still leave the range
    // moved.
    range.MoveToParagraphOf(*this);
    return m_paragraph &&
           m_paragraph->HitTestLine(m_lineStart, LineStartOf(end), state, range.GetMark(), lineBox, point);
}

bool CDisplayPosition::HitTestLineAtX(CEditRange& range, const CDisplayPosition& end, CFormatState& state,
                                      const CBox& lineBox, int32_t& x) const {
    range.MoveToParagraphOf(*this);
    return m_paragraph &&
           m_paragraph->HitTestLineAtX(m_lineStart, LineStartOf(end), state, range.GetMark(), lineBox, x);
}

int16_t CDisplayPosition::SelectAtPoint(CEditRange& first, CEditRange& second, CFormatState& state,
                                        DevicePoint point) const {
    first.MoveToParagraphOf(*this);
    second.MoveToParagraphOf(*this);
    return m_paragraph ? m_paragraph->SelectAtPoint(m_lineStart, first.GetMark(), second.GetMark(), state, point) : 0;
}

void CDisplayPosition::PlaceMarkAtLine(CEditRange& range, const CDisplayPosition& end, bool atEnd,
                                       CFormatState& state) const {
    // The range moves even when there is no paragraph; then no mark is placed.
    range.MoveToParagraphOf(*this);
    if (m_paragraph)
        m_paragraph->PlaceMarkAtLine(m_lineStart, LineStartOf(end), atEnd, range.GetMark(), state);
}
