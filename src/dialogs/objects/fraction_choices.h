#pragma once

class CChoiceGroup;
class CFractionPreview;
class QDialog;
class QVBoxLayout;

// Lays out the top of a fraction dialog: the bar radios over the size radios, with the preview beside them. Returns
// the dialog's fixed-size layout, for what the dialog puts below.
QVBoxLayout* LayOutFractionChoices(QDialog& dialog, const CChoiceGroup& bars, const CChoiceGroup& sizes,
                                   CFractionPreview& preview);
