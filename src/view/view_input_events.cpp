// The view's keyboard, input method, mouse and timer events, handed to the collaborators that serve them.

#include "view/tesvik_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

void CTesvikView::keyPressEvent(QKeyEvent* event) {
    m_keyboard.KeyPress(*event);
}

void CTesvikView::keyReleaseEvent(QKeyEvent* event) {
    // A release the keyboard does not take goes to QWidget, which ignores it so that the parent
    // widget can have it. Mouse presses and releases follow the same rule.
    if (!m_keyboard.KeyRelease(*event))
        QWidget::keyReleaseEvent(event);
}

void CTesvikView::inputMethodEvent(QInputMethodEvent* event) {
    m_keyboard.InputMethodEvent(*event);
}

QVariant CTesvikView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant answer = m_keyboard.InputMethodQuery(query);
    // An invalid answer means that the keyboard has none for this query, so Qt's default is used.
    return answer.isValid() ? answer : QWidget::inputMethodQuery(query);
}

void CTesvikView::mousePressEvent(QMouseEvent* event) {
    if (!m_mouse.Press(*event))
        QWidget::mousePressEvent(event);
}

void CTesvikView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_mouse.DoubleClick(*event);
}

void CTesvikView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_mouse.Release(*event))
        QWidget::mouseReleaseEvent(event);
}

void CTesvikView::mouseMoveEvent(QMouseEvent* event) {
    m_mouse.Move(*event);
}

void CTesvikView::timerEvent(QTimerEvent* event) {
    // The caret reports whether the timer is its own; other timers go on to the base class.
    if (!m_caret.OnTimer(event->timerId()))
        QWidget::timerEvent(event);
}
