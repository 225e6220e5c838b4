#pragma once

#include "view/menu_commands.h"

// The Edit menu's commands that the view runs (the rest build their own command message), the drag's drop
// commands and the context menu key.
class CEditMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::EDIT;
    using CMenuCommands::CMenuCommands;

    void CopyPicture(unsigned command);
    void Paste(unsigned command);
    void PasteSpecial(unsigned command);
    void Find(unsigned command);
    void Replace(unsigned command);
    // The marker chosen in its dialog is followed.
    void GoToMarker(unsigned command);
    // The caret goes to the paragraph chosen in its dialog.
    void GoToParagraph(unsigned command);
    // The context menu at the caret.
    void ContextMenu(unsigned command);
};
