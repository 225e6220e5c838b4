#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/list_spacing.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"

#include <algorithm>

namespace {

// Puts the line back to the break point: every value of the snapshot, but the saved part of a trial line
// (other than its edge glue) and the list's measuring mode stay.
void TakeBack(CLineSpacingState& line, const CLineSpacingState& snapshot) {
    const CLineSpacingState current = line;
    line = snapshot;
    line.measureAll = current.measureAll;
    line.savedBox = current.savedBox;
    line.savedChanged = current.savedChanged;
    line.savedWidthA = current.savedWidthA;
    line.savedWidthBefore = current.savedWidthBefore;
    line.savedWidthAfter = current.savedWidthAfter;
    line.savedPendingGlue = current.savedPendingGlue;
    line.savedPendingWidth = current.savedPendingWidth;
    line.savedCarriedWidth = current.savedCarriedWidth;
    line.savedPendingFlags = current.savedPendingFlags;
    line.savedPendingBreak = current.savedPendingBreak;
}

bool IsParagraphLevel(const CDocObject& object) {
    const int32_t kind = object.GetKind();
    return kind == PARA || kind == TAGDRUN || kind == MATH;
}

bool HangsIntoMargin(CDocObject& object) {
    const int32_t kind = object.GetKind();
    return (kind == SPACE || kind == UBSPACE) && static_cast<CSpace&>(object).HangsIntoMargin();
}

bool IsParagraphFill(const CDocObject* object) {
    return object && (object->GetKind() == SPACE || object->GetKind() == UBSPACE) &&
           object->GetSubtype() == SPACE_PARAGRAPH_FILL;
}

// The end path at (list, index) without a deeper level.
void SetEnd(std::unique_ptr<CPositionPath>& end, CDocObject* list, int index) {
    if (!end)
        end = std::make_unique<CPositionPath>(list, index);
    end->SetIndex(index);
    end->DropDeeper();
}

} // namespace

// One list's share of a line: where the line stands in the list, the break point it goes back to when it
// overflows, and where and whether it ended. The steps run in the order of Break.
class CObjectList::CLineBreaker {
public:
    CLineBreaker(CObjectList& list, CLineBreakContext& context, CCachedBox& record, uint16_t style,
                 const CPositionPath* start, std::unique_ptr<CPositionPath>& end)
        : m_list(list), m_context(context), m_line(context.line), m_key(context.state.GetView()), m_record(record),
          m_start(start), m_end(end), m_paragraphLevel(list.IsParagraphOrRun()), m_isPara(list.GetKind() == PARA),
          m_childStyle(list.GetChildStyle(style)), m_first(start ? start->GetIndex() + 1 : 1), m_i(m_first),
          m_snapshot(context.line), m_entrySavedLeading(context.line.savedLeadingGlue),
          m_entrySavedTrailing(context.line.savedTrailingGlue), m_lineBreakChars(LineBreakCharsOf(context.paragraph)) {}

    bool Break() {
        Begin();
        if (m_start && m_start->GetDeeper())
            ContinueChildAtStart();
        PlaceChildren();
        const bool snapshotSaved = SettleEnd();
        if (m_ended && m_end)
            HideAtBreak();
        Close(snapshotSaved);
        return m_ended;
    }

private:
    int16_t& PenaltyBefore() { return m_context.penaltyBefore; }
    int16_t& PenaltyAfter() { return m_context.penaltyAfter; }
    uint8_t CharacterKind() const { return m_paragraphLevel ? 1 : 0; }

    // The line starts as an empty end path at the start; the break point is the line as it came in.
    void Begin() {
        SelectMathFont(&m_list, m_context.state, m_childStyle, true);
        m_end = std::make_unique<CPositionPath>(&m_list, m_i - 1);
        m_line.characterKind = CharacterKind();
        m_line.ResetGlue(false);
        m_line.ResetPending(false, false);
        m_commitsAllowed = PendingCommitsAllowed(m_context.state, m_paragraphLevel, m_context.paragraph);
    }

    // The previous line ended inside the child at the start: it continues first.
    void ContinueChildAtStart() {
        const int index = m_start->GetIndex();
        auto* child = dynamic_cast<CObjectList*>(m_list.GetChildAt(index));
        if (!child)
            return;
        std::unique_ptr<CPositionPath> childEnd;
        m_ended = child->BreakLine(m_context, m_childStyle, m_start->GetDeeper(), childEnd);
        if (m_ended) {
            if (childEnd) {
                SetEnd(m_end, &m_list, index);
                m_end->SetDeeper(std::move(childEnd));
            } else if (m_list.IsValidPosition(m_i - 2)) {
                SetEnd(m_end, &m_list, m_i - 2);
            } else {
                m_end.reset();
            }
        } else if (childEnd || m_line.continuesAfterList) {
            SetEnd(m_end, &m_list, index);
            if (childEnd)
                m_end->SetDeeper(std::move(childEnd));
            m_snapshot.RestoreFrom(m_line);
        }
    }

    // A break forced at the end of the previous line ends this one before its first child.
    void EndForcedBeforeFirst(CDocObject* previous, int count) {
        if (CDocObject* first = m_i <= count ? m_list.GetChildAt(m_i) : nullptr) {
            first->SetInParagraph(m_paragraphLevel);
            PenaltyBefore() = static_cast<int16_t>(first->GetPenaltyBefore(m_lineBreakChars));
        }
        if ((PenaltyBefore() <= PENALTY_FORCE || PenaltyAfter() <= PENALTY_FORCE) && m_end && m_line.itemCount > 0) {
            if (m_list.IsValidPosition(m_i - 1)) {
                SetEnd(m_end, &m_list, m_i - 1);
                m_ended = true;
            } else if (m_i - 1 != 0) {
                SetEnd(m_end, &m_list, m_i - 1);
            } else {
                m_end.reset();
            }
        }
        if (previous) {
            previous->SetInParagraph(m_paragraphLevel);
            if (previous->GetPenaltyBefore(m_lineBreakChars) <= PENALTY_FORCE)
                PenaltyBefore() = 0;
        }
    }

    // The children from the start until the line ends or the list does.
    void PlaceChildren() {
        const int count = m_list.m_count;
        CDocObject* previous = m_i >= 2 ? m_list.GetChildAt(m_i - 1) : nullptr;
        // The cursor now stands at or before the line's start. The line is laid out again from there at the end,
        // and the cursor is left there: the next edit and layout most likely fall on this line (the chain does not
        // change while the line is broken).
        m_lineCursorIndex = m_list.m_cursorIndex;
        m_lineCursorCell = m_list.m_cursorCell;
        if (!m_ended)
            EndForcedBeforeFirst(previous, count);
        CMeasureResult result;
        if (previous)
            result.Set(previous->GetInnerBox(m_key), 0, previous->GetAtomClass(0), previous->IsWord(0, 0));
        CDocObject* child = !m_ended && m_i <= count ? m_list.GetChildAt(m_i) : nullptr;
        while (child) {
            CDocObject* next = m_i < count ? m_list.GetChildAt(m_i + 1) : nullptr;
            TakePending(*child);
            TakePenalties(*child, next);
            bool spaceOrDisplay = false;
            if (m_line.measureAll || !IsParagraphLevel(*child)) {
                MeasureItem(*child, next, result);
                spaceOrDisplay = child->IsSpaceOrDisplay(m_childStyle, m_lineBreakChars);
                if (!m_line.measureAll) {
                    if (EndsBefore(*child, previous))
                        break;
                    CountItem(*child, spaceOrDisplay);
                }
                JoinItem(*child);
            } else {
                BreakInsideRun(static_cast<CObjectList&>(*child), previous, result);
                spaceOrDisplay = child->IsSpaceOrDisplay(m_childStyle, m_lineBreakChars);
            }
            if (spaceOrDisplay && PenaltyBefore() < PENALTY_NO_BREAK) {
                // A break point: the line may end after the child.
                SetEnd(m_end, &m_list, m_i);
                m_snapshot = m_line;
            }
            if (m_ended || EndsForcedAfter(*child, next))
                break;
            previous = child;
            child = next;
            ++m_i;
        }
    }

    void TakePending(CDocObject& child) {
        if (!(m_line.pendingFlags & 1))
            m_line.ResetPending(m_paragraphLevel, false);
        else if (!(child.GetBreakKind(m_context.state) & 1))
            m_line.CommitPending();
        m_line.characterKind = m_snapshot.characterKind = CharacterKind();
    }

    // The penalties around the child: its own after it, the next child's before that one.
    void TakePenalties(CDocObject& child, CDocObject* next) {
        PenaltyAfter() = static_cast<int16_t>(child.GetPenaltyAfter());
        PenaltyBefore() = 0;
        if (next) {
            next->SetInParagraph(m_paragraphLevel);
            PenaltyBefore() = static_cast<int16_t>(next->GetPenaltyBefore(m_lineBreakChars));
        }
    }

    void MeasureItem(CDocObject& child, CDocObject* next, CMeasureResult& result) {
        result.nextClass = next ? next->GetAtomClass(0) : ATOM_CLOSE;
        child.Measure(m_context.argument, m_context.state, m_childStyle, &result, &m_line, m_context.paragraph);
        m_line.characterKind = CharacterKind();
    }

    // The child's box joins the line, unless glue waits before it, and the list's height and depth.
    void JoinItem(CDocObject& child) {
        const CBox box = child.GetInnerBox(m_key);
        if (m_line.pendingFlags == 0)
            m_line.lineBox.JoinHorizontal(box);
        else if (m_commitsAllowed && (m_line.pendingFlags & 1))
            m_line.CommitPending();
        CBox* own = m_record.GetBox();
        own->height = std::max(own->height, box.height);
        own->depth = std::max(own->depth, box.depth);
    }

    // A child that forces a new line, or overflows the line without hanging into the margin, ends the line at the
    // last break point once there is one.
    bool EndsBefore(CDocObject& child, CDocObject* previous) {
        if (m_line.itemCount < 2)
            return false;
        const bool forcesNewLine = child.ForcesNewLine(m_childStyle);
        if (!forcesNewLine &&
            (HangsIntoMargin(child) || child.GetCachedWidth(m_key) + m_line.lineBox.width < m_line.lineLimit))
            return false;
        if (forcesNewLine)
            SetEnd(m_end, &m_list, m_i - 1);
        TakeBack(m_line, m_snapshot);
        PenaltyBefore() = static_cast<int16_t>(child.GetPenaltyBefore(m_lineBreakChars));
        PenaltyAfter() = static_cast<int16_t>(previous ? previous->GetPenaltyAfter() : 0);
        m_ended = true;
        return true;
    }

    // The line's stage: content, a break opportunity, content after it.
    void CountItem(CDocObject& child, bool spaceOrDisplay) {
        if (m_line.itemCount >= 3)
            return;
        if (m_line.itemCount > 0 && child.ForcesNewLine(m_childStyle)) {
            m_line.itemCount = 3;
        } else if (spaceOrDisplay && PenaltyBefore() < PENALTY_NO_BREAK) {
            m_line.itemCount = 2;
        } else if (m_line.itemCount == 2) {
            m_line.itemCount = 3;
        } else {
            m_line.itemCount = 1;
            m_line.widthB += child.GetCachedWidth(m_key);
        }
    }

    // A paragraph-level run breaks itself; the line ends before it, inside it, or goes on after it.
    void BreakInsideRun(CObjectList& run, CDocObject* previous, CMeasureResult& result) {
        const int16_t before = PenaltyBefore();
        std::unique_ptr<CPositionPath> childEnd;
        const bool childEnded = run.BreakLine(m_context, m_childStyle, nullptr, childEnd);
        if (!childEnded && !childEnd && !m_line.continuesAfterList) {
            PenaltyBefore() = before;
        } else if (childEnded && !childEnd) {
            // The line ends right before the run.
            PenaltyAfter() = static_cast<int16_t>(previous ? previous->GetPenaltyAfter() : 0);
            TakeBack(m_line, m_snapshot);
            m_ended = true;
        } else {
            SetEnd(m_end, &m_list, m_i);
            if (childEnd)
                m_end->SetDeeper(std::move(childEnd));
            m_snapshot.RestoreFrom(m_line);
            m_ended = childEnded;
        }
        m_line.continuesAfterList = false;
        m_line.characterKind = CharacterKind();
        result.Set(run.GetInnerBox(m_key), 0, run.GetAtomClass(0), run.IsWord(0, 0));
    }

    // A forced break after the child, unless the paragraph's closing fill follows.
    bool EndsForcedAfter(CDocObject& child, CDocObject* next) {
        if (PenaltyBefore() > PENALTY_FORCE && PenaltyAfter() > PENALTY_FORCE)
            return false;
        if (!IsParagraphFill(next)) {
            SetEnd(m_end, &m_list, m_i);
            m_ended = true;
        }
        if (child.GetPenaltyBefore(m_lineBreakChars) <= PENALTY_FORCE)
            PenaltyBefore() = 0;
        return m_ended;
    }

    // Where the line ends in this list, or null when it ran on past the list: a line that goes on after a sub-list
    // keeps the break point for the list that continues it. Whether the break point was kept so.
    bool SettleEnd() {
        m_line.continuesAfterList = false;
        bool keepsBreakPoint = false;
        if (m_end && (m_list.IsValidPosition(m_end->GetIndex()) || m_end->GetDeeper())) {
            if (!m_ended && m_isPara)
                SetEnd(m_end, &m_list, m_list.m_count);
            else
                keepsBreakPoint = !m_ended && !m_end->GetDeeper();
        } else {
            keepsBreakPoint = m_end && m_end->GetIndex() != 0;
            m_end.reset();
        }
        if (keepsBreakPoint) {
            m_line.continuesAfterList = true;
            m_line.SaveFrom(m_snapshot);
        }
        return keepsBreakPoint;
    }

    // The glue pending at the break goes with the line or is dropped, and the spaces that vanish at a break are
    // hidden before it. A line before a displayed block is not stretched.
    void HideAtBreak() {
        if (m_line.pendingFlags & 2) {
            m_line.CommitPending();
            if (CDocObject* leaf = m_end->GetLeafAt())
                leaf->SetHiddenAtBreak(m_key, false);
        } else {
            m_line.ResetPending(m_paragraphLevel, false);
            if (!m_commitsAllowed && !m_end->GetDeeper()) {
                m_list.SetCursor(m_lineCursorIndex, m_lineCursorCell);
                m_list.HideVanishingBefore(m_first, m_end->GetIndex(), m_context.state);
            }
        }
        CDocObject* after = m_end->GetObjectAfter();
        if (after && after->IsDisplayedBlock() && m_line.leadingGlue.stretch.GetOrder() < 1)
            m_line.leadingGlue.stretch.SetOrder(1);
    }

    // The list keeps the line's edge glue; a paragraph, or a list of its own lines, lays the line out again.
    void Close(bool snapshotSaved) {
        CFormatState& state = m_context.state;
        m_list.SetCursor(m_lineCursorIndex, m_lineCursorCell);
        m_list.SetSpacingFirst(&m_line.leadingGlue);
        m_line.trailingCount = m_line.trailingGlue.natural.GetDeviceLength(&state);
        m_list.SetSpacingSecond(&m_line.trailingGlue);
        m_record.SetExtra2(m_line.trailingCount);
        if (m_isPara || !m_line.characterKind) {
            m_list.AdjustSpacingGlue(m_line, m_context.paragraph, state);
            m_line.leadingCount = std::max(m_line.lineLimit - m_line.lineBox.width, 0);
            int32_t endMark = m_line.lineBox.width - m_line.widthAfter;
            m_list.LayoutLines(m_key, &m_line, endMark, m_start, m_end.get());
            if (m_isPara && m_line.pageBreakRequested) {
                const CGlue after = PageBreakSpace(state);
                const int32_t length = after.natural.GetDeviceLength(&state);
                m_list.SetSpacingSecond(&after);
                m_record.SetExtra2(m_record.GetExtra2() + length);
                m_line.lineBox.depth += length;
            }
        }
        if (!snapshotSaved) {
            m_line.savedLeadingGlue = m_entrySavedLeading;
            m_line.savedTrailingGlue = m_entrySavedTrailing;
        }
        m_line.SetLeadingGlue(m_list.m_spacing.GetFirst(), nullptr);
        m_line.SetTrailingGlue(m_list.m_spacing.GetSecond(), nullptr);
        m_list.SetCursor(m_lineCursorIndex, m_lineCursorCell);
        m_list.AnchorLineAtCursor();
    }

    CObjectList& m_list;
    CLineBreakContext& m_context;
    CLineSpacingState& m_line;
    const LayoutKey m_key;
    CCachedBox& m_record;
    const CPositionPath* m_start;
    std::unique_ptr<CPositionPath>& m_end;
    const bool m_paragraphLevel;
    const bool m_isPara;
    const uint16_t m_childStyle;
    // The index of the line's first child here, and of the child being placed.
    const int m_first;
    int m_i;
    // The break point: the line as it stood after the last place where it may end.
    CLineSpacingState m_snapshot;
    CGlue m_entrySavedLeading;
    CGlue m_entrySavedTrailing;
    const CLineBreakChars* m_lineBreakChars;
    bool m_commitsAllowed = false;
    bool m_ended = false;
    int m_lineCursorIndex = 0;
    ListCell* m_lineCursorCell = nullptr;
};

void CObjectList::HideVanishingBefore(int first, int last, CFormatState& state) {
    // Forward from the line's start: the list's cursor stands there.
    int run = last + 1;
    for (int i = std::max(first, 1); i <= last; ++i) {
        CDocObject* child = GetChildAt(i);
        if (child && (child->GetBreakKind(state) & 1)) {
            if (run > last)
                run = i;
        } else {
            run = last + 1;
        }
    }
    for (int i = run; i <= last; ++i)
        GetChildAt(i)->SetHiddenAtBreak(state.GetView(), true);
}

bool CObjectList::BreakLine(CLineBreakContext& context, uint16_t style, const CPositionPath* start,
                            std::unique_ptr<CPositionPath>& end) {
    end.reset();
    CCachedBox* record = GetOrCreateBox(context.state.GetView());
    if (!record)
        return false;
    record->SetBox(CBox(), 1);
    CTagScope tagScope(*this, context.state);
    SetMode(style);
    const bool ended = CLineBreaker(*this, context, *record, style, start, end).Break();
    // The font of the list's own mode word, restored outside its tag.
    tagScope.Leave();
    SelectMathFont(this, context.state, GetMode(), false);
    return ended;
}
