/*
 * Measures a list of document objects and places it on lines, keeping one box record per layout
 * key. Measure fills or reuses the record, and AppendBoxTo then either adds the stored box to the
 * line or calls LayoutLines, which passes the line to AppendBoxTo of each child in range. The
 * record's extras carry state between these passes: the resolved leading glue, the trailing glue
 * length and the negated depth of the line. Placement does nothing for a key without a record, so
 * measuring has to come first.
 */
#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/list_box.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"

#include <algorithm>

namespace {

// Widths of runs are summed only up to here, so that huge runs cannot overflow the length arithmetic.
constexpr int64_t RUN_WIDTH_LIMIT = 1 << 30;

// The deeper level of a range end that lies in child `index`.
const CPositionPath* RebasedEnd(const CPositionPath* path, int index) {
    // Null means no bound inside that child: with a path of 2 then 5, child 2 receives the level
    // holding 5, and child 3 receives null.
    return path && path->GetIndex() == index ? path->GetDeeper() : nullptr;
}

} // namespace

CCachedBox* CObjectList::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CListBox>(key);
}

// Gives the measured box without spacing glue; GetCachedBox is the variant that includes it.
CBox CObjectList::GetInnerBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    return record ? *record->GetBox() : CBox();
}

CBox CObjectList::GetCachedBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    if (!record)
        return CBox();
    // Works on a copy, so the glue added here never accumulates in the record.
    CBox box = *record->GetBox();
    if (HasNonZeroGlue(m_spacing.GetFirst()))
        box.width += record->GetExtra1();
    if (HasNonZeroGlue(m_spacing.GetSecond()))
        box.depth = record->GetExtra2() - record->GetExtra3();
    return box;
}

int32_t CObjectList::GetCachedWidth(LayoutKey key) {
    if (GetKind() == MATH || GetKind() == TAGDRUN) {
        // The 64-bit sum stops growing once past the limit: with three children of 800,000,000,
        // the loop ends after two and the result is capped at 1,073,741,824.
        int64_t sum = 0;
        for (ListCell* cell = m_head.get(); cell && sum <= RUN_WIDTH_LIMIT; cell = cell->next.get())
            sum += cell->object->GetCachedWidth(key);
        return static_cast<int32_t>(std::min(sum, RUN_WIDTH_LIMIT));
    }
    CCachedBox* record = FindBox(key);
    if (!record)
        return 0;
    return record->GetBox()->width + (HasNonZeroGlue(m_spacing.GetFirst()) ? record->GetExtra1() : 0);
}

void CObjectList::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                          CLineSpacingState* lineState, CTexParagraph* paragraph) {
    CCachedBox* record = GetOrCreateBox(state.GetView());
    if (!record)
        return;
    // The style is part of the cache's validity: a record measured in another style is measured
    // again, even if still marked valid.
    if (record->GetValid() && style == GetMode()) {
        // Still valid: only the spacing glue and the width go to the line.
        if (lineState && !IsSubList() && !IsEmpty()) {
            if (const CGlue* first = m_spacing.GetFirst(); HasNonZeroGlue(first)) {
                const int32_t length = first->natural.GetDeviceLength(&state);
                lineState->AddLeadingGlue(first, &length);
            }
            if (const CGlue* second = m_spacing.GetSecond(); HasNonZeroGlue(second)) {
                const int32_t length = second->natural.GetDeviceLength(&state);
                lineState->AddTrailingGlue(second, &length);
                record->SetExtra2(length);
            }
        }
        if (IsRun())
            AddCachedWidth(lineState, record->GetBox()->width);
    } else {
        SetMode(style);
        m_spacing.MeasureList(argument, *this, *record, state, style, lineState, paragraph);
    }
    if (result)
        result->Set(*record->GetBox(), 0, ATOM_ORD, false);
}

void CObjectList::AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                              const CPositionPath* end) {
    CCachedBox* record = FindBox(key);
    if (!record)
        return;
    const int32_t trailing = HasNonZeroGlue(m_spacing.GetSecond()) ? record->GetExtra2() : 0;
    const CBox box = *record->GetBox();
    bool changed = false;
    // A sum of zero means the line still has the depth recorded last time. A different depth
    // forces a new layout only with trailing glue, because only then does the list's depth build
    // on the line's.
    if (line.lineBox.depth + record->GetExtra3() != 0) {
        record->SetExtra3(-line.lineBox.depth);
        changed = trailing != 0;
    }
    if (const CGlue* first = m_spacing.GetFirst(); HasNonZeroGlue(first)) {
        // The leading glue depends on the line's stretch and count, so the same list can resolve
        // to another amount on another line; a difference from the stored amount makes the old
        // layout stale.
        const int32_t amount = first->stretch.ResolveLength(nullptr, &line.leadingGlue.stretch, &line.leadingCount);
        if (amount != record->GetExtra1())
            changed = true;
        record->SetExtra1(amount);
    }
    // Reaching the limit exactly counts too: a box of 40 on a line already 60 wide triggers layout
    // when widthBefore is 100.
    if (box.width + line.lineBox.width >= line.widthBefore)
        changed = true;
    // The stored box stands in for the children only if the list is a sub-list or empty and
    // nothing above has changed.
    if ((!IsSubList() && !IsEmpty()) || changed) {
        LayoutLines(key, &line, endMark, start, end);
        return;
    }
    const int32_t leading = record->GetExtra1();
    if (line.changed)
        line.widthBefore += leading;
    line.lineBox.width += leading + box.width;
    line.lineBox.height = std::max(line.lineBox.height, box.height);
    line.lineBox.depth = std::max(line.lineBox.depth, trailing != 0 ? trailing - record->GetExtra3() : box.depth);
}

void CObjectList::LayoutLines(LayoutKey key, CLineSpacingState* line, int32_t& endMark, const CPositionPath* start,
                              const CPositionPath* end) {
    CCachedBox* record = FindBox(key);
    if (!record)
        return;
    const bool subList = IsSubList();
    CLineSpacingState own;
    CLineSpacingState* work = line;
    if (subList) {
        // A sub-list lays out its content on lines of its own, with its spacing glue at the edges.
        if (line) {
            // The copy must precede the glue setup below, which replaces the enclosing line's
            // values. Without an enclosing line, a sub-list starts from a default state.
            own = *line;
            own.lineBox.Clear();
        }
        own.characterKind = 0;
        if (const CGlue* first = m_spacing.GetFirst())
            own.SetLeadingGlue(first, nullptr);
        else
            own.leadingGlue.stretch.SetOrder(1);
        if (const CGlue* second = m_spacing.GetSecond())
            own.SetTrailingGlue(second, nullptr);
        else
            own.trailingGlue.stretch.SetOrder(1);
        own.lineBox.width = 0;
        own.leadingCount = std::max(own.lineLimit, 0);
        record->SetExtra3(-record->GetBox()->depth);
        work = &own;
    } else if (!line) {
        return;
    } else if (GetKind() == PARA) {
        record->SetExtra3(-record->GetBox()->depth);
        line->lineBox.width = 0;
    } else {
        record->SetExtra3(-line->lineBox.depth);
    }
    const int32_t entryWidth = work->lineBox.width;
    // A start without a deeper level lies after its child: index 2 alone begins at child 3, while
    // index 2 with a deeper level begins inside child 2.
    const int first = start ? (start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1) : 1;
    const int last = end ? std::min(end->GetIndex(), m_count) : m_count;
    for (int i = std::max(first, 1); i <= last; ++i) {
        if (CDocObject* child = GetChildAt(i))
            child->AppendBoxTo(key, *work, endMark, RebasedEnd(start, i), RebasedEnd(end, i));
    }
    if (GetKind() == PARA) {
        // If a paragraph starts at width 0, ends at 500 and has its end mark at 480, leadingCount
        // becomes 500 and widthAfter 20.
        work->leadingCount = work->lineBox.width - entryWidth;
        work->widthAfter = work->lineBox.width - endMark;
    }
    // The children advanced the private state, so the caller's line needs the results copied back.
    // The changed flag is only ever raised here, so an earlier change is not lost.
    if (subList && line) {
        line->widthBefore = own.widthBefore;
        if (!line->changed && own.changed)
            line->changed = true;
        line->lineBox.width = own.lineBox.width;
    }
}

void CObjectList::AdjustSpacingGlue(CLineSpacingState& line, CTexParagraph* paragraph, CFormatState& state) {
    CGlueComponent& stretch = line.leadingGlue.stretch;
    bool finite = line.lineBreakRequested && stretch.GetOrder() == 0 && (!paragraph || !paragraph->TagIsSpecial());
    // When characterKind is set, mode 4 forces finite stretch and mode 2 infinite, overriding the
    // line break test; other modes keep its outcome. Glue whose order is already nonzero is left
    // as it is.
    if (line.characterKind) {
        const int32_t mode = TrailingSpaceMode(state);
        if (mode == 4)
            finite = true;
        else if (mode == 2)
            finite = false;
    }
    // A line that is not justified stretches infinitely: its glue keeps its natural width.
    if (stretch.GetOrder() == 0 && !finite)
        stretch.SetOrder(1);
}
