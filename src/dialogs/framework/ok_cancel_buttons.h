#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and Cancel buttons of a modal dialog, named by their item ids ("1" and "2") so that tests and automation
// find them, and answering with the dialog's accept and reject.
QDialogButtonBox* AddOkCancelButtons(QDialog& dialog);
// The OK button alone, the same way.
QDialogButtonBox* AddOkButton(QDialog& dialog);
