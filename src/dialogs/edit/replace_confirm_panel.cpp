/*
 * Shows one match and its proposed replacement in two panes and passes the user's decision to a
 * receiver. The request's two slots are loaded into the panes when the dialog is set up, and the
 * buttons as well as OnOK end in Answer. Answer hides the panel before it calls the receiver,
 * because the receiver may open the next panel at once. Only an accepted answer closes the panel;
 * otherwise it is shown again with its panes as they were.
 */
#include "dialogs/edit/replace_confirm_panel.h"

#include "app/program_resources.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

CReplaceConfirmPanel::CReplaceConfirmPanel(CTesvikView& owner, const CCommandMessage& request, Receiver receiver)
    : CDlgView(TEMPLATE_ID, owner, 2), m_request(request), m_receiver(std::move(receiver)) {
    // The template number serves as object name, as the control numbers do for the buttons.
    setObjectName(QString::number(TEMPLATE_ID));
    for (int n = 0; n < 2; ++n)
        DeclarePane(n, PANE_KIND, nullptr);
}

CZJCustomDlg::InitResult CReplaceConfirmPanel::OnInitDialog() {
    setWindowTitle(ResText(STRING_REPLACE_TITLE));
    auto* layout = new QVBoxLayout(this);
    const unsigned labels[2] = {STRING_FIND_WHAT, STRING_REPLACE_WITH};
    for (int n = 0; n < 2; ++n) {
        layout->addWidget(new QLabel(ResText(labels[n]), this));
        auto* place = new QWidget(this);
        place->setMinimumSize(320, 60);
        // The control id ties each empty widget to its pane: PANE_CONTROL_FIRST for the match, the
        // next id for the replacement.
        CPaneSet::SetControlId(*place, CPaneSet::PANE_CONTROL_FIRST + n);
        layout->addWidget(place);
    }
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(ResText(STRING_OK), this);
    auto* skip = new QPushButton(ResText(STRING_SPELL_IGNORE), this);
    auto* cancel = new QPushButton(ResText(STRING_CANCEL), this);
    const std::pair<QPushButton*, int> controls[] = {
        {m_ok, CONTROL_OK}, {skip, CONTROL_SKIP}, {cancel, CONTROL_CANCEL}};
    for (const auto& [button, id] : controls) {
        CPaneSet::SetControlId(*button, id);
        button->setObjectName(QString::number(id));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { Answer(RESULT_REPLACE); });
    connect(skip, &QPushButton::clicked, this, [this] { Answer(RESULT_SKIP); });
    connect(cancel, &QPushButton::clicked, this, [this] { Answer(RESULT_CANCEL); });
    const InitResult result = CDlgView::OnInitDialog();
    // The panes are used only after the base has set up the dialog without failure.
    if (result == INIT_FAILED)
        return result;
    // Each pane reads its body as pasted text; the replacement is what the user may change, and its document
    // learns of the content loaded into it.
    for (int n = 0; n < 2; ++n) {
        CCharString body;
        // A missing or empty body leaves its pane empty, as when the match is to be replaced by
        // nothing.
        if (!m_request.GetString(n, body) || body.IsEmpty())
            continue;
        CCommandMessage paste = Panes().MessageFor(n, CMD_PASTE);
        paste.SetInt(3, 1);
        paste.SetString(4, body);
        Panes().SendToPane(n, paste);
    }
    // Stands outside the loop, so pane 1's document is notified even when there was no replacement
    // to paste.
    Panes().NotifyPaneDocument(1);
    m_ok->setDefault(true);
    m_ok->setFocus();
    // Tells the caller that the focus has been placed here, on the OK button.
    return INIT_FOCUS_SET;
}

// The dialog's own OK path counts as Cancel; replacing happens only through the button connected
// to RESULT_REPLACE.
void CReplaceConfirmPanel::OnOK() {
    Answer(RESULT_CANCEL);
}

void CReplaceConfirmPanel::Answer(int result) {
    // A panel that is already closing gives no second answer.
    if (IsClosing())
        return;
    hide();
    // The frame lets go of the replace dialog's frame before the answer runs on: the walk may open the next panel
    // there at once, which takes the place above it.
    CDlgFrameWnd* frame = GetHostFrame();
    if (frame) {
        frame->hide();
        frame->NotifyHostFrame(false);
    }
    if (CTesvikView* owner = GetOwnerView())
        owner->setFocus();
    // A copy, so that the request keeps its bodies if the receiver declines and the user answers
    // again.
    CCommandMessage answer(m_request);
    for (int n = 0; n < 2; ++n) {
        answer.ClearSlot(n);
        // The pane contents are lent as pointers. The receiver has to take what it needs before it
        // returns, as an accepted answer closes the panel right after.
        if (result != RESULT_CANCEL)
            answer.SetPointer(n, Panes().GetPaneContents(n));
    }
    // Without a receiver the answer counts as not taken. The base's OnOK is named explicitly,
    // since the override here would call Answer again.
    if (m_receiver && m_receiver(result, answer)) {
        CDlgView::OnOK();
        return;
    }
    // Not taken: the panel stays, over its owner again.
    if (frame) {
        // Undoes the hiding above in reverse order: notify first, then show the frame, and last
        // the panel.
        frame->NotifyHostFrame(true);
        frame->show();
    }
    show();
}
