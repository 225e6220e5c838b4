/*
 * Moves lengths between dimension texts and spin fields, in the unit chosen in a combo.
 */
#include "dialogs/objects/length_fields.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "foundation/unit_value.h"

namespace {

constexpr int kLengthDecimals = 2;

} // namespace

int UnitOfLength(const CCharString& text) {
    int unit = UNIT_INCH;
    // The temporary is made only for the unit it reports through its second argument.
    if (!text.IsEmpty())
        CUnitValue(text, unit);
    return unit >= UNIT_INCH && unit <= UNIT_POINT ? unit : UNIT_INCH;
}

void FillUnits(CUnitCombo& combo, int unit) {
    // Entries count from 0, so inches are entry 0.
    combo.Fill(unit - UNIT_INCH);
}

void SetUpLengthField(CSpinEdit& field, const char* minimum, const char* maximum, const CCharString& text, int unit) {
    field.SetValuesFromText(CCharString(minimum), CCharString(maximum), text.IsEmpty() ? CCharString("0in") : text,
                            false, ENTRY_NEGATIVE | ENTRY_DECIMAL, unit);
}

void ShowLengthInUnit(CSpinEdit& field, int unit) {
    // Read before the unit changes, or the typed number would be taken in the new unit.
    field.ReadText();
    field.SetMode(unit, -1, 0);
}

bool ReadLengthText(CSpinEdit& field, CCharString& text) {
    return field.GetValueTextEx(text, kLengthDecimals);
}
