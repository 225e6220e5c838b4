/*
 * Builds a sum, product, integral or limit node from the editor's item list and answers queries
 * about its free variables and leaves. ReadEditorList settles the operator code first, then reads
 * both limits, and then hands over to ReadIntegral or ReadSumOrLimit, which read the operand and
 * decide the bound variable. For a sum or limit the lower row supplies that variable, and without
 * a lower row the operand is searched. m_variable points either at m_ownedVariable or at a node
 * inside m_operand, so an edit of the operand must keep a borrowed node alive.
 */
#include "compute/expr/expr_bigop.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/row_stops.h"
#include "document/math/big_operator.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"

namespace {

enum : int { BIGOP_STATUS_DISCARD = 2 };
enum : uint16_t {
    BIGOP_SYMBOL_DOUBLE_INTEGRAL = 8748,
    BIGOP_SYMBOL_TRIPLE_INTEGRAL = 8749,
    BIGOP_CHAR_RIGHT_ARROW = 0x2192,
    BIGOP_CHAR_DOUBLE_RIGHT_ARROW = 0x21D2,
};
// The operation whose integrals without a differential take the first free variable.
constexpr int BIGOP_OPERATION_INTEGRATE = 20002;

// A present, non-empty list of the editor.
CObjectList* BigOpPresentList(CObjectList* list) {
    return list && list->GetChildCount() > 0 ? list : nullptr;
}

std::unique_ptr<CExprRow> BigOpReadLimitRow(CComputation* computation, CObjectList* list, int role,
                                            CConversionContext& context) {
    // An absent list and an empty one both give null, so a null row means that there is no such
    // limit. The read's own status is dropped; the caller asks the context about failure instead.
    if (!BigOpPresentList(list))
        return nullptr;
    auto row = std::make_unique<CExprRow>(role);
    int inner = 1;
    row->ReadEditorList(computation, *list, inner, context, READ_STOP_LIST_END);
    return row;
}

// A variable of a bound: an application, or a symbol or scripted symbol of a variable character.
bool BigOpQualifiesAsVariable(const CExprNode* node) {
    if (!node)
        return false;
    if (node->GetKind() == EXPR_APPLY)
        return true;
    return (node->GetKind() == EXPR_SYMBOL || node->GetKind() == EXPR_SCRIPTED_SYMBOL) &&
           IsVariableChar(static_cast<const CExprSymbol*>(node)->GetCode());
}

// Whether the second item of the bound is its relation sign.
bool BigOpIsRelationSign(const CExprRow& bound, bool limit) {
    // Children count from 1: in k = 1 the variable is child 1 and the sign child 2.
    const CExprNode* sign = bound.Child(2);
    if (!sign || sign->GetKind() != EXPR_SYMBOL)
        return false;
    const uint16_t code = static_cast<const CExprSymbol*>(sign)->GetCode();
    return code == '=' || (limit && (code == BIGOP_CHAR_RIGHT_ARROW || code == BIGOP_CHAR_DOUBLE_RIGHT_ARROW));
}

// An operand that is one fence stands for the fence's content.
void BigOpUnwrapSingleFence(CExprRow& row, CComputation* computation) {
    if (row.ChildCount() != 1 || !row.Child(1) || row.Child(1)->GetKind() != EXPR_FENCE)
        return;
    std::unique_ptr<CExprNode> fence;
    // The fence leaves the row first, so the row is empty and the content goes in from index 1.
    // Taking child 1 each time while the target index rises keeps the order: (a + b) becomes a, +,
    // b.
    row.RemoveChild(1, &fence);
    std::unique_ptr<CExprRow> content = static_cast<CExprFence&>(*fence).TakeContent();
    if (!content)
        return;
    unsigned at = 1;
    while (!content->IsEmpty()) {
        std::unique_ptr<CExprNode> child;
        content->RemoveChild(1, &child);
        row.InsertChild(std::move(child), at++, computation);
    }
}

} // namespace

CExprBigOp::CExprBigOp() : CExprNode(EXPR_BIGOP) {}

CExprBigOp::CExprBigOp(const CExprBigOp& source, CComputation* computation)
    : CExprNode(source, computation), m_operatorCode(source.m_operatorCode) {
    if (source.m_upper)
        m_upper.reset(static_cast<CExprRow*>(source.m_upper->Clone(computation)));
    if (source.m_lower)
        m_lower.reset(static_cast<CExprRow*>(source.m_lower->Clone(computation)));
    if (source.m_operand)
        m_operand.reset(static_cast<CExprRow*>(source.m_operand->Clone(computation)));
    // A copy owns its variable.
    if (source.m_variable)
        SetOwnedVariable(std::unique_ptr<CExprNode>(source.m_variable->Clone(computation)));
}

CExprBigOp::~CExprBigOp() = default;

CExprNode* CExprBigOp::Clone(CComputation* computation) const {
    return new CExprBigOp(*this, computation);
}

// Replacing the owned node destroys the previous one, so m_variable is set again at once and does
// not keep pointing at it.
void CExprBigOp::SetOwnedVariable(std::unique_ptr<CExprNode> variable) {
    m_ownedVariable = std::move(variable);
    m_variable = m_ownedVariable.get();
}

bool CExprBigOp::IsLimit() const {
    return m_operatorCode == OPERATOR_LIMIT || m_operatorCode == OPERATOR_LIMIT_LEFT ||
           m_operatorCode == OPERATOR_LIMIT_RIGHT;
}

// Indexes run from 1. An absent part gives null although ChildCount reports 3, so callers must
// test the result.
CExprNode* CExprBigOp::Child(unsigned i) const {
    switch (i) {
    case 1:
        return m_lower.get();
    case 2:
        return m_upper.get();
    case 3:
        return m_operand.get();
    default:
        return nullptr;
    }
}

CExprNode* CExprBigOp::Find(CComputation* computation, const CExprCell* exclusions, unsigned) {
    // The bound variable is no free variable inside: it joins the exclusions, as a copy in a chain of copies.
    CExprCell chain;
    CExprCell* tail = &chain;
    // Without a bound variable the head cell stays empty and the outer exclusions simply hang
    // behind it.
    if (m_variable)
        chain.node.reset(m_variable->Clone(computation));
    for (const CExprCell* cell = exclusions; cell; cell = cell->next.get()) {
        if (!cell->node)
            continue;
        tail->next = std::make_unique<CExprCell>(std::unique_ptr<CExprNode>(cell->node->Clone(computation)));
        tail = tail->next.get();
    }
    for (CExprRow* part : {m_operand.get(), m_upper.get(), m_lower.get()}) {
        if (!part)
            continue;
        if (CExprNode* found = part->Find(computation, &chain, 65535))
            return found;
    }
    // With no limits the operator's own variable still counts as free: an indefinite integral of x
    // by x depends on x, while a sum for k from 1 to 3 does not depend on k.
    return m_lower || m_upper ? nullptr : m_variable;
}

void CExprBigOp::ForEachA(const CExprNode& variable) {
    for (CExprRow* part : {m_operand.get(), m_lower.get(), m_upper.get()}) {
        if (part)
            part->ForEachA(variable);
    }
}

unsigned CExprBigOp::CountLeaves() const {
    unsigned leaves = 0;
    // The bound variable is not counted on its own; a borrowed one is part of the operand anyway.
    for (const CExprRow* part : {m_operand.get(), m_lower.get(), m_upper.get()}) {
        if (part)
            leaves += part->CountLeaves();
    }
    return leaves;
}

int CExprBigOp::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               int stop) {
    // A position outside the list is stepped over and discarded without marking the context as
    // failed.
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!item) {
        ++position;
        return BIGOP_STATUS_DISCARD;
    }
    CObjectList* lower = nullptr;
    CObjectList* upper = nullptr;
    bool editorIntegral = false;
    // A function item is taken for a limit without a look at its name, so the caller must send no
    // other function here.
    if (item->GetKind() == FUNCTION) {
        m_operatorCode = OPERATOR_LIMIT;
        lower = item->GetSubscriptList();
        upper = item->GetSuperscriptList();
    } else if (item->GetKind() == OPERATOR) {
        m_operatorCode = static_cast<uint16_t>(static_cast<COperator*>(item)->GetSymbol());
        // Double and triple integrals are folded into the single sign, so IsIntegral holds and the
        // later steps need no case for them.
        if (m_operatorCode == BIGOP_SYMBOL_DOUBLE_INTEGRAL || m_operatorCode == BIGOP_SYMBOL_TRIPLE_INTEGRAL)
            m_operatorCode = OPERATOR_INTEGRAL;
        lower = item->GetSubscriptList();
        upper = item->GetSuperscriptList();
    } else {
        m_operatorCode = OPERATOR_EDITOR_INTEGRAL;
        editorIntegral = true;
        // The integral character's limits sit in a script item right after it. Position still
        // stands on the character here, hence the + 1.
        if (ItemIsKind(SCRIPT, list, position + 1)) {
            lower = list.GetChild(position + 1)->GetSubscriptList();
            upper = list.GetChild(position + 1)->GetSuperscriptList();
        }
    }
    ++position;
    const bool sumOrLimit = m_operatorCode == OPERATOR_SUM || m_operatorCode == OPERATOR_PRODUCT || IsLimit();
    // Other big operators have no engine form: a command without its function would be no command at all.
    if (!IsIntegral() && !sumOrLimit) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return BIGOP_STATUS_DISCARD;
    }
    // The operand row exists from here on, even if it stays empty, because both readers and the
    // check after them use it without a null test.
    m_operand = std::make_unique<CExprRow>(ROW_OPERAND);
    m_upper = BigOpReadLimitRow(computation, upper, ROW_SUPER, context);
    m_lower = BigOpReadLimitRow(computation, lower, ROW_SUB, context);
    if (context.IsFailed())
        return BIGOP_STATUS_DISCARD;
    int status = 0;
    if (IsIntegral()) {
        // Position now stands on the script whose lists were already read as limits; without this
        // step the integrand would begin with it.
        if (editorIntegral && ItemIsKind(SCRIPT, list, position))
            ++position;
        ReadIntegral(computation, list, position, context);
    } else {
        status = ReadSumOrLimit(computation, list, position, context, stop);
    }
    // An empty operand with a variable is kept, as in an integral of nothing but dx.
    if (m_operand->IsEmpty() && !m_variable)
        return BIGOP_STATUS_DISCARD;
    // The bound variable is a plain letter, whatever i, j and e stand for elsewhere.
    if (m_variable && m_variable->GetKind() == EXPR_SYMBOL) {
        // The flags belong to the reader shared through the context and are not set back here, so
        // a sum over i can also affect what is read after it. A scripted variable leaves them
        // alone.
        const uint16_t code = static_cast<CExprSymbol*>(m_variable)->GetCode();
        if (code == 'i')
            context.Reader().IIsImaginary = false;
        else if (code == 'j')
            context.Reader().JIsImaginary = false;
        else if (code == 'e')
            context.Reader().EIsEuler = false;
    }
    return status;
}

void CExprBigOp::ReadIntegral(CComputation* computation, CObjectList& list, int& position,
                              CConversionContext& context) {
    // A node left from an earlier read would be mistaken for this integral's variable, so it is
    // cleared before the integrand is read.
    context.Reader().ReadAheadNode.reset();
    m_operand->SetKind(ROW_INTEGRAND);
    m_operand->ReadEditorList(computation, list, position, context, READ_STOP_TERM_SIGN);
    if (context.Reader().ReadAheadNode)
        SetOwnedVariable(std::move(context.Reader().ReadAheadNode));
    // Other operations accept an integral without a variable; integration has to find one or fail.
    if (context.GetOperationId() != BIGOP_OPERATION_INTEGRATE || context.IsFailed())
        return;
    if (!m_variable && !context.Reader().BareFunctionName) {
        // The found node still belongs to the operand, so a clone is altered instead. If x² is
        // found in an integrand without a differential, the copy loses its exponent and x becomes
        // the variable, while the operand keeps x².
        if (CExprNode* found = m_operand->Find(computation, nullptr, 65535)) {
            std::unique_ptr<CExprNode> copy(found->Clone(computation));
            if (copy->GetKind() == EXPR_SCRIPTED_SYMBOL)
                static_cast<CExprScriptedSymbol&>(*copy).TakeSuperscript();
            SetOwnedVariable(std::move(copy));
        }
    }
    if (!m_variable)
        context.Fail(MSG_INTEGRAL_VARIABLE);
}

int CExprBigOp::ReadSumOrLimit(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               int stop) {
    const bool limit = IsLimit();
    const CExprNode* first = m_lower && !m_lower->IsEmpty() ? m_lower->Child(1) : nullptr;
    const bool qualifies = BigOpQualifiesAsVariable(first);
    // A lone variable below and nothing above, as in a sum over k, names the variable without
    // giving bounds.
    const bool bare = !m_upper && qualifies && m_lower->ChildCount() == 1;
    // For a limit, x → 0 is enough; a sum or product also needs an upper limit. With k = 1 below
    // and nothing above, the lower row stays whole and no variable is taken.
    const bool equation =
        qualifies && m_lower->ChildCount() > 1 && BigOpIsRelationSign(*m_lower, limit) && (limit || m_upper);
    // Two of the outer stops are handed down, so that an operator nested in an integrand ends
    // where the enclosing read has to end. Any other stop is replaced by the operand's own.
    const int status = m_operand->ReadEditorList(
        computation, list, position, context,
        stop == READ_STOP_TERM_SIGN || stop == READ_STOP_SINGLE_DIFFERENTIAL ? stop : READ_STOP_OPERAND_TERM);
    BigOpUnwrapSingleFence(*m_operand, computation);
    if (context.IsFailed())
        return status;
    if (bare || equation) {
        std::unique_ptr<CExprNode> variable;
        // A bare bound leaves an empty row, which is dropped. An equation has at least two items,
        // so its row survives and the sign is then child 1.
        m_lower->RemoveChild(1, &variable);
        SetOwnedVariable(std::move(variable));
        if (m_lower->IsEmpty())
            m_lower.reset();
        if (equation) {
            m_lower->RemoveChild(1);
            if (m_lower->IsEmpty()) {
                context.Fail(MSG_LIMIT_WITHOUT_POINT);
                return status;
            }
        }
        // The variable and the arrow are gone by now, so a + or - at the end of the row belongs to
        // the point.
        if (limit && m_lower)
            m_operatorCode = TakeLimitDirection(*m_lower);
    } else if (!m_lower && !context.Reader().BareFunctionName) {
        // The variable is borrowed here, not cloned: it is valid as long as the operand keeps that
        // node.
        m_variable = m_operand->Find(computation, nullptr, 65535);
    }
    // An upper limit may be written out as k = n too. Removing child 1 twice takes k and then the
    // sign, which leaves n.
    if (m_upper && m_upper->ChildCount() > 1 && BigOpIsRelationSign(*m_upper, limit)) {
        m_upper->RemoveChild(1);
        m_upper->RemoveChild(1);
    }
    if (m_variable && m_variable->GetKind() == EXPR_SYMBOL)
        m_operand->ForEachA(*m_variable);
    return status;
}

uint16_t CExprBigOp::TakeLimitDirection(CExprRow& point) {
    const unsigned last = point.ChildCount();
    CExprNode* node = point.Child(last);
    if (!node)
        return OPERATOR_LIMIT;
    const CExprNode* candidate = nullptr;
    if (node->GetKind() == EXPR_SYMBOL) {
        candidate = node;
    } else if (node->GetKind() == EXPR_SCRIPT) {
        // A script counts when it is one lone symbol, so 0 with a raised + gives a side but 0 with
        // the exponent +1 does not.
        for (unsigned i = 1; i <= 2 && !candidate; ++i) {
            const CExprNode* script = node->Child(i);
            if (script && script->ChildCount() == 1 && script->Child(1) && script->Child(1)->GetKind() == EXPR_SYMBOL)
                candidate = script->Child(1);
        }
    }
    uint16_t direction = OPERATOR_LIMIT;
    if (IsSymbolCode(candidate, '+'))
        direction = OPERATOR_LIMIT_RIGHT;
    else if (IsSymbolCode(candidate, '-'))
        direction = OPERATOR_LIMIT_LEFT;
    if (direction == OPERATOR_LIMIT)
        return direction;
    if (node->GetKind() == EXPR_SYMBOL) {
        point.RemoveChild(last);
    } else {
        // The base is taken out before its script node is replaced, so the 0 of a scripted 0+
        // remains as the point.
        std::unique_ptr<CExprNode> base = static_cast<CExprScript&>(*node).TakeBase();
        point.ReplaceChild(base, last);
    }
    return direction;
}
