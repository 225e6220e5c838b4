#pragma once

#include "foundation/command_message.h"

#include <memory>
#include <vector>

class CTesvikView;
class QEvent;

// The requests posted to a view's window: each runs from the view's event queue, the most recently posted first; a
// minimized frame keeps them for when it is shown again.
class CViewPostedRequests {
public:
    explicit CViewPostedRequests(CTesvikView& view) : m_view(view) {}
    CViewPostedRequests(const CViewPostedRequests&) = delete;
    CViewPostedRequests& operator=(const CViewPostedRequests&) = delete;

    // A copy of the request waits for the event that runs it.
    void Post(const CCommandMessage& request);
    // The event that runs the posted requests, and the frame shown again; whether the event was the run's.
    bool TakeEvent(const QEvent& event);
    // The requests still waiting go unrun.
    void Clear() { m_posted.clear(); }

private:
    void RunPosted();

    CTesvikView& m_view;
    std::vector<std::unique_ptr<CCommandMessage>> m_posted;
};
