#pragma once

class CTesvikDoc;
class QComboBox;

// Appends the name of every key of the kind (0 every kind) registered in the document to the combo's list.
void FillKeyNameCombo(CTesvikDoc* document, QComboBox& combo, int kind);
