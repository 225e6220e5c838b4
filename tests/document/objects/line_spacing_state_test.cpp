/*
 * Exercises the bookkeeping kept for a line while it is filled: glue and lengths at its two edges,
 * pending material not yet counted in it, and saved copies for a trial. The tests write fields
 * directly, call one operation at a time, and compare the fields it must change as well as those
 * it must leave alone. Glue comes in as TeX text, and one helper defines what counts as empty
 * glue. Two short tests at the end cover the measuring result and box arithmetic.
 */
#include "lengths.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "foundation/fixed_point.h"
#include "support/test_format_state.h"

#include <gtest/gtest.h>

namespace {

// Empty means more than a zero number: a part that reads 0pt but has a state other than
// DIMENSION_UNSET fails here, so a reset must restore the unit, the order and the unset state too.
void ExpectZero(const CGlue& glue) {
    for (const CGlueComponent* part : {&glue.natural, &glue.stretch, &glue.shrink}) {
        EXPECT_EQ(part->GetValue(), 0);
        EXPECT_EQ(part->GetOrder(), 0);
        EXPECT_EQ(part->GetUnitWord(), UNIT_PT);
        EXPECT_EQ(part->GetState(), DIMENSION_UNSET);
    }
}

// Nothing checks the parse, so the text must be valid glue such as "2pt plus 1fil"; the
// expectations that follow rest on it.
CGlue GlueOf(const char* text) {
    CGlue glue;
    glue.Parse(text, 0);
    return glue;
}

TEST(LineSpacingState, NewStateHoldsZeroGlue) {
    const CLineSpacingState state;
    for (const CGlue* glue : {&state.leadingGlue, &state.trailingGlue, &state.savedLeadingGlue,
                              &state.savedTrailingGlue, &state.pendingGlue, &state.savedPendingGlue})
        ExpectZero(*glue);
    EXPECT_EQ(state.lineBox, CBox());
    EXPECT_FALSE(state.changed);
}

// Glue and length are separate optional pointers, and a null one does not stop the other from
// acting. The leading count shows it by running 200, 400, 600 and then staying there.
TEST(LineSpacingState, SetAndAddEdgeGlue) {
    CLineSpacingState state;
    const CGlue two = GlueOf("2pt plus 1fil");
    const int32_t length = 200;
    state.SetLeadingGlue(&two, &length);
    EXPECT_EQ(state.leadingGlue.stretch.GetOrder(), 1);
    EXPECT_EQ(state.leadingCount, 200);
    // Like parts add up: 2pt + 2pt gives 4pt and 1fil + 1fil gives 2fil. A fil factor is held on
    // the same scale as points, hence Pt(2) for the stretch.
    state.AddLeadingGlue(&two, &length);
    EXPECT_EQ(state.leadingGlue.natural.GetValue(), Pt(4));
    EXPECT_EQ(state.leadingGlue.stretch.GetValue(), Pt(2));
    EXPECT_EQ(state.leadingCount, 400);
    // Without a length the count stays; without a glue the set zeroes and the add leaves the glue alone.
    state.AddLeadingGlue(nullptr, &length);
    EXPECT_EQ(state.leadingCount, 600);
    state.SetLeadingGlue(nullptr, nullptr);
    ExpectZero(state.leadingGlue);
    EXPECT_EQ(state.leadingCount, 600);

    // With no length the trailing count keeps its initial 0, so the 200 checked below comes from
    // the add alone.
    state.SetTrailingGlue(&two, nullptr);
    state.AddTrailingGlue(nullptr, &length);
    EXPECT_EQ(state.trailingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(state.trailingCount, 200);
    ExpectZero(state.leadingGlue);
}

TEST(LineSpacingState, GlueAddedToZeroMeasuresItsLength) {
    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState format(device, styles, &view);
    const CGlue ten = GlueOf("10pt plus 2pt");
    const CGlue fil = GlueOf("0pt plus 1fil");

    CLineSpacingState state;
    state.AddLeadingGlue(&ten, nullptr);
    state.AddTrailingGlue(&fil, nullptr);
    // The test device has 100 units to the point, so 10pt measures 1000 and 2pt measures 200.
    EXPECT_EQ(state.leadingGlue.natural.GetDeviceLength(&format), 1000);
    EXPECT_EQ(state.leadingGlue.stretch.GetDeviceLength(&format), 200);
    // The zero glue starts in points with order 0, so the sum has to take over the order and unit
    // of the fil added to it.
    EXPECT_EQ(state.trailingGlue.stretch.GetOrder(), 1);
    EXPECT_EQ(state.trailingGlue.stretch.GetUnitCode(), UNIT_FIL);
    // Adding again is TeX's addition.
    state.AddLeadingGlue(&ten, nullptr);
    EXPECT_EQ(state.leadingGlue.natural.GetDeviceLength(&format), 2000);

    // Committing pending glue into a zero leading glue keeps it measurable as well.
    CLineSpacingState pending;
    pending.pendingGlue = ten;
    pending.CommitPending();
    EXPECT_EQ(pending.leadingGlue.natural.GetDeviceLength(&format), 1000);
    ExpectZero(pending.pendingGlue);
}

// The box grows by the pending width in every case, 1000 + 50 = 1050, but the side that receives
// the 50 depends on the flags. Unchanged: before becomes 100 + 50 = 150. Changed: after becomes 20
// + 50 = 70. Changed with a pending break: after drops to 0 and before stays 100.
TEST(LineSpacingState, CommitPendingMovesPendingIntoTheLine) {
    struct Case {
        bool changed;
        bool pendingBreak;
        int32_t before;
        int32_t after;
    };
    for (const Case& c : {Case{false, false, 150, 20}, Case{true, false, 100, 70}, Case{true, true, 100, 0}}) {
        CLineSpacingState state;
        state.pendingGlue = GlueOf("3pt");
        state.leadingGlue = GlueOf("1pt");
        state.pendingWidth = 50;
        state.pendingFlags = 6;
        state.pendingBreak = c.pendingBreak;
        state.changed = c.changed;
        state.widthBefore = 100;
        state.widthAfter = 20;
        state.lineBox = {700, 200, 1000};
        state.CommitPending();
        EXPECT_EQ(state.leadingGlue.natural.GetValue(), Pt(4));
        ExpectZero(state.pendingGlue);
        EXPECT_EQ(state.lineBox.width, 1050);
        EXPECT_EQ(state.widthBefore, c.before);
        EXPECT_EQ(state.widthAfter, c.after);
        EXPECT_EQ(state.pendingWidth, 0);
        EXPECT_EQ(state.pendingFlags, 0);
        EXPECT_FALSE(state.pendingBreak);
    }
}

TEST(LineSpacingState, ResetsClearTheirParts) {
    CLineSpacingState state;
    state.leadingGlue = GlueOf("1pt");
    state.savedLeadingGlue = GlueOf("1pt");
    state.savedPendingGlue = GlueOf("1pt");
    state.pendingGlue = GlueOf("1pt");
    state.widthA = 5;
    state.savedWidthA = 6;
    state.leadingCount = 7;
    // With false the saved copies survive, so a trial line can still be restored after the live
    // glue is cleared.
    state.ResetGlue(false);
    ExpectZero(state.leadingGlue);
    EXPECT_EQ(state.widthA, 0);
    EXPECT_EQ(state.leadingCount, 0);
    EXPECT_EQ(state.savedWidthA, 6);
    EXPECT_EQ(state.savedLeadingGlue.natural.GetValue(), Pt(1));
    // True extends the reset to the saved glue, including the saved pending glue, yet the live
    // pending glue stays at 1pt: that part belongs to ResetPending.
    state.ResetGlue(true);
    ExpectZero(state.savedLeadingGlue);
    ExpectZero(state.savedPendingGlue);
    EXPECT_EQ(state.savedWidthA, 0);
    EXPECT_EQ(state.pendingGlue.natural.GetValue(), Pt(1));

    state.pendingWidth = 30;
    state.carriedWidth = 10;
    state.savedPendingWidth = 4;
    // The first flag carries the pending width over instead of losing it: 10 + 30 = 40. The saved
    // width is left for the second flag.
    state.ResetPending(true, false);
    ExpectZero(state.pendingGlue);
    EXPECT_EQ(state.carriedWidth, 40);
    EXPECT_EQ(state.pendingWidth, 0);
    EXPECT_EQ(state.savedPendingWidth, 4);
    state.pendingWidth = 30;
    state.ResetPending(false, true);
    EXPECT_EQ(state.carriedWidth, 40);
    EXPECT_EQ(state.savedPendingWidth, 0);

    state.lineBox = {1, 2, 3};
    state.widthB = 9;
    state.itemCount = 2;
    state.lineBreakRequested = true;
    state.pageBreakRequested = true;
    state.changed = true;
    state.widthBefore = 8;
    state.widthAfter = 8;
    state.lineLimit = 5000;
    // The line limit is the one value set above that outlives the full reset.
    state.Reset();
    EXPECT_EQ(state.lineBox, CBox());
    EXPECT_EQ(state.widthB, 0);
    EXPECT_EQ(state.itemCount, 0);
    EXPECT_FALSE(state.lineBreakRequested);
    EXPECT_FALSE(state.pageBreakRequested);
    EXPECT_FALSE(state.changed);
    EXPECT_EQ(state.carriedWidth, 0);
    EXPECT_EQ(state.widthBefore, 0);
    EXPECT_EQ(state.widthAfter, 0);
    EXPECT_EQ(state.lineLimit, 5000);
}

// SaveFrom copies the live fields of its argument into the saved fields of the receiver.
// RestoreFrom reads those saved fields back into live ones, but takes the limit, widthB, the item
// count and the character kind from the live fields of its argument.
TEST(LineSpacingState, SaveAndRestoreATrialLine) {
    CLineSpacingState line;
    line.lineBox = {700, 200, 3000};
    line.changed = true;
    line.widthA = 1;
    line.widthBefore = 2;
    line.widthAfter = 3;
    line.leadingGlue = GlueOf("1pt");
    line.trailingGlue = GlueOf("2pt");
    line.pendingGlue = GlueOf("3pt");
    line.pendingWidth = 4;
    line.pendingFlags = 5;
    line.pendingBreak = true;
    line.carriedWidth = 6;

    CLineSpacingState trial;
    trial.SaveFrom(line);
    EXPECT_EQ(trial.savedBox, line.lineBox);
    EXPECT_EQ(trial.savedPendingGlue.natural.GetValue(), Pt(3));

    trial.lineLimit = 9000;
    trial.widthB = 7;
    trial.itemCount = 3;
    trial.characterKind = 1;
    CLineSpacingState restored;
    restored.RestoreFrom(trial);
    EXPECT_EQ(restored.lineLimit, 9000);
    EXPECT_EQ(restored.widthB, 7);
    EXPECT_EQ(restored.itemCount, 3);
    EXPECT_EQ(restored.characterKind, 1);
    EXPECT_EQ(restored.lineBox, line.lineBox);
    // The trial's own live flag was never set, so true can only come from its saved part.
    EXPECT_TRUE(restored.changed);
    EXPECT_EQ(restored.widthA, 1);
    EXPECT_EQ(restored.widthBefore, 2);
    EXPECT_EQ(restored.widthAfter, 3);
    EXPECT_EQ(restored.leadingGlue.natural.GetValue(), Pt(1));
    EXPECT_EQ(restored.trailingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(restored.pendingGlue.natural.GetValue(), Pt(3));
    EXPECT_EQ(restored.pendingWidth, 4);
    EXPECT_EQ(restored.pendingFlags, 5);
    EXPECT_TRUE(restored.pendingBreak);
    EXPECT_EQ(restored.carriedWidth, 6);

    // A state restores from its own saved part.
    line.SaveFrom(line);
    line.lineBox.Clear();
    line.pendingWidth = 0;
    line.RestoreFrom(line);
    EXPECT_EQ(line.lineBox.width, 3000);
    EXPECT_EQ(line.pendingWidth, 4);
}

// Live and saved glue are both copied, with the counts and widthA; widthB stays 0 although the
// source holds 14.
TEST(LineSpacingState, CopyTakesGlueAndEdgeLengthsOnly) {
    CLineSpacingState source;
    source.leadingGlue = GlueOf("1pt");
    source.savedPendingGlue = GlueOf("2pt");
    source.leadingCount = 10;
    source.trailingCount = 11;
    source.widthA = 12;
    source.savedWidthA = 13;
    source.widthB = 14;
    CLineSpacingState copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.leadingGlue.natural.GetValue(), Pt(1));
    EXPECT_EQ(copy.savedPendingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(copy.leadingCount, 10);
    EXPECT_EQ(copy.trailingCount, 11);
    EXPECT_EQ(copy.widthA, 12);
    EXPECT_EQ(copy.savedWidthA, 13);
    EXPECT_EQ(copy.widthB, 0);
}

TEST(MeasureResult, SetKeepsTheNextClass) {
    CMeasureResult result;
    EXPECT_EQ(result.prevClass, ATOM_OPEN);
    EXPECT_EQ(result.nextClass, ATOM_CLOSE);
    // Set before the call to a value other than the default, so that an overwrite by Set would
    // show.
    result.nextClass = ATOM_BIN;
    result.Set({500, 100, 800}, 30, ATOM_INNER, true);
    EXPECT_EQ(result.box, (CBox{500, 100, 800}));
    EXPECT_EQ(result.italicCorrection, 30);
    EXPECT_EQ(result.prevClass, ATOM_INNER);
    EXPECT_TRUE(result.lastIsCharacter);
    EXPECT_EQ(result.nextClass, ATOM_BIN);
}

TEST(BoxArithmetic, JoinAndMargins) {
    const CBox left = {700, 100, 500};
    const CBox right = {400, 300, 250};
    // Joining takes the larger of the first two extents and adds the widths: 500 + 250 = 750.
    EXPECT_EQ(left + right, (CBox{700, 300, 750}));
    EXPECT_EQ(left, (CBox{700, 100, 500}));
    CBox joined = left;
    joined.JoinHorizontal(right);
    EXPECT_EQ(joined, left + right);

    const CBoxMargins margins = {10, 20, 30, 40};
    // The first and third margins widen the box by 10 + 30; the second adds 20 to the first extent
    // and the fourth 40 to the second.
    EXPECT_EQ(left.AddMargins(margins), (CBox{720, 140, 540}));
    joined.Clear();
    EXPECT_EQ(joined, CBox());
}

} // namespace
