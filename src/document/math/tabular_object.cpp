/*
 * Builds and copies a grid of cells, finds the cells a selection covers and moves a caret between
 * cells. Cells sit in one list numbered from 1; a position path pairs a cell number with a deeper
 * path, which is handed on to that cell's content. Content may be absent: GetCellContent makes it
 * on demand through NewCellContent, while GetChild and GetChildAt answer null. The column and row
 * records are sized to the counts, so BuildGrid and ResetGridRecords replace counts and records
 * together.
 */
#include "document/math/tabular_object.h"

#include "document/math/grid_cell.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_box.h"
#include "document/objects/position_path.h"

#include <algorithm>

CTabularObject::CTabularObject(const CTabularObject& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_rows(source.m_rows), m_columns(source.m_columns),
      m_cells(source.m_cells, paragraph), m_delimiterKind(source.m_delimiterKind), m_options(source.m_options) {
    // The records are owned through unique_ptr, so they are duplicated for the copy to be edited
    // independently. A source that has no records yet yields a copy without them.
    if (source.m_columnSpecs)
        m_columnSpecs = std::make_unique<CColumnSpecArray>(*source.m_columnSpecs);
    if (source.m_rowRules)
        m_rowRules = std::make_unique<CRowRuleTable>(*source.m_rowRules);
}

CTabularObject::~CTabularObject() = default;

bool CTabularObject::BuildGrid(int rows, int columns, int columnAlignment, int verticalAlignment) {
    // The product is taken in 64 bits so that large counts cannot overflow before the comparison.
    // Cells already in the list use up part of the limit.
    if (rows < 1 || columns < 1 || static_cast<int64_t>(rows) * columns > MAX_CELLS - m_cells.GetCount())
        return false;
    m_rows = static_cast<uint16_t>(rows);
    m_columns = static_cast<uint16_t>(columns);
    m_columnSpecs = std::make_unique<CColumnSpecArray>(columns, columnAlignment);
    m_rowRules = std::make_unique<CRowRuleTable>(rows);
    // Appending row by row makes list order equal reading order, which cell numbers depend on.
    // Rectangles are half-open: the cell in row 1, column 2 (0-based) gets left 2, top 1, right 3,
    // bottom 2.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto cell = NewGridCell(m_columnSpecs->GetAlignment(c), nullptr);
            cell->SetRect({static_cast<uint16_t>(c), static_cast<uint16_t>(r), static_cast<uint16_t>(c + 1),
                           static_cast<uint16_t>(r + 1)});
            m_cells.Insert(std::move(cell), CCellList::ORDER_APPEND);
        }
    }
    // Has to follow the creation of the column records, because the value is stored in one of
    // them.
    SetVerticalAlignment(verticalAlignment);
    return true;
}

void CTabularObject::ResetGridRecords(int rows, int columns, int columnAlignment) {
    // Read before anything is replaced: the value lives in the old records at the old column
    // count, and both are overwritten below.
    const int vertical = GetVerticalAlignment();
    m_rows = static_cast<uint16_t>(rows);
    m_columns = static_cast<uint16_t>(columns);
    m_columnSpecs = std::make_unique<CColumnSpecArray>(columns, columnAlignment);
    m_rowRules = std::make_unique<CRowRuleTable>(rows);
    SetVerticalAlignment(vertical);
}

// The column array holds one record beyond the columns, at index m_columns, and its widthType
// serves as the grid's vertical alignment. With 3 columns, records 0 to 2 describe columns and
// record 3 carries this value. Without records the answer is 0, which is none of the VALIGN
// values.
int CTabularObject::GetVerticalAlignment() const {
    return m_columnSpecs ? m_columnSpecs->GetWidthType(m_columns) : 0;
}

// True means the stored value changed. False covers both an equal value and a grid without
// records, so it does not prove that the alignment is in effect.
bool CTabularObject::SetVerticalAlignment(int alignment) {
    CColumnSpec* last = m_columnSpecs ? m_columnSpecs->GetRecord(m_columns) : nullptr;
    if (!last || last->widthType == alignment)
        return false;
    last->widthType = alignment;
    return true;
}

// Letters other than 'b' and 't' select the centre.
void CTabularObject::SetVerticalAlignmentLetter(char letter) {
    SetVerticalAlignment(letter == 'b' ? VALIGN_BOTTOM : letter == 't' ? VALIGN_TOP : VALIGN_CENTER);
}

int CTabularObject::GetColumnAlignment(int column) const {
    const CColumnSpec* record = m_columnSpecs ? m_columnSpecs->GetRecord(column - 1) : nullptr;
    return record ? record->alignment : 0;
}

CCellRect CTabularObject::GetCellRange(const CPositionPath* start, const CPositionPath* end, bool* spans) {
    const CCellRect whole{0, 0, m_columns, m_rows};
    const CGridCell* first = start ? m_cells.PeekAt(start->GetIndex()) : nullptr;
    const CGridCell* last = end ? m_cells.PeekAt(end->GetIndex()) : nullptr;
    if (!first || !last)
        return whole;
    CCellRect range = first->GetRect();
    range.Include(last->GetRect());
    bool spanning = false;
    // Repeats until a full pass adds nothing. A range {0,0,2,2} meeting a cell {1,0,3,1} becomes
    // {0,0,3,2}, and that can touch cells the pass had already rejected, so the scan restarts from
    // the first cell after each growth. It ends because the range only grows and cells lie within
    // the grid.
    for (bool grown = true; grown;) {
        grown = false;
        CCellList::Node* iterator = nullptr;
        while (const CGridCell* cell = m_cells.Next(iterator)) {
            if (!cell->Overlaps(range))
                continue;
            spanning = spanning || !cell->IsSingle();
            if (range.Include(cell->GetRect())) {
                grown = true;
                break;
            }
        }
    }
    if (spans)
        *spans = spanning;
    return range;
}

CDocObject* CTabularObject::GetCellContent(int n, bool create) {
    CGridCell* cell = m_cells.GetAt(n);
    if (!cell)
        return nullptr;
    // Without `create`, a cell that has no content gives null just as a missing cell does, so
    // callers must test the result.
    if (!cell->GetContent() && create)
        cell->SetContent(NewCellContent());
    return cell->GetContent();
}

std::unique_ptr<CGridCell> CTabularObject::NewGridCell(int alignment, std::unique_ptr<CDocObject> content) {
    return std::make_unique<CGridCell>(alignment, content ? std::move(content) : NewCellContent());
}

// The content's style is derived from this object's own mode through GetChildStyle, so the content
// starts in the mode its grid kind calls for. Matrix and table cells share a class and differ in
// the kind passed to it.
std::unique_ptr<CDocObject> CTabularObject::NewCellContent() {
    const uint16_t style = GetChildStyle(GetMode());
    switch (GetKind()) {
    case MATRIX:
        return std::make_unique<CTableCell>(ENTRY, style);
    case TABLE:
        return std::make_unique<CTableCell>(TABLECELL, style);
    default:
        return std::make_unique<CObjectList>(ENTRY, style);
    }
}

CCachedBox* CTabularObject::GetOrCreateBox(LayoutKey key) {
    if (key == nullptr)
        return nullptr;
    // A box kept from before rows or columns were added or removed is resized here, so callers get
    // one that matches the current counts. Resize and the constructor take columns before rows.
    if (auto* record = dynamic_cast<CTabularBox*>(FindBox(key))) {
        if (record->GetRows() != m_rows || record->GetColumns() != m_columns)
            record->Resize(m_columns, m_rows);
        return record;
    }
    return AddBox(std::make_unique<CTabularBox>(key, m_columns, m_rows));
}

// Creates exactly this class, so a derived class has to override it for its copies to keep their
// type.
std::unique_ptr<CDocObject> CTabularObject::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTabularObject>(*this, paragraph);
}

// A grid without cells counts as empty too.
bool CTabularObject::IsEmpty() {
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = m_cells.Next(iterator)) {
        if (!cell->IsEmpty())
            return false;
    }
    return true;
}

// A range within one cell gives the depth of that part of the content plus one, or 1 if the cell
// has no content. Otherwise the deepest non-empty cell decides: contents of depth 1 and 3 give 4,
// and a grid of empty cells gives 2. It relies on a non-empty cell having content.
int CTabularObject::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        CDocObject* content = GetChildAt(start->GetIndex());
        return content ? content->GetNestingDepth(start->GetDeeper(), end->GetDeeper()) + 1 : 1;
    }
    int deepest = 1;
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = m_cells.Next(iterator)) {
        if (!cell->IsEmpty())
            deepest = std::max(deepest, cell->GetContent()->GetNestingDepth(nullptr, nullptr));
    }
    return std::max(deepest + 1, 2);
}

// May change the grid, since a cell without content receives some so that the path has somewhere
// to go. If the content offers no position of its own, the path points at its child index 0, or at
// its child count for the end.
std::unique_ptr<CPositionPath> CTabularObject::PathIntoCell(int n, bool atEnd) {
    CDocObject* content = GetCellContent(n, true);
    if (!content)
        return nullptr;
    auto path = std::make_unique<CPositionPath>(this, n);
    std::unique_ptr<CPositionPath> inner = atEnd ? content->MakeEdgePath(2) : content->MakeFirstPosition(0);
    if (!inner)
        inner = std::make_unique<CPositionPath>(content, atEnd ? content->GetChildCount() : 0);
    path->SetDeeper(std::move(inner));
    return path;
}

// A non-zero flag aims at the start of the second cell. With fewer than two cells it gives a path
// at index 1 with nothing deeper, so the caret is not inside a cell.
std::unique_ptr<CPositionPath> CTabularObject::MakeFirstPosition(int flag) {
    if (!flag)
        return PathIntoCell(1, false);
    if (m_cells.GetCount() < 2)
        return std::make_unique<CPositionPath>(this, 1);
    CDocObject* content = GetCellContent(2, true);
    auto path = std::make_unique<CPositionPath>(this, 2);
    path->SetDeeper(std::make_unique<CPositionPath>(content, 0));
    return path;
}

std::unique_ptr<CPositionPath> CTabularObject::MakeFirstInnerPosition(int) {
    return PathIntoCell(1, false);
}

std::unique_ptr<CPositionPath> CTabularObject::MakeLastInnerPosition(int) {
    return PathIntoCell(m_cells.GetCount(), true);
}

CDocObject* CTabularObject::GetChild(int index) {
    const CGridCell* cell = m_cells.PeekAt(index);
    return cell ? cell->GetContent() : nullptr;
}

CDocObject* CTabularObject::GetChildAt(int index) {
    return GetCellContent(index, false);
}

int CTabularObject::GetAtomClass(int) {
    // Kinds 7 and 8 are treated like a matrix without delimiters: kind 1 answers 10, kind 8
    // answers 0.
    const bool delimited = m_delimiterKind != DELIMITERS_NONE && m_delimiterKind != 7 && m_delimiterKind != 8;
    return delimited ? 10 : 0;
}

// Index 0 is both the starting point and the end mark. With 4 cells, going forward gives 1 from 0
// and 0 from 4; going backward gives 4 from 0 and 0 from 1. A cell without content also answers 0,
// so a walk stops there instead of skipping it.
int CTabularObject::NextChildIndex(int index, bool forward) {
    const int count = m_cells.GetCount();
    int next = 0;
    if (forward)
        next = index < count ? index + 1 : 0;
    else
        next = index == 0 ? count : index - 1;
    return next > 0 && GetChild(next) ? next : 0;
}

bool CTabularObject::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    // The insertion goes to the first cell whatever the index, which counts inside that cell's
    // content.
    CDocObject* content = GetCellContent(1, true);
    return content && content->InsertChild(object, index, paragraph);
}

int CTabularObject::GetContentMode() {
    switch (GetKind()) {
    case MATRIX:
        return MODE_MATH;
    case TABLE:
        return 0;
    default:
        return CDocObject::GetContentMode();
    }
}

uint16_t CTabularObject::GetChildStyle(uint16_t style) {
    switch (GetKind()) {
    case MATRIX:
        // Matrix entries take text style whatever the surrounding style is. Text surroundings
        // switch to math, while others keep their content mode bits.
        return (style & MODE_TEXT) ? MakeMode(STYLE_TEXT, MODE_MATH) : MakeMode(STYLE_TEXT, style & MODE_CONTENT_MASK);
    case TABLE:
        return MODE_TEXT;
    default:
        return CDocObject::GetChildStyle(style);
    }
}

bool CTabularObject::StepIntoSibling(CPositionPath& path, int direction, int) {
    const int n = path.GetIndex();
    const bool forward = direction == 2;
    const int target = forward ? n + 1 : n - 1;
    const CGridCell* cell = m_cells.PeekAt(target);
    // Keeps the step within a row. With 3 columns, going forward from cell 3 reaches cell 4 at
    // left 0, and going back from cell 4 reaches cell 3 whose right is 3; both are refused. In a
    // one-column grid every step is refused.
    if (!cell || (forward ? cell->GetRect().left == 0 : cell->GetRect().right == m_columns))
        return false;
    CDocObject* content = GetCellContent(target, true);
    std::unique_ptr<CPositionPath> edge = content ? content->MakeEdgePath(direction == 1 ? 2 : 1) : nullptr;
    if (!edge)
        return false;
    // The path is changed only once an edge position exists, so a false answer leaves the caret
    // where it was.
    path.SetIndex(target);
    path.SetDeeper(std::move(edge));
    return true;
}

void CTabularObject::LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) {
    if (RangeInOneChild(start.get(), end.get())) {
        if (CDocObject* content = GetChildAt(start->GetIndex())) {
            // The deeper paths are detached so that the content can replace or drop them. An end
            // that comes back null stays detached, leaving that path at the cell itself.
            std::unique_ptr<CPositionPath> from = start->TakeDeeper();
            std::unique_ptr<CPositionPath> to = end->TakeDeeper();
            content->LiftRangeEnds(from, to);
            if (from)
                start->SetDeeper(std::move(from));
            if (to)
                end->SetDeeper(std::move(to));
            return;
        }
    }
    CDocObject::LiftRangeEnds(start, end);
}

// Tries to advance inside the current cell first, then enters the nearest following or preceding
// cell that offers an edge position. A path without a deeper part counts as no position, so the
// walk starts from the outer end: with 4 cells, backward begins at cell 4.
bool CTabularObject::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                                  CTexParagraph* paragraph) {
    const int count = m_cells.GetCount();
    int n = 0;
    if (path && path->GetDeeper()) {
        n = path->GetIndex();
        CDocObject* content = GetChildAt(n);
        const bool limitHere = limit && limit->GetIndex() == n && limit->GetDeeper();
        if (content) {
            std::unique_ptr<CPositionPath> inner = path->TakeDeeper();
            const bool moved =
                content->NextPosition(inner, limitHere ? limit->GetDeeper() : nullptr, forward, paragraph);
            if (inner)
                path->SetDeeper(std::move(inner));
            // When the limit lies in this cell the content's answer is final; going on would carry
            // the position past the limit into another cell.
            if (moved || limitHere)
                return moved;
        }
    } else {
        n = forward ? 0 : count + 1;
    }
    for (int k = forward ? n + 1 : n - 1; k >= 1 && k <= count; k += forward ? 1 : -1) {
        CDocObject* content = GetChildAt(k);
        if (!content)
            continue;
        std::unique_ptr<CPositionPath> edge = content->MakeEdgePath(forward ? 1 : 2);
        if (!edge)
            continue;
        if (!path)
            path = std::make_unique<CPositionPath>(this, k);
        path->SetIndex(k);
        path->SetDeeper(std::move(edge));
        return true;
    }
    return false;
}
