#pragma once

#include "view/compute_menu_commands.h"
#include "view/edit_menu_commands.h"
#include "view/file_menu_commands.h"
#include "view/format_menu_commands.h"
#include "view/insert_menu_commands.h"
#include "view/menu_commands.h"
#include "view/tools_menu_commands.h"
#include "view/typeset_menu_commands.h"
#include "view/view_menu_commands.h"

// The view's handler objects of its menus' commands, one for each menu, found by the menu a registry row names.
struct CMenuCommandSet {
    explicit CMenuCommandSet(CTesvikView& view);

    CMenuCommands& Of(CommandMenu menu);
    const CMenuCommands& Of(CommandMenu menu) const;

    CFileMenuCommands file;
    CEditMenuCommands edit;
    CInsertMenuCommands insert;
    CViewMenuCommands view;
    CFormatMenuCommands format;
    CToolsMenuCommands tools;
    CComputeMenuCommands compute;
    CTypesetMenuCommands typeset;
};
