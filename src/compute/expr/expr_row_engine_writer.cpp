/*
 * Turns a row of expression nodes into the command text a computer algebra engine reads.
 * CExprRow::WriteEngineForm sends an ordinary row straight to CTermWriter, which picks implicit
 * products or matrix calls. An input row first passes WriteInputPrelude, which either writes the
 * whole command itself and returns false, or lets the terms be written and returns true so that
 * WriteClosingPart runs. The steps share the conversion context: its brace flag, definition mode,
 * package requests and failure state, together with the session's pending definition kind. That
 * kind has to be noted before the terms are written, because the matrix branch reads it.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <string>
#include <vector>

// The Maple and MuPAD row writer: implicit products, mixed numbers, the unknown functions of differential
// equations, matrix algebra through the engine library's wrappers, and for the input row what each operation needs
// around the expression.

namespace {

enum : unsigned {
    FUNCTION_ASSIGN_BEGIN = 11029,
    FUNCTION_MATRIX_SUM = 11001,
    FUNCTION_MATRIX_PRODUCT = 11002,
    FUNCTION_LAPLACE_SUFFIX = 11020,
    FUNCTION_SERIES_SUFFIX = 11022,
    FUNCTION_ASSIGN_END = 11030,
};

// Engine packages the operations ask for.
enum : int { PACKAGE_INTERVALS = 1, PACKAGE_LINEAR_ALGEBRA = 2, PACKAGE_STATISTICS = 4, PACKAGE_SIMPLEX = 5 };

bool IsDefinitionOperation(int operation) {
    return operation == OPERATION_DEFINE || operation == OPERATION_DEFINE_FUNCTION;
}

// Undefining needs the session's record of the definition, which the writer is not given yet: it is refused.
bool NeedsSessionRecords(int operation) {
    return operation == OPERATION_UNDEFINE;
}

bool IsSolutionPlot(int operation) {
    return operation == OPERATION_PLOT_SOLUTION || operation == OPERATION_PLOT_SOLUTION_FIELD;
}

// The character code of a name node; 0 for any other node.
int NameCode(const CExprNode* node) {
    const bool name = node && (node->GetKind() == EXPR_SYMBOL || node->GetKind() == EXPR_SCRIPTED_SYMBOL);
    return name ? static_cast<const CExprSymbol*>(node)->GetCode() : 0;
}

// A node written alone, as text.
std::string WrittenText(CExprNode& node, CConversionContext& context, const CExprWriter& writer) {
    CByteBuffer out;
    node.Write(out, context, writer);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

// Text that WriteClosingPart appends after the terms of an input row, looked up by operation.
struct ClosingText {
    int operation;
    const char* text;
};
// A match here ends WriteClosingPart, so an operation in this table does not reach the switch
// there. The ")" of OPERATION_EXPAND closes the "vmrexpand(" or "vmrmixnum(" that
// WriteInputPrelude opened.
constexpr ClosingText kClosingTexts[] = {
    {OPERATION_EXPAND, ")"}, {20029, ",2"}, {20041, ",0"}, {20042, ",1"}, {20049, ",1"},
    {20050, ",3"},           {20051, ",2"}, {20052, ",5"}, {20053, ",0"},
};

// Writes a row's children from `first` on: the term writer.
class CTermWriter {
public:
    // The writer keeps references to the row, buffer and context, so it must not outlive the call
    // that makes it. bracesOnEntry is the InBraces flag as it stood before this row began.
    CTermWriter(const CExprRow& row, CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer,
                bool bracesOnEntry)
        : m_row(row), m_out(out), m_context(context), m_writer(writer), m_choices(writer.Choices()),
          m_bracesOnEntry(bracesOnEntry) {
        // Null children are kept as well, so that position i here is the same child as
        // row.Child(i), counted from 1.
        for (unsigned i = 1; i <= row.ChildCount(); ++i)
            m_children.push_back(row.Child(i));
    }

    void Run(unsigned first);

private:
    // Out-of-range positions give null, which lets the loops look at i - 1 and i + 1 without
    // bounds checks of their own.
    CExprNode* ChildAt(unsigned i) const { return i >= 1 && i <= m_children.size() ? m_children[i - 1] : nullptr; }
    bool IsInput() const { return m_row.GetKind() == ROW_INPUT; }
    void WriteChild(CExprNode* child) {
        if (child)
            child->Write(m_out, m_context, m_writer);
    }
    bool SetDefinitionMode(unsigned i, bool refuse);
    void WriteUnknownArguments(const CExprNode& child);
    void RunTerms(unsigned first);
    void RunMatrix(unsigned first, bool listMode);

    const CExprRow& m_row;
    CByteBuffer& m_out;
    CConversionContext& m_context;
    const CEngineTextWriter& m_writer;
    const EngineTextChoices& m_choices;
    bool m_bracesOnEntry;
    std::vector<CExprNode*> m_children;
};

// Chooses between the two ways of writing by looking at the whole row, even when writing starts at
// a later child. One matrix-valued child without a list is enough to turn list mode off: a list
// beside such a matrix is written with listMode false.
void CTermWriter::Run(unsigned first) {
    bool matrixValued = false;
    bool list = false;
    for (const CExprNode* child : m_children) {
        if (!child)
            continue;
        matrixValued = matrixValued || (child->IsMatrixValued() && !child->ContainsList());
        list = list || child->ContainsList();
    }
    // Concatenation stays with the term writer even for matrices, because the commas between its
    // operands are written there.
    const bool matrixMode = (matrixValued || list) && m_context.GetOperationId() != OPERATION_CONCATENATE;
    if (matrixMode)
        RunMatrix(first, !matrixValued);
    else
        RunTerms(first);
}

// The first child of a definition names what is defined; false when it names nothing (refused when asked to).
bool CTermWriter::SetDefinitionMode(unsigned i, bool refuse) {
    if (!IsInput() || !IsDefinitionOperation(m_context.GetOperationId()))
        return true;
    // Child 1 is the defined name and child 3 the value. The mode set for the name also covers
    // child 2 and is cleared here, before the value is written.
    if (i == 3) {
        m_context.Nested().DefinitionMode = 0;
        return true;
    }
    if (i != 1)
        return true;
    const CExprNode* child = ChildAt(1);
    const int32_t kind = child ? child->GetKind() : 0;
    if (kind == EXPR_APPLY) {
        // A function's left side takes its arguments as parameters; a bare name is defined as a value.
        const bool parameters = static_cast<const CExprApply*>(child)->GetArgumentStyle() != CExprApply::ARGUMENTS_NONE;
        m_context.Nested().DefinitionMode = parameters ? 1 : 2;
        return true;
    }
    // RunTerms asks for refusal and fails on a left side that is no name. RunMatrix does not, so
    // there any other node is taken as a plain value definition and the result is true.
    if (kind == EXPR_SYMBOL || kind == EXPR_SCRIPTED_SYMBOL || !refuse) {
        m_context.Nested().DefinitionMode = 2;
        return true;
    }
    m_context.Fail(MSG_NOT_COMPUTABLE);
    return false;
}

void CTermWriter::WriteUnknownArguments(const CExprNode& child) {
    if (child.GetKind() == EXPR_SYMBOL)
        AppendEngineName(m_context.Session(), m_out, FUNCTION_UNKNOWN_SUFFIX);
    // With primed unknowns a differential equation to be solved gets no argument list. Otherwise
    // the parentheses are written even without independent variables, which leaves an empty pair.
    if (m_choices.primedOdeUnknowns && m_context.GetOperationId() == OPERATION_ODE_SOLVE)
        return;
    m_out.Append("(");
    if (m_context.Ode().Independents)
        CExprRow::WriteSequence(*m_context.Ode().Independents, m_out, m_context, m_writer);
    m_out.Append(")");
}

void CTermWriter::RunTerms(unsigned first) {
    const int operation = m_context.GetOperationId();
    const bool concatenate = IsInput() && operation == OPERATION_CONCATENATE;
    int previousGrouping = 0; // no operator before the first child written
    const unsigned count = static_cast<unsigned>(m_children.size());
    for (unsigned i = first; i <= count; ++i) {
        CExprNode* child = ChildAt(i);
        if (!SetDefinitionMode(i, true))
            return;
        // A missing child counts as class 2, an ordinary factor.
        const int grouping = child ? child->GroupingClass() : 2;
        // The rule is not symmetric. Classes 0 and 3 suppress the "*" after them, classes 1 and 3
        // the one before them. Classes 2, 2 give a product sign between them; 2, 3, 2 give none;
        // 2, 1, 2 give one only before the last.
        if (i > first && previousGrouping != 0 && previousGrouping != 3 && grouping != 1 && grouping != 3 &&
            !concatenate)
            m_out.Append("*");
        // The brace opened by WriteSetFormInput closes before the first comma of the row, so what
        // follows the comma stands outside the set. Clearing the flag keeps later commas, and
        // WriteSetFormInput itself, from writing a second "}".
        if (m_bracesOnEntry && m_row.GetKind() == ROW_CELL && IsSymbolCode(child, ',') && m_context.Writer().InBraces) {
            m_out.Append("}");
            m_context.Writer().InBraces = false;
        }
        // An integer directly before a numeric fraction is a mixed number, not a product: 2
        // followed by 1/2 becomes a parenthesised sum of the two. The parentheses keep the sum
        // whole when a factor follows.
        if (IsIntegerNumber(child) && IsNumericFraction(ChildAt(i + 1))) {
            m_out.Append("(");
            WriteChild(child);
            m_out.Append("+");
            WriteChild(ChildAt(i + 1));
            m_out.Append(")");
            // The fraction is already written, so the loop must step over it. Class 1 lets an
            // ordinary factor after the mixed number get its "*".
            ++i;
            previousGrouping = 1;
        } else {
            WriteChild(child);
            previousGrouping = grouping;
        }
        // After a mixed number i already stands on the fraction, so the comma falls behind the
        // pair, and none is written after the last child.
        if (concatenate && i < count)
            m_out.Append(",");
        // An operand between two relations is written twice to split the chain: a < b < c becomes
        // a < b and b < c.
        if (m_context.Writer().PiecewiseMark && child && IsRelationNode(ChildAt(i - 1)) &&
            IsRelationNode(ChildAt(i + 1))) {
            m_out.Append(" and ");
            WriteChild(child);
        }
        // An unknown function written as a bare name gets its arguments here, so y with the
        // independent variable x is followed by "(x)". The transform operations are left out.
        if (child && m_context.Ode().UnknownCount != 0 &&
            !IsOperationIn(operation, OPERATION_TRANSFORM_FIRST, OPERATION_TRANSFORM_LAST) &&
            m_context.IsUnknown(*child))
            WriteUnknownArguments(*child);
    }
}

// Matrix algebra: sums and products become calls of the engine library's wrappers; A + 2B - C = D is written as
// sum(A, product(2, B), product(-1, C)) = D.
void CTermWriter::RunMatrix(unsigned first, bool listMode) {
    CCasSession* session = m_context.Options().Session;
    const bool define = m_context.GetOperationId() == OPERATION_DEFINE;
    // Read once, before setKind can change it, so the later tests compare with the kind the row
    // started from and not with one chosen on the way.
    const int pending = session ? session->GetPendingDefinitionKind() : 0;
    int resultKind = pending;
    const auto setKind = [&](int kind) {
        resultKind = kind;
        if (session)
            session->SetPendingDefinitionKind(kind);
    };
    if (define && pending == DEFINITION_PLAIN)
        setKind(DEFINITION_MATRIX);
    else if (define && pending == DEFINITION_EXPRESSION)
        setKind(listMode ? DEFINITION_VECTOR : DEFINITION_MATRIX_VALUED);

    const unsigned count = static_cast<unsigned>(m_children.size());
    // Class 0 is an operand, 1 a plus and 2 a minus; any other class ends one side of a relation.
    // A missing child counts as an operand.
    const auto classOf = [&](unsigned i) {
        const CExprNode* child = ChildAt(i);
        return child ? child->OperatorClass() : 0;
    };
    // State of the side being written. sideStart holds until an operand finds an operator or
    // relation ahead of it; minusPending carries a minus over to the next operand, where it
    // becomes the factor -1.
    bool sideStart = true;
    bool productOpen = false;
    bool minusPending = false;
    bool sumOpen = false;
    for (unsigned i = first; i <= count; ++i) {
        CExprNode* child = ChildAt(i);
        // The result can be ignored: without refusal this call returns true in every case.
        SetDefinitionMode(i, false);
        // A vector among the children of a matrix-valued expression changes the kind chosen above
        // to the combined one.
        if (define && pending == DEFINITION_EXPRESSION && !listMode && child && child->IsVector())
            setKind(DEFINITION_MATRIX_VECTOR);
        switch (classOf(i)) {
        case 0: {
            if (sideStart) {
                // Looks past the whole first product to the operator behind it, because the sum
                // call must open before the product call. In A B + C the scan from A stops at the
                // plus and opens the sum; in A B = C it stops at the relation and opens none.
                unsigned next = i + 1;
                while (next <= count && classOf(next) == 0)
                    ++next;
                if (next <= count) {
                    if (classOf(next) == 1 || classOf(next) == 2) {
                        AppendEngineName(m_context.Session(), m_out, FUNCTION_MATRIX_SUM);
                        m_out.Append("(");
                        sumOpen = true;
                    }
                    sideStart = false;
                }
            }
            const bool nextIsOperand = i < count && classOf(i + 1) == 0;
            // One call takes a whole run of operands: A B C gives product(A,B,C), and -A B gives
            // product(-1,A,B). A single operand without a minus is written bare.
            if (!productOpen && (minusPending || nextIsOperand)) {
                AppendEngineName(m_context.Session(), m_out, FUNCTION_MATRIX_PRODUCT);
                m_out.Append("(");
                if (minusPending)
                    m_out.Append("-1,");
                minusPending = false;
                productOpen = true;
            }
            WriteChild(child);
            if (productOpen) {
                if (nextIsOperand) {
                    m_out.Append(",");
                } else {
                    m_out.Append(")");
                    productOpen = false;
                }
            }
            break;
        }
        // A sign separates two arguments of the sum. A leading sign has no argument before it, so
        // no comma is written: -A + B gives sum(product(-1,A),B).
        case 1:
            if (!sideStart)
                m_out.Append(",");
            break;
        case 2:
            minusPending = true;
            if (!sideStart)
                m_out.Append(",");
            break;
        // The sum has to close before the relation is written, and the next side then decides
        // afresh whether it needs a sum of its own.
        default:
            sideStart = true;
            if (sumOpen) {
                m_out.Append(")");
                sumOpen = false;
            }
            WriteChild(child);
            break;
        }
    }
    // The last side has no relation after it to close its sum.
    if (sumOpen)
        m_out.Append(")");
    // Stores the kind again after the children are written, so that the one settled on here is
    // what the session holds at the end of the row.
    if (m_row.GetDefinitionFlag() && session)
        session->SetPendingDefinitionKind(resultKind);
}

// Step "the whole row once more as a cell row" of the set-writing operations.
void WriteAsCellRow(CExprRow& row, CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    // With the cell role WriteEngineForm goes straight to the terms; as an input row it would
    // enter the prelude again. The role must be put back, because the row is used as the input row
    // afterwards.
    const int32_t role = row.GetKind();
    row.SetKind(ROW_CELL);
    row.Write(out, context, writer);
    row.SetKind(role);
}

} // namespace

// Writes the nodes of a top row separated by commas, and any other node as it is. An empty cell
// still gets its comma, so the positions of the others are kept.
void CExprRow::WriteSequence(CExprNode& node, CByteBuffer& out, CConversionContext& context,
                             const CExprWriter& writer) {
    if (node.GetKind() != ROW_TOP) {
        node.Write(out, context, writer);
        return;
    }
    const auto& row = static_cast<const CExprRow&>(node);
    bool first = true;
    for (const CExprCell* cell = row.FirstCell(); cell; cell = cell->next.get()) {
        if (!first)
            out.Append(",");
        first = false;
        if (cell->node)
            cell->node->Write(out, context, writer);
    }
}

void CExprRow::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteRow(*this, out, context);
}

void CExprRow::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    // After a failure nothing more is appended, but text already in the buffer stays there;
    // callers have to look at the context's failure state.
    if (context.IsFailed() || !m_cells)
        return;
    context.Writer().WritingRole = GetKind();
    // Taken before the terms are written, because the term writer may clear the flag at a comma.
    const bool bracesOnEntry = context.Writer().InBraces;
    if (GetKind() != ROW_INPUT) {
        CTermWriter(*this, out, context, writer, bracesOnEntry).Run(1);
        return;
    }
    if (WriteInputPrelude(out, context, writer, bracesOnEntry))
        WriteClosingPart(out, context, writer);
}

// The input row's own part before (and instead of) the terms; false when the writing is finished.
bool CExprRow::WriteInputPrelude(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer,
                                 bool bracesOnEntry) {
    const int operation = context.GetOperationId();
    CExprNode* first = Child(1);
    const unsigned count = ChildCount();
    // Without a big operator as the first child, a status text takes the place of the command. The
    // context is not marked as failed, and returning false keeps the closing part off the status
    // text.
    if (operation == OPERATION_AREA && !(first && first->GetKind() == EXPR_BIGOP)) {
        out.Append(STATUS_NEED_AREA);
        return false;
    }
    if (NeedsSessionRecords(operation)) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return false;
    }
    if (IsSolutionPlot(operation) && writer.Choices().solutionPlotsFromRecords) {
        WriteSolutionPlot(out, context, writer);
        return false;
    }
    bool neighbouringMatrices = false;
    for (unsigned i = 1; i < count && !neighbouringMatrices; ++i) {
        const CExprNode* a = Child(i);
        const CExprNode* b = Child(i + 1);
        neighbouringMatrices = a && b && a->IsMatrixValued() && b->IsMatrixValued();
    }
    // The flag is only ever added to here: a value set by the caller stays set.
    context.Nested().PowerArgument = context.Nested().PowerArgument || neighbouringMatrices ||
                                     IsOperationIn(operation, OPERATION_TRANSFORM_FIRST, OPERATION_TRANSFORM_LAST) ||
                                     IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST) ||
                                     operation == OPERATION_CONCATENATE || operation == OPERATION_DEFINE ||
                                     operation == OPERATION_MATRIX;
    if (operation == OPERATION_COMPANION_MATRIX || operation == OPERATION_SPECIAL_ARGUMENT)
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
    // The call stays open until WriteClosingPart adds a comma, the chosen variable and the closing
    // parenthesis: an expression f and the variable x give diff(f,x).
    if (operation == OPERATION_CHOSEN_VARIABLE)
        out.Append("diff(");
    if (operation == OPERATION_EXPAND)
        out.Append(count == 1 && IsNumericFraction(first) ? "vmrmixnum(" : "vmrexpand(");
    if (IsOperationIn(operation, OPERATION_STATISTICS_FIRST, OPERATION_STATISTICS_LAST)) {
        context.NeedPackage(PACKAGE_STATISTICS);
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
    }
    // The data is written into a buffer once and used for two calls. For the data 1,2 the text is
    // "1,2);vmrstatplot(1,2": it closes a call opened before it and leaves the second one open.
    if (operation == OPERATION_STATISTICS_PLOT) {
        CByteBuffer data;
        for (const CExprCell* cell = m_cells.get(); cell; cell = cell->next.get()) {
            if (cell->node)
                cell->node->Write(data, context, writer);
        }
        out.Append(data);
        out.Append(");vmrstatplot(");
        out.Append(data);
        return false;
    }
    // Three children are the name, the sign and the value, the layout NoteDefinitionKind relies
    // on. It must run before the terms, since RunMatrix starts from the kind it leaves.
    if (operation == OPERATION_DEFINE && count == 3 && !context.Writer().PiecewiseMark)
        NoteDefinitionKind(context);
    if (operation == OPERATION_POLY_DIVIDE && first && first->GetKind() == EXPR_FRACTION) {
        // A quotient of polynomials: the dividend and the divisor are the command's first arguments.
        first->Child(1)->Write(out, context, writer);
        out.Append(",");
        first->Child(2)->Write(out, context, writer);
        // The other children follow as they are, with no product signs or separators added.
        for (unsigned i = 2; i <= count; ++i) {
            if (CExprNode* child = Child(i))
                child->Write(out, context, writer);
        }
        return false;
    }
    // A matrix equation of four children is reduced to the coefficient matrix and the right side.
    // Both A x = b and b = A x come out as A,b, and x is left out; with the equals sign at neither
    // place 2 nor 3 the operation is refused.
    if (IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST) && first &&
        first->IsMatrixValued() && count == 4 && Child(4) && Child(4)->IsMatrixValued()) {
        if (IsSymbolCode(Child(2), '=')) {
            Child(3)->Write(out, context, writer);
            out.Append(",");
            first->Write(out, context, writer);
        } else if (IsSymbolCode(Child(3), '=')) {
            first->Write(out, context, writer);
            out.Append(",");
            Child(4)->Write(out, context, writer);
        } else {
            context.Fail(MSG_NOT_COMPUTABLE);
        }
        return false;
    }
    if (operation == OPERATION_INTERVALS)
        context.NeedPackage(PACKAGE_INTERVALS);
    if (IsOperationIn(operation, OPERATION_SIMPLEX_DUAL, OPERATION_SIMPLEX_LAST))
        context.NeedPackage(PACKAGE_SIMPLEX);

    // These operations take their equations or constraints as a set; differential equations join
    // them as soon as the context has unknowns.
    const bool setForm =
        operation == OPERATION_INTERVALS || IsOperationIn(operation, OPERATION_SIMPLEX_DUAL, OPERATION_SIMPLEX_LAST) ||
        IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST) || context.Ode().UnknownCount != 0;
    if (!setForm) {
        CTermWriter(*this, out, context, writer, bracesOnEntry).Run(1);
        return true;
    }
    return WriteSetFormInput(out, context, writer, bracesOnEntry);
}

// Writes the equations as a set, then the unknowns, then whatever follows the first child. Returns
// true only when that rest was written by the term writer, so only then does the closing part
// follow.
bool CExprRow::WriteSetFormInput(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer,
                                 bool bracesOnEntry) {
    const int operation = context.GetOperationId();
    CExprNode* first = Child(1);
    const unsigned count = ChildCount();
    bool wroteWhole = false;
    const unsigned braceAt = operation == OPERATION_INTERVALS || operation == OPERATION_SIMPLEX_DUAL ||
                                     operation == OPERATION_SIMPLEX_MAXIMIZE || operation == OPERATION_SIMPLEX_MINIMIZE
                                 ? 2
                                 : 1;
    if (first && first->GetKind() == EXPR_MATRIX && first->ChildCount() > 0) {
        static_cast<CExprMatrix*>(first)->WriteCellsAsSet(out, context, writer, braceAt);
        if (operation == OPERATION_INTERVALS && count > 1)
            out.Append(",");
    } else if (first && first->GetKind() == EXPR_LIST) {
        static_cast<CExprList*>(first)->WriteAsSet(out, context, writer, braceAt);
        if (operation == OPERATION_INTERVALS && count > 1)
            out.Append(",");
    } else {
        const bool braces = IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST);
        if (braces) {
            out.Append("{");
            context.Writer().InBraces = true;
        }
        WriteAsCellRow(*this, out, context, writer);
        // The flag is already clear if the row held a comma at which the term writer closed the
        // brace.
        if (braces && context.Writer().InBraces) {
            out.Append("}");
            context.Writer().InBraces = false;
        }
        wroteWhole = true;
    }
    if (operation == OPERATION_SIMPLEX_DUAL)
        out.Append(",s");
    if (context.Ode().UnknownCount != 0 && !WriteUnknownList(out, context, writer))
        return false;
    // After the whole row was written, going on from child 2 would write its children a second
    // time.
    if (count == 1 || wroteWhole)
        return false;
    CTermWriter(*this, out, context, writer, bracesOnEntry).Run(2);
    return true;
}

// The value of a definition tells the session what kind of definition is being made.
void CExprRow::NoteDefinitionKind(CConversionContext& context) const {
    CCasSession* session = context.Options().Session;
    const CExprNode* value = Child(3);
    if (!session || !value || NoteComposedFunction(*value, *session))
        return;
    const int pending = session->GetPendingDefinitionKind();
    // For a plain definition, or a value that is a function application, only a list or a matrix
    // changes the kind; any other value leaves it as it was.
    if (pending == DEFINITION_PLAIN || value->GetKind() == EXPR_APPLY) {
        if (value->GetKind() == EXPR_LIST)
            session->SetPendingDefinitionKind(DEFINITION_LIST);
        else if (value->GetKind() == EXPR_MATRIX)
            session->SetPendingDefinitionKind(DEFINITION_MATRIX);
        return;
    }
    // The tests run from weak to strong and the last one that holds wins: a value both
    // matrix-valued and a vector ends as DEFINITION_MATRIX_VECTOR.
    if (IsIntegerNumber(value))
        session->SetPendingDefinitionKind(DEFINITION_INTEGER);
    const bool matrixValued = value->IsMatrixValued();
    const bool vector = value->IsVector();
    if (matrixValued)
        session->SetPendingDefinitionKind(DEFINITION_MATRIX_VALUED);
    if (vector)
        session->SetPendingDefinitionKind(DEFINITION_VECTOR);
    if (matrixValued && vector)
        session->SetPendingDefinitionKind(DEFINITION_MATRIX_VECTOR);
}

// The unknown functions of the equations after them; false when the writing is finished.
bool CExprRow::WriteUnknownList(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    const int operation = context.GetOperationId();
    if (IsOperationIn(operation, OPERATION_TRANSFORM_FIRST, OPERATION_TRANSFORM_LAST)) {
        // Unknowns of recurrences are function applications, which are not read into trees yet.
        context.Fail(MSG_NOT_COMPUTABLE);
        return false;
    }
    // A numeric solution lists its unknowns, and names them once more for the engine to keep the solution under.
    const bool numeric = operation == OPERATION_ODE_SOLVE;
    CCasSession* session = context.Options().Session;
    // The code is 0 when the independent variable is missing or is not a name.
    if (numeric && session)
        session->SetIndependentVariableCode(NameCode(context.GetIndependentVariable()));
    out.Append(numeric ? ",[" : ",{");
    for (unsigned i = 1; i <= context.Ode().UnknownCount; ++i) {
        CExprNode* unknown = context.GetUnknown(i);
        if (!unknown)
            continue;
        if (i > 1)
            out.Append(",");
        WriteSequence(*unknown, out, context, writer);
        // The last character the application wrote is dropped so that the suffix and the argument
        // list can follow the name directly.
        if (numeric && unknown->GetKind() == EXPR_APPLY && out.GetLength() > 0)
            out.SetLength(out.GetLength() - 1);
        if (unknown->GetKind() == EXPR_SYMBOL || (numeric && unknown->GetKind() == EXPR_APPLY))
            AppendEngineName(context.Session(), out, FUNCTION_UNKNOWN_SUFFIX);
        out.Append("(");
        if (context.Ode().Independents)
            WriteSequence(*context.Ode().Independents, out, context, writer);
        out.Append(")");
    }
    out.Append(numeric ? "]" : "}");
    if (numeric) {
        // Set before the unknowns are written for the second time, and left set when this function
        // returns.
        context.Writer().SkipOdeForm = true;
        out.Append(",[");
        for (unsigned i = 1; i <= context.Ode().UnknownCount; ++i) {
            CExprNode* unknown = context.GetUnknown(i);
            if (!unknown)
                continue;
            if (i > 1)
                out.Append(",");
            AppendEngineName(context.Session(), out, FUNCTION_ASSIGN_BEGIN);
            WriteSequence(*unknown, out, context, writer);
            AppendEngineName(context.Session(), out, FUNCTION_ASSIGN_END);
        }
        out.Append("]");
        // The number goes both into the command and back to the session: after 4 stored solutions
        // the text ends in ",5" and the session holds 5. Without a session the number is 1.
        const int counter = session ? session->GetSolutionCounter() + 1 : 1;
        if (session)
            session->SetSolutionCounter(counter);
        out.Append(("," + std::to_string(counter)).c_str());
    }
    if (operation == OPERATION_ODE_LAPLACE)
        AppendEngineName(context.Session(), out, FUNCTION_LAPLACE_SUFFIX);
    if (operation == OPERATION_ODE_SERIES)
        AppendEngineName(context.Session(), out, FUNCTION_SERIES_SUFFIX);
    return true;
}

// A plot of stored numeric solutions: the engine's number of the first one's solution, then each plotted unknown
// applied to the independent variable it was solved in (against that variable for the plot of the solution).
void CExprRow::WriteSolutionPlot(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    CCasSession* session = context.Options().Session;
    CExprNode* first = Child(1);
    const int documentId = context.Options().DocumentId;
    // The first child's written text is the key of the stored solution. Without a session or a
    // first child the name is empty and the counter 0, so the refusal below also guarantees that
    // the session exists further on.
    const std::string name = session && first ? WrittenText(*first, context, writer) : std::string();
    const int counter = name.empty() ? 0 : session->GetDefinitionCounter(name);
    if (counter == 0) {
        context.Fail(MSG_NO_STORED_SOLUTION);
        return;
    }
    const int code = session->GetDefinitionVariable(name);
    // The variable's name carries the document's number. In document 3 the code 120 gives "q3x",
    // and 945, which does not fit one character, gives "q3v945".
    const std::string variable =
        "q" + std::to_string(documentId) +
        (code > 0 && code < 256 ? std::string(1, static_cast<char>(code)) : "v" + std::to_string(code));
    const bool againstVariable = context.GetOperationId() == OPERATION_PLOT_SOLUTION;
    out.Append(("ftp" + std::to_string(counter) + ",[").c_str());
    // The plotted functions stand at the odd positions; the children between them are skipped and
    // commas are written in their place.
    for (unsigned i = 1; i <= ChildCount(); i += 2) {
        CExprNode* child = Child(i);
        if (!child)
            continue;
        if (i > 1)
            out.Append(",");
        if (againstVariable)
            out.Append(("[" + variable + ",").c_str());
        if (child->GetKind() == EXPR_SCRIPTED_SYMBOL) {
            child->WriteDefinitionName(out, context, writer);
        } else {
            child->Write(out, context, writer);
            if (child->GetKind() == EXPR_APPLY && out.GetLength() > 0)
                out.SetLength(out.GetLength() - 1);
            out.Append("ODE");
        }
        // With counter 2 and variable q3x, a function written as y gives "ftp2,[[q3x,yODE(q3x)]]"
        // against the variable and "ftp2,[yODE(q3x)]" otherwise.
        out.Append(("(" + variable + ")").c_str());
        if (againstVariable)
            out.Append("]");
    }
    out.Append("]");
}

// Runs only after WriteInputPrelude returned true, so commands that were written whole get nothing
// appended here.
void CExprRow::WriteClosingPart(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    const int operation = context.GetOperationId();
    for (const ClosingText& entry : kClosingTexts) {
        if (entry.operation == operation) {
            out.Append(entry.text);
            return;
        }
    }
    switch (operation) {
    case OPERATION_DEFINE:
    case OPERATION_DEFINE_FUNCTION:
        // The end of the assignment is written only when the context records that its beginning
        // was.
        if (context.Writer().AssignWritten)
            AppendEngineName(context.Session(), out, FUNCTION_ASSIGN_END);
        break;
    case 20091:
    case 20092:
    case 20093:
        // A big operator as the first child goes without the extra argument.
        if (!(Child(1) && Child(1)->GetKind() == EXPR_BIGOP))
            out.Append(",0");
        break;
    case OPERATION_CHOSEN_VARIABLE:
        out.Append(",");
        if (context.Options().ChosenVariable)
            context.Options().ChosenVariable->Write(out, context, writer);
        out.Append(")");
        break;
    case 20128:
    case 20129:
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
        break;
    case 20131:
        context.NeedPackage(PACKAGE_LINEAR_ALGEBRA);
        out.Append(",");
        if (context.Options().AnswerName)
            out.Append(context.Options().AnswerName);
        break;
    default:
        break;
    }
}
