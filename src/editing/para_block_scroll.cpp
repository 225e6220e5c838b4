/*
 * Moves the window of visible lines over the block's laid-out lines, laying out further paragraphs
 * when a scroll reaches either end. ScrollForward and ScrollBack pick an amount, shift
 * m_firstVisible or the offset inside a tall line, move or invalidate the screen, and finish in
 * SettleAfterScroll. ScrollToVirtualLine, RebuildAround and EnsureCaretVisible turn a scroll bar
 * line, an edit range or a caret into such scrolls; the first two rebuild the block when their
 * target is not laid out. m_firstVisible and m_lastVisible are indexes into m_lines, so they must
 * shift whenever lines enter or leave at its head.
 */
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "editing/block_line.h"
#include "editing/busy_scope.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tex_paragraph.h"
#include "storage/doc_content.h"
#include "storage/para_cursor.h"

#include <algorithm>

namespace {

// Whether the document has a paragraph after the line's.
bool HasParagraphAfter(const CBlockLine& line) {
    const CParaCursor* at = line.GetStartPosition() ? line.GetStartPosition()->GetCursor() : nullptr;
    if (!at)
        return false;
    // The step is tried on a copy, so the line's own cursor stays on its paragraph.
    CParaCursor cursor(*at);
    return cursor.MoveNext();
}

} // namespace

// Scrolls inside one line by changing its offset, without touching m_firstVisible. On success
// `amount` holds the distance moved, positive in both directions; on false the offset is unchanged
// but `amount` has been overwritten.
bool CParaBlock::ScrollWithinLine(bool forward, CBlockLine& line, int32_t& amount) {
    const int32_t window = WindowHeight();
    const int32_t step = window >> 1;
    const int32_t offset = line.GetScrollOffset();
    // A line not yet scrolled within is entered from below: its bottom part comes into view.
    int32_t from = offset;
    if (forward) {
        const int32_t below = line.GetExtent(false) - window - offset;
        // The usual step is half a window, but a remainder under three quarters of a window is
        // taken at once, so that no sliver is left for another scroll. With a window of 100, 70
        // hidden units are scrolled in one go, while 80 give a step of 50 and leave 30.
        amount = below < step + step / 2 ? below : step;
    } else if (offset == 0) {
        amount = window;
        from = line.GetExtent(false);
    } else {
        amount = offset < step + step / 2 ? offset : step;
    }
    const int32_t grid = std::max<int32_t>(m_grid, 1);
    // Rounding down to the grid can bring a small step to 0, which then counts as no movement. A
    // line of 250 entered from below with a window of 100 and a grid of 8 moves 96 and gets the
    // offset 154.
    amount -= amount % grid;
    if (amount <= 0)
        return false;
    line.SetScrollOffset(forward ? from + amount : from - amount);
    InvalidateCaretLine();
    return true;
}

// Lays out the paragraph after the last laid line and leaves `cursor` on it. Indexes of existing
// lines stay valid, since the new lines go at the end; false means that there is nothing to append
// to or the document has ended.
bool CParaBlock::AppendNextParagraph(CFormatState& state, CParaCursor& cursor) {
    const CBlockLine* tail = LineAt(m_lines.GetCount() - 1);
    if (!tail || !tail->GetStartPosition() || !tail->GetStartPosition()->GetCursor())
        return false;
    cursor = *tail->GetStartPosition()->GetCursor();
    if (!cursor.MoveNext())
        return false;
    int32_t height = 0;
    LayoutParagraph(state, cursor, PLACE_AT_END, height, false, nullptr, nullptr, 0);
    // Only a running estimate: CountParagraphsAround works the count out again once the scroll has
    // settled.
    m_paragraphsAfter = std::max(0, m_paragraphsAfter - 1);
    return true;
}

// Lays out the paragraph before the first laid line and answers how many lines that added, 0 at
// the document's start.
int CParaBlock::InsertPreviousParagraph(CFormatState& state, CParaCursor& cursor) {
    const CBlockLine* head = LineAt(0);
    if (!head || !head->GetStartPosition() || !head->GetStartPosition()->GetCursor())
        return 0;
    cursor = *head->GetStartPosition()->GetCursor();
    if (!cursor.MovePrevious())
        return 0;
    const int before = m_lines.GetCount();
    int32_t height = 0;
    LayoutParagraph(state, cursor, PLACE_AT_HEAD, height, false, nullptr, nullptr, 0);
    const int added = m_lines.GetCount() - before;
    m_firstVisible += added;
    m_lastVisible += added;
    m_paragraphsBefore = std::max(0, m_paragraphsBefore - 1);
    return added;
}

// Shifts the picture already on the screen and paints the uncovered strip at once. `origin` is the
// window's top left corner and y grows upwards, hence the subtraction for the bottom; forward
// scrolls pass a positive `dy`, back scrolls a negative one.
void CParaBlock::ScrollScreen(CFormatState& state, int32_t dy, DevicePoint origin) {
    COutputDevice& device = *state.GetOutputDevice();
    device.ScrollArea(state.GetView(), origin, {origin.x + m_width, origin.y - WindowHeight()}, 0, dy, true);
    device.UpdateWindow(state.GetView());
}

// Scrolls towards the document's end. Type 1 brings more of the last visible line into view, type
// 2 passes `count` lines at the top, and other types move by a page. `partial` lets types 1 and 2
// stop inside a line taller than the window; a page scroll does so regardless. False means that
// nothing moved.
bool CParaBlock::ScrollForward(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int type, int count,
                               bool partial) {
    CBlockLine* last = LineAt(m_lastVisible);
    if (!last || m_firstVisible < 0)
        return false;
    CBusyScope busy(m_messages);
    const int32_t window = WindowHeight();
    // At the document's end scrolling goes on until the last line stands alone in the window and
    // fits it.
    if (m_firstVisible == m_lastVisible && m_lastVisible == m_lines.GetCount() - 1 && !HasParagraphAfter(*last) &&
        last->GetExtent(false) <= window)
        return false;
    int32_t aboveLast = 0;
    for (int index = m_firstVisible; index < m_lastVisible; ++index)
        aboveLast += LineAt(index)->GetExtent(false);

    CBlockLine& first = *LineAt(m_firstVisible);
    int32_t amount = 0;
    bool within = false;
    if (type == 1) {
        last = LineAt(m_lastVisible);
        const int32_t extent = last->GetExtent(false);
        if (last->GetScrollOffset() > 0 || m_firstVisible == m_lastVisible) {
            amount = extent - last->GetScrollOffset();
        } else {
            // Counts what the window's bottom cuts off the last line, or the whole line when
            // nothing is cut off. With a window of 100 and visible lines of 40, 40 and 50, `below`
            // is 30; a following line of 30 is under half a window and raises the amount to 60.
            // The whole-line loop further down then passes both lines of 40 and moves 80.
            const int32_t below = extent + aboveLast - window;
            amount = below > 0 ? below : extent;
        }
        if (const CBlockLine* next = LineAt(m_lastVisible + 1); next && next->GetExtent(false) < window / 2)
            amount += next->GetExtent(false);
        // The amount is held to the height above the last visible line, so that a short next line
        // does not push the last one out.
        if (aboveLast > 0)
            amount = std::min(amount, aboveLast);
        within = partial && amount > window && ScrollWithinLine(true, *last, amount);
    } else if (type == 2) {
        if (count == 1 && partial && first.GetExtent(false) > window)
            within = ScrollWithinLine(true, first, amount);
        // The sum stops at the last laid line, even if `count` asks for more.
        for (int index = m_firstVisible; !within && index < m_firstVisible + count && LineAt(index); ++index)
            amount += LineAt(index)->GetExtent(false) - LineAt(index)->GetScrollOffset();
    } else if (m_firstVisible != m_lastVisible) {
        // A page scroll makes the last visible line the first one, so that a line cut off at the
        // bottom is read again from its top.
        amount = aboveLast - first.GetScrollOffset();
    } else {
        within = first.GetExtent(false) > window && ScrollWithinLine(true, first, amount);
        if (!within)
            amount = first.GetExtent(false) - first.GetScrollOffset();
    }

    bool added = false;
    if (!within) {
        // The first visible line advances over whole lines, so that the window's top stays at a line's top and the
        // screen moves as far as the lines did.
        const int32_t target = amount + first.GetScrollOffset();
        int32_t passed = 0;
        // `passed` counts full line heights from the first line's top, including the part already
        // scrolled away, so the offset is added to the target and taken off again afterwards. A
        // line of 150 with offset 50 and an amount of 100 gives a target of 150, and the screen
        // moves by 100.
        const int32_t offset = first.GetScrollOffset();
        while (passed < target) {
            // The first visible line may only advance if another line follows it. When no
            // paragraph can be appended, the loop keeps what it has passed so far and the scroll
            // is shorter than asked.
            if (m_firstVisible + 1 >= m_lines.GetCount()) {
                if (!AppendNextParagraph(state, cursor))
                    break;
                added = true;
            }
            CBlockLine& line = *LineAt(m_firstVisible);
            passed += line.GetExtent(false);
            // A line left behind loses its offset, so that scrolling back to it later shows it
            // from its top.
            line.SetScrollOffset(0);
            ++m_firstVisible;
        }
        amount = passed - offset;
        if (amount <= 0)
            return false;
    }
    // The first visible line changed, and with it where every line lies and which are shown.
    InvalidateCaretLine();
    if (type == 1 || type == 2)
        ScrollScreen(state, amount, origin);
    else
        state.GetOutputDevice()->InvalidateAll(state.GetView());

    // The window is filled again below.
    int32_t filled = 0;
    for (int index = m_firstVisible;; ++index) {
        if (index >= m_lines.GetCount()) {
            if (!AppendNextParagraph(state, cursor))
                break;
            added = true;
        }
        filled += LineAt(index)->GetExtent(false);
        if (filled >= window)
            break;
    }
    SettleAfterScroll(cursor, added);
    return true;
}

// Scrolls towards the document's start, with the types of ScrollForward. The paragraph before is
// laid out when m_firstVisible is 0; InsertPreviousParagraph then raises the index, which makes
// the decrement that follows valid.
bool CParaBlock::ScrollBack(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int type, int count,
                            bool partial) {
    if (!LineAt(m_firstVisible))
        return false;
    CBusyScope busy(m_messages);
    COutputDevice& device = *state.GetOutputDevice();
    // Outstanding painting is finished first, since ScrollScreen moves the pixels as they stand.
    if (type == 1)
        device.UpdateWindow(state.GetView());
    const int32_t window = WindowHeight();
    int32_t amount = 0;
    bool within = false;
    bool added = false;
    CBlockLine& first = *LineAt(m_firstVisible);
    if (type == 1 || type == 2) {
        if (first.GetScrollOffset() > 0) {
            if (count == 1 && partial) {
                within = ScrollWithinLine(false, first, amount);
            } else {
                // Without a partial step, the hidden top of the first line is uncovered in
                // addition to the `count` lines.
                amount += first.GetScrollOffset();
                first.SetScrollOffset(0);
            }
        }
        for (int n = 0; !within && n < count; ++n) {
            if (m_firstVisible == 0) {
                if (InsertPreviousParagraph(state, cursor) == 0)
                    break;
                added = true;
            }
            --m_firstVisible;
            amount += LineAt(m_firstVisible)->GetExtent(false);
        }
    } else if (first.GetScrollOffset() > 0 && first.GetExtent(false) > window) {
        within = ScrollWithinLine(false, first, amount);
    } else {
        // Takes whole lines for as long as their sum fits the window. With a window of 100 and
        // previous lines of 30, 50 and 40, two lines are taken for 80, because the third would
        // make it 120.
        for (;;) {
            if (m_firstVisible == 0) {
                if (InsertPreviousParagraph(state, cursor) == 0)
                    break;
                added = true;
            }
            CBlockLine& previous = *LineAt(m_firstVisible - 1);
            const int32_t extent = previous.GetExtent(false);
            if (amount + extent > window) {
                // A line taller than the window is shown from its bottom part.
                if (amount == 0) {
                    --m_firstVisible;
                    within = ScrollWithinLine(false, previous, amount);
                }
                break;
            }
            --m_firstVisible;
            amount += extent;
        }
    }
    if (amount <= 0 && !within)
        return false;
    InvalidateCaretLine();
    if (type == 1 || type == 2)
        ScrollScreen(state, -amount, origin);
    else
        device.InvalidateAll(state.GetView());
    SettleAfterScroll(cursor, added);
    return true;
}

// Discards the laid lines and builds the block again from the cursor's paragraph. The indexes,
// counts and pending redraw described the discarded lines, so they are cleared before Build sets
// new ones.
void CParaBlock::RebuildFrom(CFormatState& state, CParaCursor& cursor, const CEditRange& range) {
    while (m_lines.SeekIndex(0))
        m_lines.DeleteCurrent();
    m_firstVisible = m_lastVisible = -1;
    m_paragraphsBefore = m_paragraphsAfter = 0;
    m_redrawPending = false;
    m_pendingLine = -1;
    InvalidateCaretLine();
    Build(state, cursor, &range, 0, false, nullptr);
}

// Goes to a line in the numbering of GetScrollInfo, where each paragraph before counts as
// LINES_PER_PARAGRAPH lines. Answers true only if the block was rebuilt; a scroll over laid lines
// answers false, as does a target that cannot be reached.
bool CParaBlock::ScrollToVirtualLine(CFormatState& state, CParaCursor& cursor, DevicePoint& origin, int line) {
    const int laid = line - LINES_PER_PARAGRAPH * m_paragraphsBefore;
    const int count = m_lines.GetCount();
    if (laid >= 0 && laid < count && m_firstVisible >= 0) {
        if (laid > m_firstVisible)
            ScrollForward(state, cursor, origin, 2, laid - m_firstVisible, false);
        else if (laid < m_firstVisible)
            ScrollBack(state, cursor, origin, 2, m_firstVisible - laid, false);
        return false;
    }
    const CBlockLine* anchor = LineAt(laid < 0 ? 0 : count - 1);
    if (!anchor || !anchor->GetStartPosition() || !anchor->GetStartPosition()->GetCursor())
        return false;
    cursor = *anchor->GetStartPosition()->GetCursor();
    int steps = 0;
    if (laid < 0) {
        while (cursor.MovePrevious()) {
        }
        // Counted from the document's first paragraph; a zero or negative result leaves the cursor
        // there.
        steps = line / LINES_PER_PARAGRAPH - 1;
    } else {
        // The lines beyond the laid ones, not beyond the block's start, give the paragraphs to step over.
        steps = (laid - count) / LINES_PER_PARAGRAPH;
    }
    for (int n = 0; n < steps && cursor.MoveNext(); ++n) {
    }
    auto* paragraph = dynamic_cast<CTexParagraphImpl*>(cursor.GetParagraph());
    cursor.ReleaseParagraph();
    if (!paragraph)
        return false;
    const CEditRange range(&cursor, paragraph, m_editorId);
    RebuildFrom(state, cursor, range);
    return true;
}

// Brings the range's line into view, by scrolling if it is laid out and by rebuilding otherwise.
// True means rebuilt; false covers both a scroll and no change. The scrolls pass `partial` as
// false and so move over whole lines.
bool CParaBlock::RebuildAround(CFormatState& state, CParaCursor& cursor, const CEditRange& range, DevicePoint& origin,
                               int mode, int kind) {
    CBusyScope busy(m_messages);
    const int line = kind == REBUILD_ALWAYS || !IsRangeInLaidLines(range) ? -1 : FindLineOf(range);
    if (line < 0) {
        if (!range.GetCursor())
            return false;
        cursor = *range.GetCursor();
        state.GetOutputDevice()->FillBackground(state.GetView(), origin,
                                                {origin.x + m_width, origin.y - WindowHeight()});
        RebuildFrom(state, cursor, range);
        return true;
    }
    if (kind == REBUILD_MAKE_FIRST) {
        if (line == m_firstVisible)
            return false;
        if (line == m_firstVisible + 1) {
            ScrollForward(state, cursor, origin, mode, 1, false);
            return false;
        }
        if (line == m_firstVisible - 1) {
            ScrollBack(state, cursor, origin, 2, 1, false);
            return false;
        }
    }
    if (line == m_lastVisible) {
        DevicePoint point;
        CBox box;
        const int32_t below = GetCaretPlacement(range, point, box) == PLACEMENT_KNOWN ? point.y : 0;
        // An unknown placement counts as y 0, so that only a line taller than the window is
        // scrolled. With a window of 100, y at -30 and a line of 80, 70 is less than 80 and the
        // block scrolls.
        if (WindowHeight() + below < LineAt(line)->GetExtent(false))
            ScrollForward(state, cursor, origin, mode, 1, false);
    } else if (line == m_firstVisible - 1) {
        ScrollBack(state, cursor, origin, 1, 1, false);
    } else if (line < m_firstVisible) {
        ScrollBack(state, cursor, origin, 2, m_firstVisible - line, false);
    } else if (line > m_lastVisible) {
        ScrollForward(state, cursor, origin, 2, line - m_firstVisible, false);
    }
    return false;
}

// Scrolls one step at a time until the caret is in view, its side changes or no scroll is
// possible. Answers whether anything was scrolled.
bool CParaBlock::EnsureCaretVisible(CEditRange& range, CFormatState& state) {
    if (!range.GetCursor())
        return false;
    CBusyScope busy(m_messages);
    const int32_t window = WindowHeight();
    CParaCursor cursor(*range.GetCursor());
    // Scrolling moves what the view shows of the block.
    DevicePoint origin = ViewOrigin(state);
    int scrolled = 0;
    // The direction is taken from the first placement; the loop goes on while the caret stays on that side.
    int direction = 0;
    for (;;) {
        DevicePoint point;
        CBox box;
        const uint16_t status = GetCaretPlacement(range, point, box);
        if (!(status & 0x8000))
            break;
        // The whole caret is tested only when its box is usable and smaller than the window;
        // otherwise the point alone decides, as a taller caret would stick out wherever it stood.
        // With a window of 100, y 5 and depth 8 reach -3, which is below; y 95 and height 10 reach
        // 105, which is above.
        const bool fits = (status & 4) && box.height + box.depth < window;
        // Placements are kept in view coordinates: the window's bottom at 0, its top at its height.
        const bool below = fits ? point.y - box.depth < 0 : point.y < 0;
        const bool above = fits ? point.y + box.height > window : point.y > window;
        const int now = below ? 1 : above ? -1 : 0;
        // Stopping when the side changes keeps a step that overshoots from being scrolled back and
        // forth forever.
        if (now == 0 || (direction != 0 && now != direction))
            break;
        direction = now;
        const bool moved = direction > 0 ? ScrollForward(state, cursor, origin, 1, 1, true)
                                         : ScrollBack(state, cursor, origin, 1, 1, true);
        if (!moved)
            break;
        ++scrolled;
        // The placement is what the paragraph kept when it last drew the caret: until the window is painted
        // again it may still stand where it was, so the caret's line itself says when it is in view.
        DevicePoint line;
        // Going down, the line's bottom must have reached the window unless the line is already
        // first. With a window of 100 and an extent of 50, line.y at -40 gives -90 and ends the
        // loop, while -60 gives -110 and scrolls on.
        if (ContainsPosition(range, line, false) && (direction < 0 || m_caretLine == m_firstVisible ||
                                                     line.y - LineAt(m_caretLine)->GetExtent(false) >= -window))
            break;
    }
    if (scrolled > 1)
        state.GetOutputDevice()->InvalidateAll(state.GetView());
    return scrolled > 0;
}

// Must run after m_firstVisible is final, as the last visible line and the paragraph counts are
// derived from it. Lines are trimmed only when the scroll added some; TrimLines counts the
// paragraphs itself.
void CParaBlock::SettleAfterScroll(CParaCursor& cursor, bool added) {
    UpdateLastVisible(nullptr);
    if (added) {
        // The lines kept beyond the window are the document's paragraph cache setting, as its content reads it.
        const CDocContent* content = cursor.GetContent();
        TrimLines(cursor, CDocContent::CacheSizeSetting(content ? content->GetSettings() : nullptr));
    } else
        CountParagraphsAround();
}
