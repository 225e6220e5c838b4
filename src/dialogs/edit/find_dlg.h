#pragma once

#include "dialogs/edit/search_dlg.h"

// Edit Find: the search dialog with the pattern's pane alone; each Find Next selects the next match in the owner
// view's document, and when nothing more is found it says how many matches there were.
class CFindDlg : public CSearchDlg {
public:
    enum : int { TEMPLATE_ID = 6314, SECTION = 914, PANE_KIND = 4227 };

    explicit CFindDlg(CTesvikView& owner);

    // Opens the dialog over the view with the remembered pattern, also on a read-only document; whether it opened.
    static bool Open(CTesvikView& view);

    // Find Next: the next match is selected in the document, or the outcome is reported.
    void OnFindNext();

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;
    void OnOptionClicked(int control) override;
    void RememberPanes() override;
};
