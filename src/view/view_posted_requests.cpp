// Requests posted to the view's window, and the view's own event dispatch.

#include "view/view_posted_requests.h"

#include "app/program_messages.h"
#include "editing/edit_controller.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// The event posted to run the posted requests.
const QEvent::Type RUN_POSTED_EVENT = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

int CTesvikView::PostRequest(CCommandMessage& message, int mode) {
    if (mode == POST_NOW)
        return ExecuteRequest(message);
    // A request posted while the frame is minimized waits in the list until the frame is shown again.
    switch (mode) {
    case POST_TO_WINDOW:
        m_postedRequests.Post(message);
        break;
    case POST_UPDATE:
    case POST_UPDATE_AFTER_PAINT:
    case POST_UPDATE_IDLE:
        if (g_MessageService)
            g_MessageService->QueueUpdate(this, message, mode);
        break;
    default:
        break;
    }
    return true;
}

bool CTesvikView::HasPaintPending() const {
    return !m_painter->GetInvalidRegion().isEmpty();
}

int CTesvikView::GetEditorState() const {
    return m_editor ? 1 : 0;
}

bool CTesvikView::IsEditorIdle() const {
    return m_editor && m_editor->HasPendingRedraw();
}

bool CTesvikView::event(QEvent* event) {
    if (m_keyboard.TakeKeyEvent(*event) || m_postedRequests.TakeEvent(*event))
        return true;
    return QWidget::event(event);
}

void CViewPostedRequests::Post(const CCommandMessage& request) {
    m_posted.push_back(std::make_unique<CCommandMessage>(request));
    QCoreApplication::postEvent(&m_view, new QEvent(RUN_POSTED_EVENT));
}

bool CViewPostedRequests::TakeEvent(const QEvent& event) {
    if (event.type() == RUN_POSTED_EVENT) {
        RunPosted();
        return true;
    }
    // The frame is shown again after it was minimized: what was posted meanwhile runs now.
    if (event.type() == QEvent::Show && !m_posted.empty())
        QCoreApplication::postEvent(&m_view, new QEvent(RUN_POSTED_EVENT));
    return false;
}

void CViewPostedRequests::RunPosted() {
    // The most recently posted first; a minimized frame keeps the rest for when it is shown again.
    while (!m_posted.empty() && !m_view.IsParentMinimized()) {
        std::unique_ptr<CCommandMessage> request = std::move(m_posted.back());
        m_posted.pop_back();
        m_view.ExecuteRequest(*request);
    }
}
