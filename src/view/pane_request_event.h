#pragma once

#include "foundation/command_message.h"

#include <QEvent>

// What a view that is a pane of a dialog or page posts the window it sits in when a request is the holder's to run
// (a link to a place of the master document outside the pane): a copy of the request.
class CPaneRequestEvent : public QEvent {
public:
    explicit CPaneRequestEvent(const CCommandMessage& request) : QEvent(EventType()), m_request(request) {}

    static QEvent::Type EventType();
    CCommandMessage& GetRequest() { return m_request; }

private:
    CCommandMessage m_request;
};
