// The typesetting confirmation, and the main frame's function panel and plot coordinates window as requests and
// commands reach them (a view in a dialog pane reaches them too).

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "app/view_frame.h"
#include "app/view_shell.h"
#include "foundation/command_message.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

bool CObjectDialogOpeners::ConfirmTypesetRequest(CCommandMessage* request) {
    if (!InstalledDialog<TypesetConfirmation>() || !request) {
        SoundBeep();
        return false;
    }
    // The sender takes a filled slot 0 as the user's confirmation.
    if (!m_view.IsParentMinimized() && InstalledDialog<TypesetConfirmation>()(m_view))
        request->SetUnsigned(0, 0);
    return true;
}

bool CObjectDialogOpeners::ShowFunctionBar(CCommandMessage* request) {
    CViewFrame* frame = ViewFrameOf(m_view.GetShell());
    if (frame && frame->ShowFunctionPanel(request))
        return true;
    SoundBeep();
    return false;
}

bool CObjectDialogOpeners::ShowPlotBar(CCommandMessage*) {
    CViewFrame* frame = ViewFrameOf(m_view.GetShell());
    if (frame && frame->ShowPlotCoordinatesWindow())
        return true;
    SoundBeep();
    return false;
}

bool CObjectDialogOpeners::UpdatePlotBar(CCommandMessage* request) {
    CViewFrame* frame = ViewFrameOf(m_view.GetShell());
    CCharString text;
    if (request)
        request->GetString(1, text);
    if (!frame || !frame->ShowPlotCoordinates(text)) {
        SoundBeep();
        return false;
    }
    if (request && request->GetUnsignedOr(0) != 0)
        frame->AddPlotPoint(text);
    return true;
}
