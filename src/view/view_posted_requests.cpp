#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace {

// The posted command that runs the posted requests (CMD_RUN_POSTED_REQUESTS).
const QEvent::Type RUN_POSTED_EVENT = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

int CTesvikView::PostRequest(CCommandMessage& message, int mode) {
    if (mode == POST_NOW)
        return ExecuteRequest(message);
    // A minimized frame loses the request.
    if (IsParentMinimized()) {
        QApplication::beep();
        return true;
    }
    switch (mode) {
    case POST_TO_WINDOW:
        m_posted.push_back(std::make_unique<CCommandMessage>(message));
        QCoreApplication::postEvent(this, new QEvent(RUN_POSTED_EVENT));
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

void CTesvikView::RunPostedRequests() {
    // The most recently posted first.
    while (!m_posted.empty()) {
        std::unique_ptr<CCommandMessage> request = std::move(m_posted.back());
        m_posted.pop_back();
        ExecuteRequest(*request);
    }
}

bool CTesvikView::HasPaintPending() const {
    return !m_invalid.isEmpty();
}

int CTesvikView::GetEditorState() const {
    return m_editor ? 1 : 0;
}

bool CTesvikView::event(QEvent* event) {
    if (event->type() == RUN_POSTED_EVENT) {
        RunPostedRequests();
        return true;
    }
    return QWidget::event(event);
}
