#pragma once

#include "dialogs/framework/dlg_view.h"
#include "foundation/command_message.h"

#include <functional>

class QPushButton;

// One match of a Replace All that the editor would not replace as it stands: pane 0 shows what was found, pane 1 the
// replacement, which the user may edit. OK replaces the match by pane 1, Skip passes it over, Cancel ends the Replace
// All. The answer goes to the receiver with the result and the request copy; once the receiver accepts it the panel
// goes.
class CReplaceConfirmPanel : public CDlgView {
public:
    enum : int { TEMPLATE_ID = 6407, PANE_KIND = 247, CONTROL_OK = 1, CONTROL_CANCEL = 2, CONTROL_SKIP = 6065 };
    // The panel answers the first three; the fourth replaces the match without going on replacing.
    enum Result : int { RESULT_CANCEL = 1, RESULT_SKIP = 2, RESULT_REPLACE = 3, RESULT_REPLACE_ONLY = 4 };
    // For skip and replace, slots 0 and 1 of the message lend the panes' paragraphs; for cancel they are empty.
    // Whether the answer was accepted.
    using Receiver = std::function<bool(int result, CCommandMessage& message)>;

    // The request: slot 0 the match, slot 1 the replacement (paragraph bodies).
    CReplaceConfirmPanel(CTesvikView& owner, const CCommandMessage& request, Receiver receiver);

    void Answer(int result);
    QPushButton* OkButton() const { return m_ok; }

protected:
    InitResult OnInitDialog() override;
    // Escape and the close box answer as Cancel does.
    void OnOK() override;

private:
    CCommandMessage m_request;
    Receiver m_receiver;
    QPushButton* m_ok = nullptr;
};
