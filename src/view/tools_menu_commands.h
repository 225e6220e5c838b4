#pragma once

#include "view/menu_commands.h"

// The Tools menu's commands that the view runs: the spelling check, the substitutions and the request panel.
class CToolsMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::TOOLS;
    using CMenuCommands::CMenuCommands;

    // Checks the document, or the selection, word by word with the user (view_spell_check.cpp).
    void SpellCheck(unsigned command);
    void AutoSubstitution(unsigned command);
    void RequestPanel(unsigned command);
};
