/*
 * Builds Maple and MuPAD command text through one writer whose differences are a table of choices
 * fixed at construction. Applications with a form of their own are put together here, and two of
 * them fall back on WriteGeneralApply when the node lacks what the special form needs. Other node
 * kinds are handed back to the node together with this writer, so that the node can ask for the
 * choices. The methods append straight to the buffer, so the order of the calls is the order of
 * the text. The writer stays const; state that nested nodes must see travels in the conversion
 * context.
 */
#include "compute/expr/engine_text_writer.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

// Function applications in Maple and MuPAD text: the forms of their own codes. The general form is in
// engine_text_general_apply.cpp.

CMapleWriter::CMapleWriter()
    : CEngineTextWriter(EngineTextChoices{.substitutionFirst = true,
                                          .mappedFunctionFirst = true,
                                          .logBaseAsIndex = true,
                                          .parametersInName = true,
                                          .rangeAsSequence = true,
                                          .solutionPlotUnknowns = true,
                                          .determinantCall = "det(",
                                          .vectorAsRowMatrix = false,
                                          .barePlotLists = true,
                                          .quotedSumParts = true,
                                          .primedOdeUnknowns = false,
                                          .transposeCall = "transpose(",
                                          .conjugateTransposeCall = "htranspose(",
                                          .powerModCall = false,
                                          .solutionPlotsFromRecords = true,
                                          .plotPointsAsLists = true,
                                          .cellsInRows = false,
                                          .transformVectorMarker = true,
                                          .piecewiseOtherwiseLast = true,
                                          .shortSolutionPlotMarks = true}) {}

// Each flag is the opposite of the Maple writer's, so a new choice has to be set in both
// constructors: a designated initializer that is left out silently becomes false or null. The call
// texts bring their opening parenthesis, and whoever appends one has only the closing to add.
CMupadWriter::CMupadWriter()
    : CEngineTextWriter(EngineTextChoices{.substitutionFirst = false,
                                          .mappedFunctionFirst = false,
                                          .logBaseAsIndex = false,
                                          .parametersInName = false,
                                          .rangeAsSequence = false,
                                          .solutionPlotUnknowns = false,
                                          .determinantCall = "linalg::det(",
                                          .vectorAsRowMatrix = true,
                                          .barePlotLists = false,
                                          .quotedSumParts = false,
                                          .primedOdeUnknowns = true,
                                          .transposeCall = "linalg::transpose(",
                                          .conjugateTransposeCall = "vmrhtranspose(",
                                          .powerModCall = true,
                                          .solutionPlotsFromRecords = false,
                                          .plotPointsAsLists = false,
                                          .cellsInRows = true,
                                          .transformVectorMarker = false,
                                          .piecewiseOtherwiseLast = false,
                                          .shortSolutionPlotMarks = false}) {}

// The two parts come as callables because they append to the buffer themselves: the order can then
// be picked here without a temporary text. Each callable runs exactly once, on either side of the
// comma.
template <typename Equation, typename Expression>
void CEngineTextWriter::WriteSubstitution(CByteBuffer& out, const CConversionContext& context, Equation equation,
                                          Expression expression) const {
    AppendEngineName(context.Session(), out, CExprApply::CODE_EVALUATION);
    out.Append("(");
    if (m_choices.substitutionFirst) {
        equation();
        out.Append(",");
    }
    expression();
    if (!m_choices.substitutionFirst) {
        out.Append(",");
        equation();
    }
    out.Append(")");
}

// The left operand lies in the arguments and the right one in the extra row, as ReadInfixOperator
// stores them, so f and g give (f@g). The outer parentheses keep the composition one operand
// inside a larger expression.
void CEngineTextWriter::WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    out.Append("(");
    WritePart(apply.GetArguments(), out, context);
    out.Append("@");
    WritePart(apply.GetExtra(), out, context);
    out.Append(")");
}

void CEngineTextWriter::WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    CExprRow* arguments = apply.GetArguments();
    // The null test has to come first, because the matrix test needs the row. A node with a
    // superscript goes the general way, since the matrix form below writes no power and would lose
    // it.
    if (!arguments || !arguments->IsMatrixValued() || apply.GetSuperscript()) {
        WriteGeneralApply(apply, out, context);
        return;
    }
    AppendEngineName(context.Session(), out, FUNCTION_MATRIX_EXP);
    WritePart(arguments, out, context);
    out.Append(")");
}

// The whole call becomes the expression of a substitution. For a function f of x with the power 2
// the inner text is f(x)^(2): the power follows the closing parenthesis and so applies to the
// value, not to the argument.
void CEngineTextWriter::WriteTrigonometric(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The radian unit of the argument counts 1.
    WriteSubstitution(
        out, context, [&] { out.Append("radQU=1"); },
        [&] {
            AppendEngineName(context.Session(), out, static_cast<unsigned>(apply.GetFunctionCode()));
            // This return leaves the lambda, not the method: a function without arguments is
            // written as its bare name, and WriteSubstitution still closes the text around it.
            if (!apply.GetArguments())
                return;
            out.Append("(");
            WritePart(apply.GetArguments(), out, context);
            out.Append(")");
            if (apply.GetSuperscript()) {
                out.Append("^(");
                WritePart(apply.GetSuperscript(), out, context);
                out.Append(")");
            }
        });
}

// Writes the difference of two substitutions. For x^2 between 1 and 3 in Maple's order that is
// (subs(x=3,x^2)-subs(x=1,x^2)); with a lower bound alone the first term and the minus sign are
// left out.
void CEngineTextWriter::WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The lower bound lies in the extra row. Without it there is nothing to subtract, and the
    // general form takes over.
    if (!apply.GetExtra()) {
        WriteGeneralApply(apply, out, context);
        return;
    }
    // The upper substitution less the lower one.
    const auto expression = [&] { WritePart(apply.GetArguments(), out, context); };
    // Without these parentheses a factor or a minus sign before the node would reach just the
    // first term of the difference.
    out.Append("(");
    // With an upper bound the expression callable runs a second time, so writing the arguments
    // must be repeatable and must leave the node as it was.
    if (CExprRow* upper = apply.GetSuperscript()) {
        WriteSubstitution(
            out, context, [&] { WritePart(upper, out, context); }, expression);
        out.Append("-");
    }
    WriteSubstitution(
        out, context, [&] { WritePart(apply.GetExtra(), out, context); }, expression);
    out.Append(")");
}

// Gives vmrmod(a,m), or the bare a,m under the modulo operation. The context flags are set before
// the first operand is written, because nested nodes read them while they write themselves.
void CEngineTextWriter::WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The modulo operation's command wraps the two operands itself.
    const bool operands = context.GetOperationId() == OPERATION_MODULO_OPERANDS;
    // A borrowed pointer to this node's own row. It is set just while the first operand is
    // written, so that a power in there can take its modular form.
    context.Writer().Modulus = apply.GetExtra();
    context.Nested().PowerArgument = true;
    if (!operands)
        out.Append("vmrmod(");
    WritePart(apply.GetArguments(), out, context);
    // Cleared before the second operand, so that the modulus is not itself written as something
    // under a modulus. PowerArgument, in contrast, stays on until both operands are out.
    context.Writer().Modulus = nullptr;
    out.Append(",");
    WritePart(apply.GetExtra(), out, context);
    if (!operands)
        out.Append(")");
    context.Nested().PowerArgument = false;
}

// The other node kinds in Maple and MuPAD text.

void CEngineTextWriter::WriteBigOp(CExprBigOp& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngine(out, context, *this);
}

void CEngineTextWriter::WriteFence(CExprFence& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteFraction(CExprFraction& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteList(CExprList& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteMatrix(CExprMatrix& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteRange(CExprRange& node, CByteBuffer& out, CConversionContext& context) const {
    // Both languages write a range as k=a..b, so no choice is asked for and the separators are
    // passed directly.
    node.WriteParts(out, context, *this, "=", "..", "");
}

void CEngineTextWriter::WriteRoot(CExprRoot& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteRow(CExprRow& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteScript(CExprScript& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}

void CEngineTextWriter::WriteScriptedBase(CExprScriptedSymbol& node, CByteBuffer& out, CConversionContext& context,
                                          bool stop) const {
    // The stop flag goes through to the node unread; this writer attaches no meaning to it.
    node.WriteEngineBase(out, context, *this, stop);
}

void CEngineTextWriter::WriteSymbol(CExprSymbol& node, CByteBuffer& out, CConversionContext& context) const {
    node.WriteEngineForm(out, context, *this);
}
