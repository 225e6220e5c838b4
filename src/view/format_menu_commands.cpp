/*
 * Runs two Format menu commands on the view. Each command has a Can function, which needs its
 * dialog installed and a style table present; FunctionKeys dereferences that table, so
 * CanSetFunctionKeys must hold first.
 */
#include "view/format_menu_commands.h"

#include "storage/style_table.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

void CFormatMenuCommands::ApplyTag(unsigned) {
    m_view.ChooseTag();
}

void CFormatMenuCommands::FunctionKeys(unsigned) {
    InstalledDialog<FunctionKeysDialog>()(*m_view.GetSource().styles, m_view);
}

bool CFormatMenuCommands::CanApplyTag(unsigned command) const {
    return Installed<TagChooserDialog>(command) && m_view.GetSource().styles;
}

bool CFormatMenuCommands::CanSetFunctionKeys(unsigned command) const {
    return Installed<FunctionKeysDialog>(command) && m_view.GetSource().styles;
}
