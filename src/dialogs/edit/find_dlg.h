#pragma once

#include "dialogs/framework/dlg_view.h"

#include <memory>

class CCommandMessage;
class CSearchState;
class QCheckBox;
class QPushButton;

// Edit Find: a framed modeless dialog whose one pane holds the pattern, text and mathematics alike, edited with the
// normal editor. Each Find Next runs one step of the editor's search walk on the owner view's document; at the end
// of the document (or of the selection searched) it asks whether to go on from the other end, and when nothing more
// is found it says how many matches there were. Closing ends the walk and remembers the pattern and, once the dialog
// was used, its options and place.
class CFindDlg : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6314, SECTION = 914, PANE_KIND = 4227 };
    enum : int { CONTROL_FIND_NEXT = 6064, CONTROL_WHOLE = 6100, CONTROL_CASE = 6101, CONTROL_BACKWARD = 6102 };

    explicit CFindDlg(CTesvikView& owner);
    ~CFindDlg() override;

    // Opens the dialog over the view with the remembered pattern, also on a read-only document; whether it opened.
    static bool Open(CTesvikView& view);

    // Find Next: the next match is selected in the document, or the outcome is reported.
    void OnFindNext();
    QPushButton* GetFindNextButton() const { return m_findNext; }
    QCheckBox* GetOption(int control) const;
    const CSearchState& GetSearchState() const { return *m_search; }

protected:
    InitResult OnInitDialog() override;
    // Cancel and the close box: the walk ends, and a used dialog keeps its options, place and pattern.
    void OnOK() override;
    void OnPaneChanged(int controlId) override;

private:
    // The search state's option bits from the check boxes; the pattern's change since the last step counts too.
    uint16_t TakeOptions();
    // Request 62: the match shown as the document's selection, or hidden.
    void ShowMatch(bool show);
    // One step of the walk on the owner view; false when the dialog went meanwhile.
    bool RunStep();
    void ReportEnd();
    void UpdateFindNext();

    QCheckBox* m_options[3] = {};
    QPushButton* m_findNext = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_used = false;
    std::unique_ptr<CSearchState> m_search;
    std::unique_ptr<CCommandMessage> m_request;
};
