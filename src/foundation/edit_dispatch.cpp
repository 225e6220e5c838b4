#include "foundation/edit_dispatch.h"

#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"

namespace {

// The message through which the computation engines notify the active document.
const int kDocumentNotice = 146;

} // namespace

int DispatchEditMessage(CCommandMessage& message, bool deferred) {
    CAppServices* app = GetAppServices();
    if (!app)
        return 0;
    if (CViewServices* view = app->GetActiveView())
        return deferred ? view->PostRequest(message, CViewServices::POST_TO_WINDOW) : view->ExecuteRequest(message);
    const int mode = deferred ? EDIT_MESSAGE_DEFERRED : EDIT_MESSAGE_NOW;
    if (CDocServices* document = app->GetActiveDocument())
        return document->HandleCommandMessage(mode, message);
    return app->HandleCommandMessage(mode, message);
}

int SendToActiveDocument(unsigned value, bool flag) {
    CAppServices* app = GetAppServices();
    CDocServices* document = app ? app->GetActiveDocument() : nullptr;
    CDocumentHost* host = document ? document->GetDocumentHost() : nullptr;
    if (!host)
        return 0;
    CCommandMessage message(kDocumentNotice, host);
    message.SetUnsigned(0, value);
    message.SetUnsigned(2, flag ? 1 : 0);
    return DispatchEditMessage(message, true);
}
