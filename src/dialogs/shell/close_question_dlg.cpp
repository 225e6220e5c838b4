/*
 * Asks whether to save a document before it closes, with a check box for writing the LaTeX file as
 * well. Ask() returns the answer as the dialog's result code, while the tick is read separately
 * through IsRewriteTicked() and stays readable after Ask() returns, as long as the dialog object
 * exists.
 */
#include "dialogs/shell/close_question_dlg.h"

#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog keeps no pointer to the check box; the constructor and both accessors must use this
// same name to find it.
constexpr char REWRITE_BOX_NAME[] = "rewrite";

} // namespace

CCloseQuestionDlg::CCloseQuestionDlg(const CCharString& name, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Save changes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Save the changes to this document?"), this));
    layout->addWidget(new QLabel(FromAnsi(name), this));
    auto* rewrite = new QCheckBox(QStringLiteral("Write the LaTeX file after saving"), this);
    rewrite->setObjectName(QLatin1String(REWRITE_BOX_NAME));
    layout->addWidget(rewrite);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    QObject::connect(buttons->button(QDialogButtonBox::Yes), &QPushButton::clicked, this, [this] { done(RESULT_YES); });
    QObject::connect(buttons->button(QDialogButtonBox::No), &QPushButton::clicked, this, [this] { done(RESULT_NO); });
    // Escape also ends in reject(), so it gives the same result as Cancel.
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CCloseQuestionDlg::Ask() {
    return RunModal(*this);
}

bool CCloseQuestionDlg::IsRewriteTicked() const {
    // The result of findChild is used without a null test, which relies on the constructor having
    // created and named the box.
    return findChild<QCheckBox*>(QLatin1String(REWRITE_BOX_NAME))->isChecked();
}

void CCloseQuestionDlg::SetRewriteTicked(bool ticked) {
    findChild<QCheckBox*>(QLatin1String(REWRITE_BOX_NAME))->setChecked(ticked);
}
