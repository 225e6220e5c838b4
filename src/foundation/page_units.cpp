/*
 * Converts page lengths between 1/U point and twips by one integer ratio, used one way round or
 * the other. The record conversions scale both length arrays, translate the paper kind and then
 * set the mark that tells the units.
 */
#include "foundation/page_units.h"

#include "foundation/fixed_point.h"

namespace {

// Twips and TeX points per inch, times 100.
const int32_t kTwipsPerInch100 = 144000;
// An inch has 72.27 TeX points; the factor 100 keeps the ratio in integers. With U = 16, 1156
// units become 1440 twips.
const int32_t kPointsPerInch100 = 7227;

void ScaleArray(int32_t* lengths, int count, int32_t multiplier, int32_t divisor) {
    for (int i = 0; lengths && i < count; ++i)
        lengths[i] = FixMulDiv(lengths[i], multiplier, divisor);
}

void ScaleRecord(PageSetupRecord& record, int32_t multiplier, int32_t divisor) {
    ScaleArray(record.m_pageLengths, 7, multiplier, divisor);
    ScaleArray(record.m_margins, 4, multiplier, divisor);
}

} // namespace

bool CPageUnits::SetUnitsPerPoint(int units) {
    // A zero would become the divisor in PointsToTwipsArray.
    if (units < 1)
        return false;
    m_unitsPerPoint = units;
    return true;
}

void CPageUnits::PointsToTwipsArray(int32_t* lengths, int count) const {
    ScaleArray(lengths, count, kTwipsPerInch100, m_unitsPerPoint * kPointsPerInch100);
}

void CPageUnits::TwipsToPointsArray(int32_t* lengths, int count) const {
    ScaleArray(lengths, count, m_unitsPerPoint * kPointsPerInch100, kTwipsPerInch100);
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
    // Kinds 1 and 2 share code 2, so a 2 comes back as 1.
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 4;
    }
}

void CPageUnits::PageSetupToDevice(PageSetupRecord& record) const {
    // The mark is not tested, so the caller must pass a record still in points.
    ScaleRecord(record, kTwipsPerInch100, m_unitsPerPoint * kPointsPerInch100);
    record.m_paperKind = MapPageKindToTwips(record.m_paperKind);
    record.m_inTwips = true;
}

void CPageUnits::PageSetupFromDevice(PageSetupRecord& record) const {
    ScaleRecord(record, m_unitsPerPoint * kPointsPerInch100, kTwipsPerInch100);
    record.m_paperKind = MapPageKindFromTwips(record.m_paperKind);
    record.m_inTwips = false;
}
