/*
 * Shows texts in a modal list and hands back the index of the one picked. A signal keeps m_chosen
 * in step with the current row, so it is up to date when the dialog closes; Choose writes it to
 * the caller's variable only after acceptance.
 */
#include "dialogs/view/list_choice_dlg.h"

#include "dialogs/framework/chooser_run.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QApplication>
#include <QListWidget>

CListChoiceDlg::CListChoiceDlg(const std::vector<CCharString>& texts, const CCharString& title, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_list(&GetControl<QListWidget>(CONTROL_LIST)) {
    setWindowTitle(FileNameString(title));
    m_list->setUpdatesEnabled(false);
    for (const CCharString& text : texts) {
        if (text.IsEmpty())
            break;
        m_list->addItem(FileNameString(text));
    }
    m_list->setUpdatesEnabled(true);
    QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_chosen = row; });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_chosen = m_list->row(item);
        accept();
    });
    // Selecting the first row fires the signal connected above, so m_chosen is already 0 if the
    // user accepts at once.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

bool CListChoiceDlg::Choose(const std::vector<CCharString>& texts, const CCharString& title, int& chosen) {
    QWidget* owner = QApplication::activeWindow();
    CListChoiceDlg dialog(texts, title, owner);
    if (dialog.GetList().count() == 0 || !RunChooser(dialog, owner) || dialog.GetChosen() < 0)
        return false;
    chosen = dialog.GetChosen();
    return true;
}
