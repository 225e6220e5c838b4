#include "document/objects/list_spacing.h"

#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"

#include <algorithm>
#include <new>

CListSpacing::CListSpacing(const CListSpacing& source) : spacingCode(source.spacingCode) {
    if (source.m_first)
        m_first.reset(new (std::nothrow) CGlue(*source.m_first));
    if (source.m_second)
        m_second.reset(new (std::nothrow) CGlue(*source.m_second));
}

void CListSpacing::Store(std::unique_ptr<CGlue>& slot, const CGlue* glue) {
    const CGlue value = glue ? *glue : CGlue();
    if (slot)
        *slot = value;
    else
        slot.reset(new (std::nothrow) CGlue(value));
}

void CListSpacing::SetFirst(const CGlue* glue) {
    Store(m_first, glue);
}

void CListSpacing::SetSecond(const CGlue* glue) {
    Store(m_second, glue);
}

bool HasNonZeroGlue(const CGlue* glue) {
    return glue && (glue->natural.GetValue() != 0 || glue->stretch.GetValue() != 0 || glue->shrink.GetValue() != 0);
}

void CListSpacing::MeasureList(int argument, CObjectList& list, CCachedBox& record, CFormatState& state, uint16_t style,
                               CLineSpacingState* line, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    const uint16_t childStyle = list.GetChildStyle(style);
    const bool subList = list.IsSubList();
    CTagScope tagScope(list, state);
    SelectMathFont(&list, state, childStyle, true);

    if (list.IsEmpty()) {
        // An empty slot shows as a strut of the current font; an empty paragraph as its line.
        if (subList) {
            state.SelectTagFont();
            CBox strut;
            if (COutputDevice* device = state.GetOutputDevice())
                device->GetStrutBox(strut, key, state.GetCurrentFont(), 0);
            record.SetBox(strut, 1);
        } else if (list.GetKind() == PARA && line) {
            record.SetBox(line->lineBox, 1);
        }
        record.SetValid(1);
        SetFirst(nullptr);
        SetSecond(nullptr);
        if (line)
            line->changed = true;
    } else {
        record.SetBox(CBox(), 1);
        record.SetExtra3(0);
        CMeasureResult result;
        result.prevClass = list.GetKind() == DISPLAYED ? ATOM_ORD : ATOM_OPEN;
        CLineSpacingState local;
        CLineSpacingState& s = line ? *line : local;
        const int32_t limit = line ? line->lineLimit : 0;

        const CGlue savedLeading = s.leadingGlue;
        const CGlue savedTrailing = s.trailingGlue;
        const int32_t savedLeadingCount = s.leadingCount;
        const int32_t savedTrailingCount = s.trailingCount;
        s.SetLeadingGlue(nullptr, nullptr);
        s.SetTrailingGlue(nullptr, nullptr);
        if (subList && line) {
            // A sub-list builds lines of its own.
            const CLineSpacingState fresh;
            s.lineLimit = fresh.lineLimit;
            s.lineBox = fresh.lineBox;
            s.widthB = fresh.widthB;
            s.itemCount = fresh.itemCount;
            s.characterKind = fresh.characterKind;
            s.lineBreakRequested = fresh.lineBreakRequested;
            s.pageBreakRequested = fresh.pageBreakRequested;
            s.CopyFrom(fresh);
            s.pendingWidth = fresh.pendingWidth;
            s.pendingFlags = fresh.pendingFlags;
            s.pendingBreak = fresh.pendingBreak;
            s.carriedWidth = fresh.carriedWidth;
            s.changed = fresh.changed;
            s.widthBefore = fresh.widthBefore;
            s.widthAfter = fresh.widthAfter;
        }
        const CBox savedBox = s.lineBox;
        const bool commitsAllowed = PendingCommitsAllowed(state, !subList, paragraph);

        const int count = list.GetChildCountCached();
        CDocObject* previous = nullptr;
        CDocObject* child = count > 0 ? list.GetChildAt(1) : nullptr;
        for (int i = 1; i <= count && child; ++i) {
            s.characterKind = subList ? 0 : 1;
            if (s.pendingFlags & 1) {
                if (!(child->GetBreakKind(state) & 1))
                    s.CommitPending();
            } else if ((s.pendingFlags & 2) && previous) {
                previous->SetHiddenAtBreak(key, true);
                s.ResetPending(s.characterKind != 0, false);
            } else {
                s.ResetPending(false, false);
            }
            CDocObject* next = i < count ? list.GetChildAt(i + 1) : nullptr;
            result.nextClass = next ? next->GetAtomClass(0) : ATOM_CLOSE;
            child->Measure(argument, state, childStyle, &result, &s, paragraph);
            const CBox box = child->GetInnerBox(key);
            if (s.pendingFlags == 0)
                s.lineBox.JoinHorizontal(box);
            else if (commitsAllowed && (s.pendingFlags & 1))
                s.CommitPending();
            record.SetBox(*record.GetBox() + box, 1);
            previous = child;
            child = next;
        }

        if (subList) {
            if (s.pendingFlags & 2) {
                CDocObject* leaf = previous ? previous->GetLastLeaf() : nullptr;
                if (leaf || previous)
                    (leaf ? leaf : previous)->SetHiddenAtBreak(key, true);
            } else {
                s.CommitPending();
            }
            list.AdjustSpacingGlue(s, paragraph, state);
            const CBox own = *record.GetBox();
            const int32_t delta = s.changed ? own.width - s.widthAfter : 0;
            s.leadingCount = std::max(limit - own.width, 0);
            record.SetExtra3(-own.depth);
            s.lineBox.height = std::max(s.lineBox.height, own.height);
            s.lineBox.depth = std::max(s.lineBox.depth, own.depth);
            s.lineBox.width = 0;
            SetFirst(&s.leadingGlue);
            s.trailingCount = s.trailingGlue.natural.ResolveLength(&state, nullptr, nullptr);
            SetSecond(&s.trailingGlue);
            record.SetExtra2(s.trailingCount);
            int32_t x = 0;
            list.LayoutLines(key, &s, x, nullptr, nullptr);
            s.widthAfter = s.lineBox.width - delta;
            s.SetLeadingGlue(&savedLeading, &savedLeadingCount);
            s.SetTrailingGlue(&savedTrailing, &savedTrailingCount);
        } else {
            SetFirst(&s.leadingGlue);
            record.SetExtra1(s.leadingCount);
            s.trailingCount = s.trailingGlue.natural.ResolveLength(&state, nullptr, nullptr);
            record.SetExtra2(s.trailingCount);
            SetSecond(&s.trailingGlue);
            record.SetExtra3(-s.lineBox.depth);
            s.AddLeadingGlue(&savedLeading, &savedLeadingCount);
            s.AddTrailingGlue(&savedTrailing, &savedTrailingCount);
            s.lineBox = savedBox;
        }
    }

    if (list.GetKind() == PARA && line && line->pageBreakRequested) {
        const CGlue after = PageBreakSpace(state);
        if (HasNonZeroGlue(m_second.get()))
            *m_second += after;
        else
            SetSecond(&after);
        line->lineBox.depth += after.natural.GetDeviceLength(&state);
        if (m_second)
            record.SetExtra2(m_second->natural.GetDeviceLength(&state));
    }
    tagScope.Leave();
    SelectMathFont(&list, state, style, false);
}
