/*
 * Turns an expression row into command text by appending to one output buffer. A row that is not
 * the input row goes straight to the term loop. The input row first passes a prelude that opens
 * commands or writes special forms whole, then the term loop, then a closing step that ends what
 * the prelude opened. The prelude returns the child at which the terms begin, and 0 stops the work
 * there, so neither the terms nor the closing run. The conversion context carries the state these
 * steps share: the failure flag, the brace flag, the unknown functions and the pending derivative
 * order.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <cstdio>

// The bracket-syntax row writer: "*" between factors, " . " between matrices, mixed numbers in parentheses, chained
// relations of a piecewise condition split with " && ", the unknown functions of differential equations with their
// arguments, and for the input row the command each operation needs around the expression.

namespace {

// Key under which the session is asked for the order that ends a series command.
enum : int { SETTING_SERIES_ORDER = 9 };

// True over the whole interval operation range. The result steers three choices: the power
// argument flag, the LinearSolve form and the braces around a row of equations.
bool IsLinearSolve(int operation) {
    return IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST);
}

bool IsMatrixOperation(int operation) {
    return IsLinearSolve(operation) || operation == 20016 || operation == 20025 || operation == OPERATION_CONCATENATE ||
           operation == OPERATION_MATRIX || operation == OPERATION_TRANSFORM_FIRST || operation == OPERATION_DEFINE;
}

// A range test, so it depends on the numeric order of the operation ids; renumbering them changes
// which operations take the set form.
bool IsSetArguments(int operation) {
    return IsOperationIn(operation, OPERATION_SIMPLEX_DUAL, OPERATION_SIMPLEX_LAST);
}

// Statistics operations whose data go in one brace list, for the child count.
bool TakesBraceList(int operation, unsigned count) {
    // The thresholds are strict: 20115 with five children gets no braces, with six it does. The
    // prelude and the closing both ask with the row's child count, which keeps "{" and "}" paired.
    switch (operation) {
    case 20105:
    case 20106:
    case 20107:
    case 20112:
    case 20113:
    case 20114:
        return count > 1;
    case 20115:
        return count > 5;
    case 20116:
        return count > 3;
    default:
        return false;
    }
}

bool MatrixValued(const CExprNode* node) {
    return node && node->IsMatrixValued();
}

// A top row as its children separated by ","; any other node as it writes itself.
void WriteAsSequence(CExprNode* node, CByteBuffer& out, CConversionContext& context) {
    // A null node writes nothing, so callers may pass an optional node without testing it.
    if (node)
        CExprRow::WriteSequence(*node, out, context, CExprWriter::Mathematica());
}

void WriteIndependentArguments(CByteBuffer& out, CConversionContext& context) {
    out.Append("[");
    WriteAsSequence(context.Ode().Independents, out, context);
    out.Append("]");
}

// The cells of a matrix, or a fence's matrix, as a set.
void WriteMatrixAsSet(CExprNode* node, CByteBuffer& out, CConversionContext& context) {
    // A fence may hold its matrix directly or inside a fenced row, of which only the first child
    // is taken. If what remains is not a matrix, nothing is written.
    if (node && node->GetKind() == EXPR_FENCE) {
        CExprNode* content = node->Child(1);
        node = content && content->GetKind() == ROW_FENCED ? content->Child(1) : content;
    }
    if (node && node->GetKind() == EXPR_MATRIX)
        static_cast<CExprMatrix*>(node)->WriteCellsAsSet(out, context, CExprWriter::Mathematica(), 1);
}

// The value of a definition tells the session what kind of definition is being made.
void NoteValueKind(const CExprNode* value, CCasSession& session) {
    // A composed function records its own kind, so the tests below must not overwrite it.
    if (CExprRow::NoteComposedFunction(*value, session))
        return;
    const int kind = value->GetKind();
    int pending = 0;
    // The kind already pending selects the table. Under a plain definition only lists and matrices
    // change it, so an integer value leaves it plain; under any other kind an integer turns it
    // into DEFINITION_INTEGER.
    if (session.GetPendingDefinitionKind() == DEFINITION_PLAIN) {
        if (kind == EXPR_LIST)
            pending = DEFINITION_LIST;
        else if (kind == EXPR_MATRIX)
            pending =
                static_cast<const CExprMatrix*>(value)->IsPiecewise() ? DEFINITION_PIECEWISE_MATRIX : DEFINITION_MATRIX;
    } else if (IsIntegerNumber(value)) {
        pending = DEFINITION_INTEGER;
    } else if (kind == EXPR_FENCE && value->IsMatrixValued()) {
        pending = DEFINITION_MATRIX_VALUED;
    } else if (kind == EXPR_MATRIX) {
        pending = value->IsVector() ? DEFINITION_MATRIX_VECTOR : DEFINITION_MATRIX_VALUED;
    } else if (kind == EXPR_LIST) {
        pending = DEFINITION_VECTOR;
    }
    // Zero means that no case matched, and the pending kind stays as it was.
    if (pending != 0)
        session.SetPendingDefinitionKind(pending);
}

} // namespace

void CExprRow::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (context.IsFailed() || !m_cells)
        return;
    // Set before any child writes, so that nested writing can see which kind of row it is in. It
    // is not restored here.
    context.Writer().WritingRole = GetKind();
    if (GetKind() != ROW_INPUT) {
        WriteMathematicaTerms(out, context, 1);
        return;
    }
    const unsigned first = WriteMathematicaPrelude(out, context);
    if (first == 0)
        return;
    WriteMathematicaTerms(out, context, first);
    WriteMathematicaClosing(out, context);
}

// The input row's command before the terms; the child the terms begin with, 0 when the row is written whole.
unsigned CExprRow::WriteMathematicaPrelude(CByteBuffer& out, CConversionContext& context) {
    const int operation = context.GetOperationId();
    const unsigned count = ChildCount();
    CExprNode* first = Child(1);
    // An area needs a big operator as its first child. Without one the status text itself becomes
    // the output, and the context is not marked as failed.
    if (operation == OPERATION_AREA && !(first && first->GetKind() == EXPR_BIGOP)) {
        out.Append(STATUS_NEED_AREA);
        return 0;
    }
    // Forgetting a definition and numbering stored solutions need records the session does not keep.
    if (operation == OPERATION_UNDEFINE || operation == OPERATION_ODE_SOLVE) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return 0;
    }
    bool neighbouringMatrices = false;
    // The bound i < count keeps Child(i + 1) inside the row, and an empty row makes no pass at
    // all.
    for (unsigned i = 1; i < count && !neighbouringMatrices; ++i)
        neighbouringMatrices = MatrixValued(Child(i)) && MatrixValued(Child(i + 1));
    // The flag is only ever raised here: a value that is already true stays true.
    context.Nested().PowerArgument =
        context.Nested().PowerArgument || IsMatrixOperation(operation) || neighbouringMatrices;
    // The prefixes opened from here on are ended in WriteMathematicaClosing, which tests the same
    // operation ids. A new prefix needs its counterpart there.
    if (operation == OPERATION_CHOSEN_VARIABLE)
        out.Append("D[");
    if (operation == OPERATION_EXPAND)
        out.Append(count == 1 && IsNumericFraction(first) ? "vmrmixnum[" : "Expand[");
    if (TakesBraceList(operation, count))
        out.Append("{");
    // An undefined function shows a refusal, but the child is still written.
    if (operation == OPERATION_PLOT_PAIRS && context.Writer().PiecewiseMark) {
        if (first && LookUpDefinition(*first, context) == 0)
            context.ShowRefusal(MSG_PLOT_FUNCTION_UNDEFINED);
        if (first)
            first->Write(out, context, CExprWriter::Mathematica());
        return 0;
    }
    // With exactly three children the third is taken as the value, as in a name, "=" and a value.
    // Its kind is noted before any child of the row is written.
    if (operation == OPERATION_DEFINE && count == 3 && !context.Writer().PiecewiseMark && context.Options().Session &&
        Child(3))
        NoteValueKind(Child(3), *context.Options().Session);
    if (operation == OPERATION_POLY_DIVIDE && first && first->GetKind() == EXPR_FRACTION) {
        // A quotient of polynomials: the dividend and the divisor are the command's first arguments.
        if (CExprNode* numerator = first->Child(1))
            numerator->Write(out, context, CExprWriter::Mathematica());
        out.Append(",");
        if (CExprNode* denominator = first->Child(2))
            denominator->Write(out, context, CExprWriter::Mathematica());
        // The remaining children bypass the term loop, so they follow the divisor without "*" or
        // any other separator added here.
        for (unsigned i = 2; i <= count; ++i) {
            if (CExprNode* child = Child(i))
                child->Write(out, context, CExprWriter::Mathematica());
        }
        return 0;
    }
    // Four children with a matrix at each end are an equation with its "=" at the second or third
    // place. For A x = b the "=" is child 3, giving the matrix A from child 1 and the set from
    // child 4; for b = A x it is child 2, so the matrix is child 3 and the set is child 1.
    if (IsLinearSolve(operation) && MatrixValued(first) && count == 4 && MatrixValued(Child(4))) {
        // Everything already in the buffer is dropped, because this command replaces it and is
        // written whole.
        out.SetLength(0);
        out.Append("LinearSolve[");
        if (IsSymbolCode(Child(2), '=')) {
            Child(3)->Write(out, context, CExprWriter::Mathematica());
            out.Append(",");
            WriteMatrixAsSet(first, out, context);
        } else if (IsSymbolCode(Child(3), '=')) {
            first->Write(out, context, CExprWriter::Mathematica());
            out.Append(",");
            WriteMatrixAsSet(Child(4), out, context);
        } else {
            context.Fail(MSG_NOT_COMPUTABLE);
            return 0;
        }
        out.Append("]");
        return 0;
    }
    // Ordinary input goes on with child 1. The set form is taken by these operations, and by every
    // other one as soon as there are unknown functions.
    if (!IsSetArguments(operation) && operation != OPERATION_INTERVALS && !IsLinearSolve(operation) &&
        context.Ode().UnknownCount == 0)
        return 1;

    return WriteMathematicaSetForm(out, context);
}

// Writes a matrix or list in first place as a set; with any other first child the whole row is
// written here. Returns 2 when children after the set are still to be written, otherwise 0, which
// also skips the closing step.
unsigned CExprRow::WriteMathematicaSetForm(CByteBuffer& out, CConversionContext& context) {
    const int operation = context.GetOperationId();
    const unsigned count = ChildCount();
    CExprNode* first = Child(1);
    const unsigned braceAt =
        operation == OPERATION_INTERVALS || (IsSetArguments(operation) && operation != OPERATION_SOLVE_SYSTEM &&
                                             operation != OPERATION_SIMPLEX_LAST)
            ? 2
            : 1;
    bool wroteWhole = false;
    if (first && first->GetKind() == EXPR_MATRIX) {
        static_cast<CExprMatrix*>(first)->WriteCellsAsSet(out, context, CExprWriter::Mathematica(), braceAt);
    } else if (first && first->GetKind() == EXPR_LIST) {
        static_cast<CExprList*>(first)->WriteAsSet(out, context, CExprWriter::Mathematica(), braceAt);
    } else {
        // The row poses as a cell while its terms are written: the loop then skips its input-row
        // handling and lets a comma end the braces. The real kind must be put back afterwards.
        const int32_t role = GetKind();
        SetKind(ROW_CELL);
        if (IsLinearSolve(operation)) {
            out.Append("{");
            context.Writer().InBraces = true;
        }
        WriteMathematicaTerms(out, context, 1);
        // Still set only if no comma closed the braces on the way, so the "}" is written once in
        // either case.
        if (context.Writer().InBraces) {
            out.Append("}");
            context.Writer().InBraces = false;
        }
        SetKind(role);
        wroteWhole = true;
    }
    if (operation == OPERATION_SIMPLEX_DUAL)
        out.Append(",s");
    if (context.Ode().UnknownCount != 0 && !WriteMathematicaUnknowns(out, context))
        return 0;
    return count > 1 && !wroteWhole ? 2 : 0;
}

// The unknown functions and their variables after the equations; false when the writing is finished.
bool CExprRow::WriteMathematicaUnknowns(CByteBuffer& out, CConversionContext& context) {
    const int operation = context.GetOperationId();
    const unsigned unknowns = context.Ode().UnknownCount;
    // Two unknowns f and g without an argument node give ",{f[n],g[n]},n": the letter n stands in
    // both as the argument and as the variable after the list. Returning false ends the row here.
    if (operation == OPERATION_TRANSFORM_FIRST) {
        out.Append(",{");
        for (unsigned i = 1; i <= unknowns; ++i) {
            if (i > 1)
                out.Append(",");
            const CExprNode* unknown = context.GetUnknown(i);
            if (unknown && unknown->GetKind() == EXPR_APPLY)
                static_cast<const CExprApply*>(unknown)->WriteQualifiedName(out, context);
            out.Append("[");
            if (context.Writer().ArgumentNode)
                WriteAsSequence(context.Writer().ArgumentNode, out, context);
            else
                out.Append("n");
            out.Append("]");
        }
        out.Append("},");
        if (context.Writer().ArgumentNode)
            WriteAsSequence(context.Writer().ArgumentNode, out, context);
        else
            out.Append("n");
        return false;
    }
    // One unknown stands bare, several go in braces. With the independent x, a symbol y gives
    // ",yODE[x],x", and a system puts braces around the last x.
    out.Append(",");
    if (unknowns > 1)
        out.Append("{");
    for (unsigned i = 1; i <= unknowns; ++i) {
        CExprNode* unknown = context.GetUnknown(i);
        if (i > 1)
            out.Append(",");
        WriteAsSequence(unknown, out, context);
        if (unknown && unknown->GetKind() == EXPR_SYMBOL)
            out.Append("ODE");
        WriteIndependentArguments(out, context);
    }
    if (unknowns > 1)
        out.Append("}");
    out.Append(",");
    if (operation == OPERATION_ODE_SYSTEM) {
        out.Append("{");
        WriteAsSequence(context.Ode().Independents, out, context);
        out.Append("}");
    } else {
        WriteAsSequence(context.Ode().Independents, out, context);
    }
    if (operation == OPERATION_ODE_SERIES) {
        out.Append(",");
        if (context.Writer().ArgumentRow)
            context.Writer().ArgumentRow->Write(out, context, CExprWriter::Mathematica());
        else
            out.Append("0");
        // Without a session the order is 0, so a series with no argument row then ends in ",0,0".
        const int order =
            context.Options().Session
                ? context.Options().Session->GetUserSetting(SETTING_SERIES_ORDER, context.Options().Settings)
                : 0;
        // The longest int takes 11 characters, so with the comma and the terminator 13 of the 16
        // bytes are used.
        char text[16];
        out.Append(text, std::snprintf(text, sizeof text, ",%d", order));
    }
    return true;
}

void CExprRow::WriteMathematicaTerms(CByteBuffer& out, CConversionContext& context, unsigned first) {
    const int operation = context.GetOperationId();
    const bool input = GetKind() == ROW_INPUT;
    const bool concatenate = input && operation == OPERATION_CONCATENATE;
    const unsigned count = ChildCount();
    // When the loop starts at child 2 after a set, this also keeps a "*" from following the set.
    // The matrix test still looks back at child 1.
    int previousGrouping = 0; // no operator before the first child written
    for (unsigned i = first; i <= count && !context.IsFailed(); ++i) {
        CExprNode* child = Child(i);
        CExprNode* before = Child(i - 1);
        // Decided before the first child writes itself: mode 1 for an applied function whose
        // argument style is not 2, mode 2 for everything else, including a missing child.
        if (input && i == 1 && (operation == OPERATION_DEFINE || operation == OPERATION_DEFINE_FUNCTION))
            context.Nested().DefinitionMode = child && child->GetKind() == EXPR_APPLY &&
                                                      static_cast<const CExprApply*>(child)->GetArgumentStyle() != 2
                                                  ? 1
                                                  : 2;
        const bool matrices = i > 1 && MatrixValued(child) && MatrixValued(before);
        if (matrices && operation != OPERATION_CONCATENATE)
            out.Append(" . ");
        // A "*" is written unless the previous class is 0 or 3 or the present one is 1 or 3. Class
        // 1 therefore suppresses the sign before itself but not after, and class 3 suppresses it
        // on both sides. A missing child counts as class 2.
        int grouping = child ? child->GroupingClass() : 2;
        if (!matrices && !concatenate && previousGrouping != 0 && previousGrouping != 3 && grouping != 1 &&
            grouping != 3)
            out.Append("*");
        if (context.Writer().InBraces && GetKind() == ROW_CELL && IsSymbolCode(child, ',')) {
            out.Append("}");
            context.Writer().InBraces = false;
        }
        // An integer directly before a numeric fraction is a sum: 2 and 1/2 become (2+1/2). The
        // extra step of i keeps the fraction from being written again, and class 1 still lets a
        // "*" follow.
        if (IsIntegerNumber(child) && IsNumericFraction(Child(i + 1))) {
            out.Append("(");
            child->Write(out, context, CExprWriter::Mathematica());
            out.Append("+");
            Child(i + 1)->Write(out, context, CExprWriter::Mathematica());
            out.Append(")");
            ++i;
            grouping = 1;
        } else if (child) {
            child->Write(out, context, CExprWriter::Mathematica());
        }
        if (concatenate && i < count)
            out.Append(",");
        // A middle term between two relations is written twice, so a<b<c becomes a<b && b<c.
        if (context.Writer().PiecewiseMark && child && IsRelationNode(before) && IsRelationNode(Child(i + 1))) {
            out.Append(" && ");
            child->Write(out, context, CExprWriter::Mathematica());
        }
        // The suffix follows the name just written: a symbol y of pending order 2 with the
        // independent x gives yODE''[x]. Counting the order down to 0 leaves no primes over for
        // the next unknown.
        if (child && context.Ode().UnknownCount != 0 && operation != OPERATION_TRANSFORM_FIRST &&
            context.IsUnknown(*child)) {
            if (child->GetKind() == EXPR_SYMBOL)
                out.Append("ODE");
            for (; context.Ode().OdeDerivativeOrder > 0; --context.Ode().OdeDerivativeOrder)
                out.Append("'");
            WriteIndependentArguments(out, context);
        }
        previousGrouping = grouping;
    }
}

void CExprRow::WriteMathematicaClosing(CByteBuffer& out, CConversionContext& context) {
    const int operation = context.GetOperationId();
    const unsigned count = ChildCount();
    switch (operation) {
    case OPERATION_EXPAND:
        // A lone fraction ends with a plain bracket, which also suits the vmrmixnum[ prefix; every
        // other row gets the Trig option as a last argument.
        out.Append(count == 1 && Child(1) && Child(1)->GetKind() == EXPR_FRACTION ? "]" : ", Trig->True]");
        break;
    case OPERATION_CHOSEN_VARIABLE:
        out.Append(",");
        if (context.Options().ChosenVariable)
            context.Options().ChosenVariable->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        break;
    default:
        if (TakesBraceList(operation, count))
            out.Append("}");
        break;
    }
}
