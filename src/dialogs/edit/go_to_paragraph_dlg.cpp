#include "dialogs/edit/go_to_paragraph_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CGoToParagraphDlg::CGoToParagraphDlg(int number, int count, QWidget* parent)
    : QDialog(parent), m_number(number), m_label(new QLabel(ResText(STRING_GO_TO_PARAGRAPH_LABEL), this)),
      m_edit(new CSpinEdit(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_GO_TO_PARAGRAPH_TITLE));
    m_label->setObjectName(QString::number(CONTROL_LABEL));
    m_edit->setObjectName(QString::number(CONTROL_NUMBER));
    m_edit->GetButton().setObjectName(QString::number(CONTROL_SPIN));
    m_label->setBuddy(m_edit);
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit);
    // Room for the spin control, which the field keeps at its right.
    row->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(AddOkCancelButtons(*this));
    m_edit->SetValues(1, count < 1 ? 1 : count, number, false, 0, 0);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CGoToParagraphDlg::accept() {
    int32_t value = 0;
    if (!m_edit->Validate() || !m_edit->GetValue(value)) {
        m_edit->ReportInvalid(this, m_label);
        return;
    }
    m_number = value;
    QDialog::accept();
}

bool CGoToParagraphDlg::Choose(CTesvikView& view, int& number, int count) {
    CGoToParagraphDlg dialog(number, count, &view);
    const bool accepted = view.DoModalDialog(dialog) == QDialog::Accepted;
    // The view has the keyboard back, for what its command does next.
    view.window()->activateWindow();
    view.setFocus();
    if (!accepted)
        return false;
    number = dialog.GetNumber();
    return true;
}
