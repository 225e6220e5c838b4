#pragma once

#include "foundation/message_box.h"
#include "foundation/message_service.h"

#include <memory>

// The program's message service; start-up creates it first, the emergency shutdown drops it. The libraries below the
// shell take the service their owner hands them instead.
extern std::unique_ptr<CMessageService> g_MessageService;

// The message boxes of the shell, through the program's service: a message type and the string id of a printf format,
// then its arguments.
int ShowMessage(int type, unsigned id, ...);
// A box that a window must own: shown at once whatever the service's state.
int ShowMessageFor(WindowHandle owner, int type, unsigned id, ...);
// Queue a box for the next flush (nothing without the service or text); QueueMessage does not format its text.
void QueueMessage(int type, unsigned id);
void QueueMessageF(int type, unsigned id, ...);
