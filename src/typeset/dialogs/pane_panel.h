#pragma once

#include "app/dialogs/dlg_view.h"

// A small modeless panel beside the document window holding one document pane of the sub-document kind, which keeps
// the Enter key; OK writes the pane document's records and closes the panel.
class CPanePanel : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6399, PANE_FLAGS = 1184 };

    explicit CPanePanel(CTesvikView& owner);

    // Opens the panel over the view, shown in its own frame; false (and no panel) for a minimized frame or a
    // read-only document.
    static bool Open(CTesvikView& view);

protected:
    InitResult OnInitDialog() override;
    void OnOK() override;
};
