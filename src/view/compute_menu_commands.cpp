/*
 * Runs the compute menu's commands by looking up the installed dialog for each and calling it.
 */
#include "view/compute_menu_commands.h"

#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CComputeMenuCommands::DocumentSettings(unsigned) {
    InstalledDialog<DocumentComputeSettingsSheet>()(*m_view.GetSource().owner);
}

// The owner is tested here because DocumentSettings dereferences it without a check of its own.
bool CComputeMenuCommands::CanChangeDocumentSettings(unsigned command) const {
    return Installed<DocumentComputeSettingsSheet>(command) && m_view.GetSource().owner;
}

void CComputeMenuCommands::Run(unsigned command) {
    InstalledDialog<ComputeCommand>(command)(m_view, command);
}

bool CComputeMenuCommands::Serves(unsigned command) const {
    return static_cast<bool>(InstalledDialog<ComputeCommand>(command));
}
