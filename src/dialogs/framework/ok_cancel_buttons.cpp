/*
 * Builds the button row for modal dialogs: one helper makes the box as a child of the dialog,
 * names its buttons and wires them, and the two entry points differ just in the buttons they ask
 * for.
 */
#include "dialogs/framework/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

QDialogButtonBox* AddButtons(QDialog& dialog, QDialogButtonBox::StandardButtons which) {
    auto* buttons = new QDialogButtonBox(which, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    // The box answers null for a button it was not given, as happens under AddOkButton.
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

QDialogButtonBox* AddOkCancelButtons(QDialog& dialog) {
    return AddButtons(dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

QDialogButtonBox* AddOkButton(QDialog& dialog) {
    return AddButtons(dialog, QDialogButtonBox::Ok);
}
