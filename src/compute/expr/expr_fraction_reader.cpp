/*
 * Turns editor math into a quotient or derivative node. ReadEditorList looks at the item at the
 * position and hands over to the reader for primes, for a subscripted word or for a FRACTION item;
 * anything else fails the conversion. The readers fill m_numerator and m_denominator, settle
 * m_style and move the caller's position past what they took. Whether a form is a derivative is
 * judged on the converted denominator nodes, not on editor items, so the denominator has to be
 * read first. Failure is carried by the context, not by the returned number, and is tested before
 * the parts are used.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/math/fraction.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/string_ids.h"

// Reading a fraction from the editor's math: a FRACTION item, a name with primes, or the operator D with the
// variable as its subscript. The reader works on the computation's copy of the math, so the primes it takes are
// deleted from that copy only.

namespace {

// Editor lists count from 1. A place outside the list gives null, so a caller may ask for position
// + 1 while standing on the last item.
CDocObject* FractionItemAt(CObjectList& list, int i) {
    return i >= 1 && i <= list.GetChildCount() ? list.GetChild(i) : nullptr;
}

// The kind test must come before the cast, which holds for these two kinds alone.
bool IsDerivativeVariable(const CExprNode* node, const CConversionContext& context) {
    return node && (node->GetKind() == EXPR_SYMBOL || node->GetKind() == EXPR_SCRIPTED_SYMBOL) &&
           static_cast<const CExprSymbol*>(node)->IsVariable(context);
}

// A script node over a variable whose exponent is one number or symbol (or missing, when `missingExponent`).
bool IsPoweredDerivativeVariable(const CExprNode* node, const CConversionContext& context, bool missingExponent) {
    // Child 3 of a script node is its base and child 2 its exponent: for x^2 the base x is tested
    // here and the row holding 2 below.
    if (!node || node->GetKind() != EXPR_SCRIPT || !IsDerivativeVariable(node->Child(3), context))
        return false;
    const CExprNode* exponent = node->Child(2);
    if (!exponent || exponent->IsEmpty())
        return missingExponent;
    const CExprNode* only = exponent->ChildCount() == 1 ? exponent->Child(1) : nullptr;
    return only && (only->GetKind() == EXPR_NUMBER || only->GetKind() == EXPR_SYMBOL);
}

bool IsUnknownFunctionCandidate(const CExprNode* node) {
    const int32_t kind = node ? node->GetKind() : 0;
    return kind == EXPR_SYMBOL || kind == EXPR_SCRIPTED_SYMBOL || kind == EXPR_APPLY;
}

// Decides whether the D and d/dx readers record an independent variable and unknowns. ReadPrimes
// goes by the transform code instead.
bool ReadsDifferentialEquationVariables(const CConversionContext& context) {
    return context.IsOdeOperation() || context.GetOperationId() == OPERATION_ODE_SYSTEM;
}

} // namespace

int CExprFraction::ReadEditorList(CComputation* computation, CObjectList& list, int& position,
                                  CConversionContext& context, int stop) {
    CDocObject* item = FractionItemAt(list, position);
    if (!item) {
        ++position;
        return 1;
    }
    CDocObject* next = FractionItemAt(list, position + 1);
    // A word has its scripts in the SCRIPT item after it, while a FUNCTION item holds its own
    // superscript, so primes are looked for in two places.
    const bool scriptFollows = item->GetKind() == WORD && next && next->GetKind() == SCRIPT;
    CObjectList* primes = scriptFollows                 ? next->GetSuperscriptList()
                          : item->GetKind() == FUNCTION ? item->GetSuperscriptList()
                                                        : nullptr;
    if (primes && primes->GetChildCount() > 0) {
        const int order = DerivativeOrderOf(*primes);
        // A superscript that yields no order is left in place, and the item can still be taken by
        // the subscript or fraction test below.
        if (order >= 1) {
            m_order = order;
            // ReadPrimes starts again at this same item, so the primes have to be gone by then or
            // they would be met a second time. The order is already kept in m_order.
            while (primes->GetChildCount() > 0)
                primes->DeleteChild(1, true, nullptr);
            return ReadPrimes(computation, list, position, context);
        }
    }
    if (scriptFollows && next->GetSubscriptList())
        return ReadSubscriptOperator(computation, list, position, context, stop);
    if (item->GetKind() == FRACTION)
        return ReadFractionItem(computation, list, position, context, stop);
    ++position;
    context.Fail(MSG_NOT_COMPUTABLE);
    return 0;
}

int CExprFraction::ReadPrimes(CComputation* computation, CObjectList& list, int& position,
                              CConversionContext& context) {
    m_style = STYLE_PRIMES;
    m_numerator->SetKind(ROW_OPERAND);
    const int result = m_numerator->ReadEditorList(computation, list, position, context, READ_STOP_ONE_NODE);
    // An empty operand is an error only under transform code 0; under other codes it passes and no
    // unknown is recorded.
    if (!context.IsFailed() && context.Nested().TransformCode == 0) {
        if (const CExprNode* differentiated = m_numerator->Child(1))
            context.AddUnknown(*differentiated);
        else
            context.Fail(MSG_NOT_COMPUTABLE);
    }
    return result;
}

int CExprFraction::ReadSubscriptOperator(CComputation* computation, CObjectList& list, int& position,
                                         CConversionContext& context, int stop) {
    // Relies on ReadEditorList having found a script item with a subscript list at position + 1;
    // neither is tested again here.
    CObjectList& subscript = *FractionItemAt(list, position + 1)->GetSubscriptList();
    int inner = 1;
    const int single = m_denominator->ReadEditorList(computation, subscript, inner, context, READ_STOP_LIST_END);
    // Steps over the word and its script, so a word at 3 leaves the position at 5, where the
    // operand starts. This happens before the failure test, so the position moves on failure too.
    position += 2;
    if (context.IsFailed())
        return 0;
    // IsSubscriptDerivative is true for a row without children, so the emptiness test has to stand
    // before it.
    if (single == 1 && !m_denominator->IsEmpty() && IsSubscriptDerivative(context)) {
        // Must precede reading the operand: in D with subscript i, the i of the operand is then
        // the variable and not the imaginary unit.
        ClearImaginaryUnits(context);
        m_style = STYLE_PRIMES;
        m_numerator->SetKind(ROW_OPERAND);
        const int result = m_numerator->ReadEditorList(computation, list, position, context, stop);
        if (!context.IsFailed() && ReadsDifferentialEquationVariables(context)) {
            if (context.GetOperationId() == OPERATION_ODE_SYSTEM) {
                for (unsigned i = 1; i <= m_denominator->ChildCount(); ++i)
                    context.SetIndependentVariable(*m_denominator->Child(i));
            } else {
                const CExprNode* first = m_denominator->Child(1);
                // For a powered variable such as x^2 the base x is the independent variable, not
                // the script node.
                context.SetIndependentVariable(first->GetKind() == EXPR_SCRIPT && first->Child(3) ? *first->Child(3)
                                                                                                  : *first);
            }
            context.AddUnknownsIn(*m_numerator);
        }
        return result;
    }
    // D with a subscript that is no variable is a name with a subscript (none when it is empty).
    auto name = std::make_unique<CExprScriptedSymbol>();
    m_denominator->SetKind(ROW_SUB);
    if (m_denominator->IsEmpty())
        m_denominator.reset();
    name->SetSubscript('D', std::move(m_denominator));
    // The result is the name, not this fraction, whose denominator has been moved away or reset.
    // The caller learns from STATUS_HELD that the node waits in HeldNode.
    context.Reader().HeldNode = std::move(name);
    return STATUS_HELD;
}

int CExprFraction::ReadFractionItem(CComputation* computation, CObjectList& list, int& position,
                                    CConversionContext& context, int stop) {
    auto* fraction = dynamic_cast<CFraction*>(FractionItemAt(list, position));
    auto* numerator = fraction ? dynamic_cast<CObjectList*>(fraction->GetChild(1)) : nullptr;
    auto* denominator = fraction ? dynamic_cast<CObjectList*>(fraction->GetChild(2)) : nullptr;
    const unsigned keyword = fraction ? fraction->GetKeywordId() : 0;
    // Without a bar the two parts stand over each other: no quotient to compute.
    if (!numerator || !denominator || keyword == STYLE_ATOP || keyword == STYLE_ATOP_DELIMITED) {
        ++position;
        context.Fail(MSG_NOT_COMPUTABLE);
        return 0;
    }
    m_style = static_cast<uint16_t>(keyword);
    // Lowered before the two parts are read, so that afterwards the flags speak of this binomial
    // alone. If i or j was met in it, that letter stops being the imaginary unit from then on.
    if (m_style == STYLE_BINOMIAL) {
        context.Reader().IMet = false;
        context.Reader().JMet = false;
    }
    int inner = 1;
    const int numeratorSingle = m_numerator->ReadEditorList(
        computation, *numerator, inner, context,
        stop == READ_STOP_TERM_SIGN || stop == READ_STOP_SINGLE_DIFFERENTIAL ? READ_STOP_SINGLE_DIFFERENTIAL
                                                                             : READ_STOP_LIST_END);
    inner = 1;
    int denominatorSingle = 0;
    if (!context.IsFailed())
        denominatorSingle =
            m_denominator->ReadEditorList(computation, *denominator, inner, context, READ_STOP_LIST_END);
    if (m_style == STYLE_BINOMIAL) {
        if (context.Reader().IMet)
            context.Reader().IIsImaginary = false;
        if (context.Reader().JMet)
            context.Reader().JIsImaginary = false;
    }
    // Plain quotients and failed reads leave here with the style they came with. The derivative
    // test stands last because it looks into both converted rows.
    if (context.IsFailed() || m_style != STYLE_FRACTION || numeratorSingle != 1 || denominatorSingle != 1 ||
        !IsLeibnizDerivative(context)) {
        ++position;
        return 0;
    }
    ClearImaginaryUnits(context);
    m_style = STYLE_LEIBNIZ;
    if (m_numerator->ChildCount() == 1) {
        // d/dx before its operand: the operand is read into the numerator after the mark.
        std::unique_ptr<CExprNode> mark;
        // The mark is set aside so that the row holds nothing but the operand and the emptiness
        // test below judges the operand alone. It goes back to place 1 even after a failure.
        m_numerator->RemoveChild(1, &mark);
        ++position;
        m_numerator->SetKind(ROW_OPERAND);
        m_numerator->ReadEditorList(computation, list, position, context,
                                    stop == READ_STOP_TERM_SIGN ? READ_STOP_TERM_SIGN : READ_STOP_LIST_END);
        // An operator with nothing to act on has no derivative to compute.
        if (!context.IsFailed() && m_numerator->IsEmpty())
            context.Fail(MSG_NOT_COMPUTABLE);
        m_numerator->InsertChild(std::move(mark), 1, computation);
        // Balances the shared increment at the end. With the fraction at 3 and a one-item operand
        // at 4, the position runs 4, 5, back to 4, and leaves as 5.
        --position;
    }
    if (!context.IsFailed() && ReadsDifferentialEquationVariables(context)) {
        if (context.GetOperationId() == OPERATION_ODE_SYSTEM) {
            for (unsigned i = 1; i <= m_denominator->ChildCount(); ++i) {
                if (const CExprNode* variable = m_denominator->Child(i); !DifferentialMark(variable))
                    context.SetIndependentVariable(*variable);
            }
        } else {
            // Child 2 exists because IsLeibnizDerivative refuses a denominator with fewer than two
            // children; child 1 is the differential mark.
            context.SetIndependentVariable(*m_denominator->Child(2));
        }
        // With the mark back at place 1, child 2 is y both for dy/dx and for d/dx standing before
        // y.
        if (const CExprNode* differentiated = m_numerator->Child(2); IsUnknownFunctionCandidate(differentiated))
            context.AddUnknown(*differentiated);
    }
    ++position;
    return 0;
}

bool CExprFraction::IsLeibnizDerivative(const CConversionContext& context) const {
    if (m_numerator->IsEmpty() || m_denominator->ChildCount() < 2 || !DifferentialMark(m_numerator->Child(1)) ||
        !DifferentialMark(m_denominator->Child(1)))
        return false;
    for (unsigned i = 2; i <= m_denominator->ChildCount(); ++i) {
        const CExprNode* child = m_denominator->Child(i);
        // A partial sign may be repeated between the variables, as in ∂x∂y.
        const bool partial = DifferentialMark(child) == CODE_PARTIAL && child->GetKind() == EXPR_SYMBOL;
        // A script without an exponent is refused here, whereas IsSubscriptDerivative accepts it.
        if (!partial && !IsDerivativeVariable(child, context) && !IsPoweredDerivativeVariable(child, context, false))
            return false;
    }
    return true;
}

bool CExprFraction::IsSubscriptDerivative(const CConversionContext& context) const {
    for (unsigned i = 1; i <= m_denominator->ChildCount(); ++i) {
        const CExprNode* child = m_denominator->Child(i);
        if (!IsDerivativeVariable(child, context) && !IsPoweredDerivativeVariable(child, context, true))
            return false;
    }
    return true;
}

void CExprFraction::ClearImaginaryUnits(CConversionContext& context) const {
    for (unsigned i = 1; i <= m_denominator->ChildCount(); ++i) {
        const CExprNode* child = m_denominator->Child(i);
        // Looks through a power to its base, so i^2 in the denominator frees i just as a plain i
        // does.
        if (child && child->GetKind() == EXPR_SCRIPT)
            child = child->Child(3);
        if (IsSymbolCode(child, 'i'))
            context.Reader().IIsImaginary = false;
        if (IsSymbolCode(child, 'j'))
            context.Reader().JIsImaginary = false;
    }
}
