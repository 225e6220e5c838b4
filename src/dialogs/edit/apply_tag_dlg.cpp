#include "dialogs/edit/apply_tag_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CApplyTagDlg::CApplyTagDlg(CTesvikView& view) : QDialog(&view), m_list(new QListWidget(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_APPLY_TAG_TITLE));
    m_list->setObjectName(QString::number(CONTROL_LIST));
    auto* label = new QLabel(ResText(STRING_APPLY_TAG_LABEL), this);
    label->setBuddy(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(AddOkCancelButtons(*this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    FillTagKeyList(view, *m_list, m_keys);
}

void CApplyTagDlg::accept() {
    const QListWidgetItem* item = m_list->currentItem();
    m_line = item ? ToAnsi(item->text()) : CCharString();
    QDialog::accept();
}

bool CApplyTagDlg::Choose(CTesvikView& view, CCharString& line) {
    CApplyTagDlg dialog(view);
    const bool accepted = view.DoModalDialog(dialog) == QDialog::Accepted;
    // The view has the keyboard back, for what its command does next.
    view.window()->activateWindow();
    view.setFocus();
    if (!accepted)
        return false;
    line = dialog.GetLine();
    return true;
}
