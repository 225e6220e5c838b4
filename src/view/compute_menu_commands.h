#pragma once

#include "view/menu_commands.h"

// The compute menu's commands: the document's computation settings, and the commands after them, which the
// installed compute dialogs serve.
class CComputeMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::COMPUTE;
    using CMenuCommands::CMenuCommands;

    void DocumentSettings(unsigned command);
    bool CanChangeDocumentSettings(unsigned command) const;
    void Run(unsigned command);
    bool Serves(unsigned command) const;
};
