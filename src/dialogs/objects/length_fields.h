#pragma once

#include "foundation/char_string.h"

class CSpinEdit;
class CUnitCombo;

// The length fields of the space, rule and break dialogs: dimension texts shown in one of the four units of the
// dialog's unit combo, within a range given as dimension texts.

// The unit named in a dimension text; inches when it names none or is empty.
int UnitOfLength(const CCharString& text);
// Fills the combo with the four units and selects the unit's entry.
void FillUnits(CUnitCombo& combo, int unit);
// The field shows the text's length in the unit, within the range.
void SetUpLengthField(CSpinEdit& field, const char* minimum, const char* maximum, const CCharString& text, int unit);
// The field reads its text in the unit it showed and shows the same length in the new unit.
void ShowLengthInUnit(CSpinEdit& field, int unit);
// The length as a dimension text with two decimals and the unit word ("0.50in"); false when the entry is unreadable
// or out of range.
bool ReadLengthText(CSpinEdit& field, CCharString& text);
