#pragma once

#include "dialogs/framework/dlg_view.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

#include <memory>

class CDocObject;

// The content of one table cell, edited in a pane of its own beside the document. OK sends the edited content back
// as the change of the cell, only when the pane was edited; Cancel sends nothing.
class CCellContentDlg : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6405, PANE_KIND = 131, CONTROL_OK = 1, CONTROL_CANCEL = 2 };

    // Takes the cell's content copy out of the request's slot 1.
    CCellContentDlg(CTesvikView& owner, const CCommandMessage& request);
    ~CCellContentDlg() override;

    // The maker the view's request 77 runs.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    void OnAccept();

protected:
    InitResult OnInitDialog() override;

private:
    CCommandMessage m_request;
    std::unique_ptr<CDocObject> m_content;
};
