/*
 * Keeps the user interface alive during a long wait while noticing a request to stop. Each poll
 * puts an application-wide event filter in place, runs the pending events through it and removes
 * it again. The filter sets a latch on a stop key, and the poll then reads and clears that latch.
 */
#include "app/user_stop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

// X's keysym of Break, which Ctrl+Pause gives.
constexpr quint32 kBreakKeysym = 0xff6b;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Ctrl+Break, or Escape alone: many keyboards have no Break key.
bool IsStopKey(const QKeyEvent& key) {
    // The keypad modifier is ignored, but Escape with Shift, Ctrl or Alt does not count as a stop.
    if (key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    return (key.modifiers() & Qt::ControlModifier) &&
           (key.key() == Qt::Key_Pause || key.key() == Qt::Key_Cancel || key.nativeVirtualKey() == kBreakKeysym);
}

} // namespace

bool CUserStop::Poll() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application) {
        ++m_polling;
        application->installEventFilter(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        application->removeEventFilter(this);
        --m_polling;
    }
    // Read after the events have run, so a key pressed during this very poll is answered at once.
    const bool stop = m_latched;
    m_latched = false;
    return stop;
}

bool CUserStop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Timer)
        return true;
    if (!IsUserInput(event->type()))
        return false;
    // The latch is set before the event is filtered, so a stop key counts even though it is then
    // dropped.
    if (event->type() == QEvent::KeyPress && IsStopKey(*static_cast<QKeyEvent*>(event)))
        m_latched = true;
    auto* widget = qobject_cast<QWidget*>(watched);
    return !(m_stopButton && widget && (widget == m_stopButton || m_stopButton->isAncestorOf(widget)));
}
