#pragma once

#include "view/menu_commands.h"

#include <cstdint>

// The View menu's commands: the display flags and the zoom; and the display options and the headings, which the
// menu does not hold.
class CViewMenuCommands : public CMenuCommands {
public:
    static constexpr CommandMenu kMenu = CommandMenu::VIEW;
    using CMenuCommands::CMenuCommands;

    // Toggles the display flag of the command: bit n for ID_VIEW_INVISIBLE_OBJECTS + n.
    void ToggleDisplayFlag(unsigned command);
    void Zoom100(unsigned command);
    void Zoom200(unsigned command);
    // The zoom dialog, within the view's limits.
    void ChooseZoom(unsigned command);
    // The display options changed: the editor lays the document out again.
    void DisplayOptionsChanged(unsigned command);
    void PreviousHeading(unsigned command);
    void NextHeading(unsigned command);

private:
    // Runs the editor action when the bit of the application's heading value is set.
    void RunHeadingAction(int32_t bit, int action);
};
