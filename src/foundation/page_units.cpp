#include "foundation/page_units.h"

#include "foundation/fixed_point.h"

namespace {

// Twips and TeX points per inch, times 100.
const int32_t kTwipsPerInch100 = 144000;
const int32_t kPointsPerInch100 = 7227;

int g_unitsPerPoint = 16;

void ScaleArray(int32_t* lengths, int count, int32_t multiplier, int32_t divisor) {
    for (int i = 0; lengths && i < count; ++i)
        lengths[i] = FixMulDiv(lengths[i], multiplier, divisor);
}

void ScaleRecord(PageSetupRecord& record, void (*scale)(int32_t*, int)) {
    scale(record.m_pageLengths, 7);
    scale(record.m_margins, 4);
}

} // namespace

int GetUnitsPerPoint() {
    return g_unitsPerPoint;
}

bool SetUnitsPerPoint(int units) {
    if (units < 1)
        return false;
    g_unitsPerPoint = units;
    return true;
}

void PointsToTwipsArray(int32_t* lengths, int count) {
    ScaleArray(lengths, count, kTwipsPerInch100, g_unitsPerPoint * kPointsPerInch100);
}

void TwipsToPointsArray(int32_t* lengths, int count) {
    ScaleArray(lengths, count, g_unitsPerPoint * kPointsPerInch100, kTwipsPerInch100);
}

int MapPageKindToTwips(int kind) {
    switch (kind) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4;
    }
}

int MapPageKindFromTwips(int kind) {
    switch (kind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 4;
    }
}

void PageSetupToDevice(PageSetupRecord& record) {
    ScaleRecord(record, PointsToTwipsArray);
    record.m_paperKind = MapPageKindToTwips(record.m_paperKind);
    record.m_inTwips = true;
}

void PageSetupFromDevice(PageSetupRecord& record) {
    ScaleRecord(record, TwipsToPointsArray);
    record.m_paperKind = MapPageKindFromTwips(record.m_paperKind);
    record.m_inTwips = false;
}
