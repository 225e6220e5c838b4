/*
 * Pins down how a plot record keeps axis ranges as exact decimals and settles differences between
 * variable ranges, views and the engine. Axes 0 to 2 address variable ranges, number 0 being the
 * scene's and 1 the item's, while 3 to 5 address the x, y and z views. On a logarithmic axis the
 * view holds base 10 logarithms, and the range calls' last flag chooses between those and plain
 * numbers. Discontinuity and style settings of an item are covered too.
 */
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "plots/plot_record_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Reads what the record itself holds, without the fallback and the conversion to plain numbers
// that GetRange adds. A missing range gives "none", one present with two empty bounds "..".
std::string Stored(const CPlotRecord& record, int axis, int n) {
    const CDecimalRange* range = record.FindRange(axis, n);
    return range ? RangeText(*range) : "none";
}

// Where the bounds don't fit, the low one ends six decades under the high one: 0..100 becomes 2 -
// 6 = -4 to 2. For 50..5 the high logarithm 0.69897 is held as 0.6989, which puts the low one at
// -5.3011.
TEST_F(PlotRecordTest, ALogarithmicViewAxisHoldsTheLogarithmsOfANormalisedRange) {
    const struct {
        const char* low;
        const char* high;
        double storedLow;
        double storedHigh;
    } cases[] = {
        {"0", "100", -4, 2},
        {"-5", "-1", -5, 1},
        {"0.01", "1000", -2, 3},
        {"50", "5", -5.3011, 0.6989},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_LOG_LOG);
        ASSERT_TRUE(record->SetRangeFromTexts(3, 0, c.low, c.high, false));
        const CDecimalRange* stored = record->FindRange(3, 0);
        ASSERT_NE(stored, nullptr);
        EXPECT_DOUBLE_EQ(stored->GetLowDouble(), c.storedLow) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(stored->GetHighDouble(), c.storedHigh) << c.low << ".." << c.high;
    }
}

// Linear axes keep the trailing zero of 0.10, write 1e-7 out in full and leave a low bound above
// the high one. PT_LOG is logarithmic in y only: axis 4 stores 0.001..1000 as -3..3, and GetRange
// turns that back.
TEST_F(PlotRecordTest, ABoundAUserTypedStaysDigitForDigit) {
    const struct {
        int type;
        int axis;
        const char* low;
        const char* high;
        const char* stored;
        const char* plain;
    } cases[] = {
        {PT_RECTANGULAR_2D, 0, "0.1", "1e-7", "0.1..0.0000001", "0.1..0.0000001"},
        {PT_RECTANGULAR_2D, 3, "-12345678.9", "0.10", "-12345678.9..0.10", "-12345678.9..0.10"},
        {PT_LOG, 3, "0.1", "3", "0.1..3", "0.1..3"},
        {PT_LOG, 4, "0.001", "1000", "-3..3", "0.001..1000"},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        record->SetRangeFromTexts(c.axis, 0, c.low, c.high, false);
        EXPECT_EQ(Stored(*record, c.axis, 0), c.stored) << c.type << " " << c.axis;
        CDecimalRange plain;
        ASSERT_TRUE(record->GetRange(c.axis, 0, plain, false));
        EXPECT_EQ(RangeText(plain), c.plain) << c.type << " " << c.axis;
    }
}

TEST_F(PlotRecordTest, AnAxisBeyondThePlotsDimensionsStoresNothing) {
    auto record = MakeRecord(PT_RECTANGULAR_2D);
    EXPECT_FALSE(record->SetRange(2, 0, CDecimalRange(CDecimal("1"), CDecimal("2")), false));
    EXPECT_FALSE(record->SetRange(5, 0, CDecimalRange(CDecimal("1"), CDecimal("2")), false));
    // A refused write must leave no trace, neither a longer range array nor a new 3D view.
    EXPECT_EQ(record->FindValue(0, PA_RANGE_2D)->GetRanges().size(), 1u);
    EXPECT_EQ(record->FindViewValue(PA_VIEW_3D), nullptr);
    EXPECT_FALSE(record->SetRange(0, 2, CDecimalRange(CDecimal("1"), CDecimal("2")), false)) << "no item 2";
}

// The item's own range is removed first, so each row shows the next source: the scene's -5..5,
// then the x view, which counts only when VIEW_SET_X is on. A polar plot's view doesn't stand in
// for a variable range.
TEST_F(PlotRecordTest, GetRangeFallsBackToTheSceneThenToTheView) {
    const struct {
        int type;
        int optionBits;
        bool sceneRange;
        const char* expected;
    } cases[] = {
        {PT_RECTANGULAR_2D, 0, true, "-5..5"},
        {PT_RECTANGULAR_2D, CPlotRecord::VIEW_SET_X, false, "-1..7"},
        {PT_RECTANGULAR_2D, 0, false, "none"},
        {PT_POLAR, CPlotRecord::VIEW_SET_X, false, "none"},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        record->FindItem(1)->attributes.erase(PA_RANGE_2D);
        if (!c.sceneRange)
            record->TargetMap(0).erase(PA_RANGE_2D);
        record->SetRangeFromTexts(3, 0, "-1", "7", false);
        record->optionBits = c.optionBits;
        CDecimalRange range;
        const bool found = record->GetRange(0, 1, range, false);
        EXPECT_EQ(found ? RangeText(range) : "none", c.expected) << c.type << " " << c.optionBits;
    }
}

// Setting 1 adds to what is there, as in 6 to 7, while setting 2 drops the 4 but keeps the 1, so 5
// becomes 3. The answer is the old value, or 0 when the attribute was absent, which the rows write
// as -1.
TEST_F(PlotRecordTest, TheDiscontinuityKeepsItsOtherBits) {
    const struct {
        int old;
        int value;
        int updated;
        int answer;
    } cases[] = {{1, 4, 5, 1}, {6, 1, 7, 6}, {5, 2, 3, 5}, {-1, 4, 4, 0}, {-1, 1, 1, 0}};
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        CPlotAttributeMap& map = record->FindItem(1)->attributes;
        if (c.old < 0)
            map.erase(PA_DISCONT_BEHAVIOR);
        else
            map[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, c.old);
        EXPECT_EQ(record->SetDiscontBehavior(1, c.value), c.answer) << c.old << " " << c.value;
        EXPECT_EQ(record->GetDiscontBehavior(1), c.updated) << c.old << " " << c.value;
    }
}

TEST_F(PlotRecordTest, PlotStyleWordsSetWhatTheItemDraws) {
    const struct {
        int type;
        const char* name;
        int surfaceStyle;
        int mesh;
        int curveStyle;
        int code;
    } cases[] = {
        {PT_RECTANGULAR_3D, "POINT", 4, 1, -1, 7},       {PT_RECTANGULAR_2D, "POINT", -1, -1, 2, 2},
        {PT_RECTANGULAR_3D, "CONTOUR", 2, 5, -1, 5},     {PT_RECTANGULAR_2D, "LINE", -1, -1, 1, 1},
        {PT_RECTANGULAR_3D, "PATCHNOGRID", 1, 1, -1, 2},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(c.type);
        CPlotAttributeMap& map = record->FindItem(1)->attributes;
        // Cleared so that only the word's own effect is read; -1 then marks a choice it left
        // alone. POINT sets surface style and mesh on a 3D plot, but the curve style on a 2D one.
        map.erase(PA_SURFACE_STYLE);
        map.erase(PA_SURFACE_MESH);
        map.erase(PA_CURVE_STYLE);
        record->SetPlotStyleByName(1, c.name);
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_STYLE), c.surfaceStyle) << c.type << c.name;
        EXPECT_EQ(record->GetChoiceValue(1, PA_SURFACE_MESH), c.mesh) << c.type << c.name;
        EXPECT_EQ(record->GetChoiceValue(1, PA_CURVE_STYLE), c.curveStyle) << c.type << c.name;
        EXPECT_EQ(record->GetPlotStyleCode(1), c.code) << c.type << c.name;
    }
}

} // namespace

namespace {

TEST_F(PlotRecordTest, OneBoundAsText) {
    auto record = MakeRecord(PT_LOG);
    record->SetRangeLowText(0, 1, "0.25", false);
    EXPECT_EQ(Stored(*record, 0, 1), "0.25..5");
    record->SetRangeHighText(4, 0, "100", false);
    EXPECT_EQ(Stored(*record, 4, 0), "..2") << "the log axis's bound, as a logarithm, without normalising";
    // The true flag marks the text as already a logarithm, so -1 is stored as typed and reads back
    // as 0.1.
    record->SetRangeLowText(4, 0, "-1", true);
    EXPECT_EQ(Stored(*record, 4, 0), "-1..2");
    EXPECT_EQ(record->GetRangeLowText(4, 0, 8, false), "0.1");
    EXPECT_EQ(record->GetRangeText(4, 0, 1, false), "0.1..100");
    EXPECT_EQ(record->GetRangeText(4, 0, 0, true), "-1, 2");
    // A null text empties just this bound, yet a range lacking one bound has no text at all.
    record->SetRangeHighText(0, 1, nullptr, false);
    EXPECT_EQ(record->GetRangeText(0, 1, 1, false), "") << "an emptied bound";

    // Built without MakeRecord, so it holds no view yet: the single z bound fills both ends, and
    // the y range then exists with empty ones.
    CPlotRecord fresh(nullptr, &m_session, &Settings(), &m_module);
    fresh.SetPlotType(PT_RECTANGULAR_3D);
    fresh.SetRangeLowText(5, 0, "3", false);
    EXPECT_EQ(Stored(fresh, 5, 0), "3..3");
    fresh.SetRangeLowText(4, 0, nullptr, false);
    EXPECT_EQ(Stored(fresh, 4, 0), "..") << "the view array was made by the z bound";
}

TEST_F(PlotRecordTest, ViewsTheUserDidNotSetComeFromTheEngine) {
    // The engine's views come as one string: x low, x high, y low, y high. It is already in place
    // here, so the first false below is due to the missing STATE_ENGINE_PLOT.
    m_session.m_plotViewRanges = "-1.5,2.5,0.01,1000";
    auto record = MakeRecord(PT_LOG);
    EXPECT_FALSE(record->SyncViewFromEngine()) << "no engine plot";
    record->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    record->optionBits = 0;
    ASSERT_TRUE(record->SyncViewFromEngine());
    EXPECT_EQ(Stored(*record, 3, 0), "-1.5..2.5");
    EXPECT_EQ(Stored(*record, 4, 0), "0.01..1000") << "the engine gives the log axis's logarithms";

    // VIEW_SET_X shields x from the new -9..9, and one empty y field empties the whole range
    // rather than leaving "..3".
    m_session.m_plotViewRanges = "-9,9,,3";
    record->optionBits = CPlotRecord::VIEW_SET_X;
    ASSERT_TRUE(record->SyncViewFromEngine());
    EXPECT_EQ(Stored(*record, 3, 0), "-1.5..2.5") << "the user's view stays";
    EXPECT_EQ(Stored(*record, 4, 0), "..") << "an empty field";

    // Feeds the fallback for an empty x field: 0.1 and 100 become the logarithms -1 and 2.
    // VIEW_SET_Y keeps the engine's 1..2 out of the y view, which stays empty.
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_RANGE_RECTANGULAR2_D,
                                     CCharString("0.1,100,50"), SETTINGS_LEVEL_USER_MACHINE));
    auto logLog = MakeRecord(PT_LOG_LOG);
    logLog->SetRangeFromTexts(3, 0, nullptr, nullptr, true);
    logLog->SetState(CPlotRecord::STATE_ENGINE_PLOT);
    logLog->optionBits = CPlotRecord::VIEW_SET_Y;
    m_session.m_plotViewRanges = ",5,1,2";
    ASSERT_TRUE(logLog->SyncViewFromEngine());
    EXPECT_EQ(Stored(*logLog, 3, 0), "-1..2") << "an empty field: the log view from the variable range";
    EXPECT_EQ(Stored(*logLog, 4, 0), "..") << "the view the user set";
    // The record still has its engine plot state, so the false comes from the absent view string.
    m_session.m_plotViewRanges.reset();
    EXPECT_FALSE(record->SyncViewFromEngine());
}

// Each row starts from an x view of -1..7 and an item range of -5..5. An explicit range that wins
// stretches the view to -5..7; a view that wins with x alone set overwrites the range. With both
// views set, each side keeps its own numbers.
TEST_F(PlotRecordTest, RangesAndViewsAgree) {
    const struct {
        int optionBits;
        int itemBits;
        bool viewsWin;
        const char* view;
        const char* itemRange;
        int optionBitsAfter;
    } cases[] = {
        // A view the user set wins over a range not set explicitly.
        {CPlotRecord::VIEW_SET_X, 0, false, "-1..7", "-1..7", 0},
        // A range set explicitly wins unless views win; the view grows to hold it.
        {CPlotRecord::VIEW_SET_X, 1, false, "-5..7", "-5..5", 0},
        {CPlotRecord::VIEW_SET_X, 1, true, "-1..7", "-1..7", 0},
        // All views set: they stay set and win.
        {CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y, 1, false, "-1..7", "-5..5",
         CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y},
        // Nothing set: nothing moves.
        {0, 0, false, "-1..7", "-5..5", 0},
    };
    for (const auto& c : cases) {
        auto record = MakeRecord(PT_RECTANGULAR_2D);
        record->SetRangeFromTexts(3, 0, "-1", "7", false);
        record->optionBits = c.optionBits;
        record->SetRangeSetBits(1, c.itemBits, 7);
        record->SyncRanges(c.viewsWin);
        EXPECT_EQ(Stored(*record, 3, 0), c.view) << c.optionBits << " " << c.itemBits << " " << c.viewsWin;
        EXPECT_EQ(Stored(*record, 0, 1), c.itemRange) << c.optionBits << " " << c.itemBits << " " << c.viewsWin;
        EXPECT_EQ(record->optionBits & CPlotRecord::VIEW_SET_BITS, c.optionBitsAfter);
    }
}

} // namespace
