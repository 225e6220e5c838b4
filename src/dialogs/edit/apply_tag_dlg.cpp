/*
 * Runs the tag list as a modal dialog and hands back the text of the chosen line, which accept
 * stores before the dialog closes.
 */
#include "dialogs/edit/apply_tag_dlg.h"

#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QListWidget>

CApplyTagDlg::CApplyTagDlg(CTesvikView& view) : CDescribedDlg(DESCRIPTION, &view) {
    connect(&GetList(), &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    FillTagKeyList(view, GetList(), m_keys);
}

void CApplyTagDlg::accept() {
    const QListWidgetItem* item = GetList().currentItem();
    // Without a current item the line is empty, yet the dialog still closes as accepted.
    m_line = item ? ToAnsi(item->text()) : CCharString();
    CDescribedDlg::accept();
}

bool CApplyTagDlg::Choose(CTesvikView& view, CCharString& line) {
    CApplyTagDlg dialog(view);
    const bool accepted = view.DoModalDialog(dialog) == QDialog::Accepted;
    // The view has the keyboard back, for what its command does next.
    view.window()->activateWindow();
    view.setFocus();
    if (!accepted)
        return false;
    // Reached only after OK, so a cancel leaves the caller's string unchanged.
    line = dialog.GetLine();
    return true;
}
