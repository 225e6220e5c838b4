/*
 * Asks with two radio buttons what becomes of a read-only file and turns the answer into a number
 * for the caller.
 */
#include "dialogs/shell/read_only_choice_dlg.h"

#include "platform/modal/modal_seam.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CReadOnlyChoiceDlg::CReadOnlyChoiceDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Read-only file"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The file is read-only. After saving it, the file should be:"), this));
    m_keep = new QRadioButton(QStringLiteral("Kept read-only"), this);
    m_writable = new QRadioButton(QStringLiteral("Made writable"), this);
    // One button is checked from the start, and buttons with the same parent exclude each other,
    // so an answer exists at every moment.
    m_keep->setChecked(true);
    layout->addWidget(m_keep);
    layout->addWidget(m_writable);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CReadOnlyChoiceDlg::AskChoice() {
    // GetChoice returns 1 or 2, so 0 can stand for Cancel alone.
    return RunModal(*this) == QDialog::Accepted ? GetChoice() : 0;
}

int CReadOnlyChoiceDlg::GetChoice() const {
    return m_keep->isChecked() ? CHOICE_KEEP_READ_ONLY : CHOICE_MAKE_WRITABLE;
}

// Any value other than 1 selects the writable button.
void CReadOnlyChoiceDlg::SetChoice(int choice) {
    (choice == CHOICE_KEEP_READ_ONLY ? m_keep : m_writable)->setChecked(true);
}
