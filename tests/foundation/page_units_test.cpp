/*
 * Checks conversion between point-based page lengths and twips, first on plain arrays, then on a
 * whole page setup record. Arrays are converted in place, so each return trip starts from the
 * rounded results of the first. The record test combines length scaling, paper kind mapping and
 * the unit flag.
 */
#include "foundation/fixed_point.h"
#include "foundation/page_units.h"

#include <gtest/gtest.h>

TEST(PageUnits, LengthsGoToTwipsAndBack) {
    const CPageUnits units;
    ASSERT_EQ(units.GetUnitsPerPoint(), 16);
    // 72.27 pt = one inch = 1440 twips; at 16 units per point that is 1156.32 units.
    int32_t lengths[] = {1156, 0, -1156, 16 * 7227, 1};
    units.PointsToTwipsArray(lengths, 5);
    EXPECT_EQ(lengths[0], 1440);
    EXPECT_EQ(lengths[1], 0);
    EXPECT_EQ(lengths[2], -1440);
    EXPECT_EQ(lengths[3], 144000);
    EXPECT_EQ(lengths[4], 1) << "1.245 twips rounds to 1";
    units.TwipsToPointsArray(lengths, 4);
    EXPECT_EQ(lengths[0], 1156);
    EXPECT_EQ(lengths[2], -1156);
    EXPECT_EQ(lengths[3], 16 * 7227);
    // Nothing is asserted here; the call only has to return when given a null array with a nonzero
    // count.
    units.PointsToTwipsArray(nullptr, 3);
}

TEST(PageUnits, TheUnitsPerPointValueScalesTheConversion) {
    CPageUnits units;
    EXPECT_FALSE(units.SetUnitsPerPoint(0));
    EXPECT_EQ(units.GetUnitsPerPoint(), 16);
    ASSERT_TRUE(units.SetUnitsPerPoint(1));
    // 7227 points are 100 inches, hence 144000 twips.
    int32_t length = 7227;
    units.PointsToTwipsArray(&length, 1);
    EXPECT_EQ(length, 144000);
}

TEST(PageUnits, PaperKinds) {
    const int toTwips[] = {1, 2, 2, 3, 4, 4};
    // Not a full inverse of toTwips: kind 2 stays 2 going to twips but comes back as 1.
    const int fromTwips[] = {4, 0, 1, 3, 4, 4};
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(MapPageKindToTwips(kind), toTwips[kind]) << kind;
        EXPECT_EQ(MapPageKindFromTwips(kind), fromTwips[kind]) << kind;
    }
    EXPECT_EQ(MapPageKindToTwips(-1), 4);
}

TEST(PageUnits, ARecordIsConvertedWholeAndMarked) {
    PageSetupRecord record;
    for (int i = 0; i < 7; ++i)
        record.m_pageLengths[i] = 1156 * (i + 1);
    for (int i = 0; i < 4; ++i)
        record.m_margins[i] = 1156;
    record.m_paperKind = 1;
    const CPageUnits units;
    units.PageSetupToDevice(record);
    EXPECT_TRUE(record.m_inTwips);
    EXPECT_EQ(record.m_paperKind, 2);
    EXPECT_EQ(record.m_pageLengths[0], 1440);
    // Rounding happens once on the full length: 8092 units give 10077 twips, not 7 * 1440 = 10080.
    EXPECT_EQ(record.m_pageLengths[6], FixMulDiv(1156 * 7, 144000, 16 * 7227));
    EXPECT_EQ(record.m_margins[3], 1440);
    units.PageSetupFromDevice(record);
    EXPECT_FALSE(record.m_inTwips);
    EXPECT_EQ(record.m_paperKind, 1);
    EXPECT_EQ(record.m_margins[0], 1156);
    EXPECT_EQ(record.m_pageLengths[6], 1156 * 7);
}
