#pragma once

#include <any>
#include <functional>
#include <map>

// The dialogs that the layers above the shell bring, each found by the command or request it answers. A dialog's
// folder registers it with one line; the shell and the view ask for it by the same key, and a command whose dialog is
// not registered is disabled. A key is a type that names the command or request and the opener's signature:
//
//     struct ToolBarDialog { static constexpr unsigned id = ID_VIEW_TOOLBARS; using Opener = void(CMainFrame&); };
class CDialogRegistry {
public:
    template <typename Key>
    using Opener = std::function<typename Key::Opener>;

    // False, registering nothing, when the key's command already has a dialog: one command, one dialog.
    template <typename Key>
    bool Register(Opener<Key> opener) {
        return m_openers.emplace(Key::id, std::move(opener)).second;
    }
    // The dialog registered for the key's command; null when there is none.
    template <typename Key>
    const Opener<Key>* Find() const {
        const auto found = m_openers.find(Key::id);
        return found == m_openers.end() ? nullptr : std::any_cast<Opener<Key>>(&found->second);
    }

private:
    std::map<unsigned, std::any> m_openers;
};
