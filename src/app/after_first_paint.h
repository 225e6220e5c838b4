#pragma once

#include <QObject>
#include <functional>

class QEvent;
class QWidget;

// Runs a task once, from the event loop, after the widget's first paint: start-up work that the first page need not
// wait for. A child of the widget, it goes with it; the task then never runs.
class CAfterFirstPaint : public QObject {
public:
    CAfterFirstPaint(QWidget& widget, std::function<void()> task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_widget;
    std::function<void()> m_task;
};
