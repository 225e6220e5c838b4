/*
 * Keeps the application's events running during a wait while holding back quits and window closes.
 * Begin installs a filter on the whole application, Wait handles one round of events, and End
 * removes the filter and repeats what was held. Begin and End may nest: a counter lets only the
 * outermost pair act.
 */
#include "engine_event_waiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

void CEngineEventWaiter::Begin() {
    if (m_depth++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void CEngineEventWaiter::Wait(int atMost) {
    QEventLoop loop;
    // The timer wakes the loop when no event comes, so that the caller polls its stop and time limit.
    QTimer::singleShot(atMost, &loop, [] {});
    loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void CEngineEventWaiter::End() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    application->removeEventFilter(this);
    // A window destroyed meanwhile has become null and is skipped. Queued calls run from the event
    // loop later, not inside End.
    for (const QPointer<QObject>& window : m_closesKept)
        if (window)
            QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    m_closesKept.clear();
    if (m_quitKept)
        QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
    m_quitKept = false;
}

bool CEngineEventWaiter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit) {
        m_quitKept = true;
        return true;
    }
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        m_closesKept.emplace_back(watched);
        // Ignoring the event tells Qt that the close was refused, so the window stays open.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
