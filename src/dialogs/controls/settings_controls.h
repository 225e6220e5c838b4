#pragma once

#include <vector>

class CSpinEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The controls of the settings pages, each named by its control id, and the settings they show.
QLabel* MakeSettingsLabel(QWidget* page, unsigned textId, int controlId);
QRadioButton* MakeSettingsRadio(QWidget* page, unsigned textId, int controlId);
QCheckBox* MakeSettingsCheck(QWidget* page, unsigned textId, int controlId);
QPushButton* MakeSettingsButton(QWidget* page, unsigned textId, int controlId);
// A whole-number field with its spin control (named spinId): the range, the value and the characters it takes.
CSpinEdit* MakeSettingsSpinEdit(QWidget* page, int editId, int spinId, int minimum, int maximum, int value,
                                int maxCharacters);

// The field's whole number; false when its text is not one within its range.
bool SpinValue(CSpinEdit* edit, int& value);
// The index of the checked button of a group; 0 when none is.
int CheckedIndex(const std::vector<QRadioButton*>& group);
// Checks the button of the index (clamped into the group).
void CheckIndex(const std::vector<QRadioButton*>& group, int index);
void EnableAll(const std::vector<QWidget*>& controls, bool enable);
// A field refused: the page's hidden text label `textId` shown as a warning, then the field's text selected with the
// keyboard in it. False, for the check that refuses.
bool RefuseField(QWidget* page, int textId, QLineEdit* field);

// A setting of the user's (read through every level), 0 when absent; and written at the user's level.
int ReadUserInt(int section, int key);
void WriteUserInt(int section, int key, int value);
