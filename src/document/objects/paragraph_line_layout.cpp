#include "document/objects/format_state.h"
#include "document/objects/line_metrics.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "document/objects/position_mark.h"
#include "document/objects/position_path.h"
#include "document/objects/style_table.h"

namespace {

// The font parameter of an interword space, which a line's box starts with when it counts one.
constexpr int kSpaceParam = 28;

} // namespace

bool CTexParagraph::BreakLineAt(const CLineStart* start, CLineStart& next, CFormatState& state, int32_t width,
                                CLineSpacingState& line, CLineMetrics& metrics) {
    CObjectList* root = GetContentRoot();
    next.SetPath(nullptr);
    metrics = CLineMetrics();
    if (!root)
        return false;
    // The first line notes the look of the tags the paragraph is laid out with.
    const CPositionPath* from = start ? start->GetPath() : nullptr;
    if ((!from || (from->GetIndex() == 0 && !from->GetDeeper())) && state.GetStyleTable())
        NoteLaidOut(state.GetStyleTable()->GetLookStep());
    // The line is at least as high and deep as a line of the paragraph's font.
    SelectMathFont(root, state, root->GetMode(), true);
    state.SelectTagFont();
    int32_t space = 0;
    if (COutputDevice* device = state.GetOutputDevice()) {
        device->GetLineMetrics(line.lineBox, state.GetView(), state.GetCurrentFont(), false);
        space = device->GetFontParam(state.GetView(), state.GetCurrentFont(), kSpaceParam);
    }
    line.lineLimit = width;
    // A forced break that ended the line before still counts where this one starts.
    const uint16_t carried = start ? start->GetValue() : 0;
    CLineBreakContext context{0,
                              state,
                              line,
                              static_cast<int16_t>(carried & CLineStart::BEFORE_FORCED_BREAK ? PENALTY_FORCE : 0),
                              static_cast<int16_t>(carried & CLineStart::AFTER_FORCED_BREAK ? PENALTY_FORCE : 0),
                              this};
    std::unique_ptr<CPositionPath> end;
    root->BreakLine(context, root->GetMode(), start ? start->GetPath() : nullptr, end);
    SelectMathFont(root, state, root->GetMode(), false);
    // A line that runs to the paragraph's end (behind the paragraph-end object) is the last.
    const bool more = end && (end->GetDeeper() || end->GetIndex() < root->GetChildCount());
    next.SetPath(std::move(end));
    next.SetValue(
        static_cast<uint16_t>((context.penaltyAfter <= PENALTY_FORCE ? CLineStart::AFTER_FORCED_BREAK : 0) |
                              (context.penaltyBefore <= PENALTY_FORCE ? CLineStart::BEFORE_FORCED_BREAK : 0)));
    metrics.box = line.lineBox;
    metrics.breakBefore = context.penaltyBefore;
    metrics.breakAfter = context.penaltyAfter;
    metrics.layoutExtent = line.widthB;
    metrics.layoutNote = space;
    return more;
}

bool CTexParagraph::LayoutLine(int lineStart, CFormatState& state, int32_t width, int nextLineStart,
                               CLineMetrics& metrics, uint16_t& startState, bool& pageBreak) {
    const CLineStart* start = GetLineStarts().Get(lineStart);
    CLineStart* next = GetLineStarts().Get(nextLineStart);
    startState = start ? start->GetValue() : 0;
    pageBreak = false;
    if (!next) {
        metrics = CLineMetrics();
        return false;
    }
    CLineSpacingState line;
    const bool more = BreakLineAt(start, *next, state, width, line, metrics);
    pageBreak = line.pageBreakRequested;
    return more;
}

bool CTexParagraph::RelayoutLine(int lineStart, CFormatState& state, int32_t width, int nextLineStart,
                                 CLineRelayout& out) {
    const CLineStart* start = GetLineStarts().Get(lineStart);
    CLineStart* next = GetLineStarts().Get(nextLineStart);
    out = CLineRelayout();
    if (!next)
        return false;
    const std::unique_ptr<CPositionPath> oldEnd = next->GetPath() ? next->GetPath()->Clone() : nullptr;
    CLineSpacingState line;
    const bool more = BreakLineAt(start, *next, state, width, line, out.metrics);
    out.nextState = next->GetValue();
    out.widthA = line.widthA;
    out.widthBefore = line.widthBefore;
    out.widthAfter = line.widthAfter;
    out.widthB = line.widthB;
    out.changed = line.changed;
    out.pageBreak = line.pageBreakRequested;
    // Where the part of the line that must be drawn again ends: the line's width when it ends where it did, up to
    // the right margin (-1) when it may have reflowed, else the width plus how far the end moved.
    const int32_t lineWidth = out.metrics.box.width;
    const CPositionPath* newEnd = next->GetPath();
    if (oldEnd && newEnd && oldEnd->IsEqual(*newEnd)) {
        out.endOffset = lineWidth;
    } else if (!oldEnd || !newEnd || out.nextState != 0 || out.metrics.breakAfter <= PENALTY_FORCE) {
        out.endOffset = -1;
    } else {
        const bool oldFirst = oldEnd->IsBefore(*newEnd);
        const CPositionPath* from = oldFirst ? oldEnd.get() : newEnd;
        const CPositionPath* to = oldFirst ? newEnd : oldEnd.get();
        out.endOffset = GetContentRoot()->GetPositionOffset(state, from, to).x + lineWidth;
    }
    return more;
}
