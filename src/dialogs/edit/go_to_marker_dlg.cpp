/*
 * Asks for a marker name in an editable combo box filled from the view's document. Choose runs the
 * dialog modally over the view; accepting copies the text into the dialog, from where Choose hands
 * it to the caller. On Cancel the caller's marker stays as it was.
 */
#include "dialogs/edit/go_to_marker_dlg.h"

#include "dialogs/controls/key_name_combo.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QAbstractItemView>
#include <QComboBox>

CGoToMarkerDlg::CGoToMarkerDlg(CTesvikView& view) : CDescribedDlg(DESCRIPTION, &view) {
    QComboBox& combo = GetCombo();
    combo.setEditable(true);
    // Typed text must not become a list entry when Enter is pressed.
    combo.setInsertPolicy(QComboBox::NoInsert);
    FillKeyNameCombo(view.GetSource().owner, combo, 0);
    // Cleared after filling, so that the field starts blank and not with a listed key.
    combo.setEditText(QString());
    connect(combo.view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is made current first, because accept() reads the combo's text and not the
        // clicked index.
        GetCombo().setCurrentIndex(index.row());
        accept();
    });
    combo.setFocus();
}

void CGoToMarkerDlg::accept() {
    m_key = ToAnsi(GetCombo().currentText());
    CDescribedDlg::accept();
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
