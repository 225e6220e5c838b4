#pragma once

#include "foundation/char_string.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// What an update handler sets on the menu item or button of a command.
struct CCommandState {
    bool m_enabled = true;
    bool m_checked = false;
    // The handler decided to leave the item's enabled state or check mark as it stands.
    bool m_keepEnabled = false;
    bool m_keepChecked = false;
};

// One stop of the command road: the handlers and update handlers of the command ids it takes.
class CCommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCommandState&)>;

    void SetHandler(unsigned id, Handler handler) { m_handlers[id] = std::move(handler); }
    void SetUpdateHandler(unsigned id, UpdateHandler handler) { m_updates[id] = std::move(handler); }
    bool HasHandler(unsigned id) const { return m_handlers.count(id) != 0; }
    // Runs the handler of the id; false when this stop has none.
    bool Run(unsigned id);
    // Lets the update handler of the id set the state; false when this stop has none.
    bool Update(unsigned id, CCommandState& state);

private:
    std::map<unsigned, Handler> m_handlers;
    std::map<unsigned, UpdateHandler> m_updates;
};

// The road of a command from a menu or a tool bar: a dialog frame attached to the main frame, the active view, its
// document, the child frame, the main frame, the application. The first stop with a handler runs it. A command's state
// comes from the first stop with an update handler for it; without one the command is enabled when some stop handles it
// and disabled when none does. Menu and tool-bar actions carry their command id as their data.
class CCommandRoute {
public:
    enum Stop : int {
        STOP_DIALOG_FRAME,
        STOP_VIEW,
        STOP_DOCUMENT,
        STOP_CHILD_FRAME,
        STOP_MAIN_FRAME,
        STOP_APPLICATION,
        STOP_COUNT
    };

    // A stop is null while nothing stands there (no view active, no main frame yet).
    void SetTarget(Stop stop, CCommandTarget* target) { m_targets[stop] = target; }
    CCommandTarget* GetTarget(Stop stop) const { return m_targets[stop]; }

    // Whether some stop ran the command.
    bool Execute(unsigned id);
    // Whether some stop has a handler for the command.
    bool IsHandled(unsigned id) const;
    CCommandState QueryState(unsigned id);
    // The number of the update pass under way, 0 outside one: a popup's or a tool bar's actions take their states
    // in one pass, so that an update handler may gather what it decides from once per pass.
    unsigned GetUpdatePass() const { return m_inPass ? m_pass : 0; }
    // The command id an action carries; 0 for an action without one (a separator, a popup).
    static unsigned CommandOf(const QAction& action);
    void UpdateAction(QAction& action);

    // A menu's chosen actions run their commands, and before it or one of its popups shows, their actions take
    // their states and the names of their keys.
    void BindMenu(QMenu& menu);
    // The name of the key that runs a command, empty for none; no menu entry shows a key without it.
    void SetKeyNames(std::function<CCharString(unsigned)> names) { m_keyNames = std::move(names); }
    // The entry's text with the key of its command in the shortcut column (after a tab), or with none: what a
    // resource wrote there does not count.
    void ShowKeyName(QAction& action) const;
    // A tool bar whose actions take their states whenever the program is idle; it leaves the road when destroyed.
    void AddIdleBar(QWidget& bar);
    void UpdateIdleBars();

private:
    void BindPopups(QMenu& menu);
    // The states (and, for a menu, the key names) of the actions, in one update pass.
    void UpdateActions(const QList<QAction*>& actions, bool keyNames);

    CCommandTarget* m_targets[STOP_COUNT] = {};
    std::vector<QPointer<QWidget>> m_idleBars;
    std::function<CCharString(unsigned)> m_keyNames;
    unsigned m_pass = 0;
    bool m_inPass = false;
};
