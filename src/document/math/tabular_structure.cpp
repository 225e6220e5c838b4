// The structure request of the matrix and table dialogs, the property request that opens them and the modify
// request that fills them.
#include "document/math/grid_cell.h"
#include "document/math/tabular_object.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Slot 7 of a structure request carries one of these values. Any other number is answered with 0.
enum : int {
    STRUCTURE_INSERT_ROWS = 0,
    STRUCTURE_INSERT_COLUMNS = 1,
    STRUCTURE_ALIGNMENT = 2,
    STRUCTURE_RULES = 3,
    STRUCTURE_SPLIT_SPANS = 4,
    STRUCTURE_MERGE = 5,
    STRUCTURE_WIDTH = 6,
    STRUCTURE_DELETE_COLUMNS = 7,
};
// A rule count that the rule record leaves as it is.
constexpr uint16_t RULES_UNCHANGED = 255;

// Narrows without a check, so the four edges must already lie between 0 and 65535.
CCellRect Rect(int left, int top, int right, int bottom) {
    return {static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(right),
            static_cast<uint16_t>(bottom)};
}

// The rectangle fitted to the grid; an empty one when nothing of it lies inside.
CCellRect FitToGrid(const CCellRect& rect, int columns, int rows) {
    // Each edge is capped on its own, so a rectangle past the grid collapses to span 0: with 3
    // columns, left 5 and right 7 both become 3.
    return Rect(std::min<int>(rect.left, columns), std::min<int>(rect.top, rows), std::min<int>(rect.right, columns),
                std::min<int>(rect.bottom, rows));
}

} // namespace

// Reads the slot as unsigned first, then as signed; a slot that yields neither counts as 0. A
// negative number wraps here and returns to its value when the caller casts back to int.
unsigned CTabularObject::SlotNumber(const CCommandMessage& message, int n) {
    unsigned value = 0;
    int signedValue = 0;
    if (!message.GetUnsigned(n, value) && message.GetInt(n, signedValue))
        value = static_cast<unsigned>(signedValue);
    return value;
}

int CTabularObject::FinishCommand(bool changed, int answer, CEditContext& context) {
    if (changed) {
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
    }
    return answer;
}

// Works on the rectangle in slot 2, or on the selection between the paths when that slot gives
// none. A case that leaves by break reaches the shared tail, which drops the layout and normalizes
// the column specs; a case that returns early skips it.
int CTabularObject::ApplyStructureCommand(const CCommandMessage& message, CPositionPath* path, CPositionPath* end) {
    if (!m_columnSpecs || !m_rowRules)
        return 0;
    const unsigned operation = SlotNumber(message, 7);
    // The records that slots 2 and 8 point to belong to the sender: they are read here, never freed.
    const CCellRect* given = nullptr;
    message.GetPointer(2, given);
    // The given rectangle is clipped first, so that GrowToCells starts from edges inside the grid.
    const CCellRect range =
        given ? GrowToCells(FitToGrid(*given, m_columns, m_rows), nullptr) : GetCellRange(path, end, nullptr);
    // A rectangle that missed the grid ends here, so the cases below can count on at least one row
    // and one column.
    if (range.ColumnSpan() < 1 || range.RowSpan() < 1)
        return 0;
    int answer = EDIT_HANDLED;
    switch (operation) {
    case STRUCTURE_INSERT_ROWS:
    case STRUCTURE_INSERT_COLUMNS: {
        const bool columns = operation == STRUCTURE_INSERT_COLUMNS;
        // Slots 8 and 9 go to the insertion as plain numbers. When it fails, the column specs are
        // still normalized but the layout is kept.
        if (!InsertRowsOrColumns(columns, static_cast<int>(SlotNumber(message, 8)),
                                 static_cast<int>(SlotNumber(message, 9)), path, end)) {
            NormalizeColumnSpecs();
            return 0;
        }
        break;
    }
    case STRUCTURE_ALIGNMENT: {
        // Horizontal alignment sits in the upper 16 bits and vertical in the lower, and a zero
        // half changes nothing: 0x00020000 sets horizontal 2 and leaves the vertical one. The
        // horizontal half goes to the cells of the range, the vertical one to the whole object.
        const unsigned value = SlotNumber(message, 8);
        if (const int alignment = static_cast<int>(value >> 16)) {
            CCellList::Node* iterator = nullptr;
            while (CGridCell* cell = m_cells.Next(iterator)) {
                if (range.Contains(cell->GetRect()))
                    cell->SetAlignment(alignment, false);
            }
            m_columnSpecs->SetDerived(false);
        }
        if (const int vertical = static_cast<int>(value & 0xFFFF))
            SetVerticalAlignment(vertical);
        break;
    }
    case STRUCTURE_RULES: {
        // Four counts in the order left, top, right, bottom, the same order BuildRangeProperties
        // writes them in.
        const uint16_t* rules = nullptr;
        if (!message.GetPointer(8, rules) || !rules)
            return 0;
        // -1 means that no outer frame was asked for. A count of 0 is a real request and clears
        // the frame.
        const int outer = SlotNumber(message, 9) ? static_cast<int>(SlotNumber(message, 10)) : -1;
        const uint16_t left = rules[0];
        const uint16_t top = rules[1];
        const uint16_t right = rules[2];
        const uint16_t bottom = rules[3];
        CCellList::Node* iterator = nullptr;
        while (CGridCell* cell = m_cells.Next(iterator)) {
            const CCellRect rect = cell->GetRect();
            if (range.Contains(rect)) {
                // The left count goes to the left side of every cell in the range, so it also sets
                // the inner boundaries. With left unchanged, the right count takes over those
                // inner boundaries but spares the range's own left edge. For columns 1 to 4 with
                // left 1 and right 2, boundaries 1, 2 and 3 get 1 and boundary 4 gets 2.
                if (left != RULES_UNCHANGED)
                    cell->SetLeftRules(left, true);
                else if (right != RULES_UNCHANGED && rect.left != range.left)
                    cell->SetLeftRules(right, true);
                // Away from the last column, a boundary is normally held by the left side of the
                // cell to its right, so the right side is cleared first. The conditions below put
                // a count back where the cell itself has to carry it.
                if (rect.right < m_columns)
                    cell->SetRightRules(0, true);
                if (rect.right == range.right && right != RULES_UNCHANGED &&
                    (range.right == m_columns || !cell->IsSingle()))
                    cell->SetRightRules(right, true);
                // Written after the plain counts, so the frame wins where both touch the same
                // side.
                if (outer >= 0 && rect.left == 0 && range.left == 0)
                    cell->SetLeftRules(outer, true);
                if (outer >= 0 && rect.right == range.right)
                    cell->SetRightRules(outer, true);
            } else if (rect.top >= range.top && rect.bottom <= range.bottom) {
                // Cells beside the range in the same rows share its side boundaries, so they must
                // be updated as well, or the edge would keep its old count.
                if (!cell->IsSingle() && rect.right == range.left && left != RULES_UNCHANGED)
                    cell->SetRightRules(left, true);
                if (rect.left == range.right && right != RULES_UNCHANGED)
                    cell->SetLeftRules(right, true);
            }
        }
        // Row rules count columns from 1 and include both ends, while the range counts from 0 and
        // excludes its right edge: left 1 and right 3 become columns 2 to 3.
        const int first = range.left + 1;
        const int last = range.right;
        auto setBoundary = [&](int i, int count) {
            // The old rules of the stretch go first, so the count replaces them instead of adding
            // to them, and a count of 0 only clears.
            m_rowRules->ClearRange(i, first, last, 0, m_columns);
            if (count > 0)
                m_rowRules->AddRules(i, first, last, m_columns, count, first == 1 && last == m_columns, nullptr);
        };
        // The top count covers every boundary but the last, which belongs to the bottom count.
        // With top unchanged, the bottom count also takes the inner ones. For rows 0 to 3, top 1
        // and bottom 2 give 1, 1, 1, 2 on boundaries 0 to 3; with top unchanged, boundaries 1 to 3
        // get 2 and boundary 0 stays.
        if (top != RULES_UNCHANGED) {
            for (int i = range.top; i < range.bottom; ++i)
                setBoundary(i, top);
            if (bottom != RULES_UNCHANGED)
                setBoundary(range.bottom, bottom);
        } else if (bottom != RULES_UNCHANGED) {
            for (int i = range.top + 1; i <= range.bottom; ++i)
                setBoundary(i, bottom);
        }
        // Has to follow the loops above, because it overwrites the first and last boundary they
        // may have set.
        if (outer >= 0) {
            setBoundary(range.top, outer);
            setBoundary(range.bottom, outer);
        }
        m_columnSpecs->SetDerived(false);
        break;
    }
    case STRUCTURE_SPLIT_SPANS: {
        const CGridCell* endCell = end ? m_cells.PeekAt(end->GetIndex()) : nullptr;
        // Must be worked out before the split, while the end cell still has its full rectangle.
        const bool endSpans = endCell && endCell->GetRect().right == range.right &&
                              endCell->GetRect().bottom == range.bottom && !endCell->IsSingleColumn();
        // Collected beforehand because the split inserts into the list that this loop walks.
        std::vector<CGridCell*> spanning;
        CCellList::Node* iterator = nullptr;
        while (CGridCell* cell = m_cells.Next(iterator)) {
            if (range.Contains(cell->GetRect()) && !cell->IsSingleColumn())
                spanning.push_back(cell);
        }
        CGridCell* lastNew = nullptr;
        for (CGridCell* cell : spanning) {
            const CCellRect rect = cell->GetRect();
            // The old cell keeps its content and its first column, and new cells fill the rest at
            // the same height: columns 1 to 4 become 1 to 2, 2 to 3 and 3 to 4.
            cell->SetRect(Rect(rect.left, rect.top, rect.left + 1, rect.bottom));
            cell->SetRightRules(0, true);
            for (int c = rect.left + 1; c < rect.right; ++c) {
                auto added = NewGridCell(ALIGN_NONE, nullptr);
                added->SetRect(Rect(c, rect.top, c + 1, rect.bottom));
                // A new cell takes its left boundary from the column specs. Only one in the last
                // column also gets a right count, since no neighbour follows to hold that
                // boundary.
                added->SetLeftRules(m_columnSpecs->GetRuleCount(c), false);
                added->SetRightRules(c + 1 == m_columns ? m_columnSpecs->GetRuleCount(m_columns) : 0, false);
                // The plain pointer is taken before the move gives the cell to the list, and is
                // used below to find its index.
                lastNew = added.get();
                m_cells.Insert(std::move(added), CCellList::ORDER_TOP_LEFT);
            }
        }
        // The end of the selection stood in a cell that now covers only its first column, so it
        // moves to the last cell added; otherwise the selection would shrink.
        if (endSpans && lastNew && end) {
            const int n = m_cells.IndexOf(lastNew);
            end->SetIndex(n);
            end->SetDeeper(GetCellContent(n, true)->MakeEdgePath(2));
        }
        break;
    }
    case STRUCTURE_MERGE:
        MergeRange(range, path, end);
        break;
    case STRUCTURE_WIDTH: {
        CCharString width;
        message.GetString(8, width);
        int first = 0;
        int last = 0;
        CCellList::Node* iterator = nullptr;
        // Cells are numbered from 1 as in the paths, which leaves 0 to mean that no cell of the
        // range was met.
        for (int n = 1; CGridCell* cell = m_cells.Next(iterator); ++n) {
            if (!range.Contains(cell->GetRect()))
                continue;
            cell->SetWidth(width.GetString(), true);
            first = first ? first : n;
            last = n;
        }
        // The start goes to the first changed cell and the end to the last one. An absent path, or
        // a range without cells, is passed over.
        for (auto [p, n, side] : {std::tuple{path, first, 1}, std::tuple{end, last, 2}}) {
            if (p && n) {
                p->SetIndex(n);
                p->SetDeeper(GetCellContent(n, true)->MakeEdgePath(side));
            }
        }
        m_columnSpecs->SetDerived(false);
        break;
    }
    case STRUCTURE_DELETE_COLUMNS:
        // Deleting all the columns would leave no grid, so nothing is touched and the caller is
        // told to delete the object itself.
        if (range.left == 0 && range.right == m_columns)
            return EDIT_DELETE_ME;
        answer = EDIT_HANDLED;
        // Takes the first column counted from 1 and a count: left 1 and right 3 give column 2 and
        // count 2.
        DeleteRowsOrColumns(true, range.left + 1, range.ColumnSpan(), path, end);
        break;
    default:
        NormalizeColumnSpecs();
        return 0;
    }
    InvalidateLayout(nullptr, 0, true);
    NormalizeColumnSpecs();
    return answer;
}

// Merges across columns only: each row start in the range ends up with its own merged cell. The
// count of columns to drop is settled first, because the merged cells get their final right edge
// before the other cells are moved. Sorting and the selection come last, once all rectangles are
// final.
void CTabularObject::MergeRange(const CCellRect& range, CPositionPath* path, CPositionPath* end) {
    const int width = range.ColumnSpan();
    const bool allRows = range.top == 0 && range.bottom == m_rows;
    int removed = 0;
    if (allRows) {
        // No row outside the range needs the columns, so one is enough.
        removed = width - 1;
    } else {
        // The largest number of cells that a single row outside the range has within its columns.
        // That many columns must survive: with width 4 and rows holding 2 and 3 cells, 3 stay and
        // 1 goes.
        int most = 0;
        bool tall = false;
        CCellList::Node* cells = nullptr;
        while (const CGridCell* cell = m_cells.Next(cells)) {
            const CCellRect rect = cell->GetRect();
            tall = tall || (!cell->IsSingleRow() && (rect.bottom <= range.top || rect.top >= range.bottom) &&
                            rect.left < range.right && rect.right > range.left);
        }
        for (int row = 0; row < m_rows; ++row) {
            if (row >= range.top && row < range.bottom)
                continue;
            int count = 0;
            CCellList::Node* iterator = nullptr;
            while (const CGridCell* cell = m_cells.Next(iterator)) {
                const CCellRect rect = cell->GetRect();
                // A cell that reaches over either side of the range is not counted, as it can
                // shrink with the columns.
                count += rect.top == row && rect.left >= range.left && rect.right <= range.right ? 1 : 0;
            }
            most = std::max(most, count);
        }
        // Cells several rows high beside the range are not re-spread: the columns stay.
        removed = most >= 1 && most < width && !tall ? width - most : 0;
    }
    // The merged cell of each row of the range: the cell inside the range that starts at its left edge.
    std::vector<CGridCell*> merged(m_rows, nullptr);
    std::vector<CGridCell*> absorbed;
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (!range.Contains(rect))
            continue;
        // The right edge is already the one after the removal: columns 1 to 5 with 2 removed give
        // 1 to 3. A second cell with the same start is absorbed.
        if (rect.left == range.left && !merged[rect.top]) {
            merged[rect.top] = cell;
            cell->SetRect(Rect(rect.left, rect.top, range.right - removed, rect.bottom));
        } else {
            absorbed.push_back(cell);
        }
    }
    CEditContext context;
    for (CGridCell* cell : absorbed) {
        const CCellRect rect = cell->GetRect();
        if (CGridCell* target = merged[rect.top]) {
            // Contents are joined in list order. An empty target takes over the first content
            // whole, and later ones are merged into it.
            if (!cell->IsEmpty()) {
                if (target->IsEmpty())
                    target->SetContent(cell->TakeContent());
                else
                    MergeContents(target->GetContent(), cell->TakeContent(), context, nullptr, 0);
            }
            // The merged cell now ends at the range's right edge, so it inherits the rules of the
            // cell that ended there.
            if (rect.right == range.right)
                target->SetRightRules(cell->GetRightRules(), true);
        }
        m_cells.Remove(cell);
    }
    if (removed > 0) {
        iterator = nullptr;
        // For each row, how many of the kept columns have been handed out so far.
        std::vector<int> spread(m_rows, 0);
        while (CGridCell* cell = m_cells.Next(iterator)) {
            CCellRect rect = cell->GetRect();
            // Merged cells already have their final rectangle, so in these rows only cells to the
            // right of the range move.
            const bool inRows = rect.top >= range.top && rect.bottom <= range.bottom;
            if (inRows) {
                if (rect.left >= range.right)
                    rect.Offset(-removed, 0);
            } else if (rect.left < range.left) {
                // A cell reaching over the whole range loses the removed columns; one that ends
                // inside it is cut back to the range's left edge.
                if (rect.right >= range.right)
                    rect.right = static_cast<uint16_t>(rect.right - removed);
                else if (rect.right > range.left)
                    rect.right = range.left;
            } else if (rect.left >= range.right) {
                rect.Offset(-removed, 0);
            } else {
                // Cells starting inside the range get one column each from its left edge, and the
                // one that ends at the range's edge takes what remains. With columns 1 to 5 and 2
                // removed, cells 1 to 3 and 3 to 5 become 1 to 2 and 2 to 3. This needs the cells
                // of a row to be met from left to right.
                int& k = spread[rect.top];
                const bool within = rect.right <= range.right;
                const int newRight = within && rect.right < range.right ? range.left + k + 1
                                     : within                           ? range.right - removed
                                                                        : rect.right - removed;
                rect.left = static_cast<uint16_t>(range.left + k);
                rect.right = static_cast<uint16_t>(newRight);
                k = newRight - range.left;
            }
            cell->SetRect(rect);
        }
        // Column specs, row rules and the column count must shrink by the same amount, or they no
        // longer match the moved cells.
        m_columnSpecs->InsertOrDelete(range.left + 1, -removed, 0);
        m_rowRules->ShiftColumns(range.left + 1, -removed);
        m_columns = static_cast<uint16_t>(m_columns - removed);
    }
    m_columnSpecs->SetDerived(false);
    // Indexes are only meaningful after the sort, so the selection is set from here on. Merged
    // cells were never removed, so their pointers still hold.
    SortCells();
    if (CGridCell* top = merged[range.top]) {
        const int n = m_cells.IndexOf(top);
        if (path) {
            path->SetIndex(n);
            path->SetDeeper(GetCellContent(n, true)->MakeEdgePath(1));
        }
        // Both ends meet at the start of the top merged cell.
        if (path && end)
            end->Assign(*path);
    }
}

// The request points into the records, so they must outlive it. Objects other than tables get a
// request only for whole rows or whole columns, and null otherwise.
std::unique_ptr<CCommandMessage> CTabularObject::BuildRangeProperties(const CPositionPath* start,
                                                                      const CPositionPath* end,
                                                                      CRequestRecords& records,
                                                                      CDocumentHost* target) {
    bool spans = false;
    const CCellRect range = GetCellRange(start, end, &spans);
    const bool table = GetKind() == TABLE;
    const bool allColumns = range.left == 0 && range.right == m_columns;
    const bool allRows = range.top == 0 && range.bottom == m_rows;
    if (!table && !allColumns && !allRows)
        return nullptr;
    auto request = std::make_unique<CCommandMessage>(table ? CMD_TABLE_PROPERTIES : CMD_ARRAY_PROPERTIES, target);
    // Bit 1 marks a single cell, 8 several columns, 16 several rows, 2 all rows, 4 all columns and
    // 32 spans. A fully selected grid of 2 by 2 gives 16 + 8 + 4 + 2 = 30.
    unsigned flags = 0;
    if (range.ColumnSpan() == 1 && range.RowSpan() == 1)
        flags = 1;
    else if (range.RowSpan() == 1)
        flags = 8;
    else
        flags = 0x10 | (range.ColumnSpan() > 1 ? 8 : 0);
    flags |= (spans ? 32 : 0) | (allColumns ? 4 : 0) | (allRows ? 2 : 0);
    request->SetUnsigned(0, flags);
    // Rows go in the upper half and columns in the lower: 3 rows and 2 columns give 196610.
    request->SetUnsigned(1, static_cast<unsigned>(m_rows) * 65536u + m_columns);
    records.range = range;
    request->SetPointer(2, &records.range);
    // -1 stands for no cell seen yet. The first difference turns the value to 0 and it stays
    // there, so 0 also reports a mixture.
    int alignment = -1;
    int widthType = -1;
    const CGridCell* firstInside = nullptr;
    uint16_t left = 0;
    uint16_t right = 0;
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (range.Contains(rect)) {
            firstInside = firstInside ? firstInside : cell;
            alignment = alignment < 0 || alignment == cell->GetAlignment() ? cell->GetAlignment() : 0;
            widthType = widthType < 0 || widthType == cell->GetWidthType() ? cell->GetWidthType() : 0;
            // The left count is the largest over all the cells of the range, inner boundaries
            // included, while the right count looks at the right edge alone.
            left = std::max<uint16_t>(left, static_cast<uint16_t>(cell->GetLeftRules()));
            if (rect.right == range.right)
                right = std::max<uint16_t>(right, static_cast<uint16_t>(cell->GetRightRules()));
        } else if (rect.top <= range.top && rect.bottom >= range.bottom) {
            // Neighbours whose rows include the range's draw its sides too.
            if (rect.right == range.left)
                left = std::max<uint16_t>(left, static_cast<uint16_t>(cell->GetRightRules()));
            if (rect.left == range.right)
                right = std::max<uint16_t>(right, static_cast<uint16_t>(cell->GetLeftRules()));
        }
    }
    // Packed as the alignment case of ApplyStructureCommand unpacks it.
    request->SetUnsigned(3, static_cast<unsigned>(std::max(alignment, 0)) * 65536u +
                                static_cast<unsigned>(GetVerticalAlignment()));
    if (table) {
        auto coveringRules = [&](int i) {
            uint16_t count = 0;
            // A rule counts only when it runs under all columns of the range; one that covers part
            // of them is ignored.
            for (const CRuleSegment& segment : m_rowRules->GetChain(i))
                count += segment.full || (segment.first <= range.left + 1 && segment.last >= range.right) ? 1 : 0;
            return count;
        };
        uint16_t top = 0;
        // Top stands for every boundary above the last one, matching how the rules case applies
        // it.
        for (int i = range.top; i < range.bottom; ++i)
            top = std::max(top, coveringRules(i));
        records.rules[0] = left;
        records.rules[1] = top;
        records.rules[2] = right;
        records.rules[3] = coveringRules(range.bottom);
        request->SetPointer(4, records.rules);
    }
    request->SetUnsigned(5, static_cast<unsigned>(std::max(widthType, 0)));
    return request;
}

bool CTabularObject::FillRangeValues(CCommandMessage& message, const CPositionPath* start, const CPositionPath* end,
                                     CRequestRecords& records) {
    const CCellRect range = GetCellRange(start, end, nullptr);
    // The type of slot 0 picks the form of the answer, so it has to be read before the last step
    // overwrites that slot.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY) {
        const bool whole = range == CCellRect{0, 0, m_columns, m_rows};
        message.SetUnsigned(1, whole ? 1 : 0);
        // Positions go out counted from 1 with both ends included: rows 0 to 2 and columns 1 to 3
        // become 1, 2, 2, 3.
        message.SetUnsigned(2, range.top + 1u);
        message.SetUnsigned(3, range.left + 1u);
        message.SetUnsigned(4, range.bottom);
        message.SetUnsigned(5, range.right);
    } else if (GetKind() == MATRIX || GetKind() == TABLE) {
        records.modify.rows = m_rows;
        records.modify.columns = m_columns;
        records.modify.range = range;
        records.modify.verticalAlignment = GetVerticalAlignment();
        // The message refers to the caller's records, which must stay alive as long as it is read.
        message.SetPointer(1, &records.modify);
    }
    message.SetUnsigned(0, GetKind() == MATRIX ? 2 : 18);
    return true;
}
