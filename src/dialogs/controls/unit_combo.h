#pragma once

#include "foundation/char_string.h"

#include <QComboBox>

// The four length units to choose from: inches, centimetres, picas, points.
class CUnitCombo : public QComboBox {
public:
    explicit CUnitCombo(QWidget* parent) : QComboBox(parent) {}

    // Lists the units' names and selects the index (the unit code minus one).
    void Fill(int selection);
    // The selected unit's code, 1-4 (inches without a selection).
    int GetUnit() const;

private:
    CCharString m_names[4];
};
