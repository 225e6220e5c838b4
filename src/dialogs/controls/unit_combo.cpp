/*
 * Fills the list in the order of the unit codes, which must be consecutive: position 0 is code 1,
 * so both methods convert by an offset of one.
 */
#include "dialogs/controls/unit_combo.h"

#include "app/program_resources.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"

void CUnitCombo::Fill(int selection) {
    clear();
    for (int code = UNIT_INCH; code <= UNIT_POINT; ++code) {
        m_names[code - 1] = ResString(static_cast<unsigned>(UnitNameStringId(code)));
        addItem(FromAnsi(m_names[code - 1]));
    }
    setCurrentIndex(selection);
}

int CUnitCombo::GetUnit() const {
    return currentIndex() < 0 ? UNIT_INCH : currentIndex() + UNIT_INCH;
}
