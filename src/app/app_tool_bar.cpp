/*
 * Builds a tool bar from a list of command ids and keeps its entries and image indices in parallel
 * lists, so that one index serves them all. Create fills the lists and ends with LoadButtons,
 * which cuts the pictures from the strip; SetButton later changes single entries. A click goes
 * from the action to the application's command route.
 */
#include "app/app_tool_bar.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "platform/resources/resource_pictures.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <algorithm>

QString CAppToolBar::NameOf(int barId) {
    return QString::number(barId);
}

CAppToolBar::CAppToolBar(QWidget* parent) : QToolBar(parent) {}

// Meant to run once per bar: entries and images are appended, so a second call would put them out
// of step with m_buttons. The buttons exist even when the result is false, only without new
// pictures.
bool CAppToolBar::Create(QMainWindow& frame, int barId, std::vector<unsigned> buttons, int smallBitmap, int largeBitmap,
                         int caption, bool large) {
    setParent(&frame);
    m_barId = barId;
    m_buttons = std::move(buttons);
    m_smallBitmap = smallBitmap;
    m_largeBitmap = largeBitmap;
    setObjectName(NameOf(barId));
    setWindowTitle(ResText(static_cast<unsigned>(caption)));
    int image = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const unsigned command = m_buttons[i];
        const int index = static_cast<int>(i);
        if (command == 0) {
            QWidget* widget = GetEntryWidget(index);
            if (widget != nullptr)
                widget->setFixedWidth(GetEntryWidgetWidth(index));
            m_entries.push_back(widget != nullptr ? addWidget(widget) : addSeparator());
            m_images.push_back(-1);
            continue;
        }
        QAction* action = addAction(QString());
        action->setData(command);
        const QString tip = ResText(command);
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // The command is read from the action at the click, so SetButton need only change the
        // action's data and leave this connection alone.
        QObject::connect(action, &QAction::triggered, this, [action] {
            if (g_App)
                g_App->GetCommandRoute().Execute(CCommandRoute::CommandOf(*action));
        });
        // The filter lets eventFilter see the tool tip events of the button before the button
        // does.
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
        m_entries.push_back(action);
        // Separators use up no picture: the list 5, 0, 7 gets the images 0, -1, 1.
        m_images.push_back(image++);
    }
    if (g_App)
        g_App->GetCommandRoute().AddIdleBar(*this);
    return LoadButtons(large);
}

QPixmap CAppToolBar::StripImage(int image) const {
    const QSize size = ImageSize(m_large);
    const QPixmap strip =
        ResourceImage(GetResourceModule(), static_cast<unsigned>(m_large ? m_largeBitmap : m_smallBitmap));
    // Image 2 of the small strip spans the pixels 32 to 47, so the strip must be at least 48 wide
    // and 15 high.
    if (strip.isNull() || strip.height() < size.height() || strip.width() < (image + 1) * size.width())
        return QPixmap();
    return strip.copy(image * size.width(), 0, size.width(), size.height());
}

bool CAppToolBar::LoadButtons(bool large) {
    m_large = large;
    const QSize size = ImageSize(large);
    const QPixmap strip =
        ResourceImage(GetResourceModule(), static_cast<unsigned>(large ? m_largeBitmap : m_smallBitmap));
    // The highest index counts, not the number of buttons, since SetButton can assign pictures
    // further along the strip. A bar of separators alone gives -1 + 1 = 0.
    const int count = m_images.empty() ? 0 : *std::max_element(m_images.begin(), m_images.end()) + 1;
    // Checked before the first icon is set, so a strip that is too short leaves the old icons and
    // button sizes in place.
    if (strip.isNull() || strip.height() < size.height() || strip.width() < count * size.width())
        return false;
    setIconSize(size);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_images[i] < 0)
            continue;
        m_entries[i]->setIcon(QIcon(strip.copy(m_images[i] * size.width(), 0, size.width(), size.height())));
        if (QWidget* button = widgetForAction(m_entries[i]))
            button->setFixedSize(ButtonSize(large));
    }
    return true;
}

QAction* CAppToolBar::GetEntry(int index) const {
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(index)] : nullptr;
}

QWidget* CAppToolBar::GetButton(int index) const {
    QAction* entry = GetEntry(index);
    return entry != nullptr && m_images[static_cast<size_t>(index)] >= 0 ? widgetForAction(entry) : nullptr;
}

void CAppToolBar::SetButton(int index, unsigned command, int image) {
    QAction* entry = GetEntry(index);
    if (entry == nullptr || entry->isSeparator())
        return;
    if (CCommandRoute::CommandOf(*entry) == command && m_images[static_cast<size_t>(index)] == image)
        return;
    // The picture is fetched before anything is changed: if the strip lacks it, the entry keeps
    // its old command, tip and icon together.
    const QPixmap picture = StripImage(image);
    if (picture.isNull())
        return;
    m_images[static_cast<size_t>(index)] = image;
    entry->setData(command);
    const QString tip = ResText(command);
    entry->setToolTip(tip);
    entry->setStatusTip(tip);
    entry->setIcon(QIcon(picture));
}

// Returning true ends the event here, so the button never gets to show its tip.
bool CAppToolBar::eventFilter(QObject* watched, QEvent* event) {
    // With tool tips off the buttons show none.
    if (event->type() == QEvent::ToolTip && !m_toolTips)
        return true;
    return QToolBar::eventFilter(watched, event);
}
