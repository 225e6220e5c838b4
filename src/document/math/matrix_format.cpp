// The format tags that matrices and tables offer the menus and tool bars: cell formatting (1, 2), and for a table
// also its text (3), several columns (4) and spanning cells (5).
#include "document/math/grid_cell.h"
#include "document/math/matrix.h"
#include "document/objects/input_state.h"
#include "document/objects/position_path.h"

namespace {

enum : int { TAG_CELL_FORMAT = 1, TAG_CELL_ALIGNMENT = 2, TAG_TABLE_TEXT = 3, TAG_COLUMNS = 4, TAG_SPANNING = 5 };

// One math structure at any level of the path is enough for false. A null path gives true, because
// the loop does not run.
bool IsPlainText(const CPositionPath* path) {
    for (; path; path = path->GetDeeper()) {
        if (path->GetObject()->IsMathStructure())
            return false;
    }
    return true;
}

} // namespace

void CMatrix::AddCellTags(CInputState& input, bool spanning, bool wide) {
    input.AddTag(TAG_CELL_FORMAT);
    input.AddTag(TAG_CELL_ALIGNMENT);
    if (GetKind() != TABLE)
        return;
    if (spanning)
        input.AddTag(TAG_SPANNING);
    if (wide)
        input.AddTag(TAG_COLUMNS);
    input.AddTag(TAG_TABLE_TEXT);
}

bool CMatrix::GetOwnFormat(CInputState& input) {
    // The answer of the base class is passed on unchanged; the two cell tags are added even when
    // it is false.
    const bool answer = CTabularObject::GetOwnFormat(input);
    input.AddTag(TAG_CELL_FORMAT);
    input.AddTag(TAG_CELL_ALIGNMENT);
    return answer;
}

bool CMatrix::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    if (!CTabularObject::GetFormatAtPosition(input, path) || !path)
        return false;
    const CGridCell* cell = GetCells().PeekAt(path->GetIndex());
    // An empty cell qualifies whatever the path holds. In a filled cell, a caret within a nested
    // math structure gets no cell tags, though the answer is still true. A caret covers one cell,
    // so the tag for several columns is never asked for here.
    if (cell && (cell->IsEmpty() || IsPlainText(path->GetDeeper())))
        AddCellTags(input, !cell->IsSingle(), false);
    return true;
}

bool CMatrix::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    const bool answer = CTabularObject::GetFormatForRange(input, start, end);
    bool spanning = false;
    const CCellRect range = GetCellRange(start, end, &spanning);
    if (RangeInOneChild(start, end)) {
        // One cell offers the cell formats only when the whole of its content is selected.
        CDocObject* content = GetChildAt(start->GetIndex());
        // The start must be index 0 and the end the child count, both without a deeper level. With
        // 5 children, 0 to 5 is the whole content and 1 to 5 is not.
        const bool whole = content && start->GetDeeper() && end->GetDeeper() && start->GetDeeper()->GetIndex() == 0 &&
                           !start->GetDeeper()->GetDeeper() && !end->GetDeeper()->GetDeeper() &&
                           end->GetDeeper()->GetIndex() == content->GetChildCount();
        if (!whole)
            return answer;
    }
    // Reached for a range over several cells or for one cell selected whole; the column tag needs
    // a span of at least 2.
    AddCellTags(input, spanning, range.ColumnSpan() > 1);
    return answer;
}
