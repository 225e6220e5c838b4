#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/tesvik_app_qt.h"
#include "foundation/doc_services.h"
#include "foundation/message_service.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// The message service's level of the idle step: every update that waits, also for a repaint.
const int kPendingUpdateLevel = 16;

} // namespace

int CTesvikApp::OnIdle(long count) {
    // The platform's own idle work: the tool bars take their commands' states and the status bar its panes once the
    // queue has emptied.
    if (count == 0) {
        m_route.UpdateIdleBars();
        if (m_mainFrame)
            m_mainFrame->UpdateStatusPanes();
        return 1;
    }
    if (count < IDLE_WORK_COUNT)
        return 1;
    if (g_MessageService)
        g_MessageService->ProcessPendingUpdates(kPendingUpdateLevel);
    if (m_mainFrame) {
        if (QWidget::mouseGrabber() == nullptr && QApplication::activeWindow() != nullptr)
            m_mainFrame->RestoreViewFocus();
        const int state = !m_activeView                                        ? CMainFrame::BARS_NO_VIEW
                          : m_activeDocument && m_activeDocument->IsReadOnly() ? CMainFrame::BARS_READ_ONLY
                                                                               : CMainFrame::BARS_WRITABLE;
        if (state != m_mainFrame->GetBarControlsState()) {
            m_mainFrame->SetBarControlsState(state);
            m_mainFrame->SyncPanelButtons();
        }
    }
    return 0;
}

void CTesvikApp::StartIdleDriver() {
    m_idleTimer = new QTimer(m_application.get());
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(0);
    QObject::connect(m_idleTimer, &QTimer::timeout, m_application.get(), [this] { IdleStep(); });
    // The queue is empty whenever the loop is about to wait.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, m_application.get(),
                     [this] {
                         if (!m_idleDone && !m_idleTimer->isActive())
                             m_idleTimer->start();
                     });
}

void CTesvikApp::IdleStep() {
    // A box that the idle work shows runs a loop of its own, which must not start the idle work again.
    if (m_inIdle)
        return;
    m_inIdle = true;
    if (OnIdle(m_idleCount++) == 0)
        m_idleDone = true;
    m_inIdle = false;
}

void CTesvikApp::RestartIdle() {
    m_idleCount = 0;
    m_idleDone = false;
}
