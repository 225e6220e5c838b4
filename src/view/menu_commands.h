#pragma once

#include "app/dialog_registry.h"

#include <cstdint>
#include <type_traits>

class CTesvikView;

// The menus whose commands the view runs, each through a handler object of its own; the command registry's rows
// name the menu and the member that does a command's work.
enum class CommandMenu : uint8_t { FILE, EDIT, INSERT, VIEW, FORMAT, TOOLS, COMPUTE, TYPESET };

// What every menu's handler object shares: the view it works on, the commands whose work is their own command
// message, and the test whether a command's dialog is installed.
class CMenuCommands {
public:
    explicit CMenuCommands(CTesvikView& view) : m_view(view) {}
    CMenuCommands(const CMenuCommands&) = delete;
    CMenuCommands& operator=(const CMenuCommands&) = delete;

    // Executes the message that the command builds.
    void RunMessage(unsigned command);
    // Whether the key's dialog is installed: the availability of a command that opens it.
    template <typename Key>
    bool Installed(unsigned) const {
        const auto& opener = InstalledDialog<Key>();
        if constexpr (std::is_constructible_v<bool, decltype(opener)>)
            return static_cast<bool>(opener);
        else
            return opener.IsInstalled();
    }

protected:
    CTesvikView& m_view;
};
