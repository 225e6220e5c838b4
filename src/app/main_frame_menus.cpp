#include "app/application_title.h"
#include "app/edit_kind_names.h"
#include "app/main_frame.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "document/objects/input_state.h"
#include "foundation/cas_session.h"
#include "foundation/command_ids.h"
#include "foundation/doc_services.h"
#include "foundation/format_string.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/resources/resource_pictures.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Pending tag kind k has the command and the string ID_MENU_CODE_BASE + k; the Edit menu's trailing items of kinds 1
// to 11 are those of the last time it showed.
constexpr unsigned kPendingTagKinds = 11;
// The popups of the document menu bar that are prepared before they show.
enum : int { POSITION_EDIT = 1, POSITION_INSERT = 2 };
// The File menu's first recent-document entry keeps the placeholder's text under this property.
const char* const kPlaceholderText = "placeholderText";
// The compute menu is looked for from this menu-bar position on.
const int kFirstInsertedPosition = 3;
// Input-state values: the mode (1 math) and the kind of the last edit.
enum : int { INPUT_MODE = 0, INPUT_EDIT_KIND = 1 };
// The pending tag kinds in the order of their items.
const int kPendingTagOrder[] = {6, 1, 2, 4, 5, 3, 7};

// A menu bar of a menu resource: a holder whose actions are the bar's popups. Null when the library lacks it.
QMenu* LoadMenuBar(unsigned id, QWidget* parent) {
    auto* holder = new QMenu(parent);
    if (!LoadResourceMenu(GetResourceModule(), id, *holder)) {
        delete holder;
        return nullptr;
    }
    return holder;
}

// The first popup of a loaded menu, captioned with the string, goes into the bar at the position (its end when it
// is shorter).
void InsertPopup(QMenu& bar, QMenu& loaded, int position, unsigned caption) {
    if (loaded.actions().isEmpty())
        return;
    QAction* popup = loaded.actions().front();
    popup->setText(ResText(caption));
    const QList<QAction*> items = bar.actions();
    bar.insertAction(position < items.size() ? items[position] : nullptr, popup);
}

// Removes the items that the last showing of the popup appended: trailing separators and items of the id range.
void RemoveTrailingItems(QMenu& menu, unsigned first, unsigned last) {
    QList<QAction*> items = menu.actions();
    while (!items.isEmpty()) {
        QAction* item = items.back();
        const unsigned id = CCommandRoute::CommandOf(*item);
        if (!item->isSeparator() && (id < first || id > last))
            break;
        menu.removeAction(item);
        delete item;
        items.pop_back();
    }
}

// The popup of the bar that holds the command.
QMenu* PopupWith(const QMenu& bar, unsigned id) {
    for (const QAction* popup : bar.actions()) {
        if (!popup->menu())
            continue;
        for (const QAction* item : popup->menu()->actions()) {
            if (CCommandRoute::CommandOf(*item) == id)
                return popup->menu();
        }
    }
    return nullptr;
}

void SetAboutText(QMenu& bar) {
    for (QAction* popup : bar.actions()) {
        if (!popup->menu())
            continue;
        for (QAction* item : popup->menu()->actions()) {
            if (CCommandRoute::CommandOf(*item) == ID_APP_ABOUT)
                item->setText(FromAnsi(FormatResString(IDS_ABOUT_FORMAT, APPLICATION_TITLE)));
        }
    }
}

} // namespace

bool CMainFrame::LoadMenus() {
    m_noDocumentMenu = LoadMenuBar(MENU_NO_DOCUMENT, this);
    m_documentMenu = LoadMenuBar(MENU_DOCUMENT, this);
    if (!m_noDocumentMenu || !m_documentMenu)
        return false;
    // The Window menu is the popup that holds the cascade command. Its list of windows goes in before the command
    // states of the popup's items are brought up to date.
    if (QMenu* window = PopupWith(*m_documentMenu, ID_WINDOW_CASCADE))
        QObject::connect(window, &QMenu::aboutToShow, this, [this, window] { PrepareWindowMenu(*window); });
    for (QMenu* bar : {m_noDocumentMenu, m_documentMenu}) {
        if (QMenu* file = PopupWith(*bar, ID_FILE_MRU_FILE1))
            QObject::connect(file, &QMenu::aboutToShow, this, [this, file] { PrepareFileMenu(*file); });
    }
    // The document bar's Edit and Insert popups are prepared before the platform's update of their items, which
    // connects after them.
    const QList<QAction*> popups = m_documentMenu->actions();
    if (popups.size() > POSITION_INSERT) {
        QMenu* edit = popups[POSITION_EDIT]->menu();
        QMenu* insert = popups[POSITION_INSERT]->menu();
        if (edit)
            QObject::connect(edit, &QMenu::aboutToShow, this, [this, edit] { PrepareEditMenu(*edit); });
        if (insert)
            QObject::connect(insert, &QMenu::aboutToShow, this, [this, insert] { PrepareInsertMenu(*insert); });
    }
    for (QMenu* bar : {m_noDocumentMenu, m_documentMenu}) {
        SetAboutText(*bar);
        for (QAction* popup : bar->actions()) {
            if (popup->menu() && g_App)
                g_App->GetCommandRoute().BindMenu(*popup->menu());
        }
    }
    UpdateFrameMenu();
    return true;
}

void CMainFrame::UpdateFrameMenu() {
    QMenu* bar = m_mdiArea && !m_mdiArea->subWindowList().isEmpty() ? m_documentMenu : m_noDocumentMenu;
    if (!bar)
        return;
    menuBar()->clear();
    menuBar()->addActions(bar->actions());
}

void CMainFrame::PrepareEditMenu(QMenu& menu) {
    // Items added the last time go first.
    RemoveTrailingItems(menu, ID_MENU_CODE_BASE + 1, ID_MENU_CODE_BASE + kPendingTagKinds);
    const QList<QAction*> items = menu.actions();
    CDocServices* document = g_App ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr || document->IsReadOnly())
        return;
    const CInputState* input = g_App->GetCurrentInputState();
    const unsigned kindName = input ? StatusTextIdForKind(input->GetValue(INPUT_EDIT_KIND)) : 0;
    for (QAction* item : items) {
        if (CCommandRoute::CommandOf(*item) == ID_EDIT_UNDO) {
            CCharString name;
            if (kindName != 0)
                LoadResString(name, kindName);
            item->setText(FromAnsi(FormatResString(IDS_UNDO_FORMAT, name.GetString())));
        }
    }
    if (input == nullptr || input->GetTagCount() == 0)
        return;
    menu.addSeparator();
    for (const int kind : kPendingTagOrder) {
        if (input->HasTag(kind))
            menu.addAction(ResText(ID_MENU_CODE_BASE + kind))->setData(ID_MENU_CODE_BASE + kind);
    }
}

void CMainFrame::PrepareFileMenu(QMenu& menu) {
    // The first entry stays in place: without documents it shows the placeholder's text, disabled by its command
    // state.
    QAction* first = nullptr;
    for (QAction* item : menu.actions()) {
        const unsigned id = CCommandRoute::CommandOf(*item);
        if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST)
            continue;
        if (first == nullptr) {
            first = item;
            continue;
        }
        menu.removeAction(item);
        delete item;
    }
    if (first == nullptr || g_App == nullptr)
        return;
    if (!first->property(kPlaceholderText).isValid())
        first->setProperty(kPlaceholderText, first->text());
    const std::vector<CCharString> labels =
        g_App->GetRecentMenuLabels(CPathName::FromNative(FileNameText(QDir::currentPath())));
    if (labels.empty()) {
        first->setText(first->property(kPlaceholderText).toString());
        return;
    }
    first->setText(FileNameString(labels.front()));
    QAction* before = nullptr;
    const QList<QAction*> items = menu.actions();
    const qsizetype next = items.indexOf(first) + 1;
    if (next < items.size())
        before = items[next];
    for (size_t i = 1; i < labels.size() && ID_FILE_MRU_FILE1 + i <= ID_FILE_MRU_LAST; ++i) {
        auto* item = new QAction(FileNameString(labels[i]), &menu);
        item->setData(static_cast<unsigned>(ID_FILE_MRU_FILE1 + i));
        menu.insertAction(before, item);
    }
}

void CMainFrame::PrepareWindowMenu(QMenu& menu) {
    RemoveTrailingItems(menu, ID_WINDOW_LIST_FIRST, ID_WINDOW_LIST_LAST);
    const std::vector<QMdiSubWindow*> windows = GetWindowList();
    if (windows.empty())
        return;
    menu.addSeparator();
    for (size_t i = 0; i < windows.size(); ++i) {
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(windows[i]->windowTitle()));
        item->setData(static_cast<unsigned>(ID_WINDOW_LIST_FIRST + i));
        item->setCheckable(true);
    }
}

void CMainFrame::PrepareInsertMenu(QMenu& menu) {
    if (menu.actions().isEmpty())
        return;
    const CInputState* input = g_App ? g_App->GetCurrentInputState() : nullptr;
    const bool math = input && input->GetValue(INPUT_MODE) != 0;
    QAction* mode = menu.actions().front();
    mode->setText(ResText(math ? IDS_MODE_TEXT : IDS_MODE_MATH));
    mode->setData(math ? unsigned{ID_MODE_TEXT} : unsigned{ID_MODE_MATH});
}

void CMainFrame::InsertTypesetMenu() {
    if (m_typesetMenuInserted || !m_documentMenu)
        return;
    m_typesetMenuInserted = true;
    m_typesetMenu = LoadMenuBar(MENU_TYPESET, this);
    if (!m_typesetMenu)
        return;
    InsertPopup(*m_documentMenu, *m_typesetMenu, TYPESET_MENU_POSITION, IDS_TYPESET_MENU);
    if (g_App && m_typesetMenu->actions().front()->menu())
        g_App->GetCommandRoute().BindMenu(*m_typesetMenu->actions().front()->menu());
    UpdateFrameMenu();
}

void CMainFrame::InsertComputeMenu() {
    if (m_computeMenuInserted)
        RemoveComputeMenu();
    // The active document window's view: the application learns of it only once the view has the focus, after the
    // window's first activation has put the menus in.
    const QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!m_documentMenu || !active || !active->widget() || !g_App)
        return;
    const int engine = g_App->GetComputeEngine();
    unsigned id = MENU_COMPUTE;
    if (engine == CCasSession::ENGINE_MAPLE && ReadSetting(SECTION_MAPLE, KEY_MAPLE_EXTRA_COMMANDS) != 0)
        id = MENU_COMPUTE_EXTRA;
    else if (engine == CCasSession::ENGINE_MUPAD)
        id = ReadSetting(SECTION_MU_PAD, KEY_MU_PAD_EXTRA_COMMANDS) != 0 ? MENU_COMPUTE_ENGINE_4_EXTRA
                                                                         : MENU_COMPUTE_ENGINE_4;
    delete m_computeMenu;
    m_computeMenu = LoadMenuBar(id, this);
    if (!m_computeMenu)
        return;
    InsertPopup(*m_documentMenu, *m_computeMenu, COMPUTE_MENU_POSITION + (m_typesetMenuInserted ? 1 : 0),
                IDS_COMPUTE_MENU);
    if (m_computeMenu->actions().front()->menu())
        g_App->GetCommandRoute().BindMenu(*m_computeMenu->actions().front()->menu());
    m_computeMenuInserted = true;
    UpdateFrameMenu();
}

void CMainFrame::RemoveComputeMenu() {
    if (!m_computeMenuInserted || !m_documentMenu)
        return;
    const QString caption = ResText(IDS_COMPUTE_MENU);
    const QList<QAction*> popups = m_documentMenu->actions();
    for (int position = kFirstInsertedPosition; position < popups.size(); ++position) {
        if (popups[position]->text() == caption) {
            m_documentMenu->removeAction(popups[position]);
            break;
        }
    }
    m_computeMenuInserted = false;
    UpdateFrameMenu();
}
