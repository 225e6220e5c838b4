/*
 * Keeps the list of laid-out lines and the part of it that the window shows. Build fills the list
 * paragraph by paragraph until the window or page is full, UpdateLastVisible derives the last
 * visible line from the first, and CountParagraphsAround derives how many paragraphs lie outside
 * the view. The trim methods drop whole paragraphs far from the window and correct the indexes.
 * These steps depend on each other in that order: m_firstVisible, then m_lastVisible, then the
 * counts.
 */
#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/page_context.h"
#include "editing/para_block.h"
#include "editing/tex_paragraph.h"
#include "storage/para_cursor.h"

#include <set>

// Seeking moves the list's current entry, so a walk with Next and Current must not call this in
// between. An index without a line gives null.
CBlockLine* CParaBlock::LineAt(int index) {
    return m_lines.SeekIndex(index) ? static_cast<CBlockLine*>(m_lines.Current()) : nullptr;
}

const CBlockLine* CParaBlock::LineAt(int index) const {
    // The cast is needed because even a lookup moves the list's current entry.
    return const_cast<CParaBlock*>(this)->LineAt(index);
}

// Answers the first line that holds the range, or -1. It walks the list itself and leaves the
// current entry at the line found.
int CParaBlock::FindLineOf(const CEditRange& range) {
    m_lines.Rewind();
    for (int index = 0; m_lines.Next(); ++index) {
        DevicePoint unused;
        if (m_lines.Current()->ContainsPosition(range, unused, m_across))
            return index;
    }
    return -1;
}

// Lays out paragraphs from the cursor's onwards until the window is full, a page ends or the text
// does. The line holding `range` becomes the first visible one; without a range nothing is built.
void CParaBlock::Build(CFormatState& state, CParaCursor& cursor, const CEditRange* range, int mode, bool reset,
                       CPageContext* page) {
    if (!range)
        return;
    int32_t runningHeight = 0;
    m_firstVisible = 0;
    InvalidateCaretLine();
    const int32_t windowHeight = WindowHeight();
    bool first = true;
    bool textEnded = false;
    for (;;) {
        const int linesBefore = m_lines.GetCount();
        LayoutParagraph(state, cursor, PLACE_AT_END, runningHeight, reset, page, first ? range : nullptr,
                        first ? mode : 0);
        if (first) {
            const int holding = FindLineOf(*range);
            // If no line holds the range, the paragraph's first line is shown first.
            m_firstVisible = holding < 0 ? linesBefore : holding;
            for (int index = linesBefore; index < m_firstVisible; ++index) {
                const CBox box = LineAt(index)->GetBox();
                // Lines above the first visible one do not fill the window. If a paragraph of four
                // lines of 20 has the range in its third, 40 of its 80 are taken off, and a window
                // of 100 needs 60 more.
                runningHeight -= box.height + box.depth;
            }
            first = false;
        }
        if (page && page->BuildsPages() && m_lines.GetCount() > 0 && LineAt(m_lines.GetCount() - 1)->EndsPage())
            break;
        if (runningHeight >= windowHeight)
            break;
        // Moving on comes after both stop tests, so `textEnded` is set only when the window still
        // had room and no paragraph was left.
        if (!cursor.MoveNext()) {
            textEnded = true;
            break;
        }
    }
    // A line that crosses a page's bottom waits for the next page: the page ends with the line before it.
    CVisibleReport wholeLines;
    wholeLines.excludePartial = true;
    UpdateLastVisible(page && page->BuildsPages() ? &wholeLines : nullptr);
    cursor.TrimCache();
    CountParagraphsAround();
    // The text has ended for the page only if the last laid line is shown too; a line held back
    // still needs another page.
    if (page && textEnded && m_lastVisible == m_lines.GetCount() - 1)
        page->SetTextEnded();
}

// Finds the last line that shows in the window, starting at m_firstVisible. An empty list or a
// negative first index sets both indexes to -1.
void CParaBlock::UpdateLastVisible(CVisibleReport* report) {
    const int count = m_lines.GetCount();
    if (count == 0 || m_firstVisible < 0) {
        m_firstVisible = m_lastVisible = -1;
        if (report)
            report->usedHeight = 0;
        return;
    }
    const int32_t windowHeight = WindowHeight();
    int32_t used = 0;
    m_lastVisible = count - 1;
    for (int index = m_firstVisible; index < count; ++index) {
        // A line that begins at the window's bottom edge shows nothing.
        if (used >= windowHeight && index > m_firstVisible) {
            m_lastVisible = index - 1;
            break;
        }
        const int32_t extent = LineAt(index)->GetExtent(false);
        if (used + extent > windowHeight) {
            // With a window of 100 and lines of 40, 40 and 30, the third is cut off at 110:
            // normally it is the last visible line, but with excludePartial the second is, and the
            // used height is 80. The first line is kept even if it is too tall, so that a page
            // holds at least one line.
            if (report && report->excludePartial && index > m_firstVisible) {
                m_lastVisible = index - 1;
            } else {
                m_lastVisible = index;
                used += extent;
            }
            break;
        }
        used += extent;
    }
    if (report)
        report->usedHeight = used;
}

// Counts the paragraphs before the first visible line's and after the last visible one's. Laid
// lines outside the window do not count as shown. Both counts stay 0 when the position is unknown.
void CParaBlock::CountParagraphsAround() {
    m_paragraphsBefore = m_paragraphsAfter = 0;
    CBlockLine* first = LineAt(m_firstVisible);
    if (!first || !first->GetStartPosition() || !first->GetStartPosition()->GetCursor())
        return;
    CParaCursor cursor(*first->GetStartPosition()->GetCursor());
    int ordinal = 0;
    int paragraphs = 0;
    if (!cursor.GetOrdinal(ordinal, paragraphs))
        return;
    // Several lines can belong to one paragraph, so the set counts each paragraph once. With ten
    // paragraphs, the first visible line in the fourth and two paragraphs shown, 3 lie before and
    // 10 - 2 - 3 = 5 after.
    std::set<const CTexParagraphImpl*> shown;
    for (int index = m_firstVisible; index <= m_lastVisible; ++index)
        shown.insert(LineAt(index)->GetParagraph());
    m_paragraphsBefore = ordinal - 1;
    m_paragraphsAfter = paragraphs - static_cast<int>(shown.size()) - m_paragraphsBefore;
}

int CParaBlock::GetScrollInfo(int& position, int& end, int& total) const {
    position = m_firstVisible + LINES_PER_PARAGRAPH * m_paragraphsBefore;
    end = m_lastVisible + LINES_PER_PARAGRAPH * m_paragraphsAfter;
    const int estimated = LINES_PER_PARAGRAPH * (m_paragraphsBefore + m_paragraphsAfter);
    total = m_lines.GetCount() + estimated;
    return estimated;
}

// Deletes whole paragraphs from the head once more than `limit` lines lie above the window, and
// answers the number of lines deleted. The first visible line's paragraph is kept, including its
// lines above the window.
int CParaBlock::TrimHead(int limit) {
    CBlockLine* firstVisible = LineAt(m_firstVisible);
    if (!firstVisible || m_firstVisible <= limit)
        return 0;
    const CTexParagraphImpl* kept = firstVisible->GetParagraph();
    int deleted = 0;
    for (;;) {
        // The head paragraph's lines: removed whole, only while the margin stays.
        const CTexParagraphImpl* paragraph = LineAt(0)->GetParagraph();
        int lines = 0;
        while (lines < m_firstVisible - deleted && LineAt(lines)->GetParagraph() == paragraph)
            ++lines;
        // m_firstVisible is corrected only after the loop, so `deleted` is taken off here. With 30
        // lines above and head paragraphs of 12 lines, the first may go if TRIM_MARGIN is at most
        // 18, the second if it is at most 6.
        if (paragraph == kept || m_firstVisible - deleted - lines < TRIM_MARGIN)
            break;
        m_lines.SeekIndex(0);
        for (int n = 0; n < lines; ++n) {
            m_lines.DeleteCurrent();
            m_lines.Next();
        }
        deleted += lines;
        if (m_lines.GetCount() < limit)
            break;
    }
    m_firstVisible -= deleted;
    m_lastVisible -= deleted;
    if (deleted > 0)
        InvalidateCaretLine();
    return deleted;
}

// The counterpart of TrimHead for the lines below the window. Nothing before the visible lines
// changes, so their indexes stay.
int CParaBlock::TrimTail(int limit) {
    CBlockLine* lastVisible = LineAt(m_lastVisible);
    if (!lastVisible || m_lines.GetCount() - 1 - m_lastVisible <= limit)
        return 0;
    const CTexParagraphImpl* kept = lastVisible->GetParagraph();
    int deleted = 0;
    for (;;) {
        const int count = m_lines.GetCount();
        const CTexParagraphImpl* paragraph = LineAt(count - 1)->GetParagraph();
        int lines = 0;
        while (lines < count - 1 - m_lastVisible && LineAt(count - 1 - lines)->GetParagraph() == paragraph)
            ++lines;
        if (paragraph == kept || count - 1 - m_lastVisible - lines < TRIM_MARGIN)
            break;
        for (int n = 0; n < lines; ++n) {
            // The last index is looked up again each time, as every deletion shortens the list.
            m_lines.SeekIndex(m_lines.GetCount() - 1);
            m_lines.DeleteCurrent();
        }
        InvalidateCaretLine();
        deleted += lines;
        if (m_lines.GetCount() < limit)
            break;
    }
    return deleted;
}

void CParaBlock::TrimLines(CParaCursor& cursor, int limit) {
    // The head goes first: TrimTail then measures from the m_lastVisible that TrimHead has
    // shifted.
    TrimHead(limit);
    TrimTail(limit);
    cursor.TrimCache();
    CountParagraphsAround();
}

// Whether the range lies between the first laid line's start and the last one's end.
bool CParaBlock::IsRangeInLaidLines(const CEditRange& range) {
    const int count = m_lines.GetCount();
    if (count == 0 || m_firstVisible < 0)
        return false;
    const CDisplayPosition* start = LineAt(0)->GetStartPosition();
    if (!start || !start->IsAtOrBefore(range))
        return false;
    const CDisplayPosition* end = LineAt(count - 1)->GetEndPosition();
    // If the last line's end cannot be used as a bound, the answer is yes. RebuildAround still
    // asks FindLineOf, whose -1 then leads to a rebuild.
    if (!end || !end->GetParagraph() || !end->GetParagraph()->IsLineStartValid(end->GetLineStart()))
        return true;
    return range.IsAtOrBeforePosition(*end);
}
