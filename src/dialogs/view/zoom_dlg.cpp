#include "dialogs/view/zoom_dlg.h"

#include "app/program_resources.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdlib>

CZoomDlg::CZoomDlg(bool subDocument, int zoom, QWidget* parent)
    : QDialog(parent), m_subDocument(subDocument), m_zoom(zoom), m_label(new QLabel(ResText(STRING_ZOOM_LABEL), this)),
      m_edit(new CSpinEdit(this)) {
    setWindowTitle(ResText(STRING_ZOOM_TITLE));
    m_edit->setObjectName(QString::number(ZOOM_EDIT_ID));
    m_edit->GetButton().setObjectName(QString::number(ZOOM_SPIN_ID));
    m_label->setBuddy(m_edit);
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit);
    // Room for the spin control, which the field keeps at its right.
    row->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    if (m_subDocument)
        m_edit->SetValues(SUB_DOCUMENT_MIN_ZOOM, SUB_DOCUMENT_MAX_ZOOM, m_zoom, false, 0, UNIT_TWIPS);
    else
        m_edit->SetValues(MIN_ZOOM, MAX_ZOOM, m_zoom, false, 0, UNIT_TWIPS);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CZoomDlg::accept() {
    if (!m_edit->Validate()) {
        m_edit->ReportInvalid(this, m_label);
        return;
    }
    CCharString text;
    m_edit->GetValueText(text, 0);
    m_zoom = std::atoi(text.GetString());
    QDialog::accept();
}

bool CZoomDlg::Choose(int& zoom, bool subDocument) {
    // Owned by the active window, which has the keyboard back when the dialog closes.
    QWidget* owner = QApplication::activeWindow();
    CZoomDlg dialog(subDocument, zoom, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    if (!accepted)
        return false;
    zoom = dialog.GetZoom();
    return true;
}
