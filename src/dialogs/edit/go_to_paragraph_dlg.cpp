/*
 * Asks for a paragraph number within the document's count. Choose passes the caller's number in as
 * the starting value and writes it back only after OK. An entry that fails the check never reaches
 * the base accept(), which is what keeps the dialog open.
 */
#include "dialogs/edit/go_to_paragraph_dlg.h"

#include "view/tesvik_view.h"

#include <QLabel>

CGoToParagraphDlg::CGoToParagraphDlg(int number, int count, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_number(number) {
    // A count of 0 still gives the valid range 1 to 1, not an upper bound below the lower one.
    GetEdit().SetValues(1, count < 1 ? 1 : count, number, false, 0, 0);
    GetEdit().setFocus();
    // With the old number selected, the first digit typed replaces it.
    GetEdit().selectAll();
}

void CGoToParagraphDlg::accept() {
    int32_t value = 0;
    if (!GetEdit().Validate() || !GetEdit().GetValue(value)) {
        GetEdit().ReportInvalid(this, &GetControl<QLabel>(CONTROL_LABEL));
        return;
    }
    // Stored before the base closes the dialog, since Choose reads it afterwards.
    m_number = value;
    CDescribedDlg::accept();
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
