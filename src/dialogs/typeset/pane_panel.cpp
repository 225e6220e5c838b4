/*
 * Builds a modeless panel around one document pane and decides whether its contents reach the
 * document. Open declares pane 0 before the panel is shown, and OnInitDialog creates the widgets
 * and gives them their control ids before the base class starts. Both buttons end in OnOK, and
 * only OnAccept flushes the pane first.
 */
#include "dialogs/typeset/pane_panel.h"

#include "app/program_resources.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"
#include "view/view_keyboard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

CPanePanel::CPanePanel(CTesvikView& owner) : CDlgView(TEMPLATE_ID, owner, 1) {
    setObjectName(QString::number(TEMPLATE_ID));
}

bool CPanePanel::Open(CTesvikView& view) {
    auto panel = std::make_unique<CPanePanel>(view);
    panel->DeclarePane(0, PANE_KIND, nullptr);
    // Until the show succeeds the unique_ptr owns the panel, so a refusal destroys it here; after
    // that, release() hands it over.
    if (!view.Dialogs().ShowModelessDialog(*panel, 1, false))
        return false;
    // The panel lives in its frame until it closes, and deletes itself then.
    if (CDlgFrameWnd* frame = panel.release()->GetHostFrame())
        frame->ActivateFrame();
    return true;
}

CZJCustomDlg::InitResult CPanePanel::OnInitDialog() {
    setWindowTitle(ResText(STRING_PANE_PANEL_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(400, 160);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    layout->addWidget(pane, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ResText(STRING_OK), this);
    auto* cancel = new QPushButton(ResText(STRING_CANCEL), this);
    for (const auto& [button, id] : {std::pair{ok, int{CONTROL_OK}}, std::pair{cancel, int{CONTROL_CANCEL}}}) {
        CPaneSet::SetControlId(*button, id);
        button->setObjectName(QString::number(id));
    }
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnAccept(); });
    // Cancel closes through OnOK directly and skips the flush in OnAccept, so the pane's edits are
    // not committed here.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // Enter breaks a paragraph of the pane; it does not press OK.
    Panes().SetPaneKeyFlags(0, CViewKeyboard::PANE_KEY_ENTER);
    return result;
}

void CPanePanel::OnAccept() {
    // A second OK while the panel is already closing must not flush the pane again.
    if (IsClosing())
        return;
    Panes().FlushPaneDocument(0);
    OnOK();
}
