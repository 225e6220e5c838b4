/*
 * Keeps one action for each panel and uses those actions as the link between all steps. Create
 * adds them in panel order with a command stored in each, LoadButtons walks them by position to
 * cut their pictures from one strip, and the button lookups walk them by command. Create must run
 * first, since the other methods work on the actions it adds.
 */
#include "app/panel_chooser_bar.h"

#include "app/app_tool_bar.h"
#include "app/command_route.h"
#include "app/program_resources.h"
#include "app/symbol_panel_tables.h"
#include "app/symbol_strip.h"
#include "app/tesvik_app.h"

#include <QAction>
#include <QMainWindow>

void CPanelChooserBar::Create(QMainWindow* frame, const QString& caption, bool large) {
    setObjectName(CAppToolBar::NameOf(CHOOSER_BAR_ID));
    setWindowTitle(caption);
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        const CSymbolPanelSpec& spec = SymbolPanelSpec(panel);
        QAction* button = addAction(ResText(spec.caption));
        button->setData(spec.chooserCommand);
        button->setCheckable(true);
    }
    QObject::connect(this, &QToolBar::actionTriggered, this, [](QAction* action) {
        if (g_App)
            g_App->GetCommandRoute().Execute(CCommandRoute::CommandOf(*action));
    });
    if (g_App)
        g_App->GetCommandRoute().AddIdleBar(*this);
    frame->addToolBar(Qt::TopToolBarArea, this);
    // Only the size is kept at this point; showEvent hands it to LoadButtons later.
    m_large = large;
    setIconSize(large ? kLargeSymbolCell : kSmallSymbolCell);
}

bool CPanelChooserBar::LoadButtons(bool large) {
    const QSize image = large ? kLargeSymbolCell : kSmallSymbolCell;
    const QPixmap strip = SymbolPanelStrip(large ? CHOOSER_LARGE_BITMAP : CHOOSER_SMALL_BITMAP);
    m_large = large;
    // Set even when the strip turns out null, so a failed load is not tried again at every show.
    m_picturesLoaded = true;
    setIconSize(image);
    const QList<QAction*> buttons = actions();
    // The strip must follow panel order: with cells 20 wide, button 3 takes the pixels from x =
    // 60.
    for (int panel = 0; panel < buttons.size(); ++panel)
        buttons[panel]->setIcon(QIcon(strip.copy(panel * image.width(), 0, image.width(), image.height())));
    return !strip.isNull();
}

void CPanelChooserBar::showEvent(QShowEvent* event) {
    if (!m_picturesLoaded)
        LoadButtons(m_large);
    QToolBar::showEvent(event);
}

QAction* CPanelChooserBar::GetButton(unsigned chooserCommand) const {
    for (QAction* action : actions()) {
        if (CCommandRoute::CommandOf(*action) == chooserCommand)
            return action;
    }
    return nullptr;
}

QPoint CPanelChooserBar::GetButtonBottomLeft(unsigned chooserCommand) const {
    QAction* action = GetButton(chooserCommand);
    const QWidget* button = action ? widgetForAction(action) : nullptr;
    // Without a button for the command, or without a widget for it, the bar's own bottom-left
    // corner is the answer.
    return button ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint(0, height()));
}
