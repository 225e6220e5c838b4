#pragma once

#include "dialogs/framework/dlg_view.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

class QComboBox;

// The key and the label of a bibliography item's lead-in: a framed modeless panel with a combo of the document's
// keys and one text pane. OK answers the lead-in that asked with the combo's text and a copy of the pane's content,
// and closes; a key that begins with a comma is refused and the panel stays.
class CLeadinKeyPanel : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6308, PANE_KIND = 503, CONTROL_KEY = 6132, CONTROL_OK = 1, CONTROL_CANCEL = 2 };

    // A copy of the request is kept; its slot 1 is the key, slot 2 the label's content (or none).
    CLeadinKeyPanel(CTesvikView& owner, const CCommandMessage& request);

    // The maker the view's request 72 runs.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    void OnAccept();

protected:
    InitResult OnInitDialog() override;

private:
    CCommandMessage m_request;
    QComboBox* m_key = nullptr;
};
