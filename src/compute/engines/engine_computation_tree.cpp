// Reading a computation's input into its expression tree, what the reading found, and the definitions that are
// stored without the engine.
#include "compute/engines/computation_session.h"
#include "compute/engines/definition_record.h"
#include "compute/engines/engine_computation.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"

namespace {

constexpr uint16_t kRingOperator = 0x2218;
// The record values of a single name stored without the engine.
constexpr int kKeptProcValue = 0;
constexpr int kKeptAuxValue = 120;

bool IsDefinitionHead(const CExprNode* node) {
    return node &&
           (node->GetKind() == EXPR_APPLY || node->GetKind() == EXPR_SYMBOL || node->GetKind() == EXPR_SCRIPTED_SYMBOL);
}

bool HasTopLevelRing(const CExprRow& row) {
    for (const CExprCell* cell = row.FirstCell(); cell; cell = cell->next.get()) {
        if (cell->node && cell->node->GetKind() == EXPR_SYMBOL &&
            static_cast<const CExprSymbol&>(*cell->node).GetCode() == kRingOperator)
            return true;
    }
    return false;
}

std::string LatexOf(const CResourceCatalog* keywords, CObjectList& list) {
    CByteBuffer out;
    CTexWriterState state(keywords);
    list.WriteLatex(out, state, nullptr, nullptr);
    return "$" + std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()) + "$";
}

} // namespace

bool CEngineComputation::BuildTree(CObjectList& list) {
    m_unknowns = std::make_unique<CExprRow>(ROW_TOP);
    m_independents = std::make_unique<CExprRow>(ROW_TOP);
    ConversionOptions options = PassOptions();
    options.ChosenVariable = m_variableNode.get();
    options.BesselNames = m_session.GetUserSetting(CCasSession::OPTION_BESSEL_LETTERS, m_target) != 0;
    m_findings = std::make_unique<CConversionContext>(this, options);
    CConversionContext& context = *m_findings;
    context.SetOperationId(m_operation);
    if (m_operation == OP_RECURSION)
        m_askVariables = false;
    if (m_odeVariable && m_operation >= OP_ODE_FIRST && m_operation <= OP_ODE_LAST) {
        m_independents->InsertChild(std::move(m_odeVariable), 1, this);
        context.Ode().IndependentCount = 1;
        m_askVariables = false;
    }
    context.Ode().Unknowns = m_unknowns.get();
    context.Ode().Independents = m_independents.get();
    // Without a variable given, the readers look for the independent variable in the equations.
    context.Ode().IndependentOpen = context.Ode().IndependentCount == 0;
    const bool jForI = m_session.GetUserSetting(CCasSession::OPTION_IMAGINARY_J, m_target) != 0;
    context.Reader().IIsImaginary = !jForI;
    context.Reader().JIsImaginary = jForI;

    // A definition in one fence is read from the fence's content; it keeps its text as the user wrote it.
    CObjectList* source = &list;
    if (m_operation == OP_DEFINE && list.GetChildCount() == 1 && list.GetChild(1)->GetKind() == FENCE &&
        list.GetChild(1)->GetBodyList())
        source = list.GetChild(1)->GetBodyList();
    const std::string definitionText = m_operation == OP_DEFINE ? LatexOf(context.Keywords(), *source) : std::string();
    m_input = ReadEditorMath(this, *source, context);

    // A selection that is one pair of parentheses computes on its content; any other fence (bars, floor, a set)
    // means something and stays.
    if (m_input->ChildCount() == 1 && m_input->Child(1)->GetKind() == EXPR_FENCE) {
        auto& fence = static_cast<CExprFence&>(*m_input->Child(1));
        if (fence.IsParentheses() && fence.GetContent()) {
            std::unique_ptr<CExprRow> content = fence.TakeContent();
            content->SetKind(ROW_INPUT);
            m_input = std::move(content);
        }
    }
    if (m_operation == OP_ODE_NUMERIC)
        context.CheckOdeVariables();
    m_failed = m_failed || context.IsFailed();
    if (m_failed)
        return false;
    KeepFindings(context);
    if (m_operation == OP_DEFINE)
        HandleDefinition(definitionText);
    return !m_failed;
}

void CEngineComputation::KeepFindings(const CConversionContext& reading) {
    m_hasImaginaryUnit = (reading.Reader().IIsImaginary && reading.Reader().IMet) ||
                         (reading.Reader().JIsImaginary && reading.Reader().JMet);
    m_unitsInput = reading.Reader().UnitTemperature;
    m_noFreeVariable = !m_input->Find(this, nullptr, 65535);
    if (reading.Ode().UnknownCount != 0 && m_askVariables)
        m_askVariables = reading.Ode().IndependentOpen;
}

void CEngineComputation::HandleDefinition(const std::string& latex) {
    m_session.SetLastDefinitionText(latex);
    const CExprNode* head = m_input->Child(1);
    if (!IsDefinitionHead(head)) {
        // A refused left side is not stored in any form.
        ShowMessage(m_session.GetMessageService(), 1, MSG_NOT_COMPUTABLE);
        m_session.ForgetLastDefinition();
        m_failed = true;
        return;
    }
    if (HasTopLevelRing(*m_input)) {
        m_session.SetLastDefinitionKind(1);
        return;
    }
    const char* takenName = m_session.GetLastDefinitionName();
    if (m_findings->Reader().TrailingDefinition && takenName && *takenName) {
        // The reader took the whole definition over: it is stored as it stands, and nothing goes to the engine.
        const std::string name(takenName);
        m_session.StoreDefinition(name, DEFINITION_KIND_TAKEN_OVER, latex, m_session.GetDefinitionStyle(), 0, 0,
                                  m_documentId, false);
        m_session.SetDefinitionStyle(0);
        m_session.ForgetLastDefinition();
        m_failed = true;
        return;
    }
    if (m_input->ChildCount() != 1)
        return;
    // A name alone is stored at once, under its Maple form, without the engine.
    CExprNode* name = m_input->Child(1);
    CConversionContext writing(this, PassOptions());
    CByteBuffer written;
    name->Write(written, writing, CExprWriter::Maple());
    const std::string key(reinterpret_cast<const char*>(written.GetData()), written.GetLength());
    if (!writing.IsFailed() && !key.empty())
        m_session.StoreDefinition(key, DEFINITION_KIND_KEPT, latex, m_session.GetDefinitionStyle(), kKeptProcValue,
                                  kKeptAuxValue, m_documentId, false);
    m_session.SetDefinitionStyle(0);
    m_session.ForgetLastDefinition();
    m_failed = true;
}
