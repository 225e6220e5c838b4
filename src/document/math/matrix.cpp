/*
 * Builds matrices and tables on top of the shared grid code and supplies what sets the two apart:
 * cell content, child style, margins and property requests. Construct is the way in for both
 * kinds, either empty for the reader or with a grid sized by a request. CTable inherits most
 * behaviour from CMatrix and replaces the cell type and the margin properties. Margins come from
 * font parameters multiplied by factors from the style table, through the helpers at the top.
 */
#include "document/math/matrix.h"

#include "document/math/grid_cell.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_box.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/position_path.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "foundation/command_message.h"

namespace {

// Without a style table the factor is 1.0, which leaves the font parameter as it is.
double Factor(CFormatState& state, int property) {
    CStyleTable* styles = state.GetStyleTable();
    return styles ? styles->GetTagPropertyDouble(state.GetCurrentTag(), property) : 1.0;
}

// The product is cut toward zero, not rounded: a parameter of 10 with factor 1.5 and half 0.5 is
// 7.5 and gives 7.
int32_t Scaled(CFormatState& state, int param, int property, double half) {
    return static_cast<int32_t>(GetMathFontParam(state, param) * Factor(state, property) * half);
}

// `base` is the first of four consecutive properties: cell height, cell width, row separation and
// column separation, in that order. SetOuter reads the last two, so both property groups must keep
// this layout.
void SetMargins(CFormatState& state, CTabularBox& record, int base) {
    const int32_t side = Scaled(state, FONT_PARAM_CELL_WIDTH, base + 1, 0.5);
    const int32_t end = Scaled(state, FONT_PARAM_CELL_HEIGHT, base, 0.5);
    record.m_cellMargins = {side, end, side, end};
}

void SetOuter(CFormatState& state, CTabularBox& record, int base) {
    record.m_outerHorizontal = Scaled(state, FONT_PARAM_COL_SEP, base + 3, 1.0);
    record.m_outerVertical = Scaled(state, FONT_PARAM_ROW_SEP, base + 2, 1.0);
}

} // namespace

CMatrix::CMatrix(uint16_t mode, int rows, int columns, int columnAlignment, int verticalAlignment)
    : CTabularObject(MATRIX, mode) {
    BuildGrid(rows, columns, columnAlignment, verticalAlignment);
}

CMatrix::CMatrix(std::unique_ptr<CDocObject> first, std::unique_ptr<CDocObject> second, uint16_t mode,
                 int columnAlignment, int verticalAlignment)
    : CTabularObject(MATRIX, mode) {
    BuildGrid(2, 1, columnAlignment, verticalAlignment);
    // The grid is built first so that cells 1 and 2, the upper and the lower, exist to be filled;
    // a null piece leaves the content its cell was built with.
    if (first)
        ReplaceCellContent(1, std::move(first));
    if (second)
        ReplaceCellContent(2, std::move(second));
}

CTable::CTable(uint16_t mode, int rows, int columns, int columnAlignment, int verticalAlignment)
    : CMatrix(TABLE, mode) {
    // The grid is built here and not by the base constructor, because a virtual call made while
    // CMatrix is under construction, such as NewCellContent, would reach CMatrix's version and not
    // the table's.
    BuildGrid(rows, columns, columnAlignment, verticalAlignment);
}

std::unique_ptr<CDocObject> CMatrix::Construct(int32_t kind, uint16_t mode, const CObjectRequest* request) {
    const bool table = kind == TABLE;
    if (!request)
        return table ? std::unique_ptr<CDocObject>(std::make_unique<CTable>(mode)) : std::make_unique<CMatrix>(mode);
    const unsigned* values = request->values;
    const unsigned limit = MAX_CELLS;
    // The test is made on the unsigned values, before the casts, so a negative number stored in
    // them shows up as a huge one and is refused. Rows and columns are limited one by one.
    if (values[1] > limit || values[2] > limit)
        return nullptr;
    const int rows = static_cast<int>(values[1]);
    const int columns = static_cast<int>(values[2]);
    const int alignment = static_cast<int>(values[3]);
    const int vertical = static_cast<int>(values[4]);
    std::unique_ptr<CTabularObject> object;
    if (table)
        object = std::make_unique<CTable>(mode, rows, columns, alignment, vertical);
    else
        object = std::make_unique<CMatrix>(mode, rows, columns, alignment, vertical);
    // A request that leaves the grid without cells is answered with null, so the caller gets no
    // matrix that has nothing to put a caret in.
    return object->GetCells().IsEmpty() ? nullptr : std::move(object);
}

std::unique_ptr<CDocObject> CMatrix::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CMatrix>(*this, paragraph);
}

std::unique_ptr<CDocObject> CTable::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTable>(*this, paragraph);
}

uint16_t CMatrix::GetChildStyle(uint16_t style) {
    // Both cases set STYLE_TEXT, so a cell does not take over the style around the matrix. In text
    // the content becomes math; otherwise the content bits are kept.
    return (style & MODE_TEXT) ? MakeMode(STYLE_TEXT, MODE_MATH) : MakeMode(STYLE_TEXT, style & MODE_CONTENT_MASK);
}

std::unique_ptr<CDocObject> CMatrix::NewCellContent() {
    return std::make_unique<CTableCell>(ENTRY, GetChildStyle(GetMode()));
}

std::unique_ptr<CDocObject> CTable::NewCellContent() {
    return std::make_unique<CTableCell>(TABLECELL, GetChildStyle(GetMode()));
}

std::unique_ptr<CPositionPath> CMatrix::MakeEdgePath(int side) {
    // The end of a matrix is the end of its first row.
    int n = 1;
    // Cells may span columns, so the end is found by its right edge and not by the column count.
    // Three single cells in three columns stop at cell 3; a first cell spanning all three stops at
    // once, at cell 1.
    if (side != 1) {
        while (const CGridCell* cell = GetCells().PeekAt(n)) {
            if (cell->GetRect().right >= GetColumns())
                break;
            ++n;
        }
    }
    CDocObject* content = GetCellContent(n, true);
    std::unique_ptr<CPositionPath> inner = content ? content->MakeEdgePath(side) : nullptr;
    if (!inner)
        return nullptr;
    auto path = std::make_unique<CPositionPath>(this, n);
    path->SetDeeper(std::move(inner));
    return path;
}

std::unique_ptr<CCommandMessage> CMatrix::BuildPropertiesMessage(const CPositionPath* start, const CPositionPath* end) {
    // The request points into this object's records, so the object must outlive it, and building
    // another request reuses the same records.
    return BuildRangeProperties(start, end, m_requestRecords);
}

bool CMatrix::FillMessageValues(CCommandMessage& message) {
    return FillRangeValues(message, nullptr, nullptr, m_requestRecords);
}

void CMatrix::SetCellMargins(CFormatState& state, CTabularBox& record) {
    SetMargins(state, record, PROP_MATRIX_MARGIN_FACTORS);
}

// The line state, width and height are ignored: these margins depend on the font and style alone.
void CMatrix::SetOuterMargins(CFormatState& state, CLineSpacingState*, int32_t, int32_t, CTabularBox& record) {
    SetOuter(state, record, PROP_MATRIX_MARGIN_FACTORS);
}

CBox CMatrix::GetStrutBox(CFormatState& state) {
    CBox box;
    // Without an output device the box stays as its default constructor leaves it.
    if (COutputDevice* device = state.GetOutputDevice())
        device->GetStrutBox(box, state.GetView(), state.GetCurrentFont(), 1);
    return box;
}

void CTable::SetCellMargins(CFormatState& state, CTabularBox& record) {
    SetMargins(state, record, PROP_TABLE_MARGIN_FACTORS);
}

void CTable::SetOuterMargins(CFormatState& state, CLineSpacingState*, int32_t, int32_t, CTabularBox& record) {
    SetOuter(state, record, PROP_TABLE_MARGIN_FACTORS);
}
