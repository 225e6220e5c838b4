/*
 * Writes a fraction node as Mathematica text, with the style choosing between a derivative, a
 * binomial and a quotient. Derivatives are written from a clone of the numerator, so removing its
 * leading mark does not change the node. In a differential equation operation the order goes to
 * the unknown's writer through the context; otherwise the variables are listed inside "D[".
 */
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_writer.h"
#include "foundation/byte_buffer.h"

#include <cstdlib>
#include <memory>

// Fractions in the bracket syntax: "Binomial[", quotients (a modular inverse in a modular computation) and
// derivatives as "D[" over the differentiated expression and its variables.

namespace {

// The number a derivative variable is raised to (x^2 in d²y/dx²): the first child of its exponent when that is a
// number; 1 otherwise.
int ExponentOrder(const CExprNode* variable) {
    const CExprNode* exponent = nullptr;
    // A power can be stored in two ways, as a symbol with its own superscript or as a script node
    // with the exponent as child 2.
    if (variable && variable->GetKind() == EXPR_SCRIPTED_SYMBOL)
        exponent = static_cast<const CExprScriptedSymbol*>(variable)->GetSuperscript();
    else if (variable && variable->GetKind() == EXPR_SCRIPT)
        exponent = variable->Child(2);
    const CExprNode* first = exponent ? exponent->Child(1) : nullptr;
    const char* text =
        first && first->GetKind() == EXPR_NUMBER ? static_cast<const CExprNumber*>(first)->GetText() : nullptr;
    // x^3 gives 3. A missing or symbolic exponent, and a number that atoi reads as zero or less,
    // all fall back to 1.
    const int order = text ? std::atoi(text) : 0;
    return order > 0 ? order : 1;
}

} // namespace

void CExprFraction::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    if (IsDerivative()) {
        WriteMathematicaDerivative(out, context);
        return;
    }
    if (m_style == STYLE_BINOMIAL) {
        out.Append("Binomial[");
        m_numerator->Write(out, context, CExprWriter::Mathematica());
        out.Append(",");
        if (m_denominator)
            m_denominator->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
        return;
    }
    out.Append("(");
    WritePart(out, context, CExprWriter::Mathematica(), m_numerator.get());
    // Only the first child decides whether the divisor is treated as a number, but the whole row
    // is written into the inverse.
    const CExprNode* divisor = m_denominator ? m_denominator->Child(1) : nullptr;
    // Dividing by a number modulo m is multiplying by its inverse modulo m.
    if (context.Writer().Modulus && divisor && (divisor->GetKind() == EXPR_NUMBER || divisor->IsNumberLike())) {
        // With modulus 7, 3/5 becomes (3*PowerMod[5,-1,7]); without a modulus it is (3/5).
        out.Append("*PowerMod[");
        m_denominator->Write(out, context, CExprWriter::Mathematica());
        out.Append(",-1,");
        context.Writer().Modulus->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
    } else {
        out.Append("/");
        WritePart(out, context, CExprWriter::Mathematica(), m_denominator.get());
    }
    out.Append(")");
}

void CExprFraction::WriteMathematicaDerivative(CByteBuffer& out, CConversionContext& context) {
    std::unique_ptr<CExprRow> differentiated(static_cast<CExprRow*>(m_numerator->Clone(context.GetComputation())));
    // In d^2 y over d x^2 the numerator begins with d^2, which belongs to the notation. Removing
    // it leaves y as the expression to differentiate.
    if (DifferentialMark(differentiated->Child(1)))
        differentiated->RemoveChild(1);
    const unsigned variables = m_denominator ? m_denominator->ChildCount() : 0;
    if (context.IsOdeOperation()) {
        // The unknown's writer puts the primes of this order after its name.
        const CExprNode* variable =
            variables == 0 ? nullptr : m_denominator->Child(DifferentialMark(m_denominator->Child(1)) ? 2 : 1);
        // Must be set before the expression is written, because the unknown's writer reads it
        // during that call.
        context.Ode().OdeDerivativeOrder = variable ? ExponentOrder(variable) : (m_order > 0 ? m_order : 1);
        differentiated->Write(out, context, CExprWriter::Mathematica());
        return;
    }
    out.Append("D[");
    differentiated->Write(out, context, CExprWriter::Mathematica());
    // Marks are skipped wherever they stand, so f with the denominator ∂x ∂y^2, y^2 being a
    // scripted symbol, gives D[f,x,{y,2}].
    for (unsigned i = 1; i <= variables; ++i) {
        CExprNode* variable = m_denominator->Child(i);
        if (!variable || DifferentialMark(variable))
            continue;
        out.Append(",");
        if (variable->GetKind() != EXPR_SCRIPTED_SYMBOL) {
            variable->Write(out, context, CExprWriter::Mathematica());
            continue;
        }
        auto& scripted = static_cast<CExprScriptedSymbol&>(*variable);
        out.Append("{");
        scripted.WriteBase(out, context, CExprWriter::Mathematica(), false);
        out.Append(",");
        // The braces need a count in second place, so a scripted symbol without a superscript is
        // written with 1, as in {x,1}.
        if (CExprRow* exponent = scripted.GetSuperscript())
            exponent->Write(out, context, CExprWriter::Mathematica());
        else
            out.Append("1");
        out.Append("}");
    }
    out.Append("]");
}
