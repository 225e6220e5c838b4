#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"

#include <cstdio>
#include <memory>

// Derivatives written for Maple and MuPAD: the engine library's derivative function over the differentiated
// expression and its variables, or, for the unknowns of a differential equation solved by MuPAD, the unknown's
// name with primes at the independent variables.

namespace {

enum : int {
    TRANSFORM_LAPLACE = 8514,
    TRANSFORM_LAPLACE_INVERSE = 8515,
    TRANSFORM_FOURIER = 8516,
    TRANSFORM_FOURIER_INVERSE = 8517,
};

// The variable a transform's derivative is taken in when the transform names none: "q", the document id and the
// transform's letter.
void AppendTransformVariable(CByteBuffer& out, const CConversionContext& context) {
    char letter = 'x';
    switch (context.Nested().TransformCode) {
    case TRANSFORM_LAPLACE:
        letter = 't';
        break;
    case TRANSFORM_LAPLACE_INVERSE:
        letter = 's';
        break;
    case TRANSFORM_FOURIER_INVERSE:
        letter = 'w';
        break;
    default:
        break;
    }
    char text[24];
    out.Append(text, std::snprintf(text, sizeof text, "q%d%c", context.Options().DocumentId, letter));
}

void AppendTransformArgument(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    if (context.Nested().TransformVariable)
        context.Nested().TransformVariable->Write(out, context, writer);
    else
        AppendTransformVariable(out, context);
}

} // namespace

void CExprFraction::WriteDerivative(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    // A solver that takes the unknown with primes: a first derivative is dy/dx, or D with one plain variable as its
    // subscript, which has no mark before its variable.
    const unsigned variables = m_denominator ? m_denominator->ChildCount() : 0;
    const bool markedFirst = variables > 0 && DifferentialMark(m_denominator->Child(1)) != 0;
    const bool firstDerivative = m_style == STYLE_LEIBNIZ
                                     ? variables == 2 && markedFirst
                                     : variables == 1 && m_denominator->Child(1)->GetKind() == EXPR_SYMBOL;
    const bool primeForm = context.GetOperationId() == OPERATION_ODE_SOLVE && writer.Choices().primedOdeUnknowns &&
                           (m_order >= 1 || firstDerivative);
    if (!primeForm)
        out.Append("vmrdiff(");
    std::unique_ptr<CExprRow> differentiated(static_cast<CExprRow*>(m_numerator->Clone(context.GetComputation())));
    if (DifferentialMark(differentiated->Child(1)))
        differentiated->RemoveChild(1);
    differentiated->Write(out, context, writer);
    if (context.Nested().TransformCode != 0 && differentiated->ChildCount() == 1) {
        CExprRow::LookUpDefinition(*differentiated->Child(1), context);
        out.Append("(");
        AppendTransformArgument(out, context, writer);
        out.Append(")");
    }
    differentiated.reset();
    if (primeForm) {
        for (int i = 0; i < (m_order >= 1 ? m_order : 1); ++i)
            out.Append("'");
        out.Append("(");
        if (context.Ode().Independents)
            CExprRow::WriteSequence(*context.Ode().Independents, out, context, writer);
        out.Append(")");
        return;
    }
    if (m_order < 1) {
        WriteDerivativeVariables(out, context, writer);
        out.Append(")");
        return;
    }
    out.Append(",");
    if (context.Nested().TransformCode != 0)
        AppendTransformArgument(out, context, writer);
    else
        context.WriteIndependentVariable(out, writer);
    char order[16];
    out.Append(order, std::snprintf(order, sizeof order, "$%d)", static_cast<int>(m_order)));
}

void CExprFraction::WriteDerivativeVariables(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    const bool ode = context.IsOdeOperation();
    for (unsigned i = 1; m_denominator && i <= m_denominator->ChildCount(); ++i) {
        CExprNode* variable = m_denominator->Child(i);
        const uint16_t mark = DifferentialMark(variable);
        if ((i == 1 && m_style == STYLE_LEIBNIZ && mark) || mark == CODE_PARTIAL || !variable)
            continue;
        out.Append(",");
        // A variable with an exponent is differentiated that many times: "$" and the exponent follow it.
        CExprNode* exponent = nullptr;
        if (ode)
            context.WriteIndependentVariable(out, writer);
        if (variable->GetKind() == EXPR_SCRIPTED_SYMBOL) {
            auto& scripted = static_cast<CExprScriptedSymbol&>(*variable);
            if (!ode)
                scripted.WriteBase(out, context, writer, false);
            exponent = scripted.GetSuperscript();
        } else if (variable->GetKind() == EXPR_SCRIPT) {
            if (CExprNode* base = variable->Child(3); base && !ode)
                base->Write(out, context, writer);
            exponent = variable->Child(2);
        } else if (!ode) {
            variable->Write(out, context, writer);
        }
        if (exponent) {
            out.Append("$");
            exponent->Write(out, context, writer);
        }
    }
}
