#pragma once

class CSpinEdit;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The controls of the property pages, each named by its control id and labelled by a string resource.
QLabel* MakePageLabel(QWidget* page, unsigned textId, int controlId = 0);
// A label that shows a value, which the user may select and copy.
QLabel* MakePageValue(QWidget* page, int controlId);
QLineEdit* MakePageEdit(QWidget* page, int controlId);
QCheckBox* MakePageCheck(QWidget* page, unsigned textId, int controlId);
QRadioButton* MakePageRadio(QWidget* page, unsigned textId, int controlId);
// A button that Enter does not press: Enter is the sheet's OK.
QPushButton* MakePageButton(QWidget* page, unsigned textId, int controlId);
// A number field with its spin control, named by the field's id.
CSpinEdit* MakePageSpin(QWidget* page, int controlId);
// The number field as a layout cell that keeps room at its right for the spin control the field places there.
QBoxLayout* SpinCell(CSpinEdit* field);
