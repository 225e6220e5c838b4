/*
 * Answers questions about a target by going from it to its application services and on to the
 * active document, view or input state, with a null check at each step. Read-only state and flags
 * count only when the active document belongs to the target. The style table, input state and
 * editor state are taken from whatever is active, without that comparison.
 */
#include "editing/action_target.h"

#include "document/objects/input_state.h"
#include "foundation/app_services.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"
#include "storage/document_host.h"

namespace {

CDocServices* ActiveDocumentOf(CDocumentHost* target) {
    CAppServices* app = AppServicesOf(target);
    return app ? app->GetActiveDocument() : nullptr;
}

} // namespace

CDocServices* DocumentOfTarget(CDocumentHost* target) {
    CDocServices* document = ActiveDocumentOf(target);
    // A target whose document is not the active one gets null, which the callers below turn into
    // "writable" and "no flags".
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

void ShowTargetStatus(CDocumentHost* target, int pane, const CCharString& text, bool empty) {
    // The status bar is the main frame's, shared by every document.
    if (CAppServices* app = AppServicesOf(target))
        app->SetStatusText(pane, text, empty);
}

CInputState* TargetInputState(CDocumentHost* target) {
    CAppServices* app = AppServicesOf(target);
    return app ? app->GetCurrentInputState() : nullptr;
}

int InputStateValue(CDocumentHost* target, int n) {
    const CInputState* state = TargetInputState(target);
    return state ? state->GetValue(n) : 0;
}

CStyleTable* ActiveStyleTable(CDocumentHost* target) {
    CDocServices* document = ActiveDocumentOf(target);
    return document ? document->GetStyleTable() : nullptr;
}

int ActiveEditorState(CDocumentHost* target) {
    CAppServices* app = AppServicesOf(target);
    CViewServices* view = app ? app->GetActiveView() : nullptr;
    return view ? view->GetEditorState() : 0;
}
