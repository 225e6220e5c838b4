#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

// A field that records a keystroke instead of text: each key press goes to the dialog's key handler first, before
// any shortcut of the program; typed characters never reach the text, which only the dialog sets.
class CKeyCaptureEdit : public QLineEdit {
public:
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)>;

    explicit CKeyCaptureEdit(QWidget* parent) : QLineEdit(parent) {}
    void SetKeyHandler(KeyHandler handler) { m_onKey = std::move(handler); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyHandler m_onKey;
};

// A multi-line field in which Tab moves on through the dialog, as in a one-line field; Ctrl+Tab types a tab.
class CTabEdit : public QPlainTextEdit {
public:
    explicit CTabEdit(QWidget* parent) : QPlainTextEdit(parent) {}

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
