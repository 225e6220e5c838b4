#pragma once

#include "compute/engines/bridge/engine_server.h"

#include <QObject>
#include <QPointer>
#include <vector>

// The engine's wait on the user-interface thread: an event loop that handles every event but user input and sleeps
// until one comes. A request to quit the application or to close a window that arrives meanwhile is held back and
// made again when the wait ends, so nothing the engine relies on goes away under it.
class CEngineEventWaiter : public QObject, public IEngineEventWaiter {
public:
    void Begin() override;
    void Wait(int atMost) override;
    void End() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_depth = 0;
    bool m_quitKept = false;
    std::vector<QPointer<QObject>> m_closesKept;
};
