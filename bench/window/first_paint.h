#pragma once

#include "platform/modal/modal_seam.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <vector>

// Notes the first paint of the widget it watches: a dialog benchmark's round ends at the user's first sight.
class CFirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the window and waits up to the limit for the first paint of the watched widget (the window itself when none
// is named): the milliseconds since the clock started, or -1 when no paint came.
inline double ShowUntilFirstPaint(QWidget& window, const QElapsedTimer& clock, int limitMs,
                                  QWidget* watched = nullptr) {
    QWidget& target = watched ? *watched : window;
    CFirstPaint paint;
    target.installEventFilter(&paint);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!paint.painted && waited.elapsed() < limitMs)
        QCoreApplication::processEvents();
    target.removeEventFilter(&paint);
    return paint.painted ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}

// Answers every modal dialog at its first paint with Cancel, noting the time since the clock started; a dialog that
// is not painted within the limit sets timedOut.
inline void CancelModalsAtFirstPaint(const QElapsedTimer& clock, std::vector<double>& samples, bool& timedOut,
                                     int limitMs) {
    SetModalAnswerer([&clock, &samples, &timedOut, limitMs](QDialog& dialog) {
        const double time = ShowUntilFirstPaint(dialog, clock, limitMs);
        timedOut = timedOut || time < 0;
        samples.push_back(time < 0 ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : time);
        dialog.hide();
        return static_cast<int>(QDialog::Rejected);
    });
}
