#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/list_spacing.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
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

bool CObjectList::BreakLine(int argument, CFormatState& state, uint16_t style, CLineSpacingState& line,
                            const CPositionPath* start, std::unique_ptr<CPositionPath>& end, int16_t& penaltyBefore,
                            int16_t& penaltyAfter, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    const bool paragraphLevel = IsParagraphOrRun();
    const bool isPara = GetKind() == PARA;
    CCachedBox* record = GetOrCreateBox(key);
    end.reset();
    if (!record)
        return false;
    record->SetBox(CBox(), 1);
    CTagScope tagScope(*this, state);
    SetMode(style);
    const uint16_t childStyle = GetChildStyle(style);
    SelectMathFont(this, state, childStyle, true);

    int i = start ? start->GetIndex() + 1 : 1;
    const int i0 = i;
    end = std::make_unique<CPositionPath>(this, i - 1);
    // The break point: the line as it stood after the last place where it may end.
    CLineSpacingState snapshot = line;
    const CGlue entrySavedLeading = line.savedLeadingGlue;
    const CGlue entrySavedTrailing = line.savedTrailingGlue;
    line.characterKind = paragraphLevel ? 1 : 0;
    line.ResetGlue(false);
    line.ResetPending(false, false);
    const bool commitsAllowed = PendingCommitsAllowed(state, paragraphLevel, paragraph);
    bool ended = false;

    if (start && start->GetDeeper()) {
        // The previous line ended inside the child there: it continues first.
        const int index = start->GetIndex();
        auto* child = dynamic_cast<CObjectList*>(GetChildAt(index));
        if (child) {
            std::unique_ptr<CPositionPath> childEnd;
            ended = child->BreakLine(argument, state, childStyle, line, start->GetDeeper(), childEnd, penaltyBefore,
                                     penaltyAfter, paragraph);
            if (ended) {
                if (childEnd) {
                    SetEnd(end, this, index);
                    end->SetDeeper(std::move(childEnd));
                } else if (IsValidPosition(i - 2)) {
                    SetEnd(end, this, i - 2);
                } else {
                    end.reset();
                }
            } else if (childEnd || line.continuesAfterList) {
                SetEnd(end, this, index);
                if (childEnd)
                    end->SetDeeper(std::move(childEnd));
                snapshot.RestoreFrom(line);
            }
        }
    }

    const int count = m_count;
    CDocObject* previous = i >= 2 ? GetChildAt(i - 1) : nullptr;
    // The cursor now stands at or before the line's start. The line is laid out again from there at the end, and
    // the cursor is left there: the next edit and layout most likely fall on this line (the chain does not change
    // while the line is broken).
    const int lineCursorIndex = m_cursorIndex;
    ListCell* const lineCursorCell = m_cursorCell;
    if (!ended) {
        if (CDocObject* first = i <= count ? GetChildAt(i) : nullptr) {
            first->SetInParagraph(paragraphLevel);
            penaltyBefore = static_cast<int16_t>(first->GetPenaltyBefore());
        }
        if ((penaltyBefore <= PENALTY_FORCE || penaltyAfter <= PENALTY_FORCE) && end && line.itemCount > 0) {
            // A break forced at the end of the previous line.
            if (IsValidPosition(i - 1)) {
                SetEnd(end, this, i - 1);
                ended = true;
            } else if (i - 1 != 0) {
                SetEnd(end, this, i - 1);
            } else {
                end.reset();
            }
        }
        if (previous) {
            previous->SetInParagraph(paragraphLevel);
            if (previous->GetPenaltyBefore() <= PENALTY_FORCE)
                penaltyBefore = 0;
        }
    }

    CMeasureResult result;
    if (previous)
        result.Set(previous->GetInnerBox(key), 0, previous->GetAtomClass(0), previous->IsWord(0, 0));
    CDocObject* child = !ended && i <= count ? GetChildAt(i) : nullptr;
    while (child) {
        CDocObject* next = i < count ? GetChildAt(i + 1) : nullptr;
        if (!(line.pendingFlags & 1))
            line.ResetPending(paragraphLevel, false);
        else if (!(child->GetBreakKind(state) & 1))
            line.CommitPending();
        line.characterKind = snapshot.characterKind = paragraphLevel ? 1 : 0;
        penaltyAfter = static_cast<int16_t>(child->GetPenaltyAfter());
        penaltyBefore = 0;
        if (next) {
            next->SetInParagraph(paragraphLevel);
            penaltyBefore = static_cast<int16_t>(next->GetPenaltyBefore());
        }

        if (line.measureAll || !IsParagraphLevel(*child)) {
            result.nextClass = next ? next->GetAtomClass(0) : ATOM_CLOSE;
            child->Measure(argument, state, childStyle, &result, &line, paragraph);
            line.characterKind = paragraphLevel ? 1 : 0;
            if (!line.measureAll) {
                const bool forcesNewLine = line.itemCount >= 2 && child->ForcesNewLine(childStyle);
                const bool overflows = line.itemCount >= 2 && !HangsIntoMargin(*child) &&
                                       child->GetCachedWidth(key) + line.lineBox.width >= line.lineLimit;
                if (forcesNewLine || overflows) {
                    // The line ends at the last break point.
                    if (forcesNewLine)
                        SetEnd(end, this, i - 1);
                    TakeBack(line, snapshot);
                    penaltyBefore = static_cast<int16_t>(child->GetPenaltyBefore());
                    penaltyAfter = static_cast<int16_t>(previous ? previous->GetPenaltyAfter() : 0);
                    ended = true;
                    break;
                }
                if (line.itemCount < 3) {
                    if (line.itemCount > 0 && child->ForcesNewLine(childStyle))
                        line.itemCount = 3;
                    else if (child->IsSpaceOrDisplay(childStyle) && penaltyBefore < PENALTY_NO_BREAK)
                        line.itemCount = 2;
                    else if (line.itemCount == 2)
                        line.itemCount = 3;
                    else {
                        line.itemCount = 1;
                        line.widthB += child->GetCachedWidth(key);
                    }
                }
            }
            const CBox box = child->GetInnerBox(key);
            if (line.pendingFlags == 0)
                line.lineBox.JoinHorizontal(box);
            else if (commitsAllowed && (line.pendingFlags & 1))
                line.CommitPending();
            CBox* own = record->GetBox();
            own->height = std::max(own->height, box.height);
            own->depth = std::max(own->depth, box.depth);
        } else {
            // A paragraph-level run breaks itself.
            const int16_t before = penaltyBefore;
            std::unique_ptr<CPositionPath> childEnd;
            const bool childEnded = static_cast<CObjectList*>(child)->BreakLine(
                argument, state, childStyle, line, nullptr, childEnd, penaltyBefore, penaltyAfter, paragraph);
            if (!childEnded && !childEnd && !line.continuesAfterList) {
                penaltyBefore = before;
            } else if (childEnded && !childEnd) {
                // The line ends right before the run.
                penaltyAfter = static_cast<int16_t>(previous ? previous->GetPenaltyAfter() : 0);
                TakeBack(line, snapshot);
                ended = true;
            } else {
                SetEnd(end, this, i);
                if (childEnd)
                    end->SetDeeper(std::move(childEnd));
                snapshot.RestoreFrom(line);
                ended = childEnded;
            }
            line.continuesAfterList = false;
            line.characterKind = paragraphLevel ? 1 : 0;
            result.Set(child->GetInnerBox(key), 0, child->GetAtomClass(0), child->IsWord(0, 0));
        }
        if (child->IsSpaceOrDisplay(childStyle) && penaltyBefore < PENALTY_NO_BREAK) {
            SetEnd(end, this, i);
            snapshot = line;
        }
        if (ended)
            break;
        if (penaltyBefore <= PENALTY_FORCE || penaltyAfter <= PENALTY_FORCE) {
            // A forced break after the child, unless the paragraph's closing fill follows.
            if (!IsParagraphFill(next)) {
                SetEnd(end, this, i);
                ended = true;
            }
            if (child->GetPenaltyBefore() <= PENALTY_FORCE)
                penaltyBefore = 0;
            if (ended)
                break;
        }
        previous = child;
        child = next;
        ++i;
    }

    line.continuesAfterList = false;
    bool snapshotSaved = false;
    if (end && (IsValidPosition(end->GetIndex()) || end->GetDeeper())) {
        if (!ended && isPara) {
            SetEnd(end, this, count);
        } else if (!ended && !end->GetDeeper()) {
            line.continuesAfterList = true;
            line.SaveFrom(snapshot);
            snapshotSaved = true;
        }
    } else {
        if (end && end->GetIndex() != 0) {
            line.continuesAfterList = true;
            line.SaveFrom(snapshot);
            snapshotSaved = true;
        }
        end.reset();
    }

    if (ended && end) {
        if (line.pendingFlags & 2) {
            line.CommitPending();
            if (CDocObject* leaf = end->GetLeafAt())
                leaf->SetHiddenAtBreak(key, false);
        } else {
            line.ResetPending(paragraphLevel, false);
            if (!commitsAllowed && !end->GetDeeper()) {
                SetCursor(lineCursorIndex, lineCursorCell);
                HideVanishingBefore(i0, end->GetIndex(), state);
            }
        }
        // A line before a displayed block is not stretched.
        CDocObject* after = end->GetObjectAfter();
        if (after && after->IsDisplayedBlock() && line.leadingGlue.stretch.GetOrder() < 1)
            line.leadingGlue.stretch.SetOrder(1);
    }

    SetCursor(lineCursorIndex, lineCursorCell);
    SetSpacingFirst(&line.leadingGlue);
    line.trailingCount = line.trailingGlue.natural.GetDeviceLength(&state);
    SetSpacingSecond(&line.trailingGlue);
    record->SetExtra2(line.trailingCount);
    if (isPara || !line.characterKind) {
        AdjustSpacingGlue(line, paragraph, state);
        line.leadingCount = std::max(line.lineLimit - line.lineBox.width, 0);
        int32_t endMark = line.lineBox.width - line.widthAfter;
        LayoutLines(key, &line, endMark, start, end.get());
        if (isPara && line.pageBreakRequested) {
            const CGlue after = PageBreakSpace(state);
            const int32_t length = after.natural.GetDeviceLength(&state);
            SetSpacingSecond(&after);
            record->SetExtra2(record->GetExtra2() + length);
            line.lineBox.depth += length;
        }
    }
    if (!snapshotSaved) {
        line.savedLeadingGlue = entrySavedLeading;
        line.savedTrailingGlue = entrySavedTrailing;
    }
    line.SetLeadingGlue(m_spacing.GetFirst(), nullptr);
    line.SetTrailingGlue(m_spacing.GetSecond(), nullptr);
    SelectMathFont(this, state, GetMode(), false);
    SetCursor(lineCursorIndex, lineCursorCell);
    AnchorLineAtCursor();
    return ended;
}
