#include "dialogs/controls/special_edits.h"

#include <QKeyEvent>

namespace {

bool IsCtrlTab(const QKeyEvent* key) {
    return key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier);
}

} // namespace

bool CKeyCaptureEdit::event(QEvent* event) {
    // Every key is the field's before the program's shortcuts see it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CKeyCaptureEdit::keyPressEvent(QKeyEvent* event) {
    if (m_onKey)
        m_onKey(event->key(), event->modifiers(), event->isAutoRepeat());
    // Characters are not typed; moving the caret and selecting still work.
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return;
    QLineEdit::keyPressEvent(event);
}

bool CTabEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsCtrlTab(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void CTabEdit::keyPressEvent(QKeyEvent* event) {
    if (IsCtrlTab(event)) {
        insertPlainText("\t");
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // The text edit's own version keeps Tab for typing.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
