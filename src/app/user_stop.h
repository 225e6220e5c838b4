#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;

// The user's stop of a long wait on the user-interface thread: Ctrl+Break or Escape, or a click on the stop button (the
// button sets the latch). A wait polls it between its steps; while it polls, the pending events run with the user's
// other input and the timers held back, so that no command and no timed work starts inside the wait: clicks and keys
// that arrive meanwhile are dropped, timers fire again once the wait is over.
class CUserStop : public QObject {
public:
    // The latch that the stop button sets; the next poll answers it.
    void Latch() { m_latched = true; }
    // A widget whose own input still reaches it during a wait (the stop button).
    void SetStopButton(QWidget* button) { m_stopButton = button; }
    // Runs the pending events as above; true, once, when the user asked to stop since the last poll.
    bool Poll();
    // Whether a wait is polling now: what comes meanwhile must wait for its end.
    bool IsPolling() const { return m_polling > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_latched = false;
    int m_polling = 0;
    QPointer<QWidget> m_stopButton;
};
