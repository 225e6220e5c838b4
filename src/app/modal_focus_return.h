#pragma once

#include <QObject>
#include <QPointer>
#include <unordered_map>

class QEvent;
class QWidget;

// Gives the keyboard back to the window that had it when a modal dialog opened (a modeless dialog such as Replace,
// else the dialog's parent window) when the dialog closes while it has the keyboard. A window manager does that;
// without one (or with one that does not), the keys still reach the old window but it stays inactive, and its window
// shortcuts (the menu bar's Alt letters) are dead. A child of the main frame, which is the window of dialogs opened
// over no window.
class CModalFocusReturn : public QObject {
public:
    explicit CModalFocusReturn(QWidget& mainFrame);
    ~CModalFocusReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_mainFrame;
    // The active window of each modal dialog shown, as it showed.
    std::unordered_map<QWidget*, QPointer<QWidget>> m_openedOver;
};
