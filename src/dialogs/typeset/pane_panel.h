#pragma once

#include "dialogs/framework/dlg_view.h"

// Tools > Request Panel: a framed modeless panel with one document pane that edits the document's front matter, the
// paragraph table that a save writes before the body (the title block and abstract read from the LaTeX file go
// there). The pane starts with what the document holds there; OK writes the pane back into the document, which is
// then modified, and closes; Cancel only closes.
class CPanePanel : public CDlgView {
public:
    // The pane copies the document's front matter and writes it back when committed.
    enum : int { TEMPLATE_ID = 6399, PANE_KIND = 1184, CONTROL_OK = 1, CONTROL_CANCEL = 2 };

    explicit CPanePanel(CTesvikView& owner);

    // Opens the panel over the view; false (and nothing made) in a minimized frame or on a read-only document.
    static bool Open(CTesvikView& view);

    // OK: the pane's document is committed, then the panel closes.
    void OnAccept();

protected:
    InitResult OnInitDialog() override;
};
