#pragma once

#include <any>
#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>
#include <utility>

// The dialogs that the layers above the shell bring, each found by the command or request it answers. A dialog's
// folder registers it with one line; the shell and the view ask for it by the same key, and a command whose dialog is
// not registered is disabled. A key is a type that names the command or request and what the opener is given:
//
//     struct ToolBarDialog { static constexpr unsigned id = ID_VIEW_TOOLBARS; using Opener = void(CMainFrame&); };
//
// A function type's opener is held as a std::function; any other opener type is held as it is. One command can have
// several keys (the spelling check's options and its word dialog); a key without a fixed id serves a family of
// commands, each registered with its own id (the typesetting and compute commands).
class CDialogRegistry {
public:
    template <typename Key>
    using Opener = std::conditional_t<std::is_function_v<typename Key::Opener>, std::function<typename Key::Opener>,
                                      typename Key::Opener>;

    // False, registering nothing, when the key already has a dialog for the command (one key, one dialog) or the
    // opener is empty.
    template <typename Key>
    bool Register(Opener<Key> opener) {
        return Register<Key>(Key::id, std::move(opener));
    }
    template <typename Key>
    bool Register(unsigned id, Opener<Key> opener) {
        if constexpr (std::is_constructible_v<bool, const Opener<Key>&>) {
            if (!opener)
                return false;
        }
        return m_openers.emplace(Slot{id, typeid(Key)}, std::move(opener)).second;
    }

    // The dialog registered for the key, under its command or the one given; null when there is none.
    template <typename Key>
    const Opener<Key>* Find(unsigned id = Key::id) const {
        const auto found = m_openers.find(Slot{id, typeid(Key)});
        return found == m_openers.end() ? nullptr : std::any_cast<Opener<Key>>(&found->second);
    }

private:
    using Slot = std::pair<unsigned, std::type_index>;
    std::map<Slot, std::any> m_openers;
};

// The dialogs the program registered in the application; null without an application.
const CDialogRegistry* InstalledDialogs();

// The installed dialog of the key (of a family key, for the command); an empty opener when there is none, so that
// callers test it as they call it.
template <typename Key>
const CDialogRegistry::Opener<Key>& InstalledDialog(unsigned id = Key::id) {
    static const CDialogRegistry::Opener<Key> none;
    const CDialogRegistry* dialogs = InstalledDialogs();
    const CDialogRegistry::Opener<Key>* opener = dialogs ? dialogs->Find<Key>(id) : nullptr;
    return opener ? *opener : none;
}
