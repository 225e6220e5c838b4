/*
 * Forwards the shell's message calls to the functions that take a service explicitly, adding the
 * global one. The variadic forms pack their arguments into a va_list, which must be ended after
 * the call and before returning.
 */
#include "app/program_messages.h"

#include <cstdarg>

std::unique_ptr<CMessageService> g_MessageService;

int ShowMessage(int type, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    const int answer = ShowMessageV(g_MessageService.get(), type, id, arguments);
    va_end(arguments);
    return answer;
}

int ShowMessageFor(WindowHandle owner, int type, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    const int answer = ShowMessageForV(g_MessageService.get(), owner, type, id, arguments);
    va_end(arguments);
    return answer;
}

void QueueMessage(int type, unsigned id) {
    // Three arguments select the overload that takes a service, so this does not call itself.
    QueueMessage(g_MessageService.get(), type, id);
}

void QueueMessageF(int type, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    QueueMessageV(g_MessageService.get(), type, id, arguments);
    va_end(arguments);
}
