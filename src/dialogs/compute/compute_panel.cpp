/*
 * Carries a compute panel from its opening to its one message. Open declares the math pane and
 * shows the panel, OnInitDialog lays out the derived class's fields above the pane, and UpdateOk
 * is run again whenever the pane or a field changes. Send asks the derived class for the message,
 * passes it to SendComputeMessage and closes the panel.
 */
#include "dialogs/compute/compute_panel.h"

#include "app/program_resources.h"
#include "dialogs/compute/compute_menu.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/pane_set.h"
#include "foundation/command_message.h"
#include "foundation/unit_value.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPaneWidth = 320;
constexpr int kPaneHeight = 80;
} // namespace

CComputePanel::CComputePanel(int templateId, unsigned titleId, CTesvikView& owner)
    : CDlgView(templateId, owner, 1), m_titleId(titleId) {}

// Until the panel is shown the pointer owns it, so a failed showing destroys it on return. After
// that the pointer must let go, or the open panel would be deleted here.
bool CComputePanel::Open(std::unique_ptr<CComputePanel> panel, CTesvikView& view, const CCharString* content,
                         int paneKind) {
    panel->DeclarePane(0, paneKind, content);
    if (!view.Dialogs().ShowModelessDialog(*panel, 1, true))
        return false;
    // The release stands in the condition so that it happens even when there is no host frame to
    // activate.
    if (CDlgFrameWnd* frame = panel.release()->GetHostFrame())
        frame->ActivateFrame();
    return true;
}

CZJCustomDlg::InitResult CComputePanel::OnInitDialog() {
    setObjectName(QString::number(GetTemplateId()));
    setWindowTitle(ResText(m_titleId));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    AddFields(*grid);
    layout->addLayout(grid);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(kPaneWidth, kPaneHeight);
    // The placeholder needs its control id, and the fields must exist, before the base class's
    // OnInitDialog runs below.
    CPaneSet::SetControlId(*pane, PANE_CONTROL);
    layout->addWidget(pane, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    // OK leads to Send and not straight to closing, so a refused entry can leave the panel open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { Send(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { Close(true); });
    layout->addWidget(buttons);
    const InitResult result = CDlgView::OnInitDialog();
    // Comes after the base initialization because the state of OK depends on what the pane holds.
    UpdateOk();
    if (CTesvikView* paneView = Panes().GetPaneView(0))
        paneView->setFocus();
    return result;
}

void CComputePanel::OnPaneChanged(int /*controlId*/) {
    UpdateOk();
}

void CComputePanel::UpdateOk() {
    if (m_ok)
        m_ok->setEnabled(!m_sent && (!NeedsPane() || !Panes().IsPaneEmpty(0)) && FieldsReady());
}

void CComputePanel::Send() {
    // Send is public and can be called without the button, so it tests for itself that OK is
    // enabled.
    if (m_sent || IsClosing() || !m_ok || !m_ok->isEnabled() || !GetOwnerView())
        return;
    if (!SendsMessage()) {
        Close(true);
        return;
    }
    CCommandMessage message(GetOwnerView()->GetDocumentEngine());
    // A refusal returns before the panel is marked as sent, so the user can correct the entry and
    // press OK again.
    if (!BuildMessage(message))
        return;
    // A second press while the computation runs finds OK disabled and the panel sent.
    m_sent = true;
    m_ok->setEnabled(false);
    SendComputeMessage(*GetOwnerView(), message);
    // Closing must wait until the computation has returned, since the message can point at data
    // held by the panel or its pane. The panel closes even if the computation did not run.
    Close(true);
}

QLabel* CComputePanel::AddLabel(QGridLayout& grid, int id, const QString& text, int row) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    grid.addWidget(label, row, 0);
    return label;
}

CSpinEdit* CComputePanel::AddSpin(QGridLayout& grid, int id, QLabel* label, int32_t minimum, int32_t maximum,
                                  int32_t value, int row) {
    auto* spin = new CSpinEdit(this);
    spin->setObjectName(QString::number(id));
    spin->SetValues(minimum, maximum, value, false, 0, UNIT_TWIPS);
    if (label)
        label->setBuddy(spin);
    grid.addWidget(spin, row, 1);
    return spin;
}

// Not placed in the grid; being a child of the panel is enough for ControlText to find it by its
// id.
QLabel* CComputePanel::AddHidden(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    label->hide();
    return label;
}

QString CComputePanel::ControlText(int id) const {
    const auto* label = findChild<QLabel*>(QString::number(id));
    return label ? label->text() : QString();
}
