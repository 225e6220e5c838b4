/*
 * Writes a matrix as engine text, as Mathematica text, as the editor's matrix markup or as a set
 * of its cells. Write hands the object to the target's writer, and the forms here are what such
 * writers call back. A null m_cells marks the power form, and m_piecewise sends the engine form to
 * a layout of its own. The operation id and the nested state in the context also shape the text,
 * so one matrix can come out differently as a plot argument, a power argument or an answer.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"

#include <cstdio>

namespace {

// The engine package that matrices need: linear algebra.
constexpr int PACKAGE_MATRICES = 2;
// The engine function that makes a matrix of its size and cells.
constexpr unsigned FUNCTION_MATRIX_OF_SIZE = 10008;
// The operation whose answers are written without delimiters around a matrix.
constexpr int MATRIX_OPERATION_PLAIN_MATRIX = 20021;

// Maple plot operations that take the cells alone.
bool MatrixIsFlatPlotOperation(int operation) {
    return operation == 20151 || operation == 20157 || operation == 20160;
}

// A cell that begins with the unknown function of a differential equation: a condition on it.
bool StartsWithOdeUnknown(const CExprNode* cell) {
    const CExprNode* first = cell ? cell->Child(1) : nullptr;
    return first && first->GetKind() == EXPR_APPLY && static_cast<const CExprApply*>(first)->IsOdeUnknown();
}

// The trailing comma leads straight into the cells: 2 rows and 3 columns give "2,3,". Two ints of
// at most 11 characters and two commas fit the buffer, so the returned length is what was stored.
void MatrixAppendSize(CByteBuffer& out, int rows, int columns) {
    char size[32];
    out.Append(size, std::snprintf(size, sizeof size, "%d,%d,", rows, columns));
}

} // namespace

void CExprMatrix::WriteCell(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                            unsigned k) const {
    // An absent cell writes nothing, while the callers still write their separators, so the cells
    // after it keep their places.
    if (CExprNode* cell = Child(k); IsPresentNode(cell))
        cell->Write(out, context, writer);
}

void CExprMatrix::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    // The mark is set before the writer runs, and it is not cleared here afterwards.
    if (m_piecewise)
        context.Writer().PiecewiseMark = true;
    writer.WriteMatrix(*this, out, context);
}

void CExprMatrix::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    // Leaving here keeps a piecewise function from requesting the matrix package.
    if (m_piecewise) {
        WritePiecewise(out, context, writer);
        return;
    }
    context.NeedPackage(PACKAGE_MATRICES);
    if (!m_cells)
        WritePowerForm(out, context, writer);
    else
        WriteCells(out, context, writer);
}

void CExprMatrix::WritePowerForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    // Only the first node of the superscript is looked at, and a code of 0 stands for no power or
    // a first node that is no symbol.
    const CExprNode* first = m_power ? m_power->Child(1) : nullptr;
    const uint16_t code =
        first && first->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(first)->GetCode() : 0;
    bool exponent = false;
    if (m_power) {
        if (code == 'T') {
            // The call text has to bring its own opening parenthesis, because the end of this
            // method closes one for every power.
            out.Append(writer.Choices().transposeCall);
        } else if (code == 'H') {
            out.Append(writer.Choices().conjugateTransposeCall);
        } else {
            out.Append("vmrpwr(");
            exponent = true;
        }
    }
    // The name of a definition being written stands for itself; elsewhere its value is asked for.
    const bool evaluated = context.Nested().DefinitionMode != 2;
    if (evaluated)
        out.Append("eval(");
    if (m_head)
        m_head->Write(out, context, writer);
    if (evaluated)
        out.Append(")");
    if (exponent) {
        out.Append(",");
        m_power->Write(out, context, writer);
    }
    if (m_power)
        out.Append(")");
}

void CExprMatrix::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    context.NeedPackage(PACKAGE_MATRICES);
    // Style 0 writes no delimiters, 1 square brackets and any other value parentheses. A piecewise
    // function gets its brace whatever the style.
    const int style = context.GetOperationId() == MATRIX_OPERATION_PLAIN_MATRIX ? 0 : context.Reader().MatrixBracket;
    const bool delimited = style != 0 || m_piecewise;
    if (delimited) {
        TexWriteChar(context.Keywords(), out, KEYWORD_LEFT);
        TexWriteDelimiter(context.Keywords(), out,
                          m_piecewise  ? GLYPH_LEFT_BRACE
                          : style == 1 ? GLYPH_LEFT_BRACKET
                                       : GLYPH_LEFT_PAREN);
    }
    char head[48];
    // Columns come before rows in this header. For 2 rows and 3 columns it reads "\MATRIX{3,2}",
    // followed by 3 + 1 = 4 column groups and 2 commas in the \HR list.
    out.Append(head, std::snprintf(head, sizeof head, "\\MATRIX{%d,%d}{c}\\VR", m_columns, m_rows));
    for (int i = 0; i <= m_columns; ++i)
        out.Append("{,,c,,,}");
    out.Append("\\HR{");
    for (int i = 0; i < m_rows; ++i)
        out.Append(",");
    out.Append("}");
    for (unsigned k = 1; k <= ChildCount(); ++k) {
        out.Append("\\CELL{");
        // Cells 2, 5, 8 and so on are the middle column. Its text is written here and the stored
        // cell is ignored, which is why the parser can leave that cell empty.
        if (m_piecewise && k % 3 == 2)
            out.Append("\\text{if}");
        else
            WriteCell(out, context, CExprWriter::Editor(), k);
        out.Append("}");
    }
    // An opening delimiter needs its partner even when nothing is to be seen on the right, so a
    // piecewise function closes with the empty glyph.
    if (delimited) {
        TexWriteChar(context.Keywords(), out, KEYWORD_RIGHT);
        TexWriteDelimiter(context.Keywords(), out,
                          m_piecewise  ? GLYPH_NONE
                          : style == 1 ? GLYPH_RIGHT_BRACKET
                                       : GLYPH_RIGHT_PAREN);
    }
}

// Needs m_cells; WriteEngineForm sends the power form elsewhere before calling this.
void CExprMatrix::WriteCells(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    const int operation = context.GetOperationId();
    const bool plot = writer.Choices().plotPointsAsLists && IsPlotOperation(operation);
    const bool flat = writer.Choices().barePlotLists && MatrixIsFlatPlotOperation(operation);
    // As the argument of a power, a vector is written with its size, like any other matrix.
    const bool vector = IsVector() && !context.Nested().PowerArgument;
    const bool block = m_cells->IsMatrixValued();
    if (!plot) {
        // The search covers everything already in the buffer, not just the enclosing call. Once
        // "transpose" has been written, a vector also takes the form with a size.
        if (!writer.Choices().vectorAsRowMatrix && vector && BufferFind(out, "transpose") < 0) {
            out.Append("vector(");
        } else {
            if (block)
                out.Append("blockmatrix");
            else
                AppendEngineName(context.Session(), out, FUNCTION_MATRIX_OF_SIZE);
            out.Append("(");
            MatrixAppendSize(out, m_rows, m_columns);
        }
    }
    // A block matrix lists its cells directly after the size, as in "blockmatrix(2,2,A,B,C,D)",
    // and the flat plot operations take them without any list around them.
    const bool bracketed = !block && !flat;
    if (bracketed)
        out.Append("[");
    const bool pairs = operation == OPERATION_PLOT_PAIRS && m_columns == 2 && !flat;
    const bool triples = operation == OPERATION_PLOT_TRIPLES && m_columns == 3 && m_rows >= 2 && !flat;
    // Grouping adds an inner list per row: the cells of a 2 by 2 matrix come out as
    // "[[a,b],[c,d]]" instead of "[a,b,c,d]".
    const bool grouped = pairs || triples || writer.Choices().cellsInRows;
    if (grouped)
        out.Append("[");
    const unsigned n = ChildCount();
    for (unsigned k = 1; k <= n; ++k) {
        WriteCell(out, context, writer, k);
        // Leaving before the separator keeps a comma or an empty group from following the last
        // cell.
        if (k == n)
            break;
        const bool innerEnds = (triples && k % 3 == 0) || (pairs && k % 2 == 0) ||
                               (writer.Choices().cellsInRows && k % static_cast<unsigned>(m_columns) == 0);
        out.Append(innerEnds ? "],[" : ",");
    }
    if (grouped)
        out.Append("]");
    // The marker goes in as the last entry, after any inner list is closed; ParseVector discards
    // it when the answer comes back.
    if (writer.Choices().transformVectorMarker && context.Nested().TransformCode != 0) {
        out.Append(",");
        out.Append(DROP_MARKER);
    }
    if (bracketed)
        out.Append("]");
    if (!plot)
        out.Append(")");
}

void CExprMatrix::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (!m_cells) {
        // A name without a power is written bare, with no evaluating call as in the engine form.
        if (!m_power) {
            if (m_head)
                m_head->Write(out, context, CExprWriter::Mathematica());
            return;
        }
        out.Append("vmrpwr[");
        if (m_head)
            m_head->Write(out, context, CExprWriter::Mathematica());
        out.Append(",");
        const CExprNode* first = m_power->Child(1);
        const uint16_t code =
            first && first->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(first)->GetCode() : 0;
        // The exponents T and H go out as that letter and a star as C, while any other is written
        // as an expression: A^T gives "vmrpwr[A,T]" and A^2 gives "vmrpwr[A,2]".
        if (code == 'T' || code == 'H')
            out.AppendByte(static_cast<unsigned char>(code));
        else if (code == '*')
            out.Append("C");
        else
            m_power->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        return;
    }
    // Rows and columns both come out as a flat {a,b}. As the argument of a power the shape has to
    // show, so a column becomes {{a},{b}} and a row {{a,b}}.
    const bool vector = IsVector() && !context.Nested().PowerArgument;
    const unsigned n = ChildCount();
    out.Append(vector ? "{" : "{{");
    for (unsigned k = 1; k <= n; ++k) {
        WriteCell(out, context, CExprWriter::Mathematica(), k);
        // A row ends at each multiple of the column count: 2 by 2 gives "{{a,b},{c,d}}". The last
        // cell gets no separator, since the closing braces follow it.
        if (k < n)
            out.Append(!vector && k % static_cast<unsigned>(m_columns) == 0 ? "},{" : ",");
    }
    out.Append(vector ? "}" : "}}");
}

void CExprMatrix::WritePiecewiseMathematica(CByteBuffer& out, CConversionContext& context) {
    if (!m_cells)
        return;
    // Which[condition, value, ...]: only the three-column form has its conditions where they are read.
    if (m_columns != 3) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return;
    }
    out.Append("Which[");
    for (int i = 1; i <= m_rows; ++i) {
        if (i > 1)
            out.Append(",");
        // Row i has its value in cell 3i - 2 and its condition in cell 3i, so row 2 reads cells 6
        // and 4. Two rows give "Which[c1,v1,c2,v2]".
        WriteCell(out, context, CExprWriter::Mathematica(), static_cast<unsigned>(3 * i));
        out.Append(",");
        WriteCell(out, context, CExprWriter::Mathematica(), static_cast<unsigned>(3 * i - 2));
    }
    out.Append("]");
}

void CExprMatrix::WritePiecewise(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    if (!m_cells || m_columns <= 1)
        return;
    out.Append("piecewise(");
    for (int i = 1; i <= m_rows; ++i) {
        // The value is the first cell of the row and the condition the last, whatever lies
        // between; in the second of three-column rows these are cells 4 and 6.
        const unsigned value = static_cast<unsigned>((i - 1) * m_columns + 1);
        const unsigned condition = static_cast<unsigned>(i * m_columns);
        const bool last = i == m_rows;
        const bool hasCondition = IsPresentNode(Child(condition));
        // Two rows give "piecewise(c1,v1,v2)" with the otherwise value last, and
        // "piecewise([c1,v1],[c2,v2])" without it. In the second layout a row lacking a condition
        // shrinks to "[v2]".
        if (writer.Choices().piecewiseOtherwiseLast) {
            // The last row's value is the otherwise value: its condition is not written.
            if (!last) {
                WriteCell(out, context, writer, condition);
                if (hasCondition)
                    out.Append(",");
            }
            WriteCell(out, context, writer, value);
            if (!last)
                out.Append(",");
        } else {
            out.Append("[");
            if (hasCondition) {
                WriteCell(out, context, writer, condition);
                out.Append(",");
            }
            WriteCell(out, context, writer, value);
            out.Append(last ? "]" : "],");
        }
    }
    out.Append(")");
}

void CExprMatrix::WriteCellsAsSet(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                                  unsigned braceAt) {
    unsigned first = 1;
    if (context.GetOperationId() == OPERATION_SOLVE_SYSTEM) {
        // The first cell is written to a scratch buffer only to see whether it holds a relation.
        // If it has none of the three signs it is left out of the set, and the brace is written
        // here because the loop then starts at cell 2 and never reaches a `braceAt` of 1.
        CByteBuffer scratch;
        WriteCell(scratch, context, writer, 1);
        if (BufferFindByte(scratch, '=') < 0 && BufferFindByte(scratch, '<') < 0 && BufferFindByte(scratch, '>') < 0) {
            first = 2;
            out.Append("{");
        }
    }
    const unsigned n = ChildCount();
    bool nesting = false;
    // True while the output has just opened a set, or nothing has been written by the loop yet, so
    // that the next cell gets no comma before it.
    bool separated = true;
    // The bracket syntax puts each cell after the split in braces of its own.
    const bool cellBraces = writer.BracesSplitCells() && context.GetOperationId() == OPERATION_SET_SPLIT;
    // The bracket syntax gives a series solution's conditions on the unknown function as rules, in a set of their own.
    const bool conditionRules = writer.ConditionsAsRules() && context.GetOperationId() == OPERATION_ODE_SERIES;
    bool conditionsBegun = false;
    for (unsigned k = first; k <= n; ++k) {
        const bool condition = conditionRules && StartsWithOdeUnknown(Child(k));
        // The first condition closes the set of solutions and opens the one for conditions; the
        // flag keeps later conditions in that same set.
        if (condition && !conditionsBegun) {
            conditionsBegun = true;
            separated = true;
            out.Append("},{");
        }
        if (!separated)
            out.Append(",");
        separated = false;
        if (cellBraces && nesting)
            out.Append("{");
        if (k == braceAt)
            out.Append("{");
        // The switch is on for this one cell only, so cells that are no conditions keep their
        // equals signs.
        if (condition)
            context.Writer().ArrowForEquals = true;
        WriteCell(out, context, writer, k);
        if (condition)
            context.Writer().ArrowForEquals = false;
        if (cellBraces && nesting)
            out.Append("}");
        // The set is split once, before the first later cell that holds a range; `nesting` then
        // keeps the rest together. With `braceAt` 1, cells x, r1, r2 give "{x},{r1,r2}", or
        // "{x},{{r1},{r2}}" where each cell has braces of its own.
        if (context.GetOperationId() == OPERATION_SET_SPLIT && !nesting && k < n) {
            if (HoldsRange(Child(k + 1))) {
                nesting = true;
                separated = true;
                out.Append("},{");
            }
        }
    }
    // Closes whichever set is open last, be it the one begun at `braceAt`, the one begun for a
    // system or the one after a split.
    out.Append("}");
}
