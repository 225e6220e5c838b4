/*
 * Routes an edit message to one receiver, tried in the order view, document, application. For a
 * view the deferred choice selects PostRequest or ExecuteRequest; the other two get it as a mode
 * value.
 */
#include "foundation/edit_dispatch.h"

#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"

int DispatchEditMessage(CAppServices* app, CCommandMessage& message, bool deferred) {
    if (!app)
        return 0;
    if (CViewServices* view = app->GetActiveView())
        return deferred ? view->PostRequest(message, CViewServices::POST_TO_WINDOW) : view->ExecuteRequest(message);
    const int mode = deferred ? EDIT_MESSAGE_DEFERRED : EDIT_MESSAGE_NOW;
    if (CDocServices* document = app->GetActiveDocument())
        return document->HandleCommandMessage(mode, message);
    return app->HandleCommandMessage(mode, message);
}
