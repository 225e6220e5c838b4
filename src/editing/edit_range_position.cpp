/*
 * Moves one end of a range, a cursor on a paragraph plus a mark inside it, and turns that place
 * into text and back. Moves to another paragraph run on a copy of the cursor and reach Set only
 * once the new paragraph has loaded, so a failure before that leaves the range where it was. Moves
 * inside the paragraph are handed to the paragraph itself. Comparisons look at paragraphs first
 * and at marks only within a shared one.
 */
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/format_string.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// "0x" and four hexadecimal digits: the length of the reference text that follows.
constexpr int kLengthWidth = 6;

} // namespace

CTexParagraphImpl* CEditRange::LoadParagraph(CParaCursor& cursor) {
    CParagraph* paragraph = cursor.GetParagraph();
    if (!paragraph)
        return nullptr;
    // The range's mark keeps the paragraph loaded; the cursor's own use is not kept.
    cursor.ReleaseParagraph();
    // A paragraph of another class gives null here, so callers treat it like one that could not be
    // loaded.
    return dynamic_cast<CTexParagraphImpl*>(paragraph);
}

bool CEditRange::BindTo(const CParaCursor& cursor, bool atStart) {
    CParaCursor copy(cursor);
    CTexParagraphImpl* paragraph = LoadParagraph(copy);
    if (!paragraph)
        return false;
    // Set comes first because m_mark must belong to the new paragraph before that paragraph is
    // asked to move it.
    Set(&copy, paragraph, m_editorId);
    paragraph->SetMarkToEdge(m_mark, atStart);
    return true;
}

CCharString CEditRange::GetPositionText() const {
    CCharString reference;
    CCharString mark;
    if (!m_cursor || !m_paragraph || !m_cursor->GetRefText(reference))
        return CCharString();
    // Written as "0x" with four digits even for a length of 0, so that the reader always finds the prefix.
    CCharString text = FormatString("0x%04x", reference.GetLength());
    text += reference;
    text += m_paragraph->GetMarkText(mark, m_mark);
    return text;
}

bool CEditRange::SetFromPositionText(const char* text) {
    const size_t length = text ? strlen(text) : 0;
    // Six characters alone are refused too: some reference or mark text must follow the prefix.
    // The OR with 0x20 accepts both x and X.
    if (length <= static_cast<size_t>(kLengthWidth) || !m_cursor || text[0] != '0' || (text[1] | 0x20) != 'x')
        return false;
    // The four digits are copied out so that strtoul cannot run on into a reference that itself
    // begins with hexadecimal digits.
    const std::string digits(text + 2, kLengthWidth - 2);
    char* stop = nullptr;
    const unsigned long referenceLength = strtoul(digits.c_str(), &stop, 16);
    // The subtraction cannot wrap, as the length was checked above. A text of 20 characters leaves
    // 14, so 0x000f is refused.
    if (*stop != '\0' || referenceLength > length - kLengthWidth)
        return false;
    const CCharString reference(text + kLengthWidth, static_cast<int>(referenceLength));
    CParaCursor cursor(*m_cursor);
    if (!cursor.SetFromRefText(reference.GetString()))
        return false;
    CTexParagraphImpl* paragraph = LoadParagraph(cursor);
    if (!paragraph)
        return false;
    Set(&cursor, paragraph, m_editorId);
    return m_paragraph->SetMarkFromText(m_mark, text + kLengthWidth + referenceLength);
}

bool CEditRange::MoveToDocumentEdge(bool atStart) {
    if (!m_cursor)
        return false;
    CParaCursor cursor(*m_cursor);
    if (!(atStart ? cursor.MoveFirst() : cursor.MoveLast()))
        return false;
    return BindTo(cursor, atStart);
}

bool CEditRange::IsAtDocumentEdge(bool atStart) const {
    CEditRange edge(*this);
    if (!edge.MoveToDocumentEdge(atStart))
        return false;
    // Nothing lies beyond the document's edge, so a one-sided comparison is enough to tell that
    // the range stands on it.
    return atStart ? IsAtOrBefore(*this, edge) : IsAtOrBefore(edge, *this);
}

bool CEditRange::StepParagraph(bool forward) {
    if (!m_cursor)
        return false;
    CParaCursor cursor(*m_cursor);
    if (!(forward ? cursor.MoveNext() : cursor.MovePrevious()))
        return false;
    // Going forward lands at the next paragraph's start, going back at the previous one's end.
    return BindTo(cursor, forward);
}

bool CEditRange::StepForward(CFormatState* state) {
    int direction = 0;
    return m_paragraph && m_paragraph->MoveMarkForward(m_mark, state, direction, false);
}

bool CEditRange::StepBack(CFormatState* state) {
    int direction = 0;
    return m_paragraph && m_paragraph->MoveMarkBackward(m_mark, state, direction, false);
}

bool CEditRange::SetToEdge(bool atStart) {
    if (!m_paragraph)
        return false;
    m_paragraph->SetMarkToEdge(m_mark, atStart);
    return true;
}

bool CEditRange::IsAtEdge(bool atStart) const {
    return m_paragraph && m_paragraph->IsMarkAtEdge(m_mark, atStart);
}

bool CEditRange::Differs(const CEditRange& other) const {
    // An unbound range differs from everything, even from another unbound one.
    return !m_paragraph || m_paragraph != other.m_paragraph || m_paragraph->CompareMarks(m_mark, other.m_mark) != 2;
}

int CEditRange::CompareSpan(const CEditRange& start, const CEditRange& end) const {
    if (!m_paragraph || !m_cursor || !start.m_cursor || !end.m_cursor)
        return 0;
    if (m_paragraph != start.m_paragraph && IsBefore(*this, start))
        return 1;
    if (m_paragraph != end.m_paragraph && IsBefore(end, *this))
        return 0x20;
    // An end in another paragraph is passed as mark 0, since its number has no meaning here. A
    // span that began earlier and ends here at mark 7 passes 0 and 7.
    return m_paragraph->LocateMarkInRange(m_mark, start.m_paragraph == m_paragraph ? start.m_mark : 0,
                                          end.m_paragraph == m_paragraph ? end.m_mark : 0);
}

bool CEditRange::IsTableEmpty(const CFormatState* state) const {
    if (!m_cursor || !m_paragraph)
        return false;
    CParaCursor cursor(*m_cursor);
    int ordinal = 0;
    int count = 0;
    return cursor.GetOrdinal(ordinal, count) && count == 1 && m_paragraph->IsEmpty(false, state);
}
