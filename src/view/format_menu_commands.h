#pragma once

#include "view/menu_commands.h"

// The Format menu's commands that the view runs: the tag chooser and the function keys, over the document's styles.
class CFormatMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::FORMAT;
    using CMenuCommands::CMenuCommands;

    void ApplyTag(unsigned command);
    void FunctionKeys(unsigned command);
    bool CanApplyTag(unsigned command) const;
    bool CanSetFunctionKeys(unsigned command) const;
};
