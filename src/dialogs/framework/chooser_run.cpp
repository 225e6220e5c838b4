/*
 * Runs a dialog modally and reactivates its owner, if there is one, whatever the result.
 */
#include "dialogs/framework/chooser_run.h"

#include "platform/modal/modal_seam.h"

#include <QDialog>
#include <QWidget>

bool RunChooser(QDialog& dialog, QWidget* owner) {
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    return accepted;
}
