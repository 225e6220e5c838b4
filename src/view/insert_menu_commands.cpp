/*
 * Answers the Insert menu by calling the view's openers, one for each kind of object. The null
 * passed to an opener means that no request comes with the command. Rows and columns take another
 * path: a request is first executed to learn what structure is there, and only then is a dialog
 * opened with that same request. The unnamed command parameter is ignored by the inserting
 * methods; CanInsertCitation uses it to ask whether a dialog is installed.
 */
#include "view/insert_menu_commands.h"

#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/object_dialog_keys.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CInsertMenuCommands::InsertFence(unsigned) {
    m_view.Openers().EditFence(nullptr);
}

void CInsertMenuCommands::InsertBigOperator(unsigned) {
    m_view.Openers().EditOperator(nullptr);
}

void CInsertMenuCommands::InsertMatrix(unsigned) {
    m_view.Openers().InsertMatrix(nullptr);
}

void CInsertMenuCommands::InsertTable(unsigned) {
    m_view.Openers().InsertTable(nullptr);
}

void CInsertMenuCommands::InsertFunction(unsigned) {
    m_view.Openers().EditFunction(nullptr);
}

void CInsertMenuCommands::InsertFunctionPanel(unsigned) {
    m_view.Openers().ShowFunctionBar(nullptr);
}

void CInsertMenuCommands::InsertHorizontalSpace(unsigned) {
    m_view.Openers().EditHorizontalSpace(nullptr);
}

void CInsertMenuCommands::InsertVerticalSpace(unsigned) {
    m_view.Openers().EditVerticalSpace(nullptr);
}

void CInsertMenuCommands::InsertRule(unsigned) {
    m_view.Openers().EditRuleSpace(nullptr);
}

void CInsertMenuCommands::InsertBreak(unsigned) {
    m_view.Openers().EditBreakSpace(nullptr);
}

void CInsertMenuCommands::InsertGeneralizedFraction(unsigned) {
    m_view.Openers().EditGeneralizedFraction(nullptr);
}

void CInsertMenuCommands::InsertLabel(unsigned) {
    m_view.Openers().EditLabel(nullptr);
}

void CInsertMenuCommands::InsertDecoration(unsigned) {
    m_view.Openers().EditDecoration(nullptr);
}

void CInsertMenuCommands::InsertTexCommand(unsigned) {
    m_view.Openers().EditTexCommandField(nullptr);
}

void CInsertMenuCommands::InsertFormula(unsigned) {
    m_view.Openers().EditFormula(nullptr);
}

void CInsertMenuCommands::InsertLink(unsigned) {
    m_view.Openers().EditTexLink(nullptr);
}

void CInsertMenuCommands::InsertExternalCall(unsigned) {
    m_view.Openers().EditExtCall(nullptr);
}

void CInsertMenuCommands::InsertKeyField(unsigned) {
    m_view.Openers().EditKeyField(nullptr);
}

void CInsertMenuCommands::InsertIndexEntry(unsigned) {
    m_view.Openers().EditIndexEntry(nullptr);
}

void CInsertMenuCommands::InsertKeyOptionField(unsigned) {
    m_view.Openers().EditKeyOptionField(nullptr);
}

void CInsertMenuCommands::InsertCitation(unsigned) {
    m_view.Openers().EditKeyPairField(nullptr);
}

void CInsertMenuCommands::InsertTexButton(unsigned) {
    m_view.Openers().EditTexButton(nullptr);
}

// Either dialog is enough to enable the command; InsertCitation itself calls just the key-pair
// opener and makes no choice here.
bool CInsertMenuCommands::CanInsertCitation(unsigned command) const {
    return Installed<KeyPairDialog>(command) || Installed<KeyFieldDialog>(command);
}

void CInsertMenuCommands::InsertBibliography(unsigned) {
    m_view.Openers().EditBibliography(nullptr);
}

void CInsertMenuCommands::InsertSubdocument(unsigned) {
    m_view.Openers().EditSubdocuments(nullptr);
}

void CInsertMenuCommands::InsertRows(unsigned) {
    InsertRowsOrColumns(1);
}

void CInsertMenuCommands::InsertColumns(unsigned) {
    InsertRowsOrColumns(0);
}

// Runs in two steps: the request goes out through the view, and its answer decides whether the
// dialog appears. A request that fails ends the command without opening anything.
void CInsertMenuCommands::InsertRowsOrColumns(int mode) {
    CCommandMessage request(CMD_MODIFY_OBJECT, m_view.GetDocumentEngine());
    // The request counts the other way round from the mode: rows, mode 1, are sent as 0, and
    // columns, mode 0, as 1. The dialog below still gets the mode itself.
    request.SetUnsigned(1, mode == 1 ? 0u : 1u);
    if (!m_view.ExecuteRequest(request))
        return;
    // Must be read after the request has run. Any structure other than a matrix or a table opens
    // no dialog, and the command ends quietly.
    const unsigned structure = request.GetUnsignedOr(0);
    if (structure == SELECT_MATRIX || structure == SELECT_TABLE)
        InstalledDialog<RowsColumnsDialog>()(mode, request, m_view);
}
