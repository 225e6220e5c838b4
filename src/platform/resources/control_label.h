#pragma once

#include <QString>

class QLabel;
class QWidget;

// The label that names a dialog's control. Its text's "&" marks the mnemonic: the label shows that letter underlined
// and Alt with the letter moves the focus to the control ("&&" is a literal ampersand).
QLabel* ControlLabel(const QString& text, QWidget* control, QWidget* parent);
