#pragma once

#include <QDialog>
#include <functional>

// Every modal dialog and message box of the program runs through RunModal, the one place where tests answer them
// in place of a user: an answerer set here gets the dialog, ready to show, fills it as a user would and gives the
// dialog's result.
using ModalAnswerer = std::function<int(QDialog& dialog)>;

// Runs the dialog modally, or hands it to the answerer when one is set; answers the dialog's result.
int RunModal(QDialog& dialog);
// An empty answerer lets the user answer again.
void SetModalAnswerer(ModalAnswerer answerer);
