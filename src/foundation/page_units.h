#pragma once

#include <cstdint>

// Page lengths are held in units of 1/U point, U being the program-wide units-per-point value (16 unless start-up
// sets another), and handed to the page-setup device in twips.

int GetUnitsPerPoint();
// Refuses a value below 1.
bool SetUnitsPerPoint(int units);

// The page-setup record: seven page lengths, four margins and a paper-kind code, in 1/U point or, once marked, in
// twips with the device's paper-kind code.
struct PageSetupRecord {
    int32_t m_pageLengths[7] = {};
    int32_t m_margins[4] = {};
    int32_t m_paperKind = 0;
    bool m_inTwips = false;
};

// Converts `count` lengths in place: value × 144000 / (U × 7227) and back, rounded.
void PointsToTwipsArray(int32_t* lengths, int count);
void TwipsToPointsArray(int32_t* lengths, int count);
// Paper-kind codes: 0 → 1; 1 and 2 → 2; 3 → 3; others → 4. Back: 1 → 0; 2 → 1; 3 → 3; others → 4.
int MapPageKindToTwips(int kind);
int MapPageKindFromTwips(int kind);
// Converts the lengths and the paper kind of a record and sets or clears its twips mark.
void PageSetupToDevice(PageSetupRecord& record);
void PageSetupFromDevice(PageSetupRecord& record);
