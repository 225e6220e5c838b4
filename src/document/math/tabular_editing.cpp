// Editing the grid of a tabular object: rows and columns inserted and deleted, cells joined, split, cleared and
// filled. Every operation keeps the cells, the column records and the row rules in step and changes the counts last.
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/math/tabular_object.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <vector>

namespace {

enum : int { DEFAULT_LINE_LIMIT = 10 };

// Without a settings store, or when the key cannot be read, the limit is 10. The value is set
// again after a failed read, so the result does not depend on what that read left in it.
int LineLimit(CSettingsStore* settings, int key) {
    int value = DEFAULT_LINE_LIMIT;
    if (settings && !settings->GetInt(SECTION_APPLICATION, key, value, SETTINGS_LEVEL_USER_MACHINE))
        value = DEFAULT_LINE_LIMIT;
    return value;
}

// Rectangles count from 0 and exclude right and bottom: the cell in the second column of the first
// row is 1, 0, 2, 1.
CCellRect Rect(int left, int top, int right, int bottom) {
    return {static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(right),
            static_cast<uint16_t>(bottom)};
}

} // namespace

// Restores the order by top, then left, on which the 1-based cell numbers rest. The cells are
// moved out and back rather than copied, so pointers to them stay valid.
void CTabularObject::SortCells() {
    std::vector<std::unique_ptr<CGridCell>> cells;
    m_cells.DetachAllInto([&](std::unique_ptr<CGridCell> cell) { cells.push_back(std::move(cell)); });
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        const CCellRect x = a->GetRect();
        const CCellRect y = b->GetRect();
        return x.top != y.top ? x.top < y.top : x.left < y.left;
    });
    for (auto& cell : cells)
        m_cells.Insert(std::move(cell), CCellList::ORDER_APPEND);
}

// Null content gives the cell fresh empty content. If no cell has the number n, the passed content
// is dropped.
void CTabularObject::ReplaceCellContent(int n, std::unique_ptr<CDocObject> content) {
    if (CGridCell* cell = m_cells.GetAt(n))
        cell->SetContent(content ? std::move(content) : NewCellContent());
}

// The position counts from 1, and the line count plus 1 appends. With 3 columns, inserting 1 at
// position 2 gives at = 1: a cell over columns 0..1 stays, one over 1..2 moves to 2..3 and one
// over 0..2 grows to 0..3. The paths, if given, end on the first new cell; if no new cell is
// placed they stay as they are.
bool CTabularObject::InsertRowsOrColumns(bool columns, int position, int count, CPositionPath* path,
                                         CPositionPath* end) {
    // All refusals come before the first change, so false means an untouched grid. The number of
    // new cells is computed in 64 bits so that a large count cannot overflow past the limit.
    if (!m_columnSpecs || !m_rowRules || count < 1 || position < 1 || position > (columns ? m_columns : m_rows) + 1 ||
        static_cast<int64_t>(count) * (columns ? m_rows : m_columns) > MAX_CELLS - m_cells.GetCount())
        return false;
    NormalizeColumnSpecs();
    const int at = position - 1;
    const bool appending = at >= (columns ? m_columns : m_rows);
    // When appending, this is the rule count of the outer right boundary; otherwise it is that of
    // the boundary where the new columns go in.
    const int boundaryRules = columns ? m_columnSpecs->GetRuleCount(at) : 0;
    // Appended columns repeat the last inner boundary; the outer rules move on to the new last boundary.
    const int newLeftRules = columns && appending && at > 0 ? m_columnSpecs->GetRuleCount(at - 1) : boundaryRules;
    std::vector<CGridCell*> spanning;
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        const int start = columns ? rect.left : rect.top;
        const int stop = columns ? rect.right : rect.bottom;
        // A cell whose own right rule count differs from the boundary's keeps it.
        if (columns && appending && cell->IsSingleColumn() && rect.right == m_columns &&
            cell->GetRightRules() == boundaryRules) {
            // The outer boundary moves to the new last column.
            cell->SetRightRules(0, false);
        }
        // No cell starts at or reaches beyond the end of the grid, so appending has nothing to
        // shift or grow.
        if (appending)
            continue;
        // Shifting and growing keep the cells' relative order by top and left, so the ordered
        // inserts below work without a call to SortCells.
        if (start >= at) {
            cell->Offset(columns ? count : 0, columns ? 0 : count);
        } else if (stop > at) {
            CCellRect grown = rect;
            grown.Grow(columns ? count : 0, columns ? 0 : count);
            cell->SetRect(grown);
            spanning.push_back(cell);
        }
    }
    // New columns take the alignment of the column they push aside, or of the last one when
    // appending: with 3 columns, at = 3 reads column 3 and at = 1 reads column 2. New rows do not
    // use this value; their cells ask the record of their own column.
    int alignment = GetColumnAlignment(std::min<int>(at, m_columns - 1) + 1);
    if (alignment == ALIGN_NONE || alignment == ALIGN_OTHER)
        alignment = ALIGN_CENTER;
    const int across = columns ? m_rows : m_columns;
    const int lastColumn = columns ? m_columns + count - 1 : m_columns - 1;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < across; ++k) {
            const int column = columns ? at + i : k;
            const int row = columns ? k : at + i;
            const CCellRect rect = Rect(column, row, column + 1, row + 1);
            // A grown cell already covers this place; a new cell here would overlap it.
            if (std::any_of(spanning.begin(), spanning.end(), [&](CGridCell* cell) { return cell->Contains(rect); }))
                continue;
            auto cell = NewGridCell(columns ? alignment : m_columnSpecs->GetAlignment(column), nullptr);
            cell->SetRect(rect);
            if (columns) {
                cell->SetLeftRules(newLeftRules, false);
                // For inserted columns this holds only when appending: with 3 columns and 2 more,
                // lastColumn is 4, and the cells there receive the outer rules that the old last
                // column gave up.
                if (column == lastColumn)
                    cell->SetRightRules(boundaryRules, false);
            } else {
                cell->SetLeftRules(m_columnSpecs->GetRuleCount(column), false);
                if (column == lastColumn)
                    cell->SetRightRules(m_columnSpecs->GetRuleCount(m_columns), false);
            }
            CGridCell* placed = cell.get();
            m_cells.Insert(std::move(cell), CCellList::ORDER_TOP_LEFT);
            if (first && path) {
                first = false;
                // The number found now stays right, because the cells placed later all sort after
                // this one.
                const int n = m_cells.IndexOf(placed);
                path->SetIndex(n);
                path->SetDeeper(std::make_unique<CPositionPath>(placed->GetContent(), 0));
                if (end)
                    end->Assign(*path);
            }
        }
    }
    if (columns) {
        m_columnSpecs->InsertOrDelete(at, count, alignment);
        m_rowRules->ShiftColumns(at, count);
        m_columns = static_cast<uint16_t>(m_columns + count);
    } else {
        m_rowRules->InsertOrDeleteRows(at, count);
        m_rows = static_cast<uint16_t>(m_rows + count);
    }
    m_columnSpecs->SetDerived(false);
    InvalidateLayout(nullptr, 0, false);
    return true;
}

// False has two meanings: the request was refused and nothing changed, or the deletion was done
// and left a single cell that this kind of grid does not keep. At least one row or column must
// remain, so a count that covers all lines is refused.
bool CTabularObject::DeleteRowsOrColumns(bool columns, int first, int count, CPositionPath* path, CPositionPath* end) {
    const int lines = columns ? m_columns : m_rows;
    if (!m_columnSpecs || !m_rowRules || count < 1 || first < 1 || first + count - 1 > lines || count >= lines)
        return false;
    NormalizeColumnSpecs();
    const int from = first - 1;
    const int to = from + count;
    const bool toLast = columns && to == m_columns;
    // Deleting the last columns turns the boundary at from into the outer one. Its rule count is
    // read before the records change and given below to cells that end there without right rules
    // of their own.
    const int remembered = toLast ? m_columnSpecs->GetRuleCount(from) : 0;
    std::vector<const CGridCell*> removed;
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        CCellRect rect = cell->GetRect();
        // The references choose the axis inside a local copy, so the cases below serve rows and
        // columns alike; the cell sees the result only at SetRect.
        uint16_t& start = columns ? rect.left : rect.top;
        uint16_t& stop = columns ? rect.right : rect.bottom;
        // Traced for from = 1, to = 3 (count 2): a cell over 1..3 is removed, 4..5 moves to 2..3,
        // 2..5 is cut to 1..3, 0..4 shrinks to 0..2 and 0..2 is cut to 0..1.
        if (start >= from && stop <= to) {
            removed.push_back(cell);
            continue;
        }
        if (start >= to) {
            start = static_cast<uint16_t>(start - count);
            stop = static_cast<uint16_t>(stop - count);
        } else if (start >= from) {
            start = static_cast<uint16_t>(from);
            stop = static_cast<uint16_t>(stop - count);
        } else if (stop > to) {
            stop = static_cast<uint16_t>(stop - count);
        } else if (stop > from) {
            stop = static_cast<uint16_t>(from);
        } else if (toLast && stop == from && cell->GetRightRules() == 0) {
            cell->SetRightRules(remembered, false);
        }
        cell->SetRect(rect);
    }
    // Removal waits until the walk is over, so that the iterator does not stand on a node that has
    // gone.
    for (const CGridCell* cell : removed)
        m_cells.Remove(cell);
    if (columns) {
        m_rowRules->ShiftColumns(from, -count);
        m_columnSpecs->InsertOrDelete(from, -count, 0);
        m_columns = static_cast<uint16_t>(m_columns - count);
    } else {
        m_rowRules->InsertOrDeleteRows(from, -count);
        m_rows = static_cast<uint16_t>(m_rows - count);
    }
    m_columnSpecs->SetDerived(false);
    // Cutting cells can break the order. When row 2 is deleted, a cell over rows 2 and 3 in column
    // 3 gets the same top as the cells of the old row 3, yet stands before the one in column 1.
    SortCells();
    InvalidateLayout(nullptr, 0, false);
    if (path) {
        path->SetIndex(1);
        CDocObject* content = GetCellContent(1, true);
        path->SetDeeper(content ? content->MakeEdgePath(1) : nullptr);
        if (end)
            end->Assign(*path);
    }
    return !(m_rows == 1 && m_columns == 1 && !KeepsSingleCell());
}

// Appends the children of second behind the last child of first. A cell shown as its width stands
// for one item instead of its children, so both flags are cleared before the child count is taken,
// and the flag of first is set back afterwards.
bool CTabularObject::MergeContents(CDocObject* first, std::unique_ptr<CDocObject> second, CEditContext& context,
                                   std::unique_ptr<CPositionPath>* outPath, int side) {
    if (!first || !second)
        return false;
    const bool firstMark = first->HasMark();
    const bool secondMark = second->HasMark();
    first->SetCellFlag(false);
    second->SetCellFlag(false);
    CDocObject* kept = second.get();
    const bool inserted =
        first->InsertAt(second, first->GetChildCount() + 1, context.paragraph, outPath, side, false, nullptr, false);
    first->SetCellFlag(firstMark);
    // InsertAt gets the pointer by reference and may take or exchange the object; second is
    // touched again only if it is still the same one.
    if (!inserted && second.get() == kept)
        second->SetCellFlag(secondMark);
    return inserted;
}

// Handles deletion across a cell edge in a grid of one row or one column. With at least two of
// both, the command is consumed without a change. A result of 0 means it was not handled here.
int CTabularObject::JoinAtBoundary(const CCommandMessage& message, CEditContext& context, CPositionPath* path) {
    const int code = message.GetCode();
    const int count = m_cells.GetCount();
    if (m_rows >= 2 && m_columns >= 2)
        return EDIT_HANDLED;
    if (count == 1 || (count == 2 && !KeepsSingleCell() && IsEmpty()))
        return 0;
    // Without a path the grid is treated as a whole. It dissolves only if cell 1 alone has
    // content: that content moves into a new list which replaces the grid, with the caret at 0 for
    // CMD_DELETE_RIGHT and at the end otherwise.
    if (!path) {
        if (m_cells.PeekAt(1)->IsEmpty())
            return 0;
        for (int n = 2; n <= count; ++n) {
            if (!m_cells.PeekAt(n)->IsEmpty())
                return 0;
        }
        std::unique_ptr<CDocObject> taken = m_cells.GetAt(1)->TakeContent();
        auto list = std::make_unique<CObjectList>(LIST, GetMode());
        list->AdoptContent(std::move(taken), context.paragraph);
        const int side = code == CMD_DELETE_RIGHT ? 0 : list->GetChildCount();
        context.outPath = std::make_unique<CPositionPath>(list.get(), side);
        context.replacement = std::move(list);
        return EDIT_REPLACE_ME;
    }
    const int e = path->GetIndex();
    // The first cell has no neighbour to the left and the last none to the right; the command is
    // consumed and the grid stays.
    if ((code == CMD_DELETE_LEFT && e <= 1) || (code == CMD_DELETE_RIGHT && e >= count))
        return EDIT_HANDLED;
    // The first cell of the pair to join: from cell 3, deleting left joins 2 and 3, deleting right
    // joins 3 and 4.
    const int a = code == CMD_DELETE_LEFT ? e - 1 : e;
    CGridCell* firstCell = m_cells.GetAt(a);
    CGridCell* secondCell = m_cells.GetAt(a + 1);
    std::unique_ptr<CDocObject> second = secondCell->TakeContent();
    std::unique_ptr<CPositionPath> caret;
    // The caret marks the seam: the end of the first cell if the second brings nothing, the start
    // of the moved content if the first was empty, and otherwise the place that the merge reports.
    if (!second || second->IsEmpty()) {
        CDocObject* content = GetCellContent(a, true);
        caret = content->MakeEdgePath(2);
    } else if (firstCell->IsEmpty()) {
        firstCell->SetContent(std::move(second));
        caret = firstCell->GetContent()->MakeEdgePath(1);
    } else if (!MergeContents(firstCell->GetContent(), std::move(second), context, &caret, 1)) {
        return EDIT_HANDLED;
    }
    // The number of the emptied cell serves as the column number in a one-row grid and as the row
    // number otherwise. No paths are passed, because the caret is already known.
    const bool keep = DeleteRowsOrColumns(m_rows == 1, a + 1, 1, nullptr, nullptr);
    CDocObject* content = GetCellContent(1, true);
    if (!caret)
        caret = content->MakeEdgePath(2);
    // A last remaining cell with content gives that content up as the replacement for the whole
    // grid, and the caret goes out with it. If it is empty, the grid stays.
    if (!keep && !m_cells.PeekAt(1)->IsEmpty()) {
        context.replacement = m_cells.GetAt(1)->TakeContent();
        context.outPath = std::move(caret);
        return EDIT_HANDLED | EDIT_REPLACE_ME;
    }
    path->SetIndex(a);
    path->SetDeeper(std::move(caret));
    InvalidateLayout(nullptr, 0, false);
    return EDIT_HANDLED;
}

// In a grid of one row or one column, the content behind the caret moves into a new line after the
// cell. With at least two rows and two columns, the cell's content becomes a nested matrix of two
// cells instead, which keeps the outer grid's shape.
int CTabularObject::SplitCell(CEditContext& context, CPositionPath& path) {
    const int n = path.GetIndex();
    CGridCell* cell = m_cells.GetAt(n);
    if (!cell || !path.GetDeeper())
        return 0;
    CDocObject* content = GetCellContent(n, true);
    const int caret = path.GetDeeper()->GetIndex();
    if (m_rows >= 2 && m_columns >= 2) {
        if (GetSubListRole() != 1)
            return 0;
        std::unique_ptr<CDocObject> first;
        std::unique_ptr<CDocObject> second;
        // Index 0 without a deeper path is the very start, so everything goes to the second part
        // and the first stays null. With a deeper path the caret is inside the first child, and a
        // real split is needed.
        if (caret == 0 && !path.GetDeeper()->GetDeeper()) {
            second = cell->TakeContent();
        } else {
            second = content->SplitAt(*path.GetDeeper(), context.paragraph, 3);
            first = cell->TakeContent();
        }
        // The nested matrix takes the cell's own alignment, then for a single cell that of its
        // column, and otherwise the centre.
        int alignment = cell->GetAlignment();
        if (alignment == ALIGN_NONE && cell->IsSingle())
            alignment = GetColumnAlignment(cell->GetRect().left + 1);
        if (alignment == ALIGN_NONE)
            alignment = ALIGN_CENTER;
        std::unique_ptr<CDocObject> matrix = std::make_unique<CMatrix>(std::move(first), std::move(second), GetMode(),
                                                                       alignment, GetVerticalAlignment());
        // The raw pointer is kept because InsertChild is given the owning one, while the caret
        // path still has to name the matrix.
        auto* nested = static_cast<CMatrix*>(matrix.get());
        cell->SetContent(NewCellContent());
        if (!cell->GetContent()->InsertChild(matrix, 1, context.paragraph))
            return 0;
        // The caret path is built in three levels: child 1 of the new cell content, cell 2 of the
        // nested matrix, and the start of the content there.
        auto inner = std::make_unique<CPositionPath>(cell->GetContent(), 1);
        auto into = std::make_unique<CPositionPath>(nested, 2);
        CDocObject* target = nested->GetCellContent(2, true);
        into->SetDeeper(target->MakeEdgePath(1));
        inner->SetDeeper(std::move(into));
        path.SetDeeper(std::move(inner));
        InvalidateLayout(nullptr, 0, false);
        return EDIT_HANDLED;
    }
    // One row with several columns grows by a column; everything else, a single cell included,
    // grows by a row.
    const bool columns = m_rows == 1 && m_columns > 1;
    CSettingsStore* settings = SettingsOf(context.paragraph);
    const int rowLimit = LineLimit(settings, KEY_APPLICATION_MAX_MATRIX_ROWS);
    const int columnLimit = LineLimit(settings, KEY_APPLICATION_MAX_MATRIX_COLUMNS);
    // Only the direction that would grow is tested, and before any content moves. With the default
    // limit, a column of 10 rows refuses an eleventh and the cell keeps its content.
    if (columns ? m_columns >= columnLimit : m_rows >= rowLimit) {
        CMessageService* messages = context.paragraph ? context.paragraph->GetMessageService() : nullptr;
        SoundBeep(messages);
        ShowMessage(messages, MSG_INFO, MSG_GRID_LIMIT, rowLimit, columnLimit);
        return 0;
    }
    std::unique_ptr<CDocObject> after;
    if (caret == 0 && !path.GetDeeper()->GetDeeper()) {
        after = cell->TakeContent();
        cell->SetContent(NewCellContent());
    } else {
        after = content->SplitAt(*path.GetDeeper(), context.paragraph, 3);
    }
    // If no line could be inserted, the part cut off goes back: behind what is left in the cell,
    // or as its whole content if nothing is left.
    if (!InsertRowsOrColumns(columns, n + 1, 1, nullptr, nullptr)) {
        if (after && !cell->GetContent()->IsEmpty())
            MergeContents(cell->GetContent(), std::move(after), context, nullptr, 0);
        else if (after)
            cell->SetContent(std::move(after));
        return 0;
    }
    CDocObject* adopted = nullptr;
    if (after) {
        // The part cut off is adopted by fresh cell content instead of being set directly, so the
        // new cell holds the content object that NewCellContent makes for this grid.
        std::unique_ptr<CDocObject> fresh = NewCellContent();
        fresh->AdoptContent(std::move(after), context.paragraph);
        adopted = fresh.get();
        ReplaceCellContent(n + 1, std::move(fresh));
    }
    CDocObject* target = adopted ? adopted : GetCellContent(n + 1, true);
    path.SetIndex(n + 1);
    std::unique_ptr<CPositionPath> start = target->MakeEdgePath(1);
    path.SetDeeper(start ? std::move(start) : std::make_unique<CPositionPath>(target, 0));
    InvalidateLayout(nullptr, 0, false);
    return EDIT_HANDLED;
}

// A range inside one cell is passed down to that cell. Across cells, UNDOLIST material deletes or
// clears, and a run is copied into each cell that lies wholly in the range.
bool CTabularObject::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                                    CTexParagraph* paragraph) {
    if (RangeInOneChild(start, end)) {
        CDocObject* content = GetChildAt(start->GetIndex());
        if (!content || !content->ReplaceInRange(start->GetDeeper(), end->GetDeeper(), paste, paragraph))
            return false;
        InvalidateLayout(nullptr, 0, false);
        paste.WrapAt(this, start->GetIndex());
        return true;
    }
    if (!paste.material)
        return false;
    const CCellRect range = GetCellRange(start, end, nullptr);
    if (paste.material->GetKind() == UNDOLIST) {
        // Full rows or full columns are removed, anything else is only emptied. In a 3 by 3 grid,
        // a range over all columns of row 2 deletes that row. The whole grid is cleared, since
        // DeleteRowsOrColumns refuses to remove every line.
        const bool allColumns = range.left == 0 && range.right >= m_columns;
        const bool allRows = range.top == 0 && range.bottom >= m_rows;
        if (allColumns && !allRows)
            DeleteRowsOrColumns(false, range.top + 1, range.RowSpan(), start, end);
        else if (allRows && !allColumns)
            DeleteRowsOrColumns(true, range.left + 1, range.ColumnSpan(), start, end);
        else
            ClearRange(range, start, end);
        paste.material.reset();
        InvalidateLayout(nullptr, 0, true);
        return true;
    }
    // Other material is not applied between cells; the caller keeps it.
    if (!paste.material->IsRun())
        return false;
    // Each cell of the range takes a copy in place of its whole content; the paths stay on their cells.
    bool replaced = false;
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        CDocObject* content = cell->GetContent();
        if (!content || !range.Contains(cell->GetRect()))
            continue;
        PasteRecord copy;
        copy.material.reset(static_cast<CObjectList*>(paste.material->Clone(paragraph).release()));
        CPositionPath from(content, 0);
        CPositionPath to(content, content->GetChildCount());
        // The call stands before the || so that it runs for every matching cell; the other way
        // round, the first success would skip the remaining cells.
        replaced = content->ReplaceInRange(&from, &to, copy, paragraph) || replaced;
    }
    paste.material.reset();
    if (replaced)
        InvalidateLayout(nullptr, 0, true);
    return replaced;
}

// Empties the non-empty cells that lie wholly in the range; the cells themselves and the grid's
// counts stay.
void CTabularObject::ClearRange(const CCellRect& range, CPositionPath* path, CPositionPath* end) {
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        if (range.Contains(cell->GetRect()) && !cell->IsEmpty())
            cell->SetContent(NewCellContent());
    }
    // The deeper paths may refer to content just replaced, so each given path keeps its cell and
    // restarts at position 0 of the present content.
    for (CPositionPath* p : {path, end}) {
        if (CDocObject* content = p ? GetCellContent(p->GetIndex(), true) : nullptr)
            p->SetDeeper(std::make_unique<CPositionPath>(content, 0));
    }
    InvalidateLayout(nullptr, 0, false);
}

// Replaces the cells of the rectangle with clones of the source's cells, leaving the source as it
// is. For a range starting at column 1, row 1, the source cell at 0, 0 lands at 1, 1.
bool CTabularObject::FillRange(const CCellRect& range, CTabularObject& source, CPositionPath* path,
                               CPositionPath* end) {
    // The source must fill the rectangle exactly, and the rectangle must hold whole cells of the grid.
    if (range.right > m_columns || range.bottom > m_rows || range.ColumnSpan() != source.m_columns ||
        range.RowSpan() != source.m_rows || range.ColumnSpan() < 1 || range.RowSpan() < 1 ||
        !(GrowToCells(range, nullptr) == range) || &source == this)
        return false;
    std::vector<const CGridCell*> covered;
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = m_cells.Next(iterator)) {
        if (range.Contains(cell->GetRect()))
            covered.push_back(cell);
    }
    for (const CGridCell* cell : covered)
        m_cells.Remove(cell);
    CGridCell* firstPlaced = nullptr;
    CGridCell* lastPlaced = nullptr;
    iterator = nullptr;
    while (const CGridCell* cell = source.m_cells.Next(iterator)) {
        std::unique_ptr<CGridCell> clone = cell->Clone(nullptr);
        clone->Offset(range.left, range.top);
        lastPlaced = clone.get();
        firstPlaced = firstPlaced ? firstPlaced : lastPlaced;
        m_cells.Insert(std::move(clone), CCellList::ORDER_TOP_LEFT);
    }
    if (m_columnSpecs)
        m_columnSpecs->SetDerived(false);
    InvalidateLayout(nullptr, 0, false);
    if (path && firstPlaced) {
        // Cell numbers are looked up after all inserts, because each insert can renumber the cells
        // behind it.
        const int n = m_cells.IndexOf(firstPlaced);
        CDocObject* content = GetCellContent(n, true);
        path->SetIndex(n);
        path->SetDeeper(content->MakeEdgePath(1));
    }
    if (end && lastPlaced) {
        const int n = m_cells.IndexOf(lastPlaced);
        CDocObject* content = GetCellContent(n, true);
        end->SetIndex(n);
        end->SetDeeper(content->MakeEdgePath(2));
    }
    return true;
}

// The first column counts from 1, and columns beyond the grid are ignored. The result tells
// whether at least one column had a different alignment before.
bool CTabularObject::SetColumnAlignment(int alignment, int first, int count) {
    if (!m_columnSpecs)
        return false;
    bool changed = false;
    for (int c = first - 1; c < first - 1 + count && c < m_columns; ++c) {
        changed = changed || m_columnSpecs->GetAlignment(c) != alignment;
        m_columnSpecs->SetAlignment(c, alignment);
    }
    // The first row's cells take the column alignment: their layout must follow.
    for (int n = 1; n <= m_columns; ++n) {
        const CGridCell* cell = m_cells.PeekAt(n);
        // Relies on the sorted order: after cell 1, the next cell with left 0 begins a new row.
        // Joined cells can make the first row shorter than m_columns cells.
        if (!cell || (n > 1 && cell->GetRect().left == 0))
            break;
        // Only cells wholly inside the changed columns match: for first = 2 and count = 2 a cell
        // over 1..3 does, one over 0..2 does not.
        if (cell->GetRect().left >= first - 1 && cell->GetRect().right <= first - 1 + count && cell->GetContent())
            cell->GetContent()->InvalidateLayout(nullptr, 0, false);
    }
    InvalidateLayout(nullptr, 0, false);
    return changed;
}
