/*
 * Places marks at the ends of a line and decides which line a mark belongs to. The position
 * between two lines is both the end of one and the start of the next, so the methods consult
 * OpensWithForcedBreak, which gives it to the earlier line when the later one opens with a forced
 * break. The placing methods change a mark's path and flags, while the tests only compare paths.
 */
#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "editing/tex_paragraph.h"

// The stored value alone does not decide: the object behind the start must also answer with a
// penalty of PENALTY_FORCE or lower. A true answer guarantees that the line start has a path.
bool CTexParagraphImpl::OpensWithForcedBreak(const CLineStart& lineStart) const {
    if (lineStart.GetValue() != CLineStart::AFTER_FORCED_BREAK || !lineStart.GetPath())
        return false;
    CDocObject* first = lineStart.GetPath()->GetObjectAfter();
    return first && first->GetPenaltyBefore(LineBreakCharsOf(this)) <= PENALTY_FORCE;
}

void CTexParagraphImpl::PlaceMarkAtLine(int lineStart, int nextLineStart, bool atEnd, int handle, CFormatState& state) {
    CPositionMark* mark = Mark(handle);
    const CLineStart* start = m_lineStarts.Get(lineStart);
    if (!m_root || !mark || !mark->GetPath())
        return;
    const CPositionPath* startPath = start ? start->GetPath() : nullptr;
    if (atEnd) {
        const CLineStart* next = m_lineStarts.Get(nextLineStart);
        if (!next || !next->GetPath())
            return;
        mark->SetPath(next->GetPath()->Clone());
        // Into the line, unless the next line opens with a forced break: its start ends this line.
        if (!OpensWithForcedBreak(*next))
            m_root->MoveCaret(*mark->GetPath(), DIRECTION_BACKWARD, 0, this);
        AnchorAtLineStart(*mark, startPath);
        mark->SetCaretPoint({OffsetBetween(startPath, mark->GetPath(), state).x, 0});
        mark->SetMarkFlags(CPositionMark::MARK_POINT_SET);
        return;
    }
    mark->SetCaretPoint(DevicePoint());
    mark->SetMarkFlags(CPositionMark::MARK_POINT_SET);
    const CPositionPath* path = mark->GetPath();
    const bool beforeEnd = path->GetDeeper() || path->GetIndex() < m_root->GetChildCount();
    // Only a mark already at that start moves past the break; one elsewhere is put at the start
    // below. Reading startPath is possible here because OpensWithForcedBreak is tested first.
    if (path->GetIndex() != 0 && beforeEnd && start && OpensWithForcedBreak(*start) && path->IsEqual(*startPath)) {
        // Past the forced break the line opens with.
        m_root->MoveCaret(*mark->GetPath(), DIRECTION_FORWARD, 0, this);
        return;
    }
    mark->SetPath(startPath ? startPath->Clone() : std::make_unique<CPositionPath>(m_root.get(), 0));
    AnchorAtLineStart(*mark, startPath);
    // The caret belongs behind a lead-in, at index 1 and at an x equal to its width. Without a
    // valid box that width is not known, so the flags are cleared and the point no longer counts
    // as set.
    if (!mark->GetPath()->GetDeeper() && mark->GetPath()->GetIndex() == 0 && !m_root->IsEmpty()) {
        if (CLeadin* leadIn = LeadingLeadin()) {
            mark->GetPath()->SetIndex(1);
            if (leadIn->IsBoxValid(state.GetView(), false))
                mark->SetCaretPoint({leadIn->GetCachedWidth(state.GetView()), 0});
            else
                mark->SetMarkFlags(0);
        }
    }
}

// Returns the number of children, or 0 without content or mark. The second path stays at the line
// start even when the first moves on.
int CTexParagraphImpl::SetMarkToLineStart(int handle, int lineStart, int nextLineStart) {
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark)
        return 0;
    const CPositionPath* start = LineStartPath(lineStart);
    const auto startCopy = [&] { return start ? start->Clone() : std::make_unique<CPositionPath>(m_root.get(), 0); };
    mark->SetPath(startCopy());
    mark->SetSecondPath(startCopy());
    if (nextLineStart && !IsMarkOnLine(handle, lineStart, nextLineStart))
        m_root->MoveCaret(*mark->GetPath(), DIRECTION_FORWARD, 0, this);
    CPositionPath* path = mark->GetPath();
    // The position behind the last child becomes the one before it: with 5 children, index 5 turns
    // into 4.
    if (!path->GetDeeper() && path->GetIndex() >= m_root->GetChildCount())
        path->SetIndex(m_root->GetChildCount() - 1);
    mark->SetMarkFlags(0);
    return m_root->GetChildCount();
}

// A line runs from its start up to, but not including, the next start: with starts 3 and 8 it
// holds 3 to 7. If the line at 3 opens with a forced break, 3 drops out; if the one at 8 does, or
// 8 is the paragraph's end, 8 is in. A missing line start gives true before the mark is looked up.
bool CTexParagraphImpl::IsMarkOnLine(int handle, int lineStart, int nextLineStart) {
    const CLineStart* start = m_lineStarts.Get(lineStart);
    if (!start || !start->GetPath())
        return true;
    const CPositionMark* mark = Mark(handle);
    if (!mark || !mark->GetPath() || !m_root)
        return false;
    const CPositionPath& k = *mark->GetPath();
    const CPositionPath& l = *start->GetPath();
    if (!k.GetDeeper() && !l.GetDeeper() && k.GetIndex() == 0 && l.GetIndex() == 0)
        return true;
    // At the line start, unless the line opens with a forced break: that position ends the line before.
    const bool fromStart = k.IsAfter(l) || (k.IsEqual(l) && !OpensWithForcedBreak(*start));
    const CLineStart* next = m_lineStarts.Get(nextLineStart);
    if (!next || !next->GetPath())
        return fromStart;
    const CPositionPath& m = *next->GetPath();
    const bool atParagraphEnd = !m.GetDeeper() && m.GetIndex() == m_root->GetChildCount();
    return fromStart && (k.IsBefore(m) || (k.IsEqual(m) && (atParagraphEnd || OpensWithForcedBreak(*next))));
}

// On equal positions this is true at index 0, at an end or before a forced break.
// IsLineStartBeforeMark is true in the first two cases as well, so the two tests are not simple
// opposites; both are also false when a path is missing.
bool CTexParagraphImpl::IsMarkBeforeLineStart(int handle, int lineStart) {
    const CLineStart* start = m_lineStarts.Get(lineStart);
    const CPositionMark* mark = Mark(handle);
    if (!start || !start->GetPath() || !mark || !mark->GetPath())
        return false;
    const CPositionPath& l = *start->GetPath();
    if (mark->GetPath()->IsBefore(l))
        return true;
    if (!mark->GetPath()->IsEqual(l))
        return false;
    return l.GetIndex() == 0 || l.IsAtEnd() || OpensWithForcedBreak(*start);
}

bool CTexParagraphImpl::IsLineStartBeforeMark(int lineStart, int handle) {
    const CLineStart* start = m_lineStarts.Get(lineStart);
    const CPositionMark* mark = Mark(handle);
    if (!start || !start->GetPath() || !mark || !mark->GetPath())
        return false;
    const CPositionPath& k = *mark->GetPath();
    if (start->GetPath()->IsBefore(k))
        return true;
    if (!start->GetPath()->IsEqual(k))
        return false;
    return !(k.GetIndex() != 0 && !k.IsAtEnd() && OpensWithForcedBreak(*start));
}
