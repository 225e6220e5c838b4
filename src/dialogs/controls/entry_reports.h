#pragma once

class CSpinEdit;
class QLabel;
class QWidget;

// The reports of a bad entry in a dialog's field, named by the text of its label (at most 127 characters, without
// its mnemonic and colon). Each is a warning owned by the dialog, which is disabled while the box is up.
void ReportInvalidEntry(QWidget* dialog, const QLabel* label);
void ReportNotInteger(QWidget* dialog, const QLabel* label);
// With the field's minimum and maximum as whole numbers of its integer scale.
void ReportRange(QWidget* dialog, const QLabel* label, const CSpinEdit& field);
// With the field's minimum and maximum as texts and the name of its unit.
void ReportRangeWithUnit(QWidget* dialog, const QLabel* label, const CSpinEdit& field);
