/*
 * Builds each menu's handler over the same view and picks one by its menu value.
 */
#include "view/menu_command_set.h"

CMenuCommandSet::CMenuCommandSet(CTesvikView& owner)
    : file(owner), edit(owner), insert(owner), view(owner), format(owner), tools(owner), compute(owner),
      typeset(owner) {}

// Reuses the const lookup; the cast removes only the const added here, as this overload runs on a
// non-const set.
CMenuCommands& CMenuCommandSet::Of(CommandMenu menu) {
    return const_cast<CMenuCommands&>(static_cast<const CMenuCommandSet&>(*this).Of(menu));
}

const CMenuCommands& CMenuCommandSet::Of(CommandMenu menu) const {
    switch (menu) {
    case CommandMenu::FILE:
        return file;
    case CommandMenu::EDIT:
        return edit;
    case CommandMenu::INSERT:
        return insert;
    case CommandMenu::VIEW:
        return view;
    case CommandMenu::FORMAT:
        return format;
    case CommandMenu::TOOLS:
        return tools;
    case CommandMenu::COMPUTE:
        return compute;
    // Leaves the switch for the final return, which also gives a value outside the enumerators a
    // handler.
    case CommandMenu::TYPESET:
        break;
    }
    return typeset;
}
