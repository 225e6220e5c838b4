#include "app/modal_focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

CModalFocusReturn::CModalFocusReturn(QWidget& mainFrame) : QObject(&mainFrame), m_mainFrame(mainFrame) {
    qApp->installEventFilter(this);
}

CModalFocusReturn::~CModalFocusReturn() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool CModalFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* dialog = static_cast<QWidget*>(watched);
    if (!dialog->isWindow() || !dialog->isModal())
        return false;
    if (event->type() == QEvent::Show) {
        // Shown, the dialog is not active yet: the active window is the one it opens over.
        if (QApplication::activeWindow() != dialog)
            m_openedOver[dialog] = QApplication::activeWindow();
        return false;
    }
    QPointer<QWidget> openedOver;
    if (const auto found = m_openedOver.find(dialog); found != m_openedOver.end()) {
        openedOver = found->second;
        m_openedOver.erase(found);
    }
    // Only a dialog that has the keyboard as it closes gives it back: one closed while another program is used
    // takes nothing from that program. (The program's active window is already none by now; the window system's
    // focus still is the dialog's.)
    if (dialog->windowHandle() == nullptr ||
        (QApplication::activeWindow() != dialog && QGuiApplication::focusWindow() != dialog->windowHandle()))
        return false;
    QWidget* back =
        openedOver ? openedOver.data() : (dialog->parentWidget() ? dialog->parentWidget()->window() : &m_mainFrame);
    if (back != dialog && back->isVisible() && !back->isMinimized())
        back->activateWindow();
    return false;
}
