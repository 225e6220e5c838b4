// The view's context menu: the entries an editor's menu description offers, or, from the keyboard, the standard
// edit entries with those of the application's input state.

#include "app/command_route.h"
#include "app/edit_kind_names.h"
#include "app/program_resources.h"
#include "app/view_shell.h"
#include "document/objects/input_state.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/command_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/command_state_table.h"
#include "view/tesvik_view.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Menu codes 1 to 11 stand for the commands after ID_MENU_CODE_BASE.
constexpr int kLastMenuCode = 11;
// The string of the undo entry, formatted with the name of the change to undo.
constexpr unsigned kUndoFormat = 6597;

// The strings of the standard entries of the keyboard's context menu.
enum : unsigned {
    TEXT_CUT = 6599,
    TEXT_COPY = 6600,
    TEXT_PASTE = 6601,
    TEXT_PASTE_SPECIAL = 6602,
    TEXT_DELETE = 6604,
    TEXT_SELECT_ALL = 6605,
    TEXT_WRITABLE_ENTRY = 6606,
};

// The menu bar's edit menu that the keyboard's context menu stands in for: position 1, or 2 while a maximized
// document window puts its own menu first.
bool HasEditMenu(const QWidget& view) {
    const auto* frame = qobject_cast<const QMainWindow*>(view.window());
    const QMenuBar* bar =
        frame != nullptr ? frame->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar)
        return false;
    const auto* area = frame->findChild<const QMdiArea*>();
    const QMdiSubWindow* child = area != nullptr ? area->activeSubWindow() : nullptr;
    const int position = child != nullptr && child->isMaximized() ? 2 : 1;
    const QList<QAction*> menus = bar->actions();
    return position < menus.size() && menus[position]->menu() != nullptr;
}

} // namespace

unsigned CTesvikView::MenuCommandForCode(int code) {
    return code >= 1 && code <= kLastMenuCode ? ID_MENU_CODE_BASE + static_cast<unsigned>(code) : 0;
}

void CTesvikView::AddStandardEntries(QMenu& menu) {
    const CCommandFacts facts = GatherCommandFacts();
    CCommandState state;
    const auto enabled = [&facts, &state](unsigned command) {
        state = CCommandState();
        return DecideCommandState(command, facts, state) && state.m_enabled;
    };
    const auto add = [&menu](unsigned command, const QString& text) { menu.addAction(text)->setData(command); };
    if (const int32_t kind = UndoState(facts)) {
        CCharString name;
        if (const unsigned id = StatusTextIdForKind(kind))
            name = ResString(id);
        add(ID_EDIT_UNDO, FromAnsi(FormatResString(kUndoFormat, name.GetString())));
    }
    if (enabled(ID_EDIT_PROPERTIES))
        add(ID_EDIT_PROPERTIES, ResText(ID_EDIT_PROPERTIES));
    if (enabled(ID_EDIT_COPY))
        add(ID_EDIT_COPY, ResText(TEXT_COPY));
    if (PasteState(facts) == PASTE_OWN) {
        add(ID_EDIT_PASTE, ResText(TEXT_PASTE));
        add(ID_EDIT_PASTE_SPECIAL, ResText(TEXT_PASTE_SPECIAL));
    }
    if (enabled(ID_EDIT_CUT))
        add(ID_EDIT_CUT, ResText(TEXT_CUT));
    if (enabled(ID_EDIT_DELETE))
        add(ID_EDIT_DELETE, ResText(TEXT_DELETE));
    if (facts.IsWritable())
        add(ID_APPLY_TAG, ResText(TEXT_WRITABLE_ENTRY));
    add(ID_EDIT_SELECT_ALL, ResText(TEXT_SELECT_ALL));
}

int CTesvikView::ShowContextMenu(const CInputState* description, const QPoint& point) {
    QMenu menu(this);
    if (!description) {
        if (!HasEditMenu(*this))
            return 0;
        AddStandardEntries(menu);
        CAppServices* app = GetAppServices();
        description = app != nullptr ? app->GetCurrentInputState() : nullptr;
        if (!description)
            return 0;
    }
    for (int i = 0; i < description->GetTagCount(); ++i) {
        const int code = description->GetTagAt(i);
        if (code == 0)
            break;
        if (const unsigned command = MenuCommandForCode(code))
            menu.addAction(ResText(command))->setData(command);
    }
    if (const unsigned command = MenuCommandForCode(description->GetKind())) {
        for (QAction* action : menu.actions()) {
            if (action->data().toUInt() == command) {
                menu.setDefaultAction(action);
                menu.setActiveAction(action);
                break;
            }
        }
    }
    const QAction* chosen = menu.exec(mapToGlobal(point));
    const unsigned command = chosen != nullptr ? chosen->data().toUInt() : 0;
    if (command != 0)
        RunCommand(command);
    return static_cast<int>(command);
}

void CTesvikView::RunCommand(unsigned command) {
    if (!GetCommands().Run(command) && m_shell != nullptr)
        m_shell->GetCommandRoute().Execute(command);
}

void CTesvikView::OnContextMenuKey() {
    QPoint point = m_caret.GetCaretRect().topLeft();
    ShowContextMenu(nullptr, point);
}

void CTesvikView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button's menu comes from the editor's answer to the release, the keyboard's from the menu key.
    event->accept();
}
