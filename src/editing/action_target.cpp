#include "editing/action_target.h"

#include "document/objects/input_state.h"
#include "foundation/app_accessors.h"
#include "foundation/app_services.h"
#include "foundation/doc_services.h"

CDocServices* DocumentOfTarget(CDocumentHost* target) {
    CAppServices* app = GetAppServices();
    CDocServices* document = app && target ? app->GetActiveDocument() : nullptr;
    return document && document->GetDocumentHost() == target ? document : nullptr;
}

bool IsTargetReadOnly(CDocumentHost* target) {
    const CDocServices* document = DocumentOfTarget(target);
    return document && document->IsReadOnly();
}

unsigned TargetDocumentFlags(CDocumentHost* target) {
    const CDocServices* document = DocumentOfTarget(target);
    return document ? document->GetFlags() : 0;
}

void ShowTargetStatus(CDocumentHost*, int pane, const CCharString& text, bool empty) {
    // The status bar is the main frame's, shared by every document.
    if (CAppServices* app = GetAppServices())
        app->SetStatusText(pane, text, empty);
}

int InputStateValue(int n) {
    const CInputState* state = AppCurrentInputState();
    return state ? state->GetValue(n) : 0;
}
