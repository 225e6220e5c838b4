#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

// The main frame's status bar: the message text and a second text, both stretching, the Caps Lock and Num Lock
// indicators and the read-only indicator of the active document, in an 8-point face of the resource library.
class CAppStatusBar : public QStatusBar {
public:
    enum Pane : int { PANE_MESSAGE, PANE_SECOND, PANE_CAPS, PANE_NUM, PANE_READ_ONLY, PANE_COUNT };

    explicit CAppStatusBar(QWidget* parent);

    void SetPaneText(Pane pane, const QString& text);
    QString GetPaneText(Pane pane) const;
    // The lock indicators follow the keyboard; they stay empty where its state cannot be read.
    void UpdateLockIndicators();

private:
    std::array<QLabel*, PANE_COUNT> m_panes{};
};
