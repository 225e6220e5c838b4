/*
 * Holds a grid as one flat row of cells plus its dimensions, or as a head with a power and no
 * cells. Cells come from a matrix item, or from a separated list that is broken into rows at the
 * session's column count. ChildCount is computed from the dimensions while Child looks into
 * m_cells, so both readers pad with empty cells until the two agree. Dimensions derived from the
 * column count have to pass CheckSize, which reports a refusal through the context.
 */
#include "compute/expr/expr_matrix.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/operation_ids.h"
#include "document/math/matrix.h"
#include "document/objects/object_list.h"
#include "foundation/cas_session.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

namespace {

// The defaults of the size settings when no settings store is open.
constexpr int MATRIX_DEFAULT_SIZE_LIMIT = 10;

enum : int { MATRIX_READ_WHOLE = 0, MATRIX_READ_ENTRY = 15 };

} // namespace

CExprMatrix::CExprMatrix() : CExprNode(EXPR_MATRIX) {}

CExprMatrix::CExprMatrix(const CExprMatrix& source, CComputation* computation)
    : CExprNode(source, computation), m_rows(source.m_rows), m_columns(source.m_columns),
      m_piecewise(source.m_piecewise) {
    if (source.m_cells)
        m_cells.reset(static_cast<CExprRow*>(source.m_cells->Clone(computation)));
    if (source.m_head)
        m_head.reset(source.m_head->Clone(computation));
    if (source.m_power)
        m_power.reset(static_cast<CExprRow*>(source.m_power->Clone(computation)));
}

CExprMatrix::~CExprMatrix() = default;

// Creates no cells, so Child gives null while ChildCount still reports rows times columns. Both
// sizes are narrowed to 16 bits and have to fit.
void CExprMatrix::InitPowerForm(std::unique_ptr<CExprNode> head, int rows, int columns,
                                std::unique_ptr<CExprRow> power) {
    m_head = std::move(head);
    m_rows = static_cast<int16_t>(rows);
    m_columns = static_cast<int16_t>(columns);
    m_power = std::move(power);
}

CExprNode* CExprMatrix::Clone(CComputation* computation) const {
    return new CExprMatrix(*this, computation);
}

unsigned CExprMatrix::ChildCount() const {
    // Tested before the casts, since a negative side would turn into a huge unsigned count.
    return m_rows > 0 && m_columns > 0 ? static_cast<unsigned>(m_rows) * static_cast<unsigned>(m_columns) : 0;
}

CExprNode* CExprMatrix::Child(unsigned i) const {
    return m_cells ? m_cells->Child(i) : nullptr;
}

void CExprMatrix::ForEachA(const CExprNode& variable) {
    if (m_cells)
        m_cells->ForEachA(variable);
}

bool CExprMatrix::ForEachB(bool flag) {
    return m_cells ? m_cells->ForEachB(flag) : false;
}

unsigned CExprMatrix::CountLeaves() const {
    if (!m_cells)
        return m_head ? m_head->CountLeaves() : 0;
    return m_cells->CountLeaves();
}

// The dimensions stay as they were, so ChildCount no longer matches Child afterwards.
std::unique_ptr<CExprRow> CExprMatrix::TakeCells() {
    return std::move(m_cells);
}

// The limits are inclusive: with no settings store 10 by 10 passes and an eleventh row or column
// fails.
bool CExprMatrix::CheckSize(int rows, int columns, CConversionContext& context) {
    int maxRows = MATRIX_DEFAULT_SIZE_LIMIT;
    int maxColumns = MATRIX_DEFAULT_SIZE_LIMIT;
    if (CSettingsStore* settings = context.Options().UserSettings) {
        settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, maxRows, 6);
        settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS, maxColumns, 6);
    }
    if (rows <= maxRows && columns <= maxColumns)
        return true;
    context.Fail(MSG_MATRIX_TOO_LARGE);
    return false;
}

void CExprMatrix::AppendCell(std::unique_ptr<CExprRow> cell) {
    if (!m_cells)
        m_cells = std::make_unique<CExprRow>(ROW_MATRIX);
    m_cells->InsertChild(std::move(cell), m_cells->ChildCount() + 1, nullptr);
}

// Only ever adds; a row already longer than upTo is left alone.
void CExprMatrix::AppendEmptyCells(unsigned upTo) {
    while (!m_cells || m_cells->ChildCount() < upTo)
        AppendCell(std::make_unique<CExprRow>(ROW_CELL));
}

void CExprMatrix::NoteVectorShape(CConversionContext& context) const {
    CCasSession* session = context.Options().Session;
    if (!session)
        return;
    // One row is tested first, so a 1 by 1 matrix is noted as a row. A grid with several rows and
    // columns leaves the session's shape unchanged.
    if (m_rows == 1)
        session->SetVectorShape(1);
    else if (m_columns == 1)
        session->SetVectorShape(0);
}

bool CExprMatrix::Reshape(CConversionContext& context) {
    const int columns = context.Options().Session ? context.Options().Session->GetReshapeColumns() : 0;
    // A column count of 0 would divide by nothing.
    if (columns <= 0) {
        context.Fail(MSG_MATRIX_TOO_LARGE);
        return false;
    }
    const int n = m_rows * m_columns;
    // Rounds up so that no cell is lost: a 2 by 3 matrix put into 4 columns needs 6 / 4 + 1 = 2
    // rows, and two empty cells fill the 8 places. The cells keep their order and only the row
    // breaks move.
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    if (!CheckSize(rows, columns, context))
        return false;
    // Set only after the size check, so a refused reshape keeps the old dimensions.
    m_columns = columns;
    m_rows = rows;
    AppendEmptyCells(static_cast<unsigned>(m_rows * m_columns));
    return true;
}

int CExprMatrix::ReadEditorList(CComputation* computation, CObjectList& list, int& position,
                                CConversionContext& context, int) {
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    auto* matrix = dynamic_cast<CMatrix*>(item);
    ++position;
    if (!matrix)
        return 1;
    m_cells = std::make_unique<CExprRow>(ROW_MATRIX);
    m_rows = matrix->GetRows();
    m_columns = matrix->GetColumns();
    const int count = matrix->GetCells().GetCount();
    for (int k = 1; k <= count && !context.IsFailed(); ++k) {
        auto cell = std::make_unique<CExprRow>(ROW_CELL);
        CDocObject* content = matrix->GetCellContent(k, false);
        // Missing or empty content still yields an empty cell, since skipping it would shift each
        // later cell by one place.
        if (content && content->IsList() && static_cast<CObjectList*>(content)->GetChildCount() > 0) {
            int inner = 1;
            cell->ReadEditorList(computation, *static_cast<CObjectList*>(content), inner, context, MATRIX_READ_WHOLE);
        }
        AppendCell(std::move(cell));
    }
    if (context.IsFailed())
        return 1;
    // Merged cells leave fewer cells than the grid has places.
    AppendEmptyCells(ChildCount());
    if (context.GetOperationId() == OPERATION_MATRIX && !Reshape(context))
        return 1;
    // Follows the reshape, so the shape noted is that of the final dimensions.
    NoteVectorShape(context);
    return 0;
}

// Fills rows from left to right: 7 entries in 3 columns give 3 rows, the last padded with two
// empty cells. With no entries the result is one row of empty cells.
int CExprMatrix::ReadLinearList(CComputation* computation, CObjectList& list, int& position,
                                CConversionContext& context) {
    const int columns = context.Options().Session ? context.Options().Session->GetReshapeColumns() : 0;
    if (columns <= 0) {
        context.Fail(MSG_MATRIX_TOO_LARGE);
        return 1;
    }
    if (!CheckSize(1, columns, context))
        return 1;
    m_cells = std::make_unique<CExprRow>(ROW_MATRIX);
    m_columns = columns;
    m_rows = 1;
    int column = 0;
    while (position <= list.GetChildCount() && !context.IsFailed()) {
        // A new row is opened only when an entry arrives for it, so 6 entries in 3 columns stay at
        // 2 rows. The limit is checked before that entry is read.
        if (++column > m_columns) {
            ++m_rows;
            column = 1;
            if (!CheckSize(m_rows, m_columns, context))
                return 1;
        }
        auto cell = std::make_unique<CExprRow>(ROW_CELL);
        cell->ReadEditorList(computation, list, position, context, MATRIX_READ_ENTRY);
        AppendCell(std::move(cell));
        // Past the separator.
        ++position;
    }
    if (context.IsFailed())
        return 1;
    AppendEmptyCells(ChildCount());
    return 0;
}
