#include "support/expr_tree_dump.h"

#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"

namespace {

void DumpInto(const CExprNode* node, std::string& out) {
    if (!node) {
        out += "nil";
        return;
    }
    if (node->GetKind() == EXPR_SYMBOL) {
        out += "(sym " + std::to_string(static_cast<const CExprSymbol*>(node)->GetCode()) + ")";
        return;
    }
    if (node->GetKind() == EXPR_NUMBER) {
        const char* text = static_cast<const CExprNumber*>(node)->GetText();
        out += std::string("(num ") + (text ? text : "") + ")";
        return;
    }
    out += dynamic_cast<const CExprRow*>(node) ? "(row " : "(node ";
    out += std::to_string(node->GetKind());
    if (node->GetKind() == EXPR_SCRIPTED_SYMBOL) {
        // The character, and the derivative order when there is one.
        const auto* scripted = static_cast<const CExprScriptedSymbol*>(node);
        out += " " + std::to_string(scripted->GetCode());
        if (scripted->GetOrder())
            out += std::string(" '") + scripted->GetOrder();
    } else if (node->GetKind() == EXPR_FRACTION) {
        // A style other than the plain quotient's, the primes and the partial order of a derivative.
        const auto* fraction = static_cast<const CExprFraction*>(node);
        if (fraction->GetStyle() != CExprFraction::STYLE_FRACTION)
            out += " s" + std::to_string(fraction->GetStyle());
        if (fraction->GetOrder() != 0)
            out += " '" + std::to_string(fraction->GetOrder());
        if (fraction->GetPartialOrder() != 0)
            out += " p" + std::to_string(fraction->GetPartialOrder());
    } else if (node->GetKind() == EXPR_FENCE) {
        // Sides other than plain parentheses as their glyph codes, and the marks that change the fence's text.
        const auto* fence = static_cast<const CExprFence*>(node);
        if (!fence->IsParentheses())
            out += " " + std::to_string(fence->GetLeft()) + "," + std::to_string(fence->GetRight());
        if (fence->Keeps())
            out += " keep";
        if (fence->HasExplicitParens())
            out += " explicit";
        if (fence->IsAbsDerivative())
            out += " abs'";
    } else if (node->GetKind() == EXPR_APPLY) {
        // The function code, the engine name when there is one, the derivative order, a unit.
        const auto* apply = static_cast<const CExprApply*>(node);
        out += " " + std::to_string(apply->GetFunctionCode());
        if (apply->GetEngineName())
            out += std::string(" \"") + apply->GetEngineName() + "\"";
        if (apply->GetOrder())
            out += std::string(" '") + apply->GetOrder();
        if (apply->IsUnit())
            out += " unit";
    } else if (node->GetKind() == EXPR_MATRIX) {
        // The shape, a piecewise mark; the power form's head and power.
        const auto* matrix = static_cast<const CExprMatrix*>(node);
        out += " " + std::to_string(matrix->GetRowCount()) + "x" + std::to_string(matrix->GetColumnCount());
        if (matrix->IsPiecewise())
            out += " piecewise";
        if (matrix->GetHead()) {
            out += " ";
            DumpInto(matrix->GetHead(), out);
            out += " ";
            DumpInto(matrix->GetPower(), out);
        }
    } else if (node->GetKind() == EXPR_BIGOP) {
        // The operator and the bound variable before the lower limit, the upper limit and the operand.
        const auto* bigOperator = static_cast<const CExprBigOp*>(node);
        out += " " + std::to_string(bigOperator->GetOperatorCode()) + " ";
        DumpInto(bigOperator->GetVariable(), out);
    } else if (node->GetKind() == EXPR_SCRIPT) {
        // The derivative order of primes on the base.
        const int order = static_cast<const CExprScript*>(node)->GetOrder();
        if (order > 0)
            out += " '" + std::to_string(order);
    }
    // A scripted symbol reports its subscript only and an application three of its rows; the others are shown as well.
    const unsigned count = node->GetKind() == EXPR_SCRIPTED_SYMBOL ? 2
                           : node->GetKind() == EXPR_APPLY         ? 4
                                                                   : node->ChildCount();
    for (unsigned i = 1; i <= count; ++i) {
        out += ' ';
        DumpInto(node->Child(i), out);
    }
    out += ')';
}

} // namespace

std::string DumpExprTree(const CExprNode* node) {
    std::string out;
    DumpInto(node, out);
    return out;
}
