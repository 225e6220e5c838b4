/*
 * Shows one document pane in a modeless panel. Open declares pane 0 and shows the panel,
 * OnInitDialog builds the widget that carries the pane's control id, and OnOK flushes the pane
 * before the base class finishes the dialog.
 */
#include "typeset/dialogs/pane_panel.h"

#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

CPanePanel::CPanePanel(CTesvikView& owner) : CDlgView(TEMPLATE_ID, owner, 1) {}

bool CPanePanel::Open(CTesvikView& view) {
    // The unique_ptr owns the panel until it is shown, so a refused show destroys it on return.
    // After release() this function must not delete it.
    auto panel = std::make_unique<CPanePanel>(view);
    panel->DeclarePane(0, PANE_FLAGS, nullptr);
    if (!view.ShowModelessDialog(*panel, 1, false))
        return false;
    if (CDlgFrameWnd* frame = panel.release()->GetHostFrame())
        frame->ActivateFrame();
    return true;
}

CZJCustomDlg::InitResult CPanePanel::OnInitDialog() {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_PANE_PANEL_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(320, 80);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    layout->addWidget(pane, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { Close(true); });
    layout->addWidget(buttons);
    const InitResult result = CDlgView::OnInitDialog();
    Panes().SetPaneKeyFlags(0, CTesvikView::PANE_KEY_ENTER);
    return result;
}

void CPanePanel::OnOK() {
    // An OK that arrives while the panel is already closing is ignored, so the pane is not flushed
    // again.
    if (IsClosing())
        return;
    Panes().FlushPaneDocument(0);
    CDlgView::OnOK();
}
