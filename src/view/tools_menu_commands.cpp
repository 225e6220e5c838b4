/*
 * Forwards two menu commands to their dialog openers, ignoring the command number each receives.
 */
#include "view/tools_menu_commands.h"

#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CToolsMenuCommands::AutoSubstitution(unsigned) {
    m_view.Dialogs().OnAutoSubst();
}

void CToolsMenuCommands::RequestPanel(unsigned) {
    InstalledDialog<PanePanelDialog>()(m_view);
}
