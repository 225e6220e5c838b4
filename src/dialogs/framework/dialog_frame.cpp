/*
 * Hosts a dialog window over a document view and links it into a chain of frames when one dialog
 * is opened from another. NotifyHostFrame(true) ties the frame to the main frame, or to the dialog
 * frame that holds its owner, which it disables; NotifyHostFrame(false) undoes the tie and is also
 * called by the destructor. Commands and focus go to the innermost frame, found through
 * m_frameAbove, while the main frame is given the outermost one. The window's place is kept in the
 * settings relative to the main window.
 */
#include "dialogs/framework/dialog_frame.h"

#include "app/app_message_boxes.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "dialogs/framework/dialog_placement.h"
#include "foundation/char_string.h"
#include "foundation/format_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Every section that keeps a window's place keeps it under the main window's Left and Top keys.
constexpr int kKeyLeft = KEY_MAIN_WINDOW_LEFT;
constexpr int kKeyTop = KEY_MAIN_WINDOW_TOP;

// Returns false and leaves the value alone when the setting is absent, empty or does not start
// with a number. Text after the digits is ignored: "12px" gives 12.
bool ReadNumber(int section, int key, int& value) {
    CCharString text;
    if (!g_Settings || !g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE) ||
        text.IsEmpty())
        return false;
    char* end = nullptr;
    const long number = std::strtol(text.GetString(), &end, 10);
    if (end == text.GetString())
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

CDialogFrame::CDialogFrame(CTesvikView& owner)
    : QWidget(owner.window(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint),
      m_owner(&owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame keeps the size its client asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The filter sees the events of the whole application, which eventFilter() needs to notice
    // clicks outside this frame.
    qApp->installEventFilter(this);
    // The pane that takes the focus is the one the frame's commands act on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus on a widget that is no view, such as a button, leaves m_activeView as it is, so
        // commands still reach the pane used last.
        if (auto* view = dynamic_cast<CTesvikView*>(now); view && isAncestorOf(view) && view != m_activeView)
            SetActiveView(view);
    });
}

CDialogFrame::~CDialogFrame() {
    qApp->removeEventFilter(this);
    // Cleared before detaching, so that a request to attach in the meantime is refused.
    m_live = false;
    NotifyHostFrame(false);
}

void CDialogFrame::SetClient(QWidget& client) {
    client.setParent(this);
    // Turns a client that was a window of its own into a plain child that the layout can place.
    client.setWindowFlags(Qt::Widget);
    layout()->addWidget(&client);
}

// Climbs from owner to owner past the dialog frames: for a dialog opened from a pane of another
// dialog, it goes through that dialog to the main window. Where the chain ends without a host, the
// owner's own window serves.
QWidget* CDialogFrame::MainWindow() const {
    for (QWidget* host = m_owner ? m_owner->FindHostFrame() : nullptr; host;) {
        auto* frame = dynamic_cast<CDialogFrame*>(host);
        if (!frame)
            return host;
        host = frame->m_owner ? frame->m_owner->FindHostFrame() : nullptr;
    }
    return m_owner ? m_owner->window() : nullptr;
}

void CDialogFrame::NotifyHostFrame(bool attach) {
    if (attach) {
        // A second attach is ignored, as is a detach without an attach, so callers need not keep
        // track.
        if (!m_live || m_attached || !m_owner)
            return;
        // Remembered because detaching works from m_host and does not ask the owner again.
        m_host = m_owner->FindHostFrame();
        m_attached = true;
        if (auto* main = dynamic_cast<CMainFrame*>(m_host.data())) {
            main->AttachDialogFrame(this, true);
        } else if (auto* frame = dynamic_cast<CDialogFrame*>(m_host.data())) {
            // The outer dialog shows inactive and takes no input until this one goes.
            frame->m_frameAbove = this;
            ++frame->m_framesAbove;
            frame->setEnabled(false);
        }
        RefreshCommandStop();
        return;
    }
    if (!m_attached)
        return;
    m_attached = false;
    if (auto* main = dynamic_cast<CMainFrame*>(m_host.data())) {
        main->DetachDialogFrame(this, true);
    } else if (auto* frame = dynamic_cast<CDialogFrame*>(m_host.data())) {
        if (frame->m_frameAbove == this) {
            frame->m_frameAbove = nullptr;
            if (--frame->m_framesAbove <= 0) {
                frame->m_framesAbove = 0;
                frame->setEnabled(true);
            }
        }
        // The outer frame's commands must no longer lead to the pane of the frame that goes.
        frame->RefreshCommandStop();
    }
    m_host = nullptr;
}

// Follows m_frameAbove to its end: with A below B below C, each of the three returns C.
CDialogFrame* CDialogFrame::GetActiveFrame() {
    return m_frameAbove ? m_frameAbove->GetActiveFrame() : this;
}

void CDialogFrame::SetActiveView(CTesvikView* view) {
    m_activeView = view;
    RefreshCommandStop();
}

void CDialogFrame::RefreshCommandStop() {
    // The outermost frame is the one the main frame holds; its commands lead to the innermost pane.
    CDialogFrame* outermost = this;
    // Climbs through the hosts as long as they are dialog frames.
    while (auto* host = dynamic_cast<CDialogFrame*>(outermost->m_host.data()))
        outermost = host;
    // The test of m_attached keeps a frame that is just being detached from being attached again.
    if (auto* main = dynamic_cast<CMainFrame*>(outermost->m_host.data()); main && outermost->m_attached)
        main->AttachDialogFrame(outermost, true);
}

CCommandTarget& CDialogFrame::GetCommands() {
    CDialogFrame* active = GetActiveFrame();
    if (CTesvikView* view = active->m_activeView)
        return view->GetCommands();
    // Without an active pane in the innermost frame, the commands of the frame that was asked are
    // used.
    return m_commands;
}

void CDialogFrame::ActivateFrame() {
    CDialogFrame* active = GetActiveFrame();
    active->show();
    active->raise();
    active->activateWindow();
    if (active->m_activeView)
        active->m_activeView->setFocus();
}

void CDialogFrame::CentreOnOwner() {
    QWidget* around = m_owner ? m_owner->window() : nullptr;
    // An owner inside an MDI child window is centred on that child and not on the whole main
    // window.
    if (auto* child = m_owner ? qobject_cast<QMdiSubWindow*>(m_owner->parentWidget()) : nullptr)
        around = child;
    if (!around)
        return;
    // A window's geometry is in screen coordinates already, while a child's is relative to its
    // parent and must be mapped.
    const QRect target =
        around->isWindow() ? around->frameGeometry() : QRect(around->mapToGlobal(QPoint(0, 0)), around->size());
    // The size must be settled first, because the centring uses it: a 200 by 100 frame around the
    // centre (500, 400) goes to (400, 350).
    adjustSize();
    move(target.center() - QPoint(width() / 2, height() / 2));
}

void CDialogFrame::SavePlacement(int section) const {
    const QWidget* main = MainWindow();
    const QScreen* shown = screen();
    if (!g_Settings || !main || !shown)
        return;
    const QSize size = shown->geometry().size();
    // The distance to the main window is saved, not the place on the screen, so the dialog follows
    // the main window when that has moved.
    const QPoint distance = pos() - main->pos();
    const int x = PlacementFraction(distance.x(), size.width());
    const int y = PlacementFraction(distance.y(), size.height());
    g_Settings->WriteValue(CSettingsKey(section, kKeyLeft), FormatString("%d", x), SETTINGS_LEVEL_USER);
    g_Settings->WriteValue(CSettingsKey(section, kKeyTop), FormatString("%d", y), SETTINGS_LEVEL_USER);
}

void CDialogFrame::RestorePlacement(int section) {
    const QWidget* main = MainWindow();
    const QScreen* shown = screen();
    int x = 0;
    int y = 0;
    // Both coordinates must be readable; otherwise the frame keeps its position and is merely
    // shown.
    if (main && shown && ReadNumber(section, kKeyLeft, x) && ReadNumber(section, kKeyTop, y)) {
        const QSize size = shown->geometry().size();
        const QSize frame = frameGeometry().size();
        move(PlacementEdge(main->pos().x(), x, size.width(), frame.width()),
             PlacementEdge(main->pos().y(), y, size.height(), frame.height()));
    }
    show();
}

void CDialogFrame::closeEvent(QCloseEvent* event) {
    // The close box does not close the window by itself; OnCloseBox() decides what happens.
    event->ignore();
    OnCloseBox();
}

bool CDialogFrame::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // An outer frame hands the activation on to the frame above it. The innermost one gives
        // its pane the focus only when the focus lies outside the frame, so a control in use keeps
        // it.
        if (m_frameAbove && m_frameAbove->IsLive()) {
            m_frameAbove->ActivateFrame();
        } else if (m_activeView) {
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || !isAncestorOf(focus))
                m_activeView->setFocus();
        }
    }
    return QWidget::event(event);
}

bool CDialogFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Each frame installs its own filter, so only the attached frame with none above it answers;
    // otherwise one click would sound several beeps.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !m_live || !m_attached ||
        m_frameAbove)
        return false;
    // A click into a window that the open dialog disabled is refused aloud.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Enabled widgets and those of this dialog get their clicks as usual.
    if (!widget || widget->isEnabled() || widget == this || isAncestorOf(widget))
        return false;
    SoundBeep();
    // The window system may have activated the clicked window all the same: the dialog takes the keyboard back.
    QTimer::singleShot(0, this, [this] { ActivateFrame(); });
    // The click goes no further. The activation waits for the event loop and is dropped if the
    // frame is destroyed before then.
    return true;
}
