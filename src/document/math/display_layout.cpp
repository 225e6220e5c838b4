// Laying out a display: its margins centre it in the line, its lines align at their alignment points, and the line
// numbers stand at its right edge, beside their lines or below them.
#include "document/math/display.h"
#include "document/math/display_line_cell.h"
#include "document/math/tabular_box.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/numbering_events.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The display type of a multline: its first line left, its last line right, its number beside the last line.
constexpr int MULTLINE_TYPE = 5;

// Grows column c (0-based) of the record to the width. The display stays centred: both sides give half the growth
// from the outer margin while it lasts; then the left margin is used up and the display grows to the right.
void WidenDisplayColumn(CTabularBox& record, int c, int32_t width) {
    // Column c lies between edges c and c + 1, so both must exist. With edges 20 and 60, a margin
    // of 20 and a width of 55, the growth of 15 splits into 7 and 8: the edges become 13 and 68
    // and the margin 13.
    std::vector<int32_t>& colx = record.m_colx;
    const size_t left = static_cast<size_t>(c);
    if (colx.size() < left + 2)
        return;
    const int32_t grow = width - (colx[left + 1] - colx[left]);
    if (grow <= 0)
        return;
    const int32_t half = grow / 2;
    int32_t before = half;
    // An odd unit goes to the right: the column gets all it needs.
    int32_t after = grow - half;
    // A column that grows by just both margins fills the line: the display keeps its width.
    if (half > record.m_outerHorizontal) {
        // All that is left before the first edge is used. With edges 5 and 45, m_delimiters[0] at
        // 0, a margin of 5 and a width of 60, the growth of 20 splits into 5 and 15, which gives
        // edges 0 and 60.
        before = record.m_delimiters[0] + colx[0];
        after = grow - before;
        record.GetBox()->width += grow;
    } else {
        record.m_outerHorizontal -= half;
    }
    for (size_t i = 0; i < colx.size(); ++i)
        colx[i] += i <= left ? -before : after;
}

// A font parameter of the tag's font times a factor of the tag (1 when the tag sets none), truncated.
int32_t ScaledFontParam(CFormatState& state, int param, int property, double factor) {
    // The parameter is read from the current font, so the tag's font must be selected first.
    // Nothing here selects the former font again.
    state.SelectTagFont();
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return 0;
    const double value = device->GetFontParam(state.GetView(), state.GetCurrentFont(), param);
    CStyleTable* styles = state.GetStyleTable();
    const double scale = styles ? styles->GetTagPropertyDouble(state.GetCurrentTag(), property) : 1.0;
    return static_cast<int32_t>(std::floor(value * scale * factor));
}

} // namespace

// Each side of a cell takes half the parameter, rounded down: a 7 gives 3 on each side, 6 between
// two neighbouring cells.
void CDisplay::SetCellMargins(CFormatState& state, CTabularBox& record) {
    record.m_cellMargins.left = record.m_cellMargins.right = ScaledFontParam(state, 36, 5625, 0.5);
    record.m_cellMargins.top = record.m_cellMargins.bottom = ScaledFontParam(state, 37, 5624, 0.5);
}

// The horizontal margin centres the width in the line limit while more than the least margin is
// left on both sides. With a least margin of 10 and a limit of 500, a width of 300 gets 100 and a
// width of 485 gets 10. Without a line state the limit is 0 and the least margin is used.
void CDisplay::SetOuterMargins(CFormatState& state, CLineSpacingState* lineState, int32_t width, int32_t,
                               CTabularBox& target) {
    CTabularBox* record = &target;
    record->m_outerVertical = ScaledFontParam(state, 38, 5626, 1.0);
    CStyleTable* styles = state.GetStyleTable();
    COutputDevice* device = state.GetOutputDevice();
    int32_t tagSpace = 0;
    if (styles && device && styles->GetTagProperty(state.GetCurrentTag(), PROP_DISPLAY_SPACE, tagSpace, 0, false))
        record->m_outerVertical = std::max(record->m_outerVertical, device->ScaleToDevice(state.GetView(), tagSpace));
    const int32_t least = ScaledFontParam(state, 39, 5627, 1.0);
    const int32_t limit = lineState ? lineState->lineLimit : 0;
    record->m_outerHorizontal = width + 2 * least < limit ? (limit - width) / 2 : least;
}

// Height and depth are compared separately, so they may come from different boxes; the width is
// the strut's alone.
CBox CDisplay::GetStrutBox(CFormatState& state) {
    CBox strut;
    CBox line;
    if (COutputDevice* device = state.GetOutputDevice()) {
        device->GetStrutBox(strut, state.GetView(), state.GetCurrentFont(), 1);
        device->GetLineMetrics(line, state.GetView(), state.GetCurrentFont(), false);
    }
    return CBox{std::max(strut.height, line.height), std::max(strut.depth, line.depth), strut.width};
}

// A layout that no longer fits is dropped before the base class measures. The line limit matters
// because the outer margins are derived from it. The numbers are counted only if the limit has not
// already dropped the layout.
void CDisplay::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                       CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    if (const CCachedBox* cached = FindBox(key)) {
        if (cached->GetValid() && m_type < 14 && lineState && lineState->lineLimit != GetCachedWidth(key))
            InvalidateLayout(key, 0, false);
        // An edit before the display since its layout was made may have changed its numbers.
        else if (cached->GetValid() && paragraph && IsNumberedDisplayType(m_type) &&
                 m_shownFirstNumber != FirstAutoNumber(paragraph))
            InvalidateLayout(key, 0, false);
    }
    CTabularObject::Measure(argument, state, style, result, lineState, paragraph);
}

// The order matters: AlignLines reads the cached widths of cells that are already laid out and may
// use up part of the outer margin, and PlaceNumbers tests the numbers against what is left of that
// margin.
void CDisplay::LayoutCells(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                           CLineSpacingState* lineState, CTexParagraph* paragraph) {
    CTabularObject::LayoutCells(argument, state, style, result, lineState, paragraph);
    // The document before the display is counted once for both steps.
    const int firstNumber = IsNumberedDisplayType(m_type) ? FirstAutoNumber(paragraph) : 1;
    m_shownFirstNumber = firstNumber;
    JoinNumberingEvents(paragraph);
    const std::shared_ptr<CNumberingEvents> events = m_numberingEvents.lock();
    m_layoutStamp = events ? events->Note() : 0;
    AlignLines(state, lineState, m_type == MULTLINE_TYPE ? MeasureNumberRoom(state, firstNumber) : 0);
    PlaceNumbers(state, firstNumber);
}

// Entry n is the 0-based index of the line whose number stands beside row n, or negative when the
// row shows none. Callers must look the line up through the entry and not take n for it.
std::vector<int> CDisplay::NumberSources() const {
    std::vector<uint16_t> numberings;
    for (int n = 0; n < GetLineCount(); ++n)
        numberings.push_back(GetLine(n)->m_numbering);
    return DisplayNumberSources(m_type, numberings);
}

// Counts only lines whose numbers are shown, the same ones for which PlaceNumbers advances its
// number.
int CDisplay::CountAutoNumbers() const {
    int count = 0;
    for (const int source : NumberSources())
        count += source >= 0 && GetLine(source)->TakesAutoNumber() ? 1 : 0;
    return count;
}

// Adds the numbers before the paragraph to those of the displays ahead of this one, and returns
// the next. With 3 before the paragraph and an earlier display that takes 2, this one starts at 6.
int CDisplay::FirstAutoNumber(CTexParagraph* paragraph) const {
    if (!paragraph)
        return 1;
    int before = paragraph->CountEquationNumbersBefore();
    if (CObjectList* root = paragraph->GetContentRoot()) {
        for (int i = 1; i <= root->GetChildCount(); ++i) {
            const CDocObject* child = root->GetChild(i);
            if (child == this || !child)
                break;
            if (const auto* display = dynamic_cast<const CDisplay*>(child))
                before += display->CountAutoNumbers();
        }
    }
    return before + 1;
}

// Finds the widest left, middle and remaining part in each column, then shifts each cell by what
// its own parts lack. Two lines with left parts 30 and 50 and remaining parts 50 and 20 need 100
// plus the cell margins, though the wider line is only 80; the left shifts are 20 and 0.
void CDisplay::AlignLines(CFormatState& state, CLineSpacingState* lineState, int32_t numberRoom) {
    const LayoutKey key = state.GetView();
    auto* record = dynamic_cast<CTabularBox*>(GetOrCreateBox(key));
    const int points = DisplayTabCount(m_type);
    // One line has nothing to align with; its type stays as read, so that it is written back as it was.
    if (GetRows() <= 1 || points == 0 || !record) {
        for (int n = 1; n <= GetCells().GetCount(); ++n) {
            // The cells may still hold shifts from a layout that was aligned, so zeros are set
            // explicitly.
            if (CDisplayLineCell* cell = GetLineCell(n))
                cell->SetAlignmentShift(key, 0, 0, 0);
        }
        // The number room is taken off on both sides to keep the column centred: a limit of 500
        // and a room of 40 ask for 420.
        if (record && lineState && (m_type == MULTLINE_TYPE || m_type == 11) && GetRows() > 1)
            WidenDisplayColumn(*record, 0, lineState->lineLimit - 2 * numberRoom);
        return;
    }
    const int columns = GetColumns();
    for (int c = 0; c < columns; ++c) {
        int32_t leftMost = 0;
        int32_t middleMost = 0;
        int32_t restMost = 0;
        std::vector<std::pair<CDisplayLineCell*, std::pair<int32_t, int32_t>>> measured;
        // Cells are counted from 1, row by row: with 2 columns, column 0 has cells 1, 3, 5 and so
        // on.
        for (int n = c + 1; n <= GetCells().GetCount(); n += columns) {
            CDisplayLineCell* cell = GetLineCell(n);
            if (!cell || !cell->GetContent())
                continue;
            const int32_t left = cell->MeasureLeftPart(state);
            const int32_t middle = cell->MeasureMiddlePart(state, points == 2);
            leftMost = std::max(leftMost, left);
            middleMost = std::max(middleMost, middle);
            restMost = std::max(restMost, cell->GetContent()->GetCachedWidth(key) - left - middle);
            measured.push_back({cell, {left, middle}});
        }
        WidenDisplayColumn(*record, c,
                           record->m_cellMargins.left + record->m_cellMargins.right + restMost + middleMost + leftMost);
        for (const auto& [cell, parts] : measured)
            cell->SetAlignmentShift(key, leftMost - parts.first, middleMost - parts.second, points);
    }
}

// The number is counted on from line to line because its digits change the width: from 9, two
// automatic lines show (9) and (10). When no line shows a number the result is 0, without the gap.
int32_t CDisplay::MeasureNumberRoom(CFormatState& state, int firstNumber) {
    COutputDevice* device = state.GetOutputDevice();
    if (!device || !IsNumberedDisplayType(m_type))
        return 0;
    const bool showKeys = !(state.GetFlags() & FLAG_HIDE_KEYS);
    SelectMathFont(this, state, MODE_TEXT, true);
    int number = firstNumber;
    int32_t widest = 0;
    for (const int source : NumberSources()) {
        if (source < 0)
            continue;
        CDisplayLine& line = *GetLine(source);
        widest = std::max(widest, line.MeasureNumber(state, showKeys, number).width);
        number += line.TakesAutoNumber() ? 1 : 0;
    }
    const int32_t room = widest > 0 ? widest + device->GetFontParam13Twice(state.GetView(), state.GetCurrentFont()) : 0;
    SelectMathFont(this, state, MODE_TEXT, false);
    return room;
}

// MeasureNumber leaves the number and its widths in the line's box and this adds the place, so
// Draw has nothing to count. The number is kept by its source line, while n is the row it stands
// beside.
void CDisplay::PlaceNumbers(CFormatState& state, int firstNumber) {
    auto* record = dynamic_cast<CTabularBox*>(GetOrCreateBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device || !IsNumberedDisplayType(m_type))
        return;
    const bool showKeys = !(state.GetFlags() & FLAG_HIDE_KEYS);
    const int32_t top = record->m_rowy.empty() ? 0 : record->m_rowy[0];
    SelectMathFont(this, state, MODE_TEXT, true);
    const int32_t gap = device->GetFontParam13Twice(state.GetView(), state.GetCurrentFont());
    int number = firstNumber;
    const std::vector<int> sources = NumberSources();
    for (int n = 0; n < static_cast<int>(sources.size()); ++n) {
        if (sources[static_cast<size_t>(n)] < 0)
            continue;
        CDisplayLine& line = *GetLine(sources[static_cast<size_t>(n)]);
        const CBox box = line.MeasureNumber(state, showKeys, number);
        if (line.TakesAutoNumber())
            ++number;
        const DevicePoint at = PlaceLineNumber(*record, n, box, gap);
        if (auto* numberBox = static_cast<CDisplayLineBox*>(line.GetOrCreateBox(state.GetView()))) {
            numberBox->m_numberX = at.x;
            numberBox->m_numberY = at.y;
        }
    }
    SelectMathFont(this, state, MODE_TEXT, false);
    // The rows that made room for their numbers grew upward: the display takes their height and is placed on its
    // axis again, in the font its lines were laid out in.
    const int32_t grown = (record->m_rowy.empty() ? 0 : record->m_rowy[0]) - top;
    if (grown > 0) {
        const CBox box = *record->GetBox();
        SelectMathFont(this, state, CHILD_STYLE, true);
        PlaceVertically(box.height + box.depth + grown, state);
        SelectMathFont(this, state, GetMode(), false);
    }
}

// Numbers are placed from the position as the base class leaves it. Their x offsets are negative,
// so they start to the left of that point.
void CDisplay::Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
                    int32_t& remainingWidth) {
    CTabularObject::Draw(state, position, start, skipWidth, remainingWidth);
    auto* record = dynamic_cast<CTabularBox*>(FindBox(state.GetView()));
    if (!record || !IsNumberedDisplayType(m_type))
        return;
    const bool showKeys = !(state.GetFlags() & FLAG_HIDE_KEYS);
    // In the font the numbers were measured in.
    SelectMathFont(this, state, MODE_TEXT, true);
    const int32_t depth = record->GetBox()->depth;
    const std::vector<int> sources = NumberSources();
    for (int n = 0; n < static_cast<int>(sources.size()) && static_cast<size_t>(n + 1) < record->m_rowy.size(); ++n) {
        if (sources[static_cast<size_t>(n)] < 0)
            continue;
        CDisplayLine& line = *GetLine(sources[static_cast<size_t>(n)]);
        auto* numberBox = static_cast<CDisplayLineBox*>(line.FindBox(state.GetView()));
        if (!numberBox)
            continue;
        // The line's baseline, relative to the display's.
        const int32_t baseline = record->m_rowy[n + 1] + record->m_rowDepth[n] - depth;
        // Row edges are measured upward from the display's bottom: a lower edge at 40, a row depth
        // of 5 and a display depth of 25 put this baseline 20 above the display's.
        line.DrawNumber(state, {position.x + numberBox->m_numberX, position.y + baseline + numberBox->m_numberY},
                        showKeys);
    }
    SelectMathFont(this, state, MODE_TEXT, false);
}

// Returns the number's offset from the right edge and from the line's baseline, and enlarges the
// row where the number needs it. A number narrower than the outer margin shares the baseline; any
// other goes below the line.
DevicePoint CDisplay::PlaceLineNumber(CTabularBox& record, int n, const CBox& number, int32_t numberGap) {
    DevicePoint at{-(number.width + numberGap), 0};
    if (n < 0 || n >= record.GetRows() || record.m_rowy.size() <= static_cast<size_t>(n + 1))
        return at;
    const size_t row = static_cast<size_t>(n);
    int32_t& depth = record.m_rowDepth[row];
    const int32_t height = record.m_rowy[row] - record.m_rowy[row + 1];
    int32_t grow = 0;
    if (number.width < record.m_outerHorizontal) {
        if (height < number.height + number.depth) {
            // A row 10 high with depth 3 and a number of height 9 and depth 4 give a depth of 4
            // and a growth of 3, so the row becomes 13 high.
            depth = std::max(depth, number.depth);
            grow = number.height - height + number.depth;
        } else if (depth < number.depth) {
            // Only the depth is short here. The row is at least as high as the number and less of
            // it lies below the baseline, so the part above is already enough.
            grow = number.depth - depth;
            depth = number.depth;
        } else if (height - depth < number.height) {
            grow = number.height - (height - depth);
        }
    } else {
        // The offset must be taken before the depth grows. With a depth of 5 and a number of
        // height 9 and depth 3, the number's baseline lies 14 lower, the depth becomes 17 and the
        // row gains 12.
        at.y = -(depth + number.height);
        depth += number.height + number.depth;
        grow = number.height + number.depth;
    }
    if (grow > 0) {
        // The row's upper edge and the edges above it rise together, so the rows below stay in
        // place and those above keep their heights.
        for (size_t i = 0; i <= row; ++i)
            record.m_rowy[i] += grow;
    }
    return at;
}
