#pragma once

#include "view/menu_commands.h"

// The Typeset menu's commands that the view runs: the document's preamble and bibliography mode, whose change marks
// the document modified (the Tools menu offers the preamble too).
class CTypesetMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::TYPESET;
    using CMenuCommands::CMenuCommands;

    void Preamble(unsigned command);
    void BibliographyMode(unsigned command);
    bool CanEditPreamble(unsigned command) const;
    bool CanChooseBibliographyMode(unsigned command) const;
};
