// The layout, drawing and point lookup of tabular objects.
#include "document/math/grid_cell.h"
#include "document/math/tabular_box.h"
#include "document/math/tabular_object.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/output_device.h"
#include "document/objects/penalties.h"
#include "document/objects/position_path.h"

#include <algorithm>
#include <vector>

namespace {

// Indices into a layout record's m_delimiters. X0 is the distance by which the left delimiter
// pushes the grid to the right, so whatever turns a column boundary into a position inside the
// table has to add it.
enum : int { X0 = 0, SPACE_BEFORE = 1, LEFT_HALF = 2, RIGHT_PART = 3, SPACE_AFTER = 4, RIGHT_HALF = 5 };

// The delimiter font's glyphs of the kinds that draw delimiters (1 to 6): left, right.
constexpr char16_t kDelimiterGlyphs[6][2] = {
    {57472, 57494}, {57473, 57493}, {57474, 57492}, {57478, 57478}, {57479, 57479}, {57474, 57483},
};

bool DrawsDelimiters(int kind) {
    return kind >= 1 && kind <= 6;
}

// Without an output device the parameter counts as 0. The value comes from the font currently
// selected in the state, so the same call can answer differently before and after SelectMathFont.
int32_t Param(CFormatState& state, int n) {
    COutputDevice* device = state.GetOutputDevice();
    return device ? device->GetFontParam(state.GetView(), state.GetCurrentFont(), n) : 0;
}

// An index outside the array gives 0 instead of failing. GetRowBaseline relies on this for the row
// after the last one, where row + 1 lies past the end of m_rowy.
int32_t At(const std::vector<int32_t>& values, int i) {
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0;
}

} // namespace

// Gives null when the view has no box yet or its box is of another type, which is why the callers
// test the result before using it.
CTabularBox* CTabularObject::FindLayout(LayoutKey key) const {
    return dynamic_cast<CTabularBox*>(FindBox(key));
}

void CTabularObject::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                             CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    auto* record = dynamic_cast<CTabularBox*>(GetOrCreateBox(key));
    if (!record)
        return;
    // A valid box measured in the same style is reused and the cells are not visited. A change of
    // style alone is enough to force a new layout.
    if (IsBoxValid(key, false) && style == GetMode()) {
        AddCachedWidth(lineState, record->GetBox()->width);
    } else {
        // The style is stored before the layout runs because PlaceVertically reads it back through
        // GetMode() to decide whether the axis height counts.
        SetMode(style);
        LayoutCells(argument, state, style, result, lineState, paragraph);
        InvalidateLayout(key, 1, false);
    }
    // Both branches end here: the result is filled from the record, whether its box was cached or
    // has just been computed.
    if (result)
        result->Set(*record->GetBox(), 0, 0, false);
}

void CTabularObject::LayoutCells(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                                 CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    CTabularBox* record = FindLayout(key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const uint16_t child = GetChildStyle(style);
    SelectMathFont(this, state, child, true);
    // A table that draws no delimiters keeps these zeros. Drawing and point lookup add
    // m_delimiters[X0] without asking for the kind, so a stale value would shift the grid.
    std::fill(std::begin(record->m_delimiters), std::end(record->m_delimiters), 0);
    record->m_strut = GetStrutBox(state);
    SetCellMargins(state, *record);
    const CBoxMargins margins = record->m_cellMargins;

    // Cells in a single column or row settle the widths and row sizes in the first pass. Spanning
    // cells are put aside, since their shortfall is known only when the tracks they cross have
    // their sizes.
    std::vector<int32_t> widths(m_columns, 0);
    std::vector<int32_t> totals(m_rows, 0);
    std::vector<int32_t> depths(m_rows, 0);
    std::vector<int32_t> heights(m_rows, 0);
    std::vector<std::pair<CGridCell*, CBox>> columnSpanning;
    std::vector<std::pair<CGridCell*, CBox>> rowSpanning;
    bool anyChanged = false;
    int changedFirst = 0;
    int changedEnd = 0;
    CLineSpacingState cellLine;
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        CMeasureResult cellResult;
        // Each cell is measured as if it stood between an opening and a closing atom, so its
        // neighbours in the grid do not affect its spacing.
        cellResult.prevClass = ATOM_OPEN;
        cellResult.nextClass = ATOM_CLOSE;
        // Reset for each cell, so that the changed flag tested at the end of the loop speaks of
        // this cell alone.
        cellLine.Reset();
        cell->Measure(argument, state, child, &cellResult, &cellLine, paragraph);
        CBox box;
        cell->FitContentBox(box, record->m_strut, key);
        // The margins become part of the box here, so column widths and row sizes include them.
        // GetCellAlignmentOffset builds its box in the same way and must stay in step.
        box = box.AddMargins(margins);
        const CCellRect rect = cell->GetRect();
        if (cell->IsSingleColumn())
            widths[rect.left] = std::max(widths[rect.left], box.width);
        else
            columnSpanning.emplace_back(cell, box);
        if (cell->IsSingleRow()) {
            depths[rect.top] = std::max(depths[rect.top], box.depth);
            heights[rect.top] = std::max(heights[rect.top], box.height);
            // Height and depth are maximised separately because the cells of a row share a
            // baseline. A cell 7 high and 2 deep beside one 5 high and 4 deep needs a row of 7 + 4
            // = 11, although neither cell is taller than 9.
            totals[rect.top] = heights[rect.top] + depths[rect.top];
        } else {
            // Ordered by bottom, then right, so that a taller span sees the rows below it already grown.
            auto at = std::find_if(rowSpanning.begin(), rowSpanning.end(), [&](const auto& entry) {
                const CCellRect other = entry.first->GetRect();
                return other.bottom > rect.bottom || (other.bottom == rect.bottom && other.right >= rect.right);
            });
            rowSpanning.insert(at, {cell, box});
        }
        if (cellLine.changed) {
            // Collects the smallest run of columns, from changedFirst up to but not including
            // changedEnd, that holds the changed cells. The first changed cell sets both ends and
            // later ones can only widen the run.
            changedFirst = anyChanged ? std::min<int>(changedFirst, rect.left) : rect.left;
            changedEnd = anyChanged ? std::max<int>(changedEnd, rect.right) : rect.right;
            anyChanged = true;
        }
    }
    // Spans are handled in the order of the cell list, and each sees the widths already enlarged
    // by the spans before it.
    for (const auto& [cell, box] : columnSpanning) {
        const CCellRect rect = cell->GetRect();
        int32_t sum = 0;
        for (int c = rect.left; c < rect.right; ++c)
            sum += widths[static_cast<size_t>(c)];
        // The whole shortfall goes to the last column of the span. With columns of 10 and 20 under
        // a box of 36, the sum is 30 and the second column grows to 26.
        if (sum < box.width)
            widths[static_cast<size_t>(rect.right - 1)] += box.width - sum;
        const CCellRect changed{static_cast<uint16_t>(changedFirst), 0, static_cast<uint16_t>(changedEnd), m_rows};
        // A span that touches the changed columns pulls its full extent into the run, because its
        // shortfall may have altered its last column. The run is treated as covering all rows for
        // this test.
        if (anyChanged && changed.Touches(rect)) {
            changedFirst = std::min<int>(changedFirst, rect.left);
            changedEnd = std::max<int>(changedEnd, rect.right);
        }
    }
    for (const auto& [cell, box] : rowSpanning) {
        const CCellRect rect = cell->GetRect();
        int32_t sum = 0;
        for (int r = rect.top; r < rect.bottom; ++r)
            sum += totals[static_cast<size_t>(r)];
        const int32_t excess = box.height + box.depth - sum;
        const int32_t over = box.depth - sum;
        if (excess > 0) {
            if (over > excess) {
                depths[rect.top] += over - excess;
                totals[rect.top] += over - excess;
                totals[static_cast<size_t>(rect.bottom - 1)] += excess - over;
            } else {
                // Only the total of the last row grows, not its depth, so the added space lies
                // above that row's baseline. Rows of 10 and 12 under a box 20 high and 6 deep lack
                // 4, and the last row becomes 16.
                totals[static_cast<size_t>(rect.bottom - 1)] += excess;
            }
        } else if (over > 0) {
            depths[rect.top] += over;
            totals[rect.top] += over;
        }
    }
    // The space for the rules above a row joins its total but not its depth, so it too lies above
    // the baseline. It is added after the spans are settled and therefore does not help to satisfy
    // them.
    for (int i = 0; i < m_rows; ++i)
        totals[static_cast<size_t>(i)] += m_rowRules ? m_rowRules->RuleSpacing(i, state) : 0;

    // The table's own penalty (a displayed block forces its break) depends on no character's line-breaking class.
    bool wholeChanged =
        !anyChanged || (changedFirst == 0 && changedEnd == m_columns) || GetPenaltyBefore(nullptr) == PENALTY_FORCE;
    // Compares with the previous layout, which the record still holds, so this must run before
    // m_rowy and m_rowDepth are rewritten below. A row that needs more room or whose depth differs
    // affects the whole table; one that merely became lower with the same depth does not.
    for (int i = 0; i < m_rows && !wholeChanged; ++i) {
        const auto row = static_cast<size_t>(i);
        wholeChanged =
            totals[row] > record->m_rowy[row] - record->m_rowy[row + 1] || depths[row] != record->m_rowDepth[row];
    }
    if (lineState)
        lineState->changed = true;

    int32_t contentHeight = 0;
    int32_t contentWidth = 0;
    for (int32_t total : totals)
        contentHeight += total;
    for (int32_t width : widths)
        contentWidth += width;
    // The outer margins are settled from the content size first, because the column boundaries
    // start from the horizontal margin and the row boundaries from the vertical one.
    SetOuterMargins(state, lineState, contentWidth, contentHeight, *record);
    // Boundary k is the right edge of column k, counted from 1, and boundary 0 is the left edge of
    // the grid. A margin of 5 and widths of 10 and 20 give 5, 15 and 35.
    record->m_colx[0] = record->m_outerHorizontal;
    for (size_t k = 1; k <= m_columns; ++k)
        record->m_colx[k] = record->m_colx[k - 1] + widths[k - 1];
    if (m_rows > 0) {
        // Row boundaries are measured upwards from the bottom of the table, so they are filled
        // from the last row to the first. A margin of 2 and totals of 10 and 12 give m_rowy[2] =
        // 2, m_rowy[1] = 14 and m_rowy[0] = 24.
        record->m_rowy[m_rows] = record->m_outerVertical;
        for (int i = m_rows - 1; i >= 0; --i) {
            const auto row = static_cast<size_t>(i);
            record->m_rowy[row] = record->m_rowy[row + 1] + totals[row];
            record->m_rowDepth[row] = depths[row];
        }
    }
    // The last boundary already contains the left margin, so the margin is added just once more
    // for the right side: 35 + 5 = 40 in the example above.
    int32_t width = (m_columns > 0 ? record->m_colx[m_columns] : 0) + record->m_outerHorizontal;
    int32_t total = (m_rows > 0 ? record->m_rowy[0] : 0) + (m_rowRules ? m_rowRules->RuleSpacing(m_rows, state) : 0) +
                    record->m_outerVertical;

    if (DrawsDelimiters(m_delimiterKind)) {
        int32_t before = 0;
        int32_t after = 0;
        // The spacing around the delimiters depends on the neighbouring atoms. Without a result to
        // tell their classes, the table is taken to stand between an opening and a closing atom.
        ComputeAtomSpacing(result ? result->prevClass : ATOM_OPEN, ATOM_DELIMITED,
                           result ? result->nextClass : ATOM_CLOSE, before, after, style, state);
        record->m_delimiters[SPACE_BEFORE] = before;
        record->m_delimiters[SPACE_AFTER] = after;
        const int32_t axis = Param(state, FONT_PARAM_AXIS_HEIGHT);
        const int32_t theta = Param(state, FONT_PARAM_RULE_THICKNESS);
        const CBox requested{total / 2 - axis, total / 2 + axis, 0};
        CBox left;
        CBox right;
        const char16_t* glyphs = kDelimiterGlyphs[m_delimiterKind - 1];
        device->MeasureWideText(left, key, state.GetCurrentFont(), &glyphs[0], 1, 0, &requested);
        device->MeasureWideText(right, key, state.GetCurrentFont(), &glyphs[1], 1, 0, &requested);
        // With 2 units before, a left glyph 4 wide, a rule thickness of 1, a right glyph 5 wide
        // and 2 units after, X0 becomes 6, RIGHT_PART becomes 8 and the table grows by 14.
        record->m_delimiters[X0] = before + left.width;
        record->m_delimiters[LEFT_HALF] = (left.height + left.depth) / 2;
        record->m_delimiters[RIGHT_PART] = theta + right.width + after;
        record->m_delimiters[RIGHT_HALF] = (right.height + right.depth) / 2;
        width += theta + right.width + after + before + left.width;
        // The glyphs that the font supplies may be taller than the grid. The total is raised to
        // twice the larger half, so that the box encloses both of them.
        total = std::max(total, 2 * std::max(record->m_delimiters[LEFT_HALF], record->m_delimiters[RIGHT_HALF]));
    }
    // Must come before PlaceVertically, which copies the width from the box when it stores the new
    // height and depth.
    record->GetBox()->width = width;
    PlaceVertically(total, state);
    if (lineState) {
        // When the whole table changed there is no unchanged part on the right to report.
        // Otherwise the line learns how much width on either side of the changed columns may stay
        // as it is.
        if (wholeChanged) {
            lineState->widthAfter = 0;
        } else {
            const int32_t x0 = record->m_delimiters[X0];
            // With boundaries 5, 15 and 35, a width of 40, no delimiters and margins of 2, a
            // change in the first column alone adds 5 + 2 = 7 before it and leaves 2 + 40 - 15 =
            // 27 after it.
            lineState->widthBefore += record->m_colx[static_cast<size_t>(changedFirst)] + x0 + margins.left;
            lineState->widthAfter = margins.right + width - (record->m_colx[static_cast<size_t>(changedEnd)] + x0);
        }
    }
    // The cells were measured with the child style's font selected; the table's own style is
    // selected again before returning.
    SelectMathFont(this, state, style, false);
}

// Splits the total extent into height and depth around the table's baseline. It reads the row
// arrays and the box width, so LayoutCells calls it after both are stored.
void CTabularObject::PlaceVertically(int32_t total, CFormatState& state) {
    CTabularBox* record = FindLayout(state.GetView());
    if (!record)
        return;
    // Delimiters are centred on the axis; without them the grid sits as its vertical alignment says.
    const int alignment = DrawsDelimiters(m_delimiterKind) ? VALIGN_CENTER : GetVerticalAlignment();
    int32_t height = 0;
    switch (alignment) {
    case VALIGN_TOP:
        // The baseline is that of the first row. With boundaries 24, 14 and 2, a first row depth
        // of 3 and a total of 26, the height is 26 - 3 - 14 = 9 and the depth 17.
        height = m_rows > 0 ? total - record->m_rowDepth[0] - record->m_rowy[1] : total;
        break;
    case VALIGN_CENTER:
        // Half of the total lies on either side of the axis in math, and on either side of the
        // baseline in text. A total of 26 and an axis height of 3 give 16 above and 10 below in
        // math.
        height = total / 2 + ((GetMode() & MODE_MATH) ? Param(state, FONT_PARAM_AXIS_HEIGHT) : 0);
        break;
    case VALIGN_BOTTOM:
        // The baseline is that of the last row. With the same boundaries and a last row depth of
        // 4, the height is 26 - 4 - 2 = 20 and the depth 6.
        height = m_rows > 0 ? total - record->m_rowDepth[m_rows - 1u] - record->m_rowy[m_rows] : total;
        break;
    default:
        break;
    }
    // The depth is whatever the height leaves, so the two always add up to the total. An alignment
    // that the switch does not know puts everything below the baseline.
    record->SetBox({height, total - height, record->GetBox()->width}, 1);
}

// Gives the left boundary of the cell and the baseline of its first row, relative to the table's
// start and baseline. Boundaries count from the bottom of the box, hence the subtraction of its
// depth: 14 + 3 - 17 = 0 for the first row of a top-aligned table. A cell that spans rows stands
// on its top row's baseline.
DevicePoint CTabularObject::GetCellOrigin(CTabularBox& record, const CGridCell& cell) const {
    const CCellRect rect = cell.GetRect();
    return {At(record.m_colx, rect.left) + record.m_delimiters[X0],
            At(record.m_rowy, rect.top + 1) + At(record.m_rowDepth, rect.top) - record.GetBox()->depth};
}

// Columns count from 1 here, unlike the cells' rectangles. Boundaries 5, 15 and 35 give 20 for
// column 2; a column out of range or a missing layout gives 0.
int32_t CTabularObject::GetColumnWidth(LayoutKey key, int column) const {
    const CTabularBox* record = FindLayout(key);
    return record && column >= 1 && column <= m_columns ? record->m_colx[column] - record->m_colx[column - 1u] : 0;
}

// Rows count from 0. For row == m_rows both terms vanish and the answer is the bottom edge of the
// box, which is its negated depth.
int32_t CTabularObject::GetRowBaseline(LayoutKey key, int row) const {
    CTabularBox* record = FindLayout(key);
    if (!record)
        return 0;
    return At(record->m_rowy, row + 1) + (row < m_rows ? At(record->m_rowDepth, row) : 0) - record->GetBox()->depth;
}

// The offset from GetCellOrigin to the place where the content is drawn. Drawing, hit testing and
// caret movement add both, so a change here moves all of them together.
DevicePoint CTabularObject::GetCellAlignmentOffset(const CTabularBox& record, CGridCell& cell) {
    const CCellRect rect = cell.GetRect();
    int alignment = cell.GetAlignment();
    // The cell's own alignment comes first, then that of its column if the cell is single, and
    // centring comes last. GetColumnAlignment takes a column number counted from 1.
    if (alignment == ALIGN_NONE && cell.IsSingle())
        alignment = GetColumnAlignment(rect.left + 1);
    if (alignment == ALIGN_NONE)
        alignment = ALIGN_CENTER;
    // Holds a width type, which decides the vertical placement of a cell that has a width. The
    // cell's own type goes before that of its column.
    int vertical = WIDTH_NONE;
    if (cell.GetFlags() & CGridCell::FLAG_WIDTH)
        vertical = cell.GetWidthType();
    else if (cell.IsSingle() && m_columnSpecs)
        vertical = m_columnSpecs->GetWidthType(rect.left);
    const CBoxMargins& margins = record.m_cellMargins;
    DevicePoint offset{cell.GetLeftRuleExtra(record.GetKey()) + margins.left, 0};
    // Left-aligned content without a width type needs just its left margin and rule space, so the
    // box need not be fitted.
    if (alignment == ALIGN_LEFT && vertical == WIDTH_NONE)
        return offset;
    CBox box;
    cell.FitContentBox(box, record.m_strut, record.GetKey());
    box = box.AddMargins(margins);
    const int32_t span = At(record.m_colx, rect.right) - At(record.m_colx, rect.left);
    // The box includes both margins. For a span of 50, margins of 2 and content 20 wide, the box
    // is 24 and the offset 28, so the content ends at 48 and leaves the right margin free.
    // Centring adds (50 - 24) / 2 = 13 to the left offset instead.
    if (alignment == ALIGN_RIGHT)
        offset.x = span + margins.left - box.width;
    else if (alignment != ALIGN_LEFT)
        offset.x += (span - box.width) / 2;
    if (vertical != WIDTH_NONE) {
        const int32_t spanHeight = At(record.m_rowy, rect.top) - At(record.m_rowy, rect.bottom);
        // The height of the baseline above the bottom of the span. For a span 40 high and a box 10
        // high and 4 deep, WIDTH_B gives 4, WIDTH_P gives 30 and the remaining types give 4 + 26 /
        // 2 = 17.
        int32_t d = vertical == WIDTH_B   ? box.depth
                    : vertical == WIDTH_P ? spanHeight - box.height
                                          : box.depth + (spanHeight - box.depth - box.height) / 2;
        // A box that fits its span passes both tests unchanged. They matter when it is taller than
        // the span, and then at most one of the two corrections is applied.
        if (spanHeight - d < box.height)
            d = spanHeight - box.height;
        else if (d < box.depth)
            d = box.depth;
        // GetCellOrigin has already added the depth of the top row, so it is taken off here to
        // avoid counting it twice.
        offset.y = d - At(record.m_rowDepth, rect.top);
    }
    return offset;
}

// Takes the new width of a column counted from 1 and moves the stored boundaries without measuring
// the cells again. A width smaller than the present one gives a negative gain and narrows the
// column.
void CTabularObject::WidenColumn(LayoutKey key, int column, int32_t width) {
    CTabularBox* record = FindLayout(key);
    if (!record || column < 1 || column > m_columns)
        return;
    const int32_t gain = width - GetColumnWidth(key, column);
    CBox* box = record->GetBox();
    const auto k = static_cast<size_t>(column - 1);
    // Boundaries up to the column's left edge move left and the others move right, so the column
    // itself grows by left + right while its neighbours keep their widths.
    auto shift = [&](int32_t left, int32_t right) {
        for (size_t i = 0; i <= m_columns; ++i)
            record->m_colx[i] += i <= k ? -left : right;
    };
    if (GetPenaltyBefore(nullptr) != PENALTY_FORCE) {
        shift(0, gain);
        box->width += gain;
        return;
    }
    // A display stays centred while its margin lasts; beyond that it keeps its left edge and grows to the right.
    const int32_t half = gain / 2;
    // The outer margins absorb the gain and the box keeps its width. With a margin of 30 and a
    // gain of 20, the edges move 10 each way and the margin shrinks to 20.
    if (half < record->m_outerHorizontal) {
        shift(half, half);
        record->m_outerHorizontal -= half;
        return;
    }
    // The left part moves back by all the space before the grid and the rest of the gain goes to
    // the right. With no delimiters, a first boundary of 8 and a gain of 30, the shifts are 8 and
    // 22, and the box widens by the full 30.
    const int32_t margin = record->m_delimiters[X0] + record->m_colx[0];
    shift(margin, gain - margin);
    box->width += gain;
}

// Draws the columns that the skipped and remaining widths leave visible, then advances the
// position and both widths past the table for whatever follows on the line.
void CTabularObject::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                          int32_t& remainingWidth) {
    const LayoutKey key = state.GetView();
    CTabularBox* record = FindLayout(key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const int32_t x0 = record->m_delimiters[X0];
    const CBox box = *record->GetBox();
    CCellRect range{0, 0, m_columns, m_rows};
    // Finds the visible columns when the drawing starts inside the table. With boundaries 0, 10,
    // 30 and 60, 12 skipped and 25 remaining, the first column ends at 10 and is left out, and the
    // next two are drawn.
    if (skipWidth > 0 && m_columns > 0) {
        int first = 0;
        while (first < m_columns - 1 && record->m_colx[first + 1u] + x0 < skipWidth)
            ++first;
        const int32_t start = record->m_colx[static_cast<size_t>(first)] + x0;
        // Columns are drawn whole, so the start moves back to the column's left edge and the
        // remaining width grows by the same amount. In the example 12 and 25 become 10 and 27, and
        // their sum stays 37.
        remainingWidth += skipWidth - start;
        skipWidth = start;
        int end = first + 1;
        while (end < m_columns && record->m_colx[static_cast<size_t>(end)] + x0 - start < remainingWidth)
            ++end;
        range.left = static_cast<uint16_t>(first);
        range.right = static_cast<uint16_t>(end);
    }
    const bool delimiters = DrawsDelimiters(m_delimiterKind);
    const char16_t* glyphs = delimiters ? kDelimiterGlyphs[m_delimiterKind - 1] : nullptr;
    // The left delimiter stands before the first column, so it is drawn when nothing is skipped.
    // Its glyph begins after the atom spacing and takes up the rest of X0.
    if (delimiters && skipWidth <= 0) {
        const int32_t before = record->m_delimiters[SPACE_BEFORE];
        device->DrawText(key, state.GetCurrentFont(), &glyphs[0], 1,
                         {position.x + before, position.y + Param(state, FONT_PARAM_AXIS_HEIGHT)},
                         record->m_delimiters[LEFT_HALF], x0 - before);
    }
    SelectMathFont(this, state, GetChildStyle(GetMode()), true);
    const FontHandle font = state.GetCurrentFont();
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        const bool overlapsColumns = rect.left < range.right && rect.right > range.left;
        // A single-column cell must lie fully inside the range, but a cell across several columns
        // is drawn as soon as part of it is visible; otherwise its content would vanish when its
        // first column is skipped.
        if (!range.Contains(rect) && (cell->IsSingleColumn() || !overlapsColumns))
            continue;
        const DevicePoint origin = GetCellOrigin(*record, *cell);
        const DevicePoint offset = GetCellAlignmentOffset(*record, *cell);
        const DevicePoint at{position.x + origin.x + offset.x, position.y + origin.y + offset.y};
        // A cell without content is shown as a frame the size of the strut, which is also the
        // minimum that was passed to FitContentBox during layout.
        if (cell->HasContent())
            cell->Draw(state, at);
        else
            device->DrawFrameBox(key, font, at, record->m_strut);
    }
    if (delimiters && remainingWidth >= 1) {
        const int32_t theta = Param(state, FONT_PARAM_RULE_THICKNESS);
        const int32_t part = record->m_delimiters[RIGHT_PART];
        // RIGHT_PART holds the rule thickness, the glyph and the spacing after it. With a box 54
        // wide, a thickness of 1 and a part of 8, the glyph starts at 47, is 8 - 2 - 1 = 5 wide
        // and leaves 2 after it.
        device->DrawText(key, state.GetCurrentFont(), &glyphs[1], 1,
                         {position.x + box.width + theta - part, position.y + Param(state, FONT_PARAM_AXIS_HEIGHT)},
                         record->m_delimiters[RIGHT_HALF], part - record->m_delimiters[SPACE_AFTER] - theta);
    }
    DrawRules(state, position, range);
    SelectMathFont(this, state, GetMode(), true);
    // The earlier adjustment kept the sum of both widths, so this gives the same result as with
    // the values passed in: 10 + 27 - 60 equals 12 + 25 - 60.
    remainingWidth += skipWidth - box.width;
    skipWidth = 0;
    position.x += box.width;
}

// Draws the rules of the cells and rows inside the range. Where a boundary has no rule, a guide
// line of style 1 takes its place if guides are shown; real rules use style 0.
void CTabularObject::DrawRules(CFormatState& state, DevicePoint origin, const CCellRect& range) {
    const LayoutKey key = state.GetView();
    CTabularBox* record = FindLayout(key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const bool guides = device->IsDisplayFlagClear(key, 2) && ShowsGuides();
    const int32_t step = device->GetFontParam13Twice(key, state.GetCurrentFont());
    const int32_t bottom = origin.y - record->GetBox()->depth;
    auto columnX = [&](int k) { return origin.x + At(record->m_colx, k) + record->m_delimiters[X0]; };
    auto line = [&](DevicePoint from, DevicePoint to, int style) {
        device->MoveTo(key, from);
        device->LineTo(key, to, style);
    };
    // Draws parallel rules one step apart, going right from x, over the full height of the
    // rectangle, so a cell spanning rows gets unbroken rules.
    auto verticals = [&](int32_t x, int count, int style, const CCellRect& rect) {
        for (int i = 0; i < count; ++i, x += step)
            line({x, bottom + At(record->m_rowy, rect.bottom)}, {x, bottom + At(record->m_rowy, rect.top)}, style);
    };
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (!range.Contains(rect))
            continue;
        const int left = cell->GetLeftRules();
        if (left > 0)
            verticals(columnX(rect.left), left, 0, rect);
        else if (guides)
            verticals(columnX(rect.left), 1, 1, rect);
        int right = cell->GetRightRules();
        int32_t x = columnX(rect.right);
        // Between two cells the boundary's first rule belongs to the cell on the right. A cell
        // with 2 right rules therefore draws one, a step past the boundary.
        if (rect.right < m_columns && right > 0) {
            // The next cell's left rules draw this boundary's first rule.
            x += step;
            --right;
        }
        // Several rules are moved left so that the last one ends at x. At the table's right edge,
        // 2 rules stand one step before the boundary and on it.
        if (right > 1)
            x -= step * (right - 1);
        if (right > 0)
            verticals(x, right, 0, rect);
        else if (rect.right == m_columns && cell->GetRightRules() == 0 && guides)
            verticals(x, 1, 1, rect);
    }
    if (!m_rowRules)
        return;
    // A range of n rows has n + 1 boundaries, so the bottom one is included, as far as the rule
    // table reaches.
    for (int i = range.top; i <= range.bottom && i <= m_rowRules->GetCount(); ++i) {
        int32_t y = bottom + At(record->m_rowy, i);
        const CRowRuleTable::Chain& chain = m_rowRules->GetChain(i);
        if (guides && (chain.empty() || !chain.front().full))
            line({columnX(range.left), y}, {columnX(range.right), y}, 1);
        // Segments name their columns from 1, so first - 1 is the left boundary of the first one.
        // A full rule moves y down a step for the next rule, while partial segments stay at the
        // same height and can share one line.
        for (const CRuleSegment& segment : chain) {
            line({columnX(segment.first - 1), y}, {columnX(segment.last), y}, 0);
            if (segment.full)
                y -= step;
        }
    }
}

// Returns the number of the cell, counted from 1, or 0 when no cell holds the point. The flag is
// written just when a cell is found, so a caller must set it beforehand.
int CTabularObject::FindCellAtPoint(DevicePoint point, CFormatState& state, bool* inMargin) {
    CTabularBox* record = FindLayout(state.GetView());
    if (!record)
        return 0;
    const int32_t x0 = record->m_delimiters[X0];
    // The point is relative to the table's baseline, while row boundaries count from the bottom of
    // the box.
    const int32_t y = point.y + record->GetBox()->depth;
    const CBoxMargins& margins = record->m_cellMargins;
    CCellList::Node* iterator = nullptr;
    for (int n = 1; const CGridCell* cell = m_cells.Next(iterator); ++n) {
        const CCellRect rect = cell->GetRect();
        const int32_t left = At(record->m_colx, rect.left) + x0;
        const int32_t right = At(record->m_colx, rect.right) + x0;
        const int32_t top = At(record->m_rowy, rect.top);
        const int32_t lowest = At(record->m_rowy, rect.bottom);
        // The lower and left edges belong to the cell, the upper and right ones do not. A point on
        // a shared boundary therefore falls to the cell on the right or the one above, never to
        // two cells.
        if (point.x < left || point.x >= right || y < lowest || y >= top)
            continue;
        if (inMargin)
            *inMargin = point.x - left < margins.left || right - point.x < margins.right || top - y < margins.top ||
                        y - lowest < margins.bottom;
        return n;
    }
    return 0;
}

std::unique_ptr<CPositionPath> CTabularObject::HitTestPoint(DevicePoint point, CFormatState& state) {
    const int n = FindCellAtPoint(point, state, nullptr);
    CTabularBox* record = FindLayout(state.GetView());
    CGridCell* cell = m_cells.GetAt(n);
    if (!cell || !record)
        return nullptr;
    const DevicePoint origin = GetCellOrigin(*record, *cell);
    const DevicePoint offset = GetCellAlignmentOffset(*record, *cell);
    // Brings the point into the coordinates of the cell's content, using the same two offsets with
    // which Draw placed it.
    int32_t x = point.x - origin.x - offset.x;
    int32_t rightX = 0;
    GetCellContent(n, true);
    auto path = std::make_unique<CPositionPath>(this, n);
    std::unique_ptr<CPositionPath> inner = cell->HitTest(x, nullptr, state, 0, 0, rightX, nullptr);
    // When the cell's hit test gives no path, position 0 of the content is used, so the returned
    // path still leads into the cell.
    path->SetDeeper(inner ? std::move(inner) : std::make_unique<CPositionPath>(cell->GetContent(), 0));
    return path;
}

// Answers -1 when the point meets no cell, a cell margin, an empty cell without width, or content
// that reports no item. The output paths are written on success alone.
int CTabularObject::GetItemRangeAt(DevicePoint point, const CPositionPath*, CFormatState& state, uint16_t style,
                                   std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    bool inMargin = false;
    const int n = FindCellAtPoint(point, state, &inMargin);
    CTabularBox* record = FindLayout(state.GetView());
    CGridCell* cell = m_cells.GetAt(n);
    if (!cell || !record || inMargin || !cell->HasContent())
        return -1;
    CDocObject* content = cell->GetContent();
    if (cell->IsEmpty() && content->GetCachedWidth(state.GetView()) == 0)
        return -1;
    const DevicePoint origin = GetCellOrigin(*record, *cell);
    const DevicePoint offset = GetCellAlignmentOffset(*record, *cell);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    const int answer = content->GetItemRangeAt({point.x - origin.x - offset.x, point.y - origin.y - offset.y}, nullptr,
                                               state, GetChildStyle(style), start, end);
    if (answer <= 0)
        return -1;
    // Paths from the content start inside the cell, so each is put below a step that names this
    // table and the cell number. A null path stays null.
    const auto wrap = [&](std::unique_ptr<CPositionPath> inner) {
        if (!inner)
            return inner;
        auto path = std::make_unique<CPositionPath>(this, n);
        path->SetDeeper(std::move(inner));
        return path;
    };
    outStart = wrap(std::move(start));
    outEnd = wrap(std::move(end));
    return answer;
}

// With both paths this is the distance from the first to the second. A missing start means the
// table's beginning, and a missing end means its right edge on the baseline.
DevicePoint CTabularObject::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    CTabularBox* record = FindLayout(state.GetView());
    if (!record)
        return {};
    auto offsetOf = [&](const CPositionPath& path) {
        CGridCell* cell = m_cells.GetAt(path.GetIndex());
        if (!cell)
            return DevicePoint{};
        const DevicePoint origin = GetCellOrigin(*record, *cell);
        const DevicePoint offset = GetCellAlignmentOffset(*record, *cell);
        const DevicePoint inner = cell->GetPositionOffset(state, nullptr, path.GetDeeper());
        return DevicePoint{origin.x + offset.x + inner.x, origin.y + offset.y + inner.y};
    };
    // Inside one cell the table's own offsets would cancel out, so the cell answers directly from
    // the deeper paths.
    if (from && to && from->GetIndex() == to->GetIndex()) {
        CGridCell* cell = m_cells.GetAt(from->GetIndex());
        return cell ? cell->GetPositionOffset(state, from->GetDeeper(), to->GetDeeper()) : DevicePoint{};
    }
    if (from && to) {
        const DevicePoint a = offsetOf(*from);
        const DevicePoint b = offsetOf(*to);
        return {b.x - a.x, b.y - a.y};
    }
    if (from) {
        const DevicePoint a = offsetOf(*from);
        return {record->GetBox()->width - a.x, -a.y};
    }
    return to ? offsetOf(*to) : DevicePoint{};
}

FixRect CTabularObject::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                       int32_t endX, CFormatState& state) {
    CTabularBox* record = FindLayout(state.GetView());
    if (!record || !start || !end)
        return CDocObject::GetRangeCaretX(start, end, position, endX, state);
    CGridCell* cell = m_cells.GetAt(start->GetIndex());
    if (cell && cell->HasContent() && RangeInOneChild(start, end)) {
        // The content expects a position on its own baseline, so the cell's vertical offset within
        // the table is added before the call is passed on.
        const int32_t raise = GetCellOrigin(*record, *cell).y + GetCellAlignmentOffset(*record, *cell).y;
        return cell->GetContent()->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(),
                                                  {position.x, position.y + raise}, endX, state);
    }
    // Across cells: the boundaries of the cells the range covers, placed from where the start stands.
    const CCellRect range = GetCellRange(start, end, nullptr);
    // The given position is that of the range's start. Taking off the start's offset leads back to
    // the table's left edge: 100 with an offset of 25 puts it at 75.
    const int32_t left = position.x - GetPositionOffset(state, nullptr, start).x + record->m_delimiters[X0];
    const int32_t bottom = position.y - record->GetBox()->depth;
    return {left + At(record->m_colx, range.left), bottom + At(record->m_rowy, range.top),
            left + At(record->m_colx, range.right), bottom + At(record->m_rowy, range.bottom)};
}

// Moves the caret up for code 30 and down for code 31. Returns 1 after a move and 0 otherwise; the
// path is changed only at the very end, so a failed move leaves it untouched.
int CTabularObject::MoveCaretVertically(int code, CPositionPath& path, CFormatState& state) {
    const int n = path.GetIndex();
    CGridCell* current = m_cells.GetAt(n);
    CTabularBox* record = FindLayout(state.GetView());
    const bool down = code == 31;
    if (!current || !record || (code != 30 && !down))
        return 0;
    const CCellRect from = current->GetRect();
    if (down ? from.bottom >= m_rows : from.top == 0)
        return 0;
    const DevicePoint caret = current->GetPositionOffset(state, nullptr, path.GetDeeper());
    const DevicePoint offset = GetCellAlignmentOffset(*record, *current);
    // The caret's distance from the left boundary of its cell, the same origin from which the
    // candidates' widths are summed below.
    const int32_t x = caret.x + offset.x;
    // One cell's columns must lie wholly within the other's. Cells that overlap just partly are
    // not candidates.
    auto nests = [&](const CCellRect& r) {
        return (r.left <= from.left && r.right >= from.right) || (r.left >= from.left && r.right <= from.right);
    };
    // Candidates: below, the later cells whose top lies below; above, the cells of the nearest row that holds some.
    std::vector<int> candidates;
    int nearest = -1;
    CCellList::Node* iterator = nullptr;
    for (int k = 1; const CGridCell* cell = m_cells.Next(iterator); ++k) {
        const CCellRect r = cell->GetRect();
        if (!nests(r))
            continue;
        if (down && k > n && r.top >= from.bottom)
            candidates.push_back(k);
        else if (!down && r.top < from.top)
            nearest = std::max<int>(nearest, r.top);
    }
    if (!down) {
        iterator = nullptr;
        for (int k = 1; const CGridCell* cell = m_cells.Next(iterator); ++k) {
            if (nests(cell->GetRect()) && cell->GetRect().top == nearest)
                candidates.push_back(k);
        }
    } else if (!candidates.empty()) {
        // Going down, the first candidate in list order decides the row, and candidates from other
        // rows are dropped so that the widths add up along one row.
        const int row = m_cells.PeekAt(candidates.front())->GetRect().top;
        std::erase_if(candidates, [&](int k) { return m_cells.PeekAt(k)->GetRect().top != row; });
    }
    std::sort(candidates.begin(), candidates.end(),
              [&](int a, int b) { return m_cells.PeekAt(a)->GetRect().left < m_cells.PeekAt(b)->GetRect().left; });
    int target = 0;
    int32_t sum = 0;
    for (int k : candidates) {
        const CCellRect r = m_cells.PeekAt(k)->GetRect();
        const int32_t width = At(record->m_colx, r.right) - At(record->m_colx, r.left);
        // Takes the first cell whose right edge reaches x, or the one that reaches the current
        // cell's right end. Under a cell over columns of 10, 20 and 30 with x at 25, the first sum
        // is 10 and the second 30, so the second cell is chosen.
        if (sum + width >= x || r.right >= from.right) {
            target = k;
            break;
        }
        sum += width;
    }
    // No nesting neighbour qualifies: the caret stays where it is.
    if (!target)
        return 0;
    CGridCell* cell = m_cells.GetAt(target);
    CDocObject* content = GetCellContent(target, true);
    // Converts x from the current cell's boundary to the target's content, so the caret keeps its
    // horizontal place across the move.
    const int32_t relative = x + GetCellOrigin(*record, *current).x - GetCellOrigin(*record, *cell).x -
                             GetCellAlignmentOffset(*record, *cell).x;
    std::unique_ptr<CPositionPath> inner;
    // Left of the content, or in empty content, the caret takes edge 1; past the content's width
    // it takes edge 2. In between a hit test finds the position.
    if (relative < 0 || content->IsEmpty()) {
        inner = content->MakeEdgePath(1);
    } else if (content->GetCachedWidth(state.GetView()) < relative) {
        inner = content->MakeEdgePath(2);
    } else {
        int32_t at = relative;
        int32_t rightX = 0;
        inner = cell->HitTest(at, nullptr, state, caret.y, 0, rightX, nullptr);
    }
    if (!inner)
        inner = std::make_unique<CPositionPath>(content, 0);
    path.SetIndex(target);
    path.SetDeeper(std::move(inner));
    return 1;
}
