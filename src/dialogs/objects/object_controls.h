#pragma once

class CSpinEdit;
class QLabel;
class QWidget;

// Controls of the object dialogs, each named by its control id.
QLabel* MakeObjectLabel(QWidget* parent, unsigned textId, int controlId);
// A number field and its spin control.
CSpinEdit* MakeNumberField(QWidget* parent, int editId, int spinId);
