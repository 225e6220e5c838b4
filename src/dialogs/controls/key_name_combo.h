#pragma once

class CTesvikDoc;
class QComboBox;

// Appends the name of every key of the kind (0 every kind) registered in the document to the combo's list.
void FillKeyNameCombo(CTesvikDoc* document, QComboBox& combo, int kind);
// Appends the name of every form input field of the type code (0 every type) in the document to the combo's list.
void FillFieldNameCombo(CTesvikDoc* document, QComboBox& combo, int type);
