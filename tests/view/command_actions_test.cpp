#include "editing/action_codes.h"
#include "editing/key_map.h"
#include "foundation/command_ids.h"
#include "view/command_registry.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

// The commands whose rows name an editor action, by action, in the order of the rows.
std::map<int, std::vector<unsigned>> CommandsByAction() {
    std::map<int, std::vector<unsigned>> commands;
    for (const CCommandRow& row : CommandRows()) {
        if (row.action != 0)
            commands[row.action].push_back(row.id);
    }
    return commands;
}

} // namespace

// Keys, menus and automation name an action by one command: every action the built-in keyboard binds, with a single
// key, a function key's tag or the second key of a sequence, is the action of one row.
TEST(CommandActions, EveryActionOfTheDefaultKeyMapIsTheActionOfOneRow) {
    // Automation's Expand runs the evaluate action as well; the menu's Expand sends its own operation.
    const std::map<int, std::vector<unsigned>> shared = {{ACT_EVALUATE, {ID_COMPUTE_EVALUATE, ID_COMPUTE_EXPAND}}};
    const std::map<int, std::vector<unsigned>> commands = CommandsByAction();
    std::set<int> actions;
    const CKeyMap keys;
    keys.ForEachAction([&actions](int action) { actions.insert(action); });
    EXPECT_TRUE(actions.contains(ACT_FKEY_TAG)) << "the function keys' tags";
    EXPECT_TRUE(actions.contains(ACT_INSERT_TEX_CHAR)) << "the second keys of the sequences";
    EXPECT_GE(actions.size(), 77U);
    for (const int action : actions) {
        const auto found = commands.find(action);
        if (found == commands.end()) {
            ADD_FAILURE() << "action " << action << " is no row's";
            continue;
        }
        const auto exception = shared.find(action);
        if (exception != shared.end()) {
            EXPECT_EQ(found->second, exception->second) << "action " << action;
            continue;
        }
        EXPECT_EQ(found->second.size(), 1U) << "action " << action << " is the action of " << found->second.size()
                                            << " rows, the first " << CommandName(found->second.front());
    }
}
