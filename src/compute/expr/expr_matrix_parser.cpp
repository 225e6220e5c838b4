/*
 * Turns an engine's answer text into the cells and the row and column counts of a matrix, vector
 * or piecewise function. ParseEngineText picks one of four readers by the dialect's choices and
 * the function id, and the readers move one shared cursor, `position`, over the text. They append
 * cells in reading order and work out m_rows and m_columns beside them, so the two are compared
 * only after a reader has returned. A non-zero status from a cell ends the reading and is passed
 * up unchanged.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/row_stops.h"
#include "foundation/cas_session.h"

#include <cstdlib>
#include <cstring>

// Matrices, vectors and piecewise functions in answer text. Every look at the text is checked against `end`: the
// text comes from another program, and so do the sizes and indexes it declares.

namespace {

enum : int { MATRIX_PARSE_UNREADABLE = 1 };
enum : int {
    MATRIX_FORM_LIST = 10014,
    MATRIX_FORM_VECTOR = 11008,
    MATRIX_FORM_VECTOR_OTHER = 11009,
    MATRIX_FORM_PIECEWISE = 11038
};

// A look at or past `end` gives '\0', which equals none of the delimiters tested here, so callers
// can peek one character ahead without a check of their own.
char MatrixTextAt(const char* text, uint32_t i, uint32_t end) {
    return i < end ? text[i] : '\0';
}

// Comparing with the remaining length keeps position + count from wrapping. It needs position <=
// end: at position 8 of 10, a skip of 3 stops at 10.
void MatrixSkip(uint32_t& position, uint32_t end, uint32_t count) {
    position = count < end - position ? position + count : end;
}

void MatrixSkipBlanks(const char* text, uint32_t& position, uint32_t end) {
    while (position < end && text[position] == ' ')
        ++position;
}

// For delimiters that may be missing: the cursor stays where it is when another character stands
// there, and the caller is not told.
void MatrixSkipIf(const char* text, uint32_t& position, uint32_t end, char c) {
    if (MatrixTextAt(text, position, end) == c)
        ++position;
}

// The value of an integer number node; `fallback` for anything else.
long MatrixIntegerOf(const CExprNode* node, long fallback) {
    // Null is accepted, so callers can pass the result of Child() straight in.
    if (!node || node->GetKind() != EXPR_NUMBER)
        return fallback;
    const auto* number = static_cast<const CExprNumber*>(node);
    if (!number->IsInteger() || !number->GetText())
        return fallback;
    return std::strtol(number->GetText(), nullptr, 10);
}

// The size a range row "lower..upper" declares; 0 for one that cannot be a size.
long MatrixRangeSize(const CExprRow& range) {
    // Child 2 is the ".." between the bounds. "1..3" gives 3 - 1 + 1 = 3, "0..1" gives 2, and
    // "2..1" gives 0, which the caller refuses. A bound that is not an integer number counts as 1.
    const long lower = MatrixIntegerOf(range.Child(1), 1);
    const long upper = MatrixIntegerOf(range.Child(3), 1);
    return upper >= lower ? upper - lower + 1 : 0;
}

// The cell is returned even when parsing failed, and `status` is overwritten on each call, so the
// caller has to test it before the next cell is read.
std::unique_ptr<CExprRow> MatrixParseCell(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                          CConversionContext& context, int& status) {
    auto cell = std::make_unique<CExprRow>(ROW_CELL);
    status = cell->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENTRY);
    return cell;
}

// Whether the drop marker begins before the next comma.
bool MatrixDropMarkerNext(const char* text, uint32_t position, uint32_t end) {
    const size_t length = std::strlen(CExprMatrix::DROP_MARKER);
    // Stopping at the comma limits the search to the entry at hand. In "x,killme" the search from
    // x finds nothing, so x is still read as a cell, and the search from the next entry finds the
    // marker.
    for (uint32_t i = position; i < end && text[i] != ','; ++i) {
        if (end - i >= length && std::memcmp(text + i, CExprMatrix::DROP_MARKER, length) == 0)
            return true;
    }
    return false;
}

} // namespace

int CExprMatrix::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                 CConversionContext& context, int functionId, const CAnswerReader& answer) {
    // The helpers subtract position from end as unsigned numbers, so a position beyond the end has
    // to be turned away before any of them runs.
    if (!text || position > end)
        return MATRIX_PARSE_UNREADABLE;
    m_cells = std::make_unique<CExprRow>(ROW_MATRIX);
    int status = 0;
    // The bracket syntax is tested first, so there the function id does not choose the reader;
    // ParseNestedLists uses it only to tell a plain list from a matrix.
    if (answer.Choices().bracketSyntax)
        status = ParseNestedLists(computation, text, position, end, context, answer, functionId);
    else if (functionId == MATRIX_FORM_LIST || functionId == MATRIX_FORM_VECTOR ||
             functionId == MATRIX_FORM_VECTOR_OTHER)
        status = ParseVector(computation, text, position, end, context, functionId);
    else if (functionId == MATRIX_FORM_PIECEWISE)
        status = ParsePiecewise(computation, text, position, end, context, answer);
    else if (answer.Choices().arrayMatrices)
        status = ParseArrayForm(computation, text, position, end, context);
    else
        status = ParseNestedLists(computation, text, position, end, context, answer, functionId);
    // Cells and sizes read before the failure stay in the object, so they mean nothing unless 0 is
    // returned.
    if (status != 0)
        return status;
    // Every cell has its place: a ragged answer cannot be laid out as a grid.
    if (m_cells->ChildCount() != ChildCount())
        return MATRIX_PARSE_UNREADABLE;
    return CheckSize(m_rows, m_columns, context) ? 0 : MATRIX_PARSE_UNREADABLE;
}

int CExprMatrix::ParseVector(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, int functionId) {
    // The vector forms have two opening characters before the first entry, as in "([a, b])"; a
    // plain list is read from the cursor as it stands.
    if (functionId != MATRIX_FORM_LIST)
        MatrixSkip(position, end, 2);
    int status = 0;
    unsigned count = 0;
    while (position < end) {
        // The marked entry makes no cell and is not counted: "a,b,killme]" yields two cells, and
        // the cursor stops on the bracket for the skip after the loop.
        if (MatrixDropMarkerNext(text, position, end)) {
            while (position < end && text[position] != ']')
                ++position;
            break;
        }
        AppendCell(MatrixParseCell(computation, text, position, end, context, status));
        ++count;
        if (status != 0)
            return status;
        if (MatrixTextAt(text, position, end) != ',')
            break;
        ++position;
        MatrixSkipBlanks(text, position, end);
    }
    MatrixSkip(position, end, 2);
    // The session's shape decides the direction: three entries become 1 by 3 when it is non-zero,
    // and 3 by 1 when it is zero or there is no session.
    const bool row = context.Options().Session && context.Options().Session->GetVectorShape() != 0;
    m_rows = row ? 1 : static_cast<int>(count);
    m_columns = row ? static_cast<int>(count) : 1;
    return 0;
}

// Maple's ([[a, b], [c, d]]) and the bracket syntax's {{a, b}, {c, d}} or {a, b}: rows of cells in brackets.
int CExprMatrix::ParseNestedLists(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                  CConversionContext& context, const CAnswerReader& answer, int functionId) {
    const bool bracket = answer.Choices().bracketSyntax;
    if (bracket) {
        // Both braces are optional, so "{{a, b}, {c, d}}" and "{a, b}" each leave the cursor on
        // the first cell. The other dialect has the fixed opening "([[".
        MatrixSkipIf(text, position, end, '{');
        MatrixSkipIf(text, position, end, '{');
    } else {
        MatrixSkip(position, end, 3);
    }
    // Both counts include the cell about to be read. m_columns starts again at 1 with every row,
    // so it ends as the length of the last one: "([[a, b], [c, d]])" gives 2 rows, 2 columns and 4
    // cells.
    m_rows = 1;
    m_columns = 1;
    int status = 0;
    while (position < end) {
        AppendCell(MatrixParseCell(computation, text, position, end, context, status));
        if (status != 0) {
            // The row whose cell failed is not counted.
            --m_rows;
            return status;
        }
        // A comma here means another cell in the same row. At a closing bracket the character
        // after it decides: "]," leads to a further row, while "]])" or "}}" ends the matrix and
        // is skipped whole.
        const char c = MatrixTextAt(text, position, end);
        if (c == ',') {
            ++m_columns;
            ++position;
            MatrixSkipBlanks(text, position, end);
        } else if (MatrixTextAt(text, position + 1, end) != ',' || (bracket && c != '}')) {
            MatrixSkip(position, end, bracket ? 2 : 3);
            break;
        } else {
            ++m_rows;
            m_columns = 1;
            MatrixSkip(position, end, 2);
            if (bracket) {
                // Whatever lies between two rows is passed over up to the next opening brace, so
                // the spacing after the comma does not matter.
                while (position < end && text[position] != '{')
                    ++position;
                MatrixSkip(position, end, 1);
            } else {
                MatrixSkipBlanks(text, position, end);
                MatrixSkipIf(text, position, end, '[');
            }
        }
    }
    // A list read while the vector shape is open is a column.
    if (bracket && functionId == MATRIX_FORM_LIST && context.Options().Session &&
        context.Options().Session->GetVectorShape() == 0) {
        // This fits a single row: {a, b, c}, read as 1 by 3, becomes 3 by 1, and the cells keep
        // their order.
        m_rows = m_columns;
        m_columns = 1;
    }
    return 0;
}

int CExprMatrix::ParsePiecewise(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context, const CAnswerReader& answer) {
    m_piecewise = true;
    m_columns = 3;
    // The count rises at each further "[", and the first row, whose bracket is skipped just below,
    // is added after the loop. Two pieces give 1 + 1 = 2 rows and 6 cells.
    m_rows = 0;
    MatrixSkip(position, end, 2);
    const bool pairs = answer.Choices().piecewisePairs;
    // After a piece: its closing bracket, the comma (and in MuPAD the blank) after it; a "[" opens a further row.
    const auto nextPiece = [&] {
        MatrixSkipIf(text, position, end, ']');
        MatrixSkipIf(text, position, end, ',');
        if (pairs)
            MatrixSkipIf(text, position, end, ' ');
        if (MatrixTextAt(text, position, end) == '[') {
            ++position;
            ++m_rows;
        }
    };
    int status = 0;
    // k numbers the cells across rows when the pieces are not condition-first pairs: k % 3 is 0
    // for a value, 1 for the "if" and 2 for a condition.
    unsigned k = 0;
    while (position < end && text[position] != ')') {
        const uint32_t before = position;
        // The condition comes first in the text but last in the row, so it is held back until the
        // value and the empty middle cell are appended.
        if (pairs) {
            // [condition, value] pairs, kept as value, "if", condition.
            std::unique_ptr<CExprRow> condition = MatrixParseCell(computation, text, position, end, context, status);
            if (status != 0)
                return status;
            MatrixSkipIf(text, position, end, ',');
            MatrixSkipIf(text, position, end, ' ');
            std::unique_ptr<CExprRow> value = MatrixParseCell(computation, text, position, end, context, status);
            AppendCell(std::move(value));
            AppendCell(std::make_unique<CExprRow>(ROW_CELL));
            AppendCell(std::move(condition));
        } else if (k++ % 3 == 1) {
            // ([value, condition], ...): the middle cell of each row is the "if" the editor form writes.
            AppendCell(std::make_unique<CExprRow>(ROW_CELL));
            // This cell takes no text, so it has to bypass the test below that refuses a turn in
            // which the cursor did not move.
            continue;
        } else {
            AppendCell(MatrixParseCell(computation, text, position, end, context, status));
        }
        // For a pair this is the value's status; the condition's was tested before the value was
        // read.
        if (status != 0)
            return status;
        nextPiece();
        // A turn that consumed neither a cell nor a delimiter would repeat forever.
        if (position == before)
            return MATRIX_PARSE_UNREADABLE;
    }
    MatrixSkipIf(text, position, end, ')');
    ++m_rows;
    return 0;
}

// Reads a row range, a column range and then entries of the form (i, j) = value, which are placed
// by their index and not by their order.
int CExprMatrix::ParseArrayForm(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context) {
    MatrixSkipIf(text, position, end, '(');
    CExprRow rowRange(ROW_TOP);
    int status = rowRange.ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    if (status != 0)
        return status;
    MatrixSkip(position, end, 1);
    MatrixSkipBlanks(text, position, end);
    CExprRow columnRange(ROW_TOP);
    status = columnRange.ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    if (status != 0)
        return status;
    const long rows = MatrixRangeSize(rowRange);
    const long columns = MatrixRangeSize(columnRange);
    // The declared size is checked before any place is made for it.
    if (rows <= 0 || columns <= 0)
        return MATRIX_PARSE_UNREADABLE;
    if (!CheckSize(static_cast<int>(rows), static_cast<int>(columns), context))
        return MATRIX_PARSE_UNREADABLE;
    m_rows = static_cast<int>(rows);
    m_columns = static_cast<int>(columns);
    // Entries replace existing children, so every place is filled first. Places that no entry
    // names keep their empty cell.
    AppendEmptyCells(ChildCount());
    // Indexes count from the declared lower bounds: with a row range 0..1, index 0 becomes row 0 -
    // 0 + 1 = 1.
    const long firstRow = MatrixIntegerOf(rowRange.Child(1), 1);
    const long firstColumn = MatrixIntegerOf(columnRange.Child(1), 1);
    while (position < end) {
        // Stepping over one separator in every turn moves the cursor on even when a cell takes no
        // text.
        MatrixSkip(position, end, 1);
        MatrixSkipBlanks(text, position, end);
        std::unique_ptr<CExprRow> cell = MatrixParseCell(computation, text, position, end, context, status);
        if (status != 0)
            return status;
        const CExprNode* index = cell->Child(1);
        // An entry that does not begin with a fenced index is read but given no place.
        if (index && index->GetKind() == EXPR_FENCE) {
            const CExprRow* content = static_cast<const CExprFence*>(index)->GetContent();
            const long i = MatrixIntegerOf(content ? content->Child(1) : nullptr, 1) - firstRow + 1;
            const long j = MatrixIntegerOf(content ? content->Child(3) : nullptr, 1) - firstColumn + 1;
            // An entry outside the declared size has no place.
            if (i < 1 || i > m_rows || j < 1 || j > m_columns)
                return MATRIX_PARSE_UNREADABLE;
            // Removing the index moves the equals sign up to child 1, so the second removal takes
            // that and leaves the value alone.
            cell->RemoveChild(1);
            cell->RemoveChild(1);
            std::unique_ptr<CExprNode> placed = std::move(cell);
            // With 3 columns, entry (2, 1) goes to child (2 - 1) * 3 + 1 = 4.
            m_cells->ReplaceChild(placed, static_cast<unsigned>((i - 1) * m_columns + j));
        }
        if (MatrixTextAt(text, position, end) == ')') {
            ++position;
            break;
        }
    }
    return 0;
}
