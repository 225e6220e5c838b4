#include "compute/expr/engine_text_writer.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

// Function applications in Maple and MuPAD text: the forms of their own codes. The general form is in
// engine_text_general_apply.cpp.

CMapleWriter::CMapleWriter()
    : CEngineTextWriter(SYNTAX_MAPLE, EngineTextChoices{.substitutionFirst = true,
                                                        .mappedFunctionFirst = true,
                                                        .logBaseAsIndex = true,
                                                        .parametersInName = true,
                                                        .rangeAsSequence = true,
                                                        .solutionPlotUnknowns = true}) {}

CMupadWriter::CMupadWriter()
    : CEngineTextWriter(SYNTAX_MUPAD, EngineTextChoices{.substitutionFirst = false,
                                                        .mappedFunctionFirst = false,
                                                        .logBaseAsIndex = false,
                                                        .parametersInName = false,
                                                        .rangeAsSequence = false,
                                                        .solutionPlotUnknowns = false}) {}

template <typename Equation, typename Expression>
void CEngineTextWriter::WriteSubstitution(CByteBuffer& out, Equation equation, Expression expression) const {
    AppendEngineName(out, CExprApply::CODE_EVALUATION);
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

void CEngineTextWriter::WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    out.Append("(");
    WriteRow(apply.GetArguments(), out, context);
    out.Append("@");
    WriteRow(apply.GetExtra(), out, context);
    out.Append(")");
}

void CEngineTextWriter::WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    CExprRow* arguments = apply.GetArguments();
    if (!arguments || !arguments->IsMatrixValued() || apply.GetSuperscript()) {
        WriteGeneralApply(apply, out, context);
        return;
    }
    AppendEngineName(out, FUNCTION_MATRIX_EXP);
    WriteRow(arguments, out, context);
    out.Append(")");
}

void CEngineTextWriter::WriteTrigonometric(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The radian unit of the argument counts 1.
    WriteSubstitution(
        out, [&] { out.Append("radQU=1"); },
        [&] {
            AppendEngineName(out, static_cast<unsigned>(apply.GetFunctionCode()));
            if (!apply.GetArguments())
                return;
            out.Append("(");
            WriteRow(apply.GetArguments(), out, context);
            out.Append(")");
            if (apply.GetSuperscript()) {
                out.Append("^(");
                WriteRow(apply.GetSuperscript(), out, context);
                out.Append(")");
            }
        });
}

void CEngineTextWriter::WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    if (!apply.GetExtra()) {
        WriteGeneralApply(apply, out, context);
        return;
    }
    // The upper substitution less the lower one.
    const auto expression = [&] { WriteRow(apply.GetArguments(), out, context); };
    out.Append("(");
    if (CExprRow* upper = apply.GetSuperscript()) {
        WriteSubstitution(
            out, [&] { WriteRow(upper, out, context); }, expression);
        out.Append("-");
    }
    WriteSubstitution(
        out, [&] { WriteRow(apply.GetExtra(), out, context); }, expression);
    out.Append(")");
}

void CEngineTextWriter::WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const {
    // The modulo operation's command wraps the two operands itself.
    const bool operands = context.GetOperationId() == OPERATION_MODULO_OPERANDS;
    context.Writer().Modulus = apply.GetExtra();
    context.Nested().PowerArgument = true;
    if (!operands)
        out.Append("vmrmod(");
    WriteRow(apply.GetArguments(), out, context);
    context.Writer().Modulus = nullptr;
    out.Append(",");
    WriteRow(apply.GetExtra(), out, context);
    if (!operands)
        out.Append(")");
    context.Nested().PowerArgument = false;
}
