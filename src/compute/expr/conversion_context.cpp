/*
 * Carries the state that one conversion shares between its steps: the failure mark, the generic
 * operands, the variables of a differential equation and the packages its output needs. Unknowns
 * and independent variables sit in two rows with separate counts, and adding to one may remove
 * from the other. While IndependentOpen is set, the independent variable is still undecided;
 * SetIndependentVariable or CheckOdeVariables settles it. The remaining functions look at
 * neighbouring document items or help the writers with their output.
 */
#include "compute/expr/conversion_context.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

namespace {

constexpr uint16_t PARTIAL_SIGN = 0x2202;
constexpr unsigned BREAK_LEAVES = 30;

// AddUnknown fails the conversion for any other kind, so callers that walk mixed content test this
// first.
bool IsUnknownKind(const CExprNode& node) {
    const int32_t kind = node.GetKind();
    return kind == EXPR_SYMBOL || kind == EXPR_APPLY || kind == EXPR_SCRIPTED_SYMBOL;
}

bool IsSymbolKind(const CExprNode* node) {
    return node && (node->GetKind() == EXPR_SYMBOL || node->GetKind() == EXPR_SCRIPTED_SYMBOL);
}

uint16_t CodeOf(const CExprNode* node) {
    // A scripted symbol is read through CExprSymbol as well, so the code compared is that of the
    // symbol without regard to its scripts.
    return IsSymbolKind(node) ? static_cast<const CExprSymbol*>(node)->GetCode() : 0;
}

// Items count from 1. An index outside the list gives null, which lets callers ask for a neighbour
// without checking the bounds.
CDocObject* ItemAt(CObjectList& list, int i) {
    return i >= 1 && i <= list.GetChildCount() ? list.GetChild(i) : nullptr;
}

} // namespace

CConversionContext::CConversionContext(CComputation* computation, const ConversionOptions& options)
    : m_computation(computation), m_options(options) {}

CConversionContext::~CConversionContext() = default;

const CResourceCatalog* CConversionContext::Keywords() const {
    return KeywordCatalogOf(AppServicesOf(Session()));
}

// Shows the message and marks the conversion as failed, but does not stop it: the calling code
// runs on unless it returns itself. ShowRefusal shows the message without the mark.
void CConversionContext::Fail(unsigned message) {
    ShowRefusal(message);
    m_failed = true;
}

void CConversionContext::ShowRefusal(unsigned message) const {
    ShowMessage(m_options.Messages, 1, message);
}

void CConversionContext::AddGenericOperand(std::unique_ptr<CExprNode> node) {
    if (!node)
        return;
    if (!m_genericOperands)
        m_genericOperands = std::make_unique<CExprRow>(ROW_TOP);
    // An operand equal to a stored one is dropped and destroyed with the parameter, so each
    // distinct operand keeps the one index it got first.
    for (const CExprCell* cell = m_genericOperands->FirstCell(); cell; cell = cell->next.get()) {
        if (cell->node && cell->node->Equals(*node))
            return;
    }
    // Raised before the insertion because the count is also the 1-based position of the new last
    // child.
    ++m_genericOperandCount;
    m_genericOperands->InsertChild(std::move(node), m_genericOperandCount, m_computation);
}

// Gives the 1-based index of the equal operand, or 0 when there is none or nothing has been stored
// yet.
unsigned CConversionContext::FindGenericOperand(const CExprNode& node) const {
    unsigned found = 0;
    unsigned index = 0;
    for (const CExprCell* cell = m_genericOperands ? m_genericOperands->FirstCell() : nullptr; cell;
         cell = cell->next.get()) {
        ++index;
        if (cell->node && node.Equals(*cell->node))
            found = index;
    }
    return found;
}

bool CConversionContext::IsOdeOperation() const {
    return m_operationId >= OPERATION_ODE_FIRST && m_operationId <= OPERATION_ODE_LAST;
}

void CConversionContext::AddUnknown(const CExprNode& node) {
    if (!IsUnknownKind(node)) {
        Fail(MSG_NOT_COMPUTABLE);
        return;
    }
    // Once the independent variable is settled it cannot become an unknown as well; while it is
    // still open, the unknown wins and is taken out of the independents below.
    if (!m_ode.IndependentOpen && m_ode.Independents) {
        if (const CExprNode* independent = m_ode.Independents->Child(1); independent && node.Equals(*independent))
            return;
    }
    if (!m_ode.Unknowns)
        return;
    for (unsigned i = 1; i <= m_ode.UnknownCount; ++i) {
        if (const CExprNode* entry = m_ode.Unknowns->Child(i); entry && node.Equals(*entry))
            return;
    }
    ++m_ode.UnknownCount;
    m_ode.Unknowns->InsertChild(std::unique_ptr<CExprNode>(node.Clone(m_computation)), m_ode.UnknownCount,
                                m_computation);
    // After a removal the index stays put, because the next child moves into the gap. With
    // independents x and t and the new unknown x, child 1 is removed and the following pass looks
    // at t, again as child 1.
    for (unsigned i = 1; m_ode.Independents && i <= m_ode.IndependentCount;) {
        if (const CExprNode* entry = m_ode.Independents->Child(i); entry && node.Equals(*entry)) {
            m_ode.Independents->RemoveChild(i);
            --m_ode.IndependentCount;
        } else {
            ++i;
        }
    }
}

// Collects the unknowns from a list of terms, going into the first child of a fence. For x, y and
// a fenced row of z and w it adds all four; children of other kinds, such as numbers, are passed
// over without a failure.
void CConversionContext::AddUnknownsIn(const CExprNode& node) {
    for (unsigned i = 1; i <= node.ChildCount(); ++i) {
        const CExprNode* child = node.Child(i);
        if (!child)
            continue;
        // The signs between the terms are no unknowns.
        if (child->GetKind() == EXPR_SYMBOL && !IsOperandSymbol(child))
            continue;
        if (IsUnknownKind(*child))
            AddUnknown(*child);
        else if (child->GetKind() == EXPR_FENCE && child->Child(1))
            AddUnknownsIn(*child->Child(1));
    }
}

// Unlike AddUnknown, this ignores a node of the wrong kind instead of failing, and it leaves the
// independents untouched.
void CConversionContext::AddUnknownApplication(const CExprNode& node) {
    if (node.GetKind() != EXPR_APPLY || !m_ode.Unknowns || IsUnknown(node))
        return;
    ++m_ode.UnknownCount;
    m_ode.Unknowns->InsertChild(std::unique_ptr<CExprNode>(node.Clone(m_computation)), m_ode.UnknownCount,
                                m_computation);
}

bool CConversionContext::IsUnknown(const CExprNode& node) const {
    for (const CExprCell* cell = m_ode.Unknowns ? m_ode.Unknowns->FirstCell() : nullptr; cell;
         cell = cell->next.get()) {
        if (cell->node && node.Equals(*cell->node))
            return true;
    }
    return false;
}

CExprNode* CConversionContext::GetUnknown(unsigned i) const {
    return m_ode.Unknowns ? m_ode.Unknowns->Child(i) : nullptr;
}

CExprNode* CConversionContext::GetIndependentVariable() const {
    return m_ode.Independents ? m_ode.Independents->Child(1) : nullptr;
}

// Takes the variable a derivative is formed by. Outside a system the first one settles the
// independent variable, and later ones must have the same code: after x, another x passes and t
// fails the conversion.
void CConversionContext::SetIndependentVariable(const CExprNode& node) {
    if (!IsSymbolKind(&node)) {
        Fail(MSG_DERIVATIVE_VARIABLE);
        return;
    }
    const uint16_t code = CodeOf(&node);
    if (code == PARTIAL_SIGN)
        return;
    // A system may collect several candidates, so here nothing is settled and no unknown is
    // removed.
    if (m_operationId == OPERATION_ODE_SYSTEM) {
        AddIndependentVariable(node);
        return;
    }
    // The variable leaves the unknowns before IndependentOpen is looked at, so this also happens
    // when the independent variable was settled earlier.
    for (unsigned i = 1; m_ode.Unknowns && i <= m_ode.UnknownCount;) {
        if (const CExprNode* entry = m_ode.Unknowns->Child(i); entry && node.Equals(*entry)) {
            m_ode.Unknowns->RemoveChild(i);
            --m_ode.UnknownCount;
        } else {
            ++i;
        }
    }
    if (m_ode.IndependentOpen) {
        if (!m_ode.Independents)
            return;
        // Candidates gathered while the choice was open give way to this one. The loop also ends
        // if a removal fails, and the count is then set outright.
        while (m_ode.IndependentCount != 0 && m_ode.Independents->RemoveChild(1))
            --m_ode.IndependentCount;
        m_ode.Independents->InsertChild(static_cast<const CExprSymbol&>(node).PlainCopy(), 1, m_computation);
        m_ode.IndependentCount = 1;
        m_ode.IndependentOpen = false;
    } else if (code != CodeOf(GetIndependentVariable()) || !GetIndependentVariable()) {
        Fail(MSG_DERIVATIVE_VARIABLES_DIFFER);
    }
}

// Adds a candidate while the choice is open. In contrast to SetIndependentVariable, a symbol
// already among the unknowns stays there and is not added.
void CConversionContext::AddIndependentVariable(const CExprNode& node) {
    if (!IsSymbolKind(&node) || !m_ode.IndependentOpen || !m_ode.Independents)
        return;
    const uint16_t code = CodeOf(&node);
    // Both rows are searched by symbol code, and a row that is not there is skipped.
    for (const CExprRow* list :
         {static_cast<const CExprRow*>(m_ode.Independents), static_cast<const CExprRow*>(m_ode.Unknowns)}) {
        for (const CExprCell* cell = list ? list->FirstCell() : nullptr; cell; cell = cell->next.get()) {
            if (IsSymbolKind(cell->node.get()) && CodeOf(cell->node.get()) == code)
                return;
        }
    }
    ++m_ode.IndependentCount;
    m_ode.Independents->InsertChild(static_cast<const CExprSymbol&>(node).PlainCopy(), m_ode.IndependentCount,
                                    m_computation);
}

// Settles the independent variable before an equation is solved; true means it is still undecided.
// Other operations get the current state back unchanged. More than one independent variable fails
// the conversion although the result is false, so the result alone does not show success.
bool CConversionContext::CheckOdeVariables() {
    if (m_operationId != OPERATION_ODE_SOLVE)
        return m_ode.IndependentOpen;
    m_ode.IndependentOpen = false;
    if (m_ode.IndependentCount == 0) {
        // With no independent variable found, t is assumed unless it is itself an unknown. For the
        // unknown y, t is inserted; for the unknowns y and t the choice is reopened and the
        // conversion fails.
        auto t = std::make_unique<CExprSymbol>(static_cast<uint16_t>('t'));
        for (unsigned i = 1; i <= m_ode.UnknownCount; ++i) {
            if (const CExprNode* entry = GetUnknown(i); entry && t->Equals(*entry))
                m_ode.IndependentOpen = true;
        }
        if (!m_ode.IndependentOpen && m_ode.Independents)
            m_ode.Independents->InsertChild(std::move(t), 1, m_computation);
    }
    if (m_ode.IndependentCount > 1 || m_ode.IndependentOpen)
        Fail(MSG_NOT_COMPUTABLE);
    return m_ode.IndependentOpen;
}

void CConversionContext::WriteIndependentVariable(CByteBuffer& out, const CExprWriter& writer) {
    if (CExprNode* variable = GetIndependentVariable())
        variable->Write(out, *this, writer);
}

bool CConversionContext::IsSpecialFunctionLetter(uint16_t code, CObjectList& list, int index) const {
    // Capital gamma and small zeta count wherever they stand. The four Bessel letters need the
    // option and a script with a subscript right after them, so a lone J remains an ordinary name.
    if (code == 0x0393 || code == 0x03B6)
        return true;
    if (!m_options.BesselNames || (code != 'I' && code != 'J' && code != 'K' && code != 'Y'))
        return false;
    CDocObject* next = index < list.GetChildCount() ? ItemAt(list, index + 1) : nullptr;
    return next && next->GetKind() == SCRIPT && next->GetSubscriptList();
}

// Tells whether the argument of a special function stops at this item. The first item of a list
// does not stop it.
bool CConversionContext::EndsSpecialArgument(CObjectList& list, int index) const {
    if (index < 2)
        return false;
    CDocObject* item = ItemAt(list, index);
    if (!item)
        return false;
    CDocObject* next = ItemAt(list, index + 1);
    switch (item->GetKind()) {
    case WORD:
    case SPECCHAR: {
        const uint16_t c = ItemChar(item);
        // A letter or sign stops the argument in three cases: 'e' with a script after it, '/'
        // before a function, and '-' before another '-'.
        if (c == 'e')
            return next && next->GetKind() == SCRIPT;
        if (c == '/')
            return next && next->GetKind() == FUNCTION;
        if (c == '-')
            return next && next->GetKind() == SPECCHAR && ItemChar(next) == '-';
        return false;
    }
    case FUNCTION:
        if (item->GetSubtype() == KEYWORD_UNIT)
            return false;
        [[fallthrough]];
    case OPERATOR:
        // A function or operator right after a function still belongs to it, and so does one after
        // a function with a script: in sin, script, cos the cos does not stop the argument, but in
        // x, cos it does.
        if (ItemIsKind(FUNCTION, list, index - 1))
            return false;
        return !(index > 2 && ItemIsKind(SCRIPT, list, index - 1) && ItemIsKind(FUNCTION, list, index - 2));
    default:
        return false;
    }
}

void CConversionContext::AllowBreak(int role, CByteBuffer& out, unsigned leaves, unsigned& lastBreak) const {
    // The distance is counted from the last break: starting at 0, 30 leaves give none and 31 give
    // one, and the next comes at 62 at the earliest. The caller keeps lastBreak between calls.
    if ((role == ROW_INPUT || m_operationId == OPERATION_BREAK_LINES) && leaves > lastBreak + BREAK_LEAVES) {
        // The blank at the end keeps TeX from reading letters that follow as part of the command.
        out.Append("\\allowbreak ");
        lastBreak = leaves;
    }
}

// A package number out of range is ignored, and asking for the same package again changes nothing,
// so the count below is of distinct packages.
void CConversionContext::NeedPackage(int n) {
    if (n >= 0 && n < PACKAGE_COUNT)
        m_neededPackages[n] = true;
}

bool CConversionContext::IsPackageNeeded(int n) const {
    return n >= 0 && n < PACKAGE_COUNT && m_neededPackages[n];
}

int CConversionContext::CountNeededPackages() const {
    int count = 0;
    for (const bool needed : m_neededPackages)
        count += needed ? 1 : 0;
    return count;
}

bool CConversionContext::IsNotOperatorSymbol(const CExprNode* node) const {
    // True for null and for nodes that are no symbols, since IsOperatorNode is false for both.
    return !IsOperatorNode(node);
}
