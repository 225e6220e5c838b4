/*
 * Turns points in a formatted line into positions in the paragraph's content and stores them in
 * marks. A line is given by two line-start handles, its own and the next line's. HitTestLine and
 * HitTestLineAtX both run through HitTestAt, which tries the line's right end through
 * LineEndForClick and otherwise asks m_root. SelectAtPoint and FindInLine let m_root pick the
 * range or position and change their marks only when one was found.
 */
#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/paragraph.h"
#include "editing/tex_paragraph.h"

#include <algorithm>

// Works on a copy of the next line's start and backs up over the blanks before it. With 5
// children, a next start at top-level index 5 becomes 4 and is returned at once.
std::unique_ptr<CPositionPath> CTexParagraphImpl::LineEndForClick(const CPositionPath* lineStart,
                                                                  const CPositionPath& next) {
    std::unique_ptr<CPositionPath> end = next.Clone();
    const int count = m_root->GetChildCount();
    if (!end->GetDeeper() && end->GetIndex() >= count) {
        // Behind the paragraph-end object: the caret stands before it.
        end->SetIndex(count - 1);
        return end;
    }
    CPositionPath* deepest = end.get();
    while (deepest->GetDeeper())
        deepest = deepest->GetDeeper();
    CDocObject* list = deepest->GetObject();
    const CLineBreakChars* chars = LineBreakCharsOf(this);
    while (deepest->GetIndex() > 0) {
        CDocObject* before = list->GetChildAt(deepest->GetIndex());
        if (!before || before->GetKind() != SPACE || !before->IsSpaceOrDisplay(list->GetMode(), chars))
            break;
        deepest->SetIndex(deepest->GetIndex() - 1);
        // On a line of nothing but blanks the end must stay behind the line's own start, so the
        // step that reached the start is undone. With the start at 3 and blanks up to 6, the end
        // stops at 4.
        if (lineStart && !end->IsAfter(*lineStart)) {
            deepest->SetIndex(deepest->GetIndex() + 1);
            break;
        }
    }
    return end;
}

// The point goes in as the click and comes out as the caret's point. The result is false, with the
// point untouched, only when there is no content or the handle names no mark.
bool CTexParagraphImpl::HitTestAt(int lineStart, int nextLineStart, CFormatState& state, int handle,
                                  const CBox& lineBox, DevicePoint& point, bool atX) {
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark)
        return false;
    mark->SetCaretPoint(DevicePoint());
    mark->SetCaretBox({lineBox.height, lineBox.depth, 0});
    const CLineStart* start = m_lineStarts.Get(lineStart);
    const CPositionPath* startPath = start ? start->GetPath() : nullptr;
    AnchorAtLineStart(*mark, startPath);
    const auto lineStartCopy = [&] {
        return startPath ? startPath->Clone() : std::make_unique<CPositionPath>(m_root.get(), 0);
    };
    if (m_root->IsEmpty()) {
        mark->SetPath(lineStartCopy());
        mark->SetMarkFlags(CPositionMark::MARK_PLACED_AT_X);
        point = mark->GetCaretPoint();
        return true;
    }
    const uint16_t placed = atX ? CPositionMark::MARK_PLACED_AT_X : CPositionMark::MARK_PLACED;
    // A click near the right margin, right of the line's last item, goes to the line's end.
    const CPositionPath* next = LineStartPath(nextLineStart);
    if (next && point.x >= lineBox.width * 9 / 10) {
        std::unique_ptr<CPositionPath> end = LineEndForClick(startPath, *next);
        const int32_t offset = OffsetBetween(startPath, end.get(), state).x;
        if (point.x >= offset) {
            mark->SetCaretPoint({offset, 0});
            CBox box;
            if (end->GetInnermostListBox(box, state.GetView()) && box != CBox())
                mark->SetCaretBox(box);
            // Must come before the path is moved into the mark, since the move leaves end null.
            StartMathAt(*end, state);
            mark->SetPath(std::move(end));
            mark->SetMarkFlags(placed);
            point = mark->GetCaretPoint();
            return true;
        }
    }
    int32_t x = std::max(point.x, 0);
    int32_t rightX = 0;
    CBox box;
    std::unique_ptr<CPositionPath> hit = m_root->HitTest(x, startPath, state, point.y, atX ? 1 : 0, rightX, &box);
    mark->SetPath(hit ? std::move(hit) : lineStartCopy());
    mark->SetCaretPoint({rightX, 0});
    if (next && mark->GetPath()->IsEqual(*next) && !IsMarkOnLine(handle, lineStart, nextLineStart)) {
        // Past the line's last object (a frame on a line of its own, say) lies the next line's start, which that
        // line shows: the point stays on the line clicked, before the object.
        m_root->MoveCaret(*mark->GetPath(), DIRECTION_BACKWARD, 0, this);
        mark->SetCaretPoint({OffsetBetween(startPath, mark->GetPath(), state).x, 0});
    }
    if (start && start->GetValue() != 0) {
        // After a forced break the point is measured again when it is needed.
        mark->SetMarkFlags(0);
    } else {
        // The box from the hit test is used if it has a height or a depth, and a zero in either is
        // filled from the line: 12 and 0 on a line of 20 and 5 gives 12 and 5.
        CBox caret = box.height || box.depth ? box : mark->GetCaretBox();
        if (caret.height == 0)
            caret.height = lineBox.height;
        if (caret.depth == 0)
            caret.depth = lineBox.depth;
        mark->SetCaretBox(caret);
        mark->SetMarkFlags(CPositionMark::MARK_PLACED);
    }
    point = mark->GetCaretPoint();
    return true;
}

bool CTexParagraphImpl::HitTestLine(int lineStart, int nextLineStart, CFormatState& state, int mark,
                                    const CBox& lineBox, DevicePoint& point) {
    return HitTestAt(lineStart, nextLineStart, state, mark, lineBox, point, false);
}

// On failure x comes back as it went in, because HitTestAt leaves before it writes the point.
bool CTexParagraphImpl::HitTestLineAtX(int lineStart, int nextLineStart, CFormatState& state, int mark,
                                       const CBox& lineBox, int32_t& x) {
    DevicePoint point{x, 0};
    const bool placed = HitTestAt(lineStart, nextLineStart, state, mark, lineBox, point, true);
    x = point.x;
    return placed;
}

// The content's answer is returned even when a missing path or mark keeps both marks as they were;
// the marks change together or not at all.
int16_t CTexParagraphImpl::SelectAtPoint(int lineStart, int first, int second, CFormatState& state, DevicePoint point) {
    if (!m_root)
        return 0;
    std::unique_ptr<CPositionPath> from;
    std::unique_ptr<CPositionPath> to;
    const int answer = m_root->GetItemRangeAt(point, LineStartPath(lineStart), state, m_root->GetMode(), from, to);
    CPositionMark* a = Mark(first);
    CPositionMark* b = Mark(second);
    if (answer != 0 && from && to && a && b) {
        a->SetPath(std::move(from));
        a->SetMarkFlags(0);
        b->SetPath(std::move(to));
        b->SetMarkFlags(0);
    }
    return static_cast<int16_t>(answer);
}

bool CTexParagraphImpl::FindInLine(int lineStart, int nextLineStart, int handle, CFormatState& state, int value,
                                   int32_t& offset, int flags) {
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark)
        return false;
    const CPositionPath* start = LineStartPath(lineStart);
    std::unique_ptr<CPositionPath> found;
    if (!m_root->FindInRange(start, LineStartPath(nextLineStart), found, state, value, offset, flags) || !found)
        return false;
    mark->SetPath(std::move(found));
    // The second path keeps the start of the line searched, or position 0 of the content when the
    // handle gives no start.
    mark->SetSecondPath(start ? start->Clone() : std::make_unique<CPositionPath>(m_root.get(), 0));
    return true;
}
