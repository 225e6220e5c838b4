#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

CAfterFirstPaint::CAfterFirstPaint(QWidget& widget, std::function<void()> task)
    : QObject(&widget), m_widget(widget), m_task(std::move(task)) {
    m_widget.installEventFilter(this);
}

bool CAfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_widget && event->type() == QEvent::Paint) {
        m_widget.removeEventFilter(this);
        // The frame paints before its children, the views among them: the task waits until they have painted too.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> task = std::move(m_task);
            deleteLater();
            task();
        });
    }
    return false;
}
