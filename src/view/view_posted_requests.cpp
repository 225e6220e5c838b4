#include "app/program_messages.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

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
    // The most recently posted first; a minimized frame keeps the rest for when it is shown again.
    while (!m_posted.empty() && !IsParentMinimized()) {
        std::unique_ptr<CCommandMessage> request = std::move(m_posted.back());
        m_posted.pop_back();
        ExecuteRequest(*request);
    }
}

bool CTesvikView::HasPaintPending() const {
    return !m_painter->GetInvalidRegion().isEmpty();
}

int CTesvikView::GetEditorState() const {
    return m_editor ? 1 : 0;
}

bool CTesvikView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab goes to the key map (the next field), not to the next widget, unless a dialog keeps it.
        auto& key = static_cast<QKeyEvent&>(*event);
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !LeavesKeyToDialog(key.key())) {
            keyPressEvent(&key);
            return true;
        }
        break;
    }
    case QEvent::ShortcutOverride:
        if (OfferShortcutKey(static_cast<QKeyEvent&>(*event)))
            return true;
        break;
    case QEvent::Show:
        // The frame is shown again after it was minimized: what was posted meanwhile runs now.
        if (!m_posted.empty())
            QCoreApplication::postEvent(this, new QEvent(RUN_POSTED_EVENT));
        break;
    default:
        if (event->type() == RUN_POSTED_EVENT) {
            RunPostedRequests();
            return true;
        }
        break;
    }
    return QWidget::event(event);
}
