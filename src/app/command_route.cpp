#include "app/command_route.h"

#include "platform/code_pages/ansi_text.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>
#include <algorithm>

bool CCommandTarget::Run(unsigned id) {
    const auto handler = m_handlers.find(id);
    if (handler == m_handlers.end())
        return false;
    handler->second();
    return true;
}

bool CCommandTarget::Update(unsigned id, CCommandState& state) {
    const auto handler = m_updates.find(id);
    if (handler == m_updates.end())
        return false;
    handler->second(state);
    return true;
}

bool CCommandRoute::Execute(unsigned id) {
    for (CCommandTarget* target : m_targets) {
        if (target != nullptr && target->Run(id))
            return true;
    }
    return false;
}

bool CCommandRoute::IsHandled(unsigned id) const {
    return std::any_of(std::begin(m_targets), std::end(m_targets),
                       [id](const CCommandTarget* target) { return target && target->HasHandler(id); });
}

CCommandState CCommandRoute::QueryState(unsigned id) {
    CCommandState state;
    for (CCommandTarget* target : m_targets) {
        if (target != nullptr && target->Update(id, state))
            return state;
    }
    state.m_enabled = IsHandled(id);
    return state;
}

unsigned CCommandRoute::CommandOf(const QAction& action) {
    return action.isSeparator() || action.menu() != nullptr ? 0 : action.data().toUInt();
}

void CCommandRoute::UpdateAction(QAction& action) {
    const unsigned id = CommandOf(action);
    if (id == 0)
        return;
    const CCommandState state = QueryState(id);
    if (!state.m_keepEnabled)
        action.setEnabled(state.m_enabled);
    // An action takes a check mark once its state gives it one, and keeps the place for it from then on.
    if (!state.m_keepChecked && (action.isCheckable() || state.m_checked)) {
        action.setCheckable(true);
        action.setChecked(state.m_checked);
    }
}

void CCommandRoute::ShowKeyName(QAction& action) const {
    const unsigned id = CommandOf(action);
    if (id == 0)
        return;
    const QString text = action.text().section(QLatin1Char('\t'), 0, 0);
    const CCharString key = m_keyNames ? m_keyNames(id) : CCharString();
    action.setText(key.IsEmpty() ? text : text + QLatin1Char('\t') + FromAnsi(key));
}

void CCommandRoute::BindMenu(QMenu& menu) {
    // A chosen action is reported by its own menu and by every menu above it: only the top one runs it. It runs once
    // the menu has finished with the key or click that chose it: a command that waits (a computation polls for its
    // stop, shows a message) must not run inside the menu's own event handling, where the keys the user types next
    // would reach a menu still in the middle of its handler.
    QObject::connect(&menu, &QMenu::triggered, &menu, [this, &menu](QAction* action) {
        if (const unsigned id = CommandOf(*action))
            QMetaObject::invokeMethod(&menu, [this, id] { Execute(id); }, Qt::QueuedConnection);
    });
    BindPopups(menu);
}

void CCommandRoute::BindPopups(QMenu& menu) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu] { UpdateActions(menu.actions(), true); });
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu())
            BindPopups(*popup);
    }
}

void CCommandRoute::AddIdleBar(QWidget& bar) {
    m_idleBars.emplace_back(&bar);
}

void CCommandRoute::UpdateIdleBars() {
    m_idleBars.erase(
        std::remove_if(m_idleBars.begin(), m_idleBars.end(), [](const QPointer<QWidget>& bar) { return bar.isNull(); }),
        m_idleBars.end());
    for (const QPointer<QWidget>& bar : m_idleBars)
        UpdateActions(bar->actions(), false);
}

void CCommandRoute::UpdateActions(const QList<QAction*>& actions, bool keyNames) {
    // Never 0, which stands for no pass.
    if (++m_pass == 0)
        ++m_pass;
    m_inPass = true;
    for (QAction* action : actions) {
        UpdateAction(*action);
        if (keyNames)
            ShowKeyName(*action);
    }
    m_inPass = false;
}
