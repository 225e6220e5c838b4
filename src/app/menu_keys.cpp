#include "app/menu_keys.h"

#include "editing/action_codes.h"
#include "editing/key_map.h"
#include "foundation/command_ids.h"

namespace {

// The menu commands that an editor action does as well: the action sends the message that the command's handler
// acts on.
struct CommandAction {
    unsigned command;
    int action;
};
constexpr CommandAction kCommandActions[] = {
    {ID_FILE_NEW, ACT_FILE_NEW}, {ID_FILE_OPEN, ACT_FILE_OPEN}, {ID_FILE_SAVE, ACT_FILE_SAVE},
    {ID_APP_EXIT, ACT_APP_EXIT}, {ID_EDIT_UNDO, ACT_EDIT_UNDO}, {ID_EDIT_CUT, ACT_CUT},
    {ID_EDIT_COPY, ACT_COPY},    {ID_EDIT_PASTE, ACT_PASTE},
};

} // namespace

CCharString MenuKeyName(const CKeyMap& keys, unsigned command) {
    for (const CommandAction& row : kCommandActions) {
        int key = 0;
        int modifiers = 0;
        if (row.command == command && keys.FindDefaultKey(row.action, key, modifiers))
            return KeyStrokeName(key, modifiers);
    }
    return CCharString();
}
