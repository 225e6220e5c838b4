#include "dialogs/edit/go_to_marker_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CGoToMarkerDlg::CGoToMarkerDlg(CTesvikView& view) : QDialog(&view), m_combo(new QComboBox(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_GO_TO_MARKER_TITLE));
    m_combo->setObjectName(QString::number(CONTROL_KEY));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    auto* label = new QLabel(ResText(STRING_GO_TO_MARKER_LABEL), this);
    label->setBuddy(m_combo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    layout->addWidget(AddOkCancelButtons(*this));
    FillKeyNameCombo(view.GetSource().owner, *m_combo, 0);
    m_combo->setEditText(QString());
    connect(m_combo->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_combo->setCurrentIndex(index.row());
        accept();
    });
    m_combo->setFocus();
}

void CGoToMarkerDlg::accept() {
    m_key = ToAnsi(m_combo->currentText());
    QDialog::accept();
}

bool CGoToMarkerDlg::Choose(CTesvikView& view, CCharString& marker) {
    CGoToMarkerDlg dialog(view);
    const bool accepted = view.DoModalDialog(dialog) == QDialog::Accepted;
    // The view has the keyboard back, for what its command does next.
    view.window()->activateWindow();
    view.setFocus();
    if (!accepted)
        return false;
    marker = dialog.GetKey();
    return true;
}
