#pragma once

#include <cstdint>

// The page-setup record: seven page lengths, four margins and a paper-kind code, in 1/U point or, once marked, in
// twips with the device's paper-kind code.
struct PageSetupRecord {
    int32_t m_pageLengths[7] = {};
    int32_t m_margins[4] = {};
    int32_t m_paperKind = 0;
    bool m_inTwips = false;
};

// Paper-kind codes: 0 → 1; 1 and 2 → 2; 3 → 3; others → 4. Back: 1 → 0; 2 → 1; 3 → 3; others → 4.
int MapPageKindToTwips(int kind);
int MapPageKindFromTwips(int kind);

// Page lengths are held in units of 1/U point, U being the units-per-point value of the owner's page units (16
// unless it sets another), and handed to the page-setup device in twips.
class CPageUnits {
public:
    int GetUnitsPerPoint() const { return m_unitsPerPoint; }
    // Refuses a value below 1.
    bool SetUnitsPerPoint(int units);

    // Converts `count` lengths in place: value × 144000 / (U × 7227) and back, rounded.
    void PointsToTwipsArray(int32_t* lengths, int count) const;
    void TwipsToPointsArray(int32_t* lengths, int count) const;
    // Converts the lengths and the paper kind of a record and sets or clears its twips mark.
    void PageSetupToDevice(PageSetupRecord& record) const;
    void PageSetupFromDevice(PageSetupRecord& record) const;

private:
    int m_unitsPerPoint = 16;
};
