#include "view/insert_menu_commands.h"

#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/object_dialog_keys.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CInsertMenuCommands::InsertFence(unsigned) {
    m_view.EditFence(nullptr);
}

void CInsertMenuCommands::InsertBigOperator(unsigned) {
    m_view.EditOperator(nullptr);
}

void CInsertMenuCommands::InsertMatrix(unsigned) {
    m_view.InsertMatrix(nullptr);
}

void CInsertMenuCommands::InsertTable(unsigned) {
    m_view.InsertTable(nullptr);
}

void CInsertMenuCommands::InsertFunction(unsigned) {
    m_view.EditFunction(nullptr);
}

void CInsertMenuCommands::InsertFunctionPanel(unsigned) {
    m_view.ShowFunctionBar(nullptr);
}

void CInsertMenuCommands::InsertHorizontalSpace(unsigned) {
    m_view.EditHorizontalSpace(nullptr);
}

void CInsertMenuCommands::InsertVerticalSpace(unsigned) {
    m_view.EditVerticalSpace(nullptr);
}

void CInsertMenuCommands::InsertRule(unsigned) {
    m_view.EditRuleSpace(nullptr);
}

void CInsertMenuCommands::InsertBreak(unsigned) {
    m_view.EditBreakSpace(nullptr);
}

void CInsertMenuCommands::InsertGeneralizedFraction(unsigned) {
    m_view.EditGeneralizedFraction(nullptr);
}

void CInsertMenuCommands::InsertLabel(unsigned) {
    m_view.EditLabel(nullptr);
}

void CInsertMenuCommands::InsertDecoration(unsigned) {
    m_view.EditDecoration(nullptr);
}

void CInsertMenuCommands::InsertTexCommand(unsigned) {
    m_view.EditTexCommandField(nullptr);
}

void CInsertMenuCommands::InsertFormula(unsigned) {
    m_view.EditFormula(nullptr);
}

void CInsertMenuCommands::InsertLink(unsigned) {
    m_view.EditTexLink(nullptr);
}

void CInsertMenuCommands::InsertExternalCall(unsigned) {
    m_view.EditExtCall(nullptr);
}

void CInsertMenuCommands::InsertKeyField(unsigned) {
    m_view.EditKeyField(nullptr);
}

void CInsertMenuCommands::InsertIndexEntry(unsigned) {
    m_view.EditIndexEntry(nullptr);
}

void CInsertMenuCommands::InsertKeyOptionField(unsigned) {
    m_view.EditKeyOptionField(nullptr);
}

void CInsertMenuCommands::InsertCitation(unsigned) {
    m_view.EditKeyPairField(nullptr);
}

void CInsertMenuCommands::InsertTexButton(unsigned) {
    m_view.EditTexButton(nullptr);
}

bool CInsertMenuCommands::CanInsertCitation(unsigned command) const {
    return Installed<KeyPairDialog>(command) || Installed<KeyFieldDialog>(command);
}

void CInsertMenuCommands::InsertBibliography(unsigned) {
    m_view.EditBibliography(nullptr);
}

void CInsertMenuCommands::InsertSubdocument(unsigned) {
    m_view.EditSubdocuments(nullptr);
}

void CInsertMenuCommands::InsertRows(unsigned) {
    InsertRowsOrColumns(1);
}

void CInsertMenuCommands::InsertColumns(unsigned) {
    InsertRowsOrColumns(0);
}

void CInsertMenuCommands::InsertRowsOrColumns(int mode) {
    CCommandMessage request(CMD_MODIFY_OBJECT, m_view.GetDocumentEngine());
    request.SetUnsigned(1, mode == 1 ? 0u : 1u);
    if (!m_view.ExecuteRequest(request))
        return;
    const unsigned structure = request.GetUnsignedOr(0);
    if (structure == SELECT_MATRIX || structure == SELECT_TABLE)
        InstalledDialog<RowsColumnsDialog>()(mode, request, m_view);
}
