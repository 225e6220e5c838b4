/*
 * Checks how sums, integrals and products are read, written back, measured, drawn and walked
 * through with the caret. The layout tests read markup with ReadFirst, call Measure in a chosen
 * style and then look at UsesLimits, the cached script boxes or the calls from Draw. Measure has
 * to come first, because the same operator places its scripts differently from style to style. The
 * drawn calls come in a fixed order, glyph, lower script, upper script, and the position checks
 * index them by it. Heights grow upward, so an upper limit has the larger y.
 */
#include "structure_fixture.h"

#include "document/math/big_operator.h"
#include "document/objects/edit_context.h"
#include "document/objects/math_font.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class BigOperatorTest : public StructureFixture {};

TEST_F(BigOperatorTest, EveryVariantRoundTrips) {
    // Each body is already in the form the writer produces, so input and output must match
    // exactly. The space in \sum x stays because a letter follows the command name, and the empty
    // subscript of \oint_{} must not be dropped.
    for (const char* body : {
             "\\sum x",
             "\\sum_{i=1}^{n}x",
             "\\int_{0}^{1}",
             "\\prod^{k}",
             "\\int\\limits_{0}^{1}",
             "\\sum\\nolimits_{k}",
             "\\sum\\limits^{n}",
             "\\TEXTint_{a}",
             "\\DISPLAYint^{b}",
             "\\oint_{}",
             "\\bigcup_{i}\\bigcap_{j}",
         }) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(BigOperatorTest, ScriptsWithoutBracesAreReadAndWrittenInBraces) {
    // The space before x goes, since a closing brace now stands between the command name and the
    // letter.
    EXPECT_EQ(RoundTrip("\\sum_i^n x", TEXT_MATH), "\\sum_{i}^{n}x");
    // Only one mark of each kind belongs to the operator: a second one is a script of its own, kept apart by "{}".
    EXPECT_EQ(RoundTrip("\\sum_{i}^{n}^{2}", TEXT_MATH), "\\sum_{i}^{n}{}^{2}");
    // The separated form must read back to itself, so that saving again adds no further "{}".
    EXPECT_EQ(RoundTrip("\\sum_{i}^{n}{}^{2}", TEXT_MATH), "\\sum_{i}^{n}{}^{2}");
}

TEST_F(BigOperatorTest, ReadingKeepsSymbolSizeAndLimitsPlacement) {
    COperator* sum = ReadFirst<COperator>("\\sum\\nolimits_{k}");
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->GetSymbol(), 8721u);
    // Placement is 2 for \nolimits and, below, 1 for \limits; size is 0 for the plain name and 1
    // with the DISPLAY prefix.
    EXPECT_EQ(sum->GetLimitsPlacement(), 2);
    EXPECT_EQ(sum->GetSize(), 0);
    // A script that was not written has no list at all, so a caller must test for null before
    // using it.
    ASSERT_TRUE(sum->GetSubscriptList());
    EXPECT_FALSE(sum->GetSuperscriptList());

    COperator* integral = ReadFirst<COperator>("\\DISPLAYint\\limits^{b}");
    ASSERT_TRUE(integral);
    EXPECT_EQ(integral->GetSymbol(), 8747u);
    EXPECT_EQ(integral->GetSize(), 1);
    EXPECT_EQ(integral->GetLimitsPlacement(), 1);
}

TEST_F(BigOperatorTest, DisplaySumTakesCentredLimits) {
    COperator* sum = ReadFirst<COperator>("\\sum_{i}^{n}");
    ASSERT_TRUE(sum);
    const CBox box = Measure(*sum, DISPLAY_MATH);
    EXPECT_TRUE(sum->UsesLimits());
    const CBox sub = sum->GetSubscriptList()->GetCachedBox(KEY);
    const CBox super = sum->GetSuperscriptList()->GetCachedBox(KEY);
    // The limits stand centred on the widest of the three, the upper above and the lower below the baseline.
    const auto& draws = Draw(*sum);
    ASSERT_FALSE(draws.empty());
    const CDrawCall& glyph = draws.front();
    EXPECT_EQ(glyph.kind, CDrawCall::TEXT);
    EXPECT_EQ(glyph.text, u"\u2211");
    // For a text call, second is the width of the glyph, so adding half of it to the left edge
    // gives the centre.
    const int32_t glyphCentre = glyph.position.x + glyph.second / 2;
    std::vector<const CDrawCall*> runs;
    // The limits arrive as calls of another kind than TEXT, so leaving out the glyph's kind keeps
    // just the two of them.
    for (const CDrawCall& call : draws) {
        if (call.kind != CDrawCall::TEXT)
            runs.push_back(&call);
    }
    ASSERT_EQ(runs.size(), 2u);
    const CDrawCall& lower = *runs[0];
    const CDrawCall& upper = *runs[1];
    // Halving whole numbers can drop a unit on either side of the comparison, hence the tolerance
    // of 1.
    EXPECT_NEAR(lower.position.x + sub.width / 2, glyphCentre, 1);
    EXPECT_NEAR(upper.position.x + super.width / 2, glyphCentre, 1);
    EXPECT_LT(lower.position.y, -glyph.first / 2);
    EXPECT_GT(upper.position.y, glyph.first);
    EXPECT_EQ(m_drawnWidth, box.width);
}

TEST_F(BigOperatorTest, IntegralTakesSideScriptsUnlessItsPlacementSaysLimits) {
    COperator* integral = ReadFirst<COperator>("\\int_{0}^{1}");
    ASSERT_TRUE(integral);
    Measure(*integral, DISPLAY_MATH);
    // Display style alone does not give an integral limits, though it gives them to a sum.
    EXPECT_FALSE(integral->UsesLimits());
    const auto& side = Draw(*integral);
    ASSERT_EQ(side.size(), 3u);
    // Both scripts start right of the glyph.
    EXPECT_GT(side[1].position.x, side[0].position.x + side[0].second / 2);
    EXPECT_GT(side[2].position.x, side[0].position.x + side[0].second / 2);

    COperator* limits = ReadFirst<COperator>("\\int\\limits_{0}^{1}");
    ASSERT_TRUE(limits);
    Measure(*limits, DISPLAY_MATH);
    EXPECT_TRUE(limits->UsesLimits());
    // A sum in text style, and one inside a script, takes side scripts too.
    COperator* sum = ReadFirst<COperator>("\\sum_{i}");
    ASSERT_TRUE(sum);
    Measure(*sum, TEXT_MATH);
    EXPECT_FALSE(sum->UsesLimits());
    Measure(*sum, SCRIPT_MATH);
    EXPECT_FALSE(sum->UsesLimits());
}

TEST_F(BigOperatorTest, LimitsClearTheGlyphByTheParametersOfTheStylesSize) {
    COperator* alone = ReadFirst<COperator>("\\sum^{n}");
    ASSERT_TRUE(alone);
    Measure(*alone, DISPLAY_MATH);
    // Held by value: these calls are compared at the end, after another operator has been drawn.
    const auto aloneDraws = Draw(*alone);
    ASSERT_EQ(aloneDraws.size(), 2u);

    COperator* both = ReadFirst<COperator>("\\sum_{X}^{n}");
    ASSERT_TRUE(both);
    Measure(*both, DISPLAY_MATH);
    const int32_t subHeight = both->GetSubscriptList()->GetCachedBox(KEY).height;
    const auto bothDraws = Draw(*both);
    ASSERT_EQ(bothDraws.size(), 3u);
    // The glyph is drawn centred on the axis: its top and bottom lie half its extent from there.
    const CDrawCall& glyph = bothDraws[0];
    const int32_t glyphTop = glyph.position.y + glyph.first;
    const int32_t glyphBottom = glyph.position.y - glyph.first;
    // The clearances are the 10pt font's, as in TeX, not the enlarged operator font's, and each is added once: the
    // upper limit's baseline rises 200 above the glyph, the lower limit's top clears it by max(167, 600 - height).
    const FontHandle text = CTestOutputDevice::MakeFont(2, 10);
    const int32_t rise = m_device.GetFontParam(KEY, text, FONT_PARAM_UPPER_LIMIT_RISE);
    const int32_t gap = m_device.GetFontParam(KEY, text, FONT_PARAM_LOWER_LIMIT_GAP);
    const int32_t drop = m_device.GetFontParam(KEY, text, FONT_PARAM_LOWER_LIMIT_DROP);
    EXPECT_EQ(bothDraws[2].position.y, glyphTop + rise);
    // With the 167 and 600 named above, a limit 300 high is cleared by 600 - 300 = 300, so its
    // baseline lies 600 below the glyph. At a height of 500 the gap of 167 is the larger, and the
    // baseline lies 667 below.
    EXPECT_EQ(bothDraws[1].position.y, glyphBottom - std::max(gap, drop - subHeight) - subHeight);
    // The lower limit does not move the upper one.
    EXPECT_EQ(bothDraws[2].position.y - glyph.position.y, aloneDraws[1].position.y - aloneDraws[0].position.y);
}

TEST_F(BigOperatorTest, IntegralSubscriptStartsOneScriptSpaceFurtherLeft) {
    COperator* integral = ReadFirst<COperator>("\\int_{0}");
    ASSERT_TRUE(integral);
    Measure(*integral, TEXT_MATH);
    const auto integralDraws = Draw(*integral);
    // The contour integral is the yardstick: subtracting each glyph's width leaves the gap before
    // the subscript, and whatever offset both share cancels out, so the difference is the shift of
    // \int alone.
    COperator* contour = ReadFirst<COperator>("\\oint_{0}");
    ASSERT_TRUE(contour);
    Measure(*contour, TEXT_MATH);
    const auto contourDraws = Draw(*contour);
    ASSERT_EQ(integralDraws.size(), 2u);
    ASSERT_EQ(contourDraws.size(), 2u);
    const int32_t integralGap = integralDraws[1].position.x - integralDraws[0].second;
    const int32_t contourGap = contourDraws[1].position.x - contourDraws[0].second;
    EXPECT_EQ(contourGap - integralGap, Param(11));
}

TEST_F(BigOperatorTest, OperatorStyleSetsScriptsAsFromTextStyle) {
    // Size 0 lifts a script style to text style but keeps it cramped if it was; a text mode
    // without a style becomes text style in math.
    COperator sum(8721, 0, 0, TEXT_MATH);
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_SCRIPT, MODE_MATH)), MakeMode(STYLE_TEXT, MODE_MATH));
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH)),
              MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH));
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_NONE, MODE_TEXT)), MakeMode(STYLE_TEXT, MODE_MATH));
    // A third argument of 1 forces display style on any text around it, again keeping the cramped
    // form.
    COperator display(8721, 0, 1, TEXT_MATH);
    EXPECT_EQ(display.GetChildStyle(MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH)),
              MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH));
    // With 2 the operator stays in text style even inside a display.
    COperator text(8721, 0, 2, TEXT_MATH);
    EXPECT_EQ(text.GetChildStyle(DISPLAY_MATH), TEXT_MATH);
}

TEST_F(BigOperatorTest, MovingUpAndDownCrossesBetweenTheLimits) {
    COperator* sum = ReadFirst<COperator>("\\sum_{a}^{b}");
    ASSERT_TRUE(sum);
    Measure(*sum, DISPLAY_MATH);
    CObjectList* sub = sum->GetSubscriptList();
    // Index 2 of the operator's path is the subscript and index 1 the superscript. The deeper path
    // puts the caret after the last item of the lower limit.
    CPositionPath path(sum, 2);
    path.SetDeeper(std::make_unique<CPositionPath>(sub, sub->GetChildCount()));
    CEditContext context;
    context.pending = &m_state;
    CCommandMessage up(CMD_MOVE_UP, nullptr);
    EXPECT_EQ(sum->HandleCommand(up, 3, &path, DISPLAY_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), 1);
    ASSERT_TRUE(path.GetDeeper());
    EXPECT_EQ(path.GetDeeper()->GetObject(), sum->GetSuperscriptList());
    // Nothing lies above the upper limit.
    EXPECT_EQ(sum->HandleCommand(up, 3, &path, DISPLAY_MATH, context), 0);
    // Going down starts from the upper limit, so this also relies on the refused move up having
    // left the path usable.
    CCommandMessage down(CMD_MOVE_DOWN, nullptr);
    EXPECT_EQ(sum->HandleCommand(down, 3, &path, DISPLAY_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), 2);
}

} // namespace
