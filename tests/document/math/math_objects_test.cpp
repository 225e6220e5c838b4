/*
 * Exercises big operators, decorations, named functions and labels, and the routines that place
 * scripts and limits. The first four groups read markup into a paragraph, then measure, draw or
 * send commands to the object found there; measuring comes before cached boxes and draw calls are
 * inspected. The last group calls the placement routines directly on hand-made boxes: the caller's
 * nucleus box grows to take in the scripts, and the offsets come back relative to the nucleus.
 * Font parameters come from a test device, so expected positions are worked out from those
 * parameters or written as sums of their known values.
 */
#include "structure_fixture.h"

#include "document/math/big_operator.h"
#include "document/math/decor.h"
#include "document/math/math_function.h"
#include "document/math/math_label.h"
#include "document/math/script_placement.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/math_font.h"
#include "document/objects/object_list.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "support/test_format_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BigOperatorTest : public StructureFixture {};

TEST_F(BigOperatorTest, EveryVariantRoundTrips) {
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
    // A script without braces is the single character after its mark; the blank before "x" is not
    // needed once "}" ends the operator.
    EXPECT_EQ(RoundTrip("\\sum_i^n x", TEXT_MATH), "\\sum_{i}^{n}x");
    // Only one mark of each kind belongs to the operator: a second one is a script of its own, kept apart by "{}".
    EXPECT_EQ(RoundTrip("\\sum_{i}^{n}^{2}", TEXT_MATH), "\\sum_{i}^{n}{}^{2}");
    EXPECT_EQ(RoundTrip("\\sum_{i}^{n}{}^{2}", TEXT_MATH), "\\sum_{i}^{n}{}^{2}");
}

TEST_F(BigOperatorTest, ReadingKeepsSymbolSizeAndLimitsPlacement) {
    COperator* sum = ReadFirst<COperator>("\\sum\\nolimits_{k}");
    ASSERT_TRUE(sum);
    // 8721 is U+2211, the summation sign; 8747 below is U+222B, the integral.
    EXPECT_EQ(sum->GetSymbol(), 8721u);
    // Placement is 2 for "\nolimits" and 1 for "\limits"; size is 0 for a plain keyword and 1 for
    // the "\DISPLAY" prefix.
    EXPECT_EQ(sum->GetLimitsPlacement(), 2);
    EXPECT_EQ(sum->GetSize(), 0);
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
    // Measuring in display style is what turns the scripts into limits and fills the boxes of both
    // lists, so it has to precede everything below.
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
    // In a glyph's draw call `second` is its width, so the centre is x plus half of it.
    const int32_t glyphCentre = glyph.position.x + glyph.second / 2;
    std::vector<const CDrawCall*> runs;
    for (const CDrawCall& call : draws) {
        // Calls of kind TEXT, such as the operator's glyph, are passed over, which leaves the runs
        // of the two lists, the lower limit first.
        if (call.kind != CDrawCall::TEXT)
            runs.push_back(&call);
    }
    ASSERT_EQ(runs.size(), 2u);
    const CDrawCall& lower = *runs[0];
    const CDrawCall& upper = *runs[1];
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
    // Display style alone is not enough for an integral: without "\limits" its scripts stay at the
    // side.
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
    // UsesLimits reports the latest measurement, so it is asked again after each style.
    Measure(*sum, TEXT_MATH);
    EXPECT_FALSE(sum->UsesLimits());
    Measure(*sum, SCRIPT_MATH);
    EXPECT_FALSE(sum->UsesLimits());
}

TEST_F(BigOperatorTest, LimitsClearTheGlyphByTheParametersOfTheStylesSize) {
    COperator* alone = ReadFirst<COperator>("\\sum^{n}");
    ASSERT_TRUE(alone);
    Measure(*alone, DISPLAY_MATH);
    // Kept by value, so the comparison at the end does not depend on what later drawing does to
    // the fixture's list.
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
    // `first` is half the glyph's vertical extent, counted from its drawing position both ways.
    const int32_t glyphTop = glyph.position.y + glyph.first;
    const int32_t glyphBottom = glyph.position.y - glyph.first;
    // The clearances are the 10pt font's, as in TeX, not the enlarged operator font's, and each is added once: the
    // upper limit's baseline rises 200 above the glyph, the lower limit's top clears it by max(167, 600 - height).
    const FontHandle text = CTestOutputDevice::MakeFont(2, 10);
    const int32_t rise = m_device.GetFontParam(KEY, text, FONT_PARAM_UPPER_LIMIT_RISE);
    const int32_t gap = m_device.GetFontParam(KEY, text, FONT_PARAM_LOWER_LIMIT_GAP);
    const int32_t drop = m_device.GetFontParam(KEY, text, FONT_PARAM_LOWER_LIMIT_DROP);
    EXPECT_EQ(bothDraws[2].position.y, glyphTop + rise);
    // With a drop of 600 and a gap of 167, a limit up to 433 high has its baseline 600 below the
    // glyph; a taller one of 460 gets max(167, 140) + 460 = 627.
    EXPECT_EQ(bothDraws[1].position.y, glyphBottom - std::max(gap, drop - subHeight) - subHeight);
    // The lower limit does not move the upper one.
    EXPECT_EQ(bothDraws[2].position.y - glyph.position.y, aloneDraws[1].position.y - aloneDraws[0].position.y);
}

TEST_F(BigOperatorTest, IntegralSubscriptStartsOneScriptSpaceFurtherLeft) {
    COperator* integral = ReadFirst<COperator>("\\int_{0}");
    ASSERT_TRUE(integral);
    Measure(*integral, TEXT_MATH);
    const auto integralDraws = Draw(*integral);
    // The contour integral serves as the yardstick: same script and style, but no extra shift to
    // the left.
    COperator* contour = ReadFirst<COperator>("\\oint_{0}");
    ASSERT_TRUE(contour);
    Measure(*contour, TEXT_MATH);
    const auto contourDraws = Draw(*contour);
    ASSERT_EQ(integralDraws.size(), 2u);
    ASSERT_EQ(contourDraws.size(), 2u);
    // `second` is the glyph's width, so each gap runs from the glyph's right edge to the script,
    // and the two differ by exactly one script space.
    const int32_t integralGap = integralDraws[1].position.x - integralDraws[0].second;
    const int32_t contourGap = contourDraws[1].position.x - contourDraws[0].second;
    EXPECT_EQ(contourGap - integralGap, Param(11));
}

TEST_F(BigOperatorTest, OperatorStyleSetsScriptsAsFromTextStyle) {
    COperator sum(8721, 0, 0, TEXT_MATH);
    // Size 0 raises script styles to text style and keeps the cramped form; a surrounding text
    // mode also gives uncramped text style.
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_SCRIPT, MODE_MATH)), MakeMode(STYLE_TEXT, MODE_MATH));
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH)),
              MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH));
    EXPECT_EQ(sum.GetChildStyle(MakeMode(STYLE_NONE, MODE_TEXT)), MakeMode(STYLE_TEXT, MODE_MATH));
    COperator display(8721, 0, 1, TEXT_MATH);
    // Size 1 changes the style to display and still keeps the cramped form.
    EXPECT_EQ(display.GetChildStyle(MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH)),
              MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH));
    COperator text(8721, 0, 2, TEXT_MATH);
    // Size 2 lowers display style to text style.
    EXPECT_EQ(text.GetChildStyle(DISPLAY_MATH), TEXT_MATH);
}

TEST_F(BigOperatorTest, MovingUpAndDownCrossesBetweenTheLimits) {
    COperator* sum = ReadFirst<COperator>("\\sum_{a}^{b}");
    ASSERT_TRUE(sum);
    Measure(*sum, DISPLAY_MATH);
    CObjectList* sub = sum->GetSubscriptList();
    // Child 1 is the superscript and child 2 the subscript. The same path goes through all the
    // calls below and is rewritten in place, so their order matters.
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
    CCommandMessage down(CMD_MOVE_DOWN, nullptr);
    EXPECT_EQ(sum->HandleCommand(down, 3, &path, DISPLAY_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), 2);
}

class DecorTest : public StructureFixture {};

TEST_F(DecorTest, EveryVariantRoundTrips) {
    for (const char* body : {
             "\\overline{x}",
             "\\overleftarrow{ab}",
             "\\overrightarrow{v}",
             "\\overleftrightarrow{v}",
             "\\overbrace{a+b}",
             "\\widehat{xy}",
             "\\widetilde{z}",
             "\\underline{ab}",
             "\\underleftarrow{a}",
             "\\underrightarrow{a}",
             "\\underleftrightarrow{a}",
             "\\underbrace{x}",
             "\\fbox{x}",
             "\\TIGHTFBOX{x}",
             "\\overline{}",
             "\\hat{ab}",
             "\\overline{\\underline{x}}",
         }) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(DecorTest, ReadingSetsTheBodyKindAndSide) {
    struct Case {
        const char* body;
        int32_t bodyKind;
        bool above;
    };
    for (const Case& c : {Case{"\\overline{x}", DECORED, true}, Case{"\\underline{x}", UNDERLINED, false},
                          Case{"\\underbrace{x}", DECORED, false}, Case{"\\fbox{x}", FRAMED, false},
                          Case{"\\hat{xy}", UNDERLINED, true}}) {
        CDecor* decor = ReadFirst<CDecor>(c.body);
        ASSERT_TRUE(decor) << c.body;
        EXPECT_EQ(decor->GetBodyList()->GetKind(), c.bodyKind) << c.body;
        EXPECT_EQ(decor->IsAbove(), c.above) << c.body;
    }
    CDecor* hat = ReadFirst<CDecor>("\\hat{xy}");
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->GetNegatedChar(), u'\u0302');
}

TEST_F(DecorTest, AccentStretchesOverTheBodyAndSitsAboveIt) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{xyz}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    const CBox accent = CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 10), u'\u02C6');
    // Only a body wider than the accent makes it stretch; the narrow case is tested further down.
    ASSERT_GT(body.width, accent.width);
    const int32_t theta = Param(13);
    // The test device stretches the accent to the body's width.
    EXPECT_EQ(box, (CBox{body.height + accent.height + accent.depth + 2 * theta, body.depth, body.width}));
    const auto& draws = Draw(*decor);
    ASSERT_FALSE(draws.empty());
    const CDrawCall& glyph = draws.front();
    EXPECT_EQ(glyph.kind, CDrawCall::TEXT);
    EXPECT_EQ(glyph.text, u"\uE099");
    // The strip above the body is split at its middle, where the glyph is placed. With an extent
    // of 300 and theta 40 the strip is 380, half is 190 and the glyph reaches 150 each way.
    const int32_t half = (accent.height + accent.depth + 2 * theta) / 2;
    EXPECT_EQ(glyph.position, (DevicePoint{0, box.height - half}));
    EXPECT_EQ(glyph.first, half - theta);
    EXPECT_EQ(glyph.second, body.width);
    EXPECT_EQ(m_drawnWidth, box.width);
}

TEST_F(DecorTest, UnderDecorationGrowsTheDepth) {
    CDecor* decor = ReadFirst<CDecor>("\\underbrace{xyz}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    EXPECT_EQ(box.height, body.height);
    EXPECT_GT(box.depth, body.depth);
    const auto& draws = Draw(*decor);
    const int32_t half = (box.depth - body.depth) / 2;
    EXPECT_EQ(draws.front().position.y, half - box.depth);
}

TEST_F(DecorTest, NarrowBodyIsCentredUnderTheAccent) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{i}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    const CBox accent = CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 10), u'\u02C6');
    // The accent must be the wider one for this case; the box then takes its width and the body
    // moves in by half the difference.
    ASSERT_GT(accent.width, body.width);
    EXPECT_EQ(box.width, accent.width);
    const auto& draws = Draw(*decor);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].position.x, (accent.width - body.width) / 2);
}

TEST_F(DecorTest, FramesAddRulesGapsAndMargins) {
    CDecor* frame = ReadFirst<CDecor>("\\fbox{x}");
    ASSERT_TRUE(frame);
    const CBox box = Measure(*frame, TEXT_MATH);
    const CBox body = frame->GetBodyList()->GetCachedBox(KEY);
    // The frame's body is text: the text font's parameters apply.
    const FontHandle font = CTestOutputDevice::MakeFont(1, 10);
    const int32_t theta = m_device.GetFontParam(KEY, font, 13);
    const int32_t margin = m_device.GetFontParam(KEY, font, 28);
    const int32_t gap = m_device.GetFontParam(KEY, font, 20);
    // Theta counts twice on every side and the margin once left and once right, hence 4 theta and
    // 2 margins in the width; gap takes the margin's place vertically.
    EXPECT_EQ(box,
              (CBox{body.height + gap + 2 * theta, body.depth + gap + 2 * theta, body.width + 4 * theta + 2 * margin}));
    const auto& draws = Draw(*frame);
    ASSERT_EQ(draws.size(), 2u);
    const CDrawCall& rule = draws[0];
    EXPECT_EQ(rule.kind, CDrawCall::RULE);
    // g is half the frame's full height less one theta: with 500 above and 100 below the baseline
    // and theta 40 it is 600 / 2 - 40 = 260, and the rule sits at 80 + 260 - 100 = 240.
    const int32_t g = (box.depth + box.height) / 2 - theta;
    EXPECT_EQ(rule.position, (DevicePoint{theta, 2 * theta + g - box.depth}));
    EXPECT_EQ(rule.first, g);
    EXPECT_EQ(rule.second, box.width - 2 * theta);
    EXPECT_EQ(draws[1].position.x, margin + 2 * theta);

    CDecor* tight = ReadFirst<CDecor>("\\TIGHTFBOX{x}");
    ASSERT_TRUE(tight);
    // The tight frame gives up the two margins but keeps the four thetas.
    EXPECT_EQ(Measure(*tight, TEXT_MATH).width, body.width + 4 * theta);
}

TEST_F(DecorTest, NegationCoversTheBodyWithTheMark) {
    CDecor* decor = ReadFirst<CDecor>("\\hat{xy}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    const CBox mark = CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 10), u'\u0302');
    // The mark lies over the body, so each dimension is the larger of the two rather than a sum.
    EXPECT_EQ(box, (CBox{std::max(mark.height, body.height), std::max(mark.depth, body.depth),
                         std::max(mark.width, body.width)}));
    const auto& draws = Draw(*decor);
    ASSERT_EQ(draws.size(), 2u);
    // The text starts with a zero unit, so its length is given explicitly; a plain literal would
    // end at that unit and compare as empty.
    EXPECT_EQ(draws[0].text, std::u16string(u"\0\u0302", 2));
    // A mark above is centred on the body's height.
    EXPECT_EQ(draws[0].first, body.height);
    EXPECT_EQ(draws[0].second, body.width);
}

TEST_F(DecorTest, DecorateRequestChangesTheKindOnce) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{x}");
    ASSERT_TRUE(decor);
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(9, 1));
    // Slot 1 names the new decoration, and the body's kind has to follow it from DECORED to
    // UNDERLINED.
    message.SetUnsigned(1, KEYWORD_UNDERLINE);
    message.SetUnsigned(2, 0);
    CEditContext context;
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_TRUE(context.changed);
    EXPECT_EQ(decor->GetBodyList()->GetKind(), UNDERLINED);
    EXPECT_EQ(Write(*m_paragraph), "\\underline{x}");
    // The same values again change nothing.
    CEditContext again;
    // The new context starts without the mark set by the first request, so `changed` shows the
    // effect of this request alone.
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, again), 0);
    EXPECT_FALSE(again.changed);
}

TEST_F(DecorTest, BackspaceAtTheEndHandsOverTheBody) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{ab}");
    ASSERT_TRUE(decor);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_REPLACE_ME);
    ASSERT_TRUE(context.replacement);
    EXPECT_EQ(Write(*context.replacement), "ab");
    // The caller also gets a new cursor position, past the last child of the replacement, where
    // the end of the decoration was.
    ASSERT_TRUE(context.outPath);
    EXPECT_EQ(context.outPath->GetIndex(), context.replacement->GetChildCount());
    // The body is handed over, not copied, and the decoration is left with a null list, so it has
    // to be replaced after this answer.
    EXPECT_FALSE(decor->GetBodyList());
}

class FunctionTest : public StructureFixture {
protected:
    // Types one character at the function's end.
    int Type(CFunction& function, char16_t c, unsigned pendingFlags = 0) {
        // The answer tells what the function made of the character: EDIT_HANDLED when it took it,
        // 0 when it left it alone. The null path puts the cursor at the function itself.
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(c, 0));
        CEditContext context;
        context.pendingFlags = pendingFlags;
        return function.HandleCommand(message, 2, nullptr, TEXT_MATH, context);
    }
    static std::u16string Name(const CFunction& function) {
        return std::u16string(function.GetName().GetUnits(), static_cast<size_t>(function.GetName().GetUnitCount()));
    }
};

TEST_F(FunctionTest, EveryVariantRoundTrips) {
    for (const char* body : {
             "\\sin x",
             "\\det A",
             "\\lim_{x}f",
             "\\lim\\limits_{n}",
             "\\max\\nolimits_{i}^{k}",
             "\\sup^{n}",
             "\\injlim_{n}",
             "\\liminf_{n}",
             "\\varlimsup x",
             "\\func{foo}x",
             "\\limfunc{bar}_{x}",
             "\\limfunc{bar}\\limits^{y}",
             "\\UNIT{km}",
             "\\lim\\MLSUB{\\CELL{i}\\CELL{j}}",
             "\\lim_{}",
         }) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(FunctionTest, NamesComeFromTheKeywordTheMarkupOrTheStringResources) {
    CFunction* sine = ReadFirst<CFunction>("\\sin x");
    ASSERT_TRUE(sine);
    EXPECT_EQ(Name(*sine), u"sin");
    EXPECT_EQ(sine->GetKeywordId(), static_cast<int16_t>(KEYWORD_SIN));
    EXPECT_FALSE(sine->LimitsAllowed());

    CFunction* generic = ReadFirst<CFunction>("\\func{foo}");
    ASSERT_TRUE(generic);
    EXPECT_EQ(Name(*generic), u"foo");

    // A name without braces is the letters that follow.
    CFunction* bare = ReadFirst<CFunction>("\\func ab");
    ASSERT_TRUE(bare);
    EXPECT_EQ(Name(*bare), u"ab");
    // The markup gets the braces that the source lacked, so a second reading no longer depends on
    // where the letters end.
    EXPECT_EQ(Write(*m_paragraph), "\\func{ab}");

    CFunction* limit = ReadFirst<CFunction>("\\lim_{n}");
    ASSERT_TRUE(limit);
    EXPECT_TRUE(limit->LimitsAllowed());
    EXPECT_TRUE(limit->GetSubscriptList());
}

TEST_F(FunctionTest, GenericNameWithoutTextIsDroppedAndWhatFollowsKept) {
    EXPECT_EQ(RoundTrip("\\func\\sum x", TEXT_MATH), "\\sum x");
}

TEST_F(FunctionTest, ScriptsAfterNamesWithoutLimitsStaySeparate) {
    m_paragraph = Read("\\sin_{a}", TEXT_MATH);
    ASSERT_EQ(m_paragraph->GetChildCount(), 2);
    // A function that allows no limits does not take a following script as its own child; behind
    // "\sin" the script is the paragraph's second child, and children count from 1.
    EXPECT_EQ(m_paragraph->GetChild(2)->GetKind(), SCRIPT);
    EXPECT_EQ(Write(*m_paragraph), "\\sin _{a}");
}

TEST_F(FunctionTest, TypingHTurnsTheTrigonometricNamesHyperbolic) {
    struct Case {
        const char* body;
        unsigned hyperbolic;
        const char16_t* name;
    };
    for (const Case& c : {Case{"\\cos ", KEYWORD_COSH, u"cosh"}, Case{"\\cot ", KEYWORD_COTH, u"coth"},
                          Case{"\\sin ", KEYWORD_SINH, u"sinh"}, Case{"\\tan ", KEYWORD_TANH, u"tanh"}}) {
        CFunction* function = ReadFirst<CFunction>(c.body);
        ASSERT_TRUE(function);
        EXPECT_EQ(Type(*function, u'h'), EDIT_HANDLED) << c.body;
        EXPECT_EQ(function->GetKeywordId(), static_cast<int16_t>(c.hyperbolic));
        EXPECT_EQ(Name(*function), c.name);
        // A second "h" is an ordinary letter.
        EXPECT_EQ(Type(*function, u'h'), 0);
        EXPECT_EQ(Name(*function), c.name);
    }
    CFunction* sine = ReadFirst<CFunction>("\\sin ");
    ASSERT_TRUE(sine);
    EXPECT_EQ(Write(*m_paragraph), "\\sin ");
    Type(*sine, u'h');
    EXPECT_EQ(Write(*m_paragraph), "\\sinh ");

    // Other names take no "h"; a blank right after the name is taken once, and then the name stays.
    CFunction* log = ReadFirst<CFunction>("\\log ");
    ASSERT_TRUE(log);
    EXPECT_EQ(Type(*log, u'h'), 0);
    CFunction* cos = ReadFirst<CFunction>("\\cos ");
    ASSERT_TRUE(cos);
    // This blank is refused without using up the one that may be taken, as the next line shows.
    EXPECT_EQ(Type(*cos, u' ', PENDING_MATH), 0);
    EXPECT_EQ(Type(*cos, u' '), EDIT_HANDLED);
    EXPECT_EQ(Type(*cos, u' '), 0);
    EXPECT_EQ(Type(*cos, u'h'), 0);
    EXPECT_EQ(Name(*cos), u"cos");
}

TEST_F(FunctionTest, DisplayLimitTakesItsListBelowAndTextStyleAtTheSide) {
    CFunction* limit = ReadFirst<CFunction>("\\lim_{n\\rightarrow\\infty}");
    ASSERT_TRUE(limit);
    const CBox display = Measure(*limit, DISPLAY_MATH);
    EXPECT_TRUE(limit->UsesLimits());
    // This box belongs to the display measurement; it is copied before the function is measured
    // again for text style.
    const CBox sub = limit->GetSubscriptList()->GetCachedBox(KEY);
    const auto& draws = Draw(*limit);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].text, u"lim");
    // The subscript is wider than the name, which is centred over it.
    EXPECT_EQ(display.width, sub.width);
    // The name starts at half the difference of the widths: a limit of 1500 over a name of 900
    // would put it at 300.
    EXPECT_GT(draws[0].position.x, 0);
    EXPECT_LT(draws[1].position.y, 0);

    const CBox text = Measure(*limit, TEXT_MATH);
    EXPECT_FALSE(limit->UsesLimits());
    EXPECT_GT(text.width, sub.width);
    const auto& side = Draw(*limit);
    EXPECT_EQ(side[0].position.x, 0);
    EXPECT_GT(side[1].position.x, side[0].position.x);
}

TEST_F(FunctionTest, DeletingInAnEmptySubscriptRemovesIt) {
    CFunction* limit = ReadFirst<CFunction>("\\lim_{}^{a}");
    ASSERT_TRUE(limit);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CPositionPath path(limit, 2);
    // Position 0 of an empty list has nothing before it, so deleting left acts on the list itself;
    // the superscript is not touched.
    path.SetDeeper(std::make_unique<CPositionPath>(limit->GetSubscriptList(), 0));
    CEditContext context;
    EXPECT_EQ(limit->HandleCommand(message, 3, &path, TEXT_MATH, context), 5);
    EXPECT_FALSE(limit->GetSubscriptList());
    EXPECT_EQ(Write(*m_paragraph), "\\lim^{a}");
}

TEST_F(FunctionTest, PropertiesCarryNameIdAndPlacement) {
    CFunction* limit = ReadFirst<CFunction>("\\limfunc{ess}\\nolimits_{x}");
    ASSERT_TRUE(limit);
    std::unique_ptr<CCommandMessage> request = limit->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetCode(), CMD_FUNCTION_PROPERTIES);
    CCharString name;
    ASSERT_TRUE(request->GetString(1, name));
    EXPECT_STREQ(name.GetString(), "ess");
    unsigned value = 0;
    EXPECT_TRUE(request->GetUnsigned(2, value));
    EXPECT_EQ(value, 63231u);
    EXPECT_TRUE(request->GetUnsigned(3, value));
    EXPECT_EQ(value, 2u);

    // The dialog's answer renames the function and drops its limits.
    CCommandMessage answer(CMD_DECORATE, nullptr);
    answer.SetPair(0, CValuePair(7, 1));
    answer.SetString(1, CCharString("max"));
    // KEYWORD_FUNC names the kind without limits, so "\limfunc" turns into "\func" and its
    // subscript and "\nolimits" are gone from the markup.
    answer.SetUnsigned(2, KEYWORD_FUNC);
    CEditContext context;
    EXPECT_EQ(limit->HandleCommand(answer, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED | EDIT_NEW_PATH);
    EXPECT_EQ(Write(*m_paragraph), "\\func{max}");
}

class LabelTest : public StructureFixture {};

TEST_F(LabelTest, BothVariantsRoundTrip) {
    for (const char* body :
         {"\\overset{a}{=}", "\\underset{n}{b}", "\\overset{}{=}", "\\underset{x}{}", "a\\overset{def}{=}b"}) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(LabelTest, SpacesAsARelation) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetAtomClass(0), ATOM_REL);
    const CBox tight = Measure(*label, TEXT_MATH, ATOM_OPEN, ATOM_CLOSE);
    // Between two ordinary atoms in text style: a thick space on both sides.
    const CBox spaced = Measure(*label, TEXT_MATH, ATOM_ORD, ATOM_ORD);
    // One thick space before and one after make up the difference; the tight width has neither.
    EXPECT_EQ(spaced.width - tight.width, 2 * Param(32));
    // In a script style relations get no space.
    const CBox script = Measure(*label, SCRIPT_MATH, ATOM_ORD, ATOM_ORD);
    const CBox scriptTight = Measure(*label, SCRIPT_MATH, ATOM_OPEN, ATOM_CLOSE);
    EXPECT_EQ(script.width, scriptTight.width);
    CMeasureResult result;
    label->Measure(0, m_state, TEXT_MATH, &result, nullptr, nullptr);
    EXPECT_EQ(result.prevClass, ATOM_REL);
}

TEST_F(LabelTest, WideLabelCentresTheBodyAndSitsTwoGapsAbove) {
    CLabel* label = ReadFirst<CLabel>("\\overset{abcdef}{=}");
    ASSERT_TRUE(label);
    const CBox box = Measure(*label, TEXT_MATH, ATOM_ORD, ATOM_ORD);
    const CBox body = label->GetBodyList()->GetCachedBox(KEY);
    const CBox over = label->GetLabelList()->GetCachedBox(KEY);
    ASSERT_GT(over.width, body.width);
    const int32_t thick = Param(32);
    // The box includes the outer spaces, so both draw positions start from `thick`, not from 0.
    EXPECT_EQ(box.width, over.width + 2 * thick);
    const auto& draws = Draw(*label);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].position.x, thick);
    EXPECT_EQ(draws[1].position.x, thick + (over.width - body.width) / 2);
    // The label's gap is added to the body before the limit placement adds its own.
    const int32_t gap = std::max(Param(14), Param(16) - over.depth);
    EXPECT_EQ(draws[0].position.y, body.height + 2 * gap + over.depth);
    EXPECT_EQ(box.height, draws[0].position.y + over.height);
}

TEST_F(LabelTest, DecorateMovesTheLabelBelow) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(11, 1));
    // Slot 1 holds the new side, 1 for below; the label and body lists keep their content.
    message.SetUnsigned(1, 1);
    CEditContext context;
    EXPECT_EQ(label->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(label->GetLabelKind(), LBL_UNDER);
    EXPECT_EQ(Write(*m_paragraph), "\\underset{a}{=}");
    Measure(*label, TEXT_MATH);
    const auto& draws = Draw(*label);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_LT(draws[0].position.y, 0);
}

TEST_F(LabelTest, MovingTowardsTheLabelWorksFromTheBodyOnly) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    Measure(*label, TEXT_MATH);
    // The path starts at the first position of the body and each handled move rewrites it, so
    // every call continues from the result of the one before.
    CPositionPath path(label, CLabel::CHILD_BODY);
    path.SetDeeper(std::make_unique<CPositionPath>(label->GetBodyList(), 0));
    CEditContext context;
    context.pending = &m_state;
    CCommandMessage down(CMD_MOVE_DOWN, nullptr);
    EXPECT_EQ(label->HandleCommand(down, 3, &path, TEXT_MATH, context), 0);
    CCommandMessage up(CMD_MOVE_UP, nullptr);
    EXPECT_EQ(label->HandleCommand(up, 3, &path, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), CLabel::CHILD_LABEL);
    ASSERT_TRUE(path.GetDeeper());
    EXPECT_EQ(path.GetDeeper()->GetObject(), label->GetLabelList());
    EXPECT_EQ(label->HandleCommand(up, 3, &path, TEXT_MATH, context), 0);
    EXPECT_EQ(label->HandleCommand(down, 3, &path, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), CLabel::CHILD_BODY);
}

TEST_F(LabelTest, BackspaceAtTheEndLeavesThePlainBody) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{xy}");
    ASSERT_TRUE(label);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    // EDIT_REPLACE_ME asks the caller to put the context's replacement in the label's place; that
    // list holds the body without its label.
    EXPECT_EQ(label->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_REPLACE_ME);
    ASSERT_TRUE(context.replacement);
    EXPECT_EQ(context.replacement->GetKind(), LIST);
    EXPECT_EQ(Write(*context.replacement), "xy");
}

// The test device's 10pt parameters (see tests/support/test_output_device.cpp) in hundredths of a point: x-height
// 431, script space 50, least superscript raise 413 (display) and 363, least subscript drop 150 and, beside a
// superscript outside display styles, 247; rule thickness 40; limit gaps 111 and 167, limit rise 200 and drop 600.
// Scripts of text style are set at 7pt, where the drops read 270 (superscript) and 35 (subscript).
constexpr uint16_t kText = MakeMode(STYLE_TEXT, MODE_MATH);
constexpr uint16_t kDisplay = MakeMode(STYLE_DISPLAY, MODE_MATH);

// Checks the placement routines against numbers worked out by hand. The nucleus's box goes in and
// comes back enlarged, offsets are measured from the nucleus's origin with y pointing up, and the
// nucleus's font must be selected in m_state before anything is placed, because the parameters are
// read from it.
class ScriptPlacement : public ::testing::Test {
protected:
    ScriptPlacement() : m_state(m_device, m_styles, &m_view) {}

    // A measured script list with the box for the test's layout.
    std::unique_ptr<CObjectList> Script(int32_t kind, const CBox& box) {
        auto list = std::make_unique<CObjectList>(kind, MODE_MATH);
        // The box is stored under &m_view, which has to be the same key that m_state was built
        // with.
        list->GetOrCreateBox(&m_view)->SetBox(box, 1);
        return list;
    }
    // The box of a glyph in the 7pt script font.
    static CBox ScriptGlyph(char16_t c) { return CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 7), c); }
    void SelectNucleusFont(uint16_t mode) { SelectMathFont(nullptr, m_state, mode, false); }

    // Only the address of m_view matters, as the layout's key. It and the two objects after it
    // stand before m_state because members are built in declaration order and m_state is built
    // from them.
    int m_view = 0;
    CTestOutputDevice m_device;
    CTestStyleTable m_styles;
    CTestFormatState m_state;
};

TEST_F(ScriptPlacement, SubscriptOfACharacterDropsByTheLeastDrop) {
    SelectNucleusFont(kText);
    const CBox x = CTestOutputDevice::GlyphBox(0, u'x');
    ASSERT_EQ(x, (CBox{431, 0, 528}));
    const auto sub = Script(SUB, ScriptGlyph(u'i'));
    ASSERT_EQ(sub->GetCachedBox(&m_view), (CBox{460, 0, 195}));

    CBox nucleus = x;
    DevicePoint offset;
    // The first flag is false for a side script instead of a limit; the last two arguments are an
    // italic correction of 0 and true for a nucleus that is a single character.
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, true);
    // drop = max(0, 150, 460 - 4 × 431 / 5) = 150; the script stands one script space after the nucleus.
    EXPECT_EQ(offset, (DevicePoint{528 + 50, -150}));
    // One script space stands on each side of the script, hence twice 50 in the width.
    EXPECT_EQ(nucleus, (CBox{431, 150, 528 + 195 + 2 * 50}));
    // The nucleus's font is in force again.
    EXPECT_EQ(m_state.GetCurrentFont(), CTestOutputDevice::MakeFont(2, 10));
}

TEST_F(ScriptPlacement, TallSubscriptOfACharacterKeepsItsTopBelowFourFifthsOfTheXHeight) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {800, 100, 300});
    CBox nucleus = {200, 0, 400};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, true);
    // drop = 800 - 344; the combined height is at least the x-height.
    EXPECT_EQ(offset.y, -456);
    EXPECT_EQ(nucleus, (CBox{431, 556, 400 + 300 + 100}));
}

TEST_F(ScriptPlacement, SubscriptOfAStructureHangsFromItsBottomInTheScriptFont) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 300});
    CBox nucleus = {700, 200, 1000};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 0, false);
    // The false above marks a structure, so its depth of 200 counts and 35 is added from the 7pt
    // font; 235 also exceeds the least drop of 150.
    EXPECT_EQ(offset.y, -(200 + 35));
    EXPECT_EQ(nucleus.depth, 235);
}

TEST_F(ScriptPlacement, ItalicCorrectionMovesTheSubscriptLeftAndNarrowsTheResult) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 300});
    CBox nucleus = {683, 0, 600};
    DevicePoint offset;
    PlaceLowerPart(offset, false, nucleus, *sub, m_state, kText, 70, true);
    // The subscript slides under the slant of the nucleus: 580 instead of 650, and the result is
    // narrower by the same 70, 930 instead of 1000.
    EXPECT_EQ(offset.x, 600 - 70 + 50);
    EXPECT_EQ(nucleus.width, 600 + 300 + 100 - 70);
}

TEST_F(ScriptPlacement, SuperscriptRaiseDependsOnTheStyle) {
    struct Case {
        uint16_t mode;
        int32_t raise;
    };
    // Cramped display shares the raise of display style. In script style the nucleus's font is
    // 7pt, and 363 × 7 / 10 gives 254.
    for (const Case& c : {Case{kDisplay, 413}, Case{MakeMode(STYLE_DISPLAY_CRAMPED, MODE_MATH), 413}, Case{kText, 363},
                          Case{MakeMode(STYLE_SCRIPT, MODE_MATH), 254}}) {
        SelectNucleusFont(c.mode);
        const auto sup = Script(SUPER, {300, 0, 300});
        CBox nucleus = {431, 0, 528};
        DevicePoint offset;
        PlaceUpperPart(offset, false, nucleus, *sup, m_state, c.mode, true);
        EXPECT_EQ(offset.y, c.raise) << c.mode;
    }
}

TEST_F(ScriptPlacement, SuperscriptAloneFollowsTexRules) {
    SelectNucleusFont(kText);
    const auto two = Script(SUPER, ScriptGlyph(u'2'));
    ASSERT_EQ(two->GetCachedBox(&m_view), (CBox{466, 0, 350}));
    CBox nucleus = {431, 0, 528};
    DevicePoint offset;
    PlaceUpperPart(offset, false, nucleus, *two, m_state, kText, true);
    EXPECT_EQ(offset, (DevicePoint{578, 363}));
    EXPECT_EQ(nucleus, (CBox{363 + 466, 0, 528 + 350 + 100}));

    // A deep descender lifts the script until its bottom is a quarter x-height above the baseline.
    const auto deep = Script(SUPER, {300, 400, 300});
    // Reset because the call before enlarged the box. The lift is 400 + 107 = 507, well over the
    // least raise of 363.
    nucleus = {431, 0, 528};
    PlaceUpperPart(offset, false, nucleus, *deep, m_state, kText, true);
    EXPECT_EQ(offset.y, 400 + 431 / 4);

    // A structure's top pulls the script up by its height less the drop of the 7pt script font.
    nucleus = {700, 200, 1000};
    PlaceUpperPart(offset, false, nucleus, *two, m_state, kText, false);
    // 700 - 270 = 430 is more than the least raise of 363, so the structure's height decides.
    EXPECT_EQ(offset.y, 700 - 270);
}

TEST_F(ScriptPlacement, ScriptPairKeepsItsScriptsApart) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, ScriptGlyph(u'i'));
    const auto sup = Script(SUPER, ScriptGlyph(u'2'));
    CBox nucleus = {431, 0, 528};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 0, lower, upper, true);
    // Outside display styles the subscript drops by 247 beside a superscript; the gap 363 - (460 - 247) exceeds
    // twice the rule thickness, so neither moves.
    EXPECT_EQ(upper, (DevicePoint{578, 363}));
    EXPECT_EQ(lower, (DevicePoint{578, -247}));
    // Both scripts share one column, so the width takes only the wider, 350 against 195.
    EXPECT_EQ(nucleus, (CBox{363 + 466, 247, 528 + 350 + 100}));
    EXPECT_EQ(m_state.GetCurrentFont(), CTestOutputDevice::MakeFont(2, 10));

    // In display style the least drop beside a superscript is 150 and the least raise 413.
    SelectNucleusFont(kDisplay);
    nucleus = {431, 0, 528};
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kDisplay, 0, lower, upper, true);
    // The gap is 413 - (460 - 150) = 103, still above twice the rule thickness, 80, so both keep
    // their least values.
    EXPECT_EQ(upper.y, 413);
    EXPECT_EQ(lower.y, -150);
}

TEST_F(ScriptPlacement, ScriptsTooCloseMoveApartAndUp) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {600, 0, 300});
    const auto sup = Script(SUPER, {300, 200, 300});
    CBox nucleus = {431, 0, 528};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 0, lower, upper, true);
    // Gap (363 - 200) - (600 - 247) = -190: the subscript moves down by 80 + 190 = 270; the superscript's bottom (163)
    // lies 181 below four fifths of the x-height (344), so both move up by 181.
    EXPECT_EQ(upper.y, 363 + 181);
    // The final drop is 247 + 270 - 181 = 336, and the gap ends at exactly twice the rule
    // thickness: (544 - 200) - (600 - 336) = 80.
    EXPECT_EQ(lower.y, -(247 + 270 - 181));
    EXPECT_EQ(nucleus.depth, 336);
    EXPECT_EQ(nucleus.height, 544 + 300);
}

TEST_F(ScriptPlacement, PairWithItalicCorrectionTakesTheWiderScript) {
    SelectNucleusFont(kText);
    const auto sub = Script(SUB, {300, 0, 500});
    const auto sup = Script(SUPER, {300, 0, 300});
    CBox nucleus = {683, 0, 600};
    DevicePoint lower;
    DevicePoint upper;
    PlaceScriptPair(false, nucleus, *sub, *sup, m_state, kText, 60, lower, upper, true);
    EXPECT_EQ(lower.x, 600 - 60 + 50);
    EXPECT_EQ(upper.x, 600 + 50);
    // The subscript ends at 590 + 500 = 1090 and the superscript at 650 + 300 = 950; the further
    // edge plus one script space gives 1140.
    EXPECT_EQ(nucleus.width, 600 + 500 + 100 - 60);
}

TEST_F(ScriptPlacement, LimitsAreCentredWithTexClearances) {
    SelectNucleusFont(kDisplay);
    const auto sub = Script(SUB, {460, 0, 195});
    const auto sup = Script(SUPER, {466, 0, 350});
    CBox nucleus = {750, 250, 1056};
    DevicePoint lower;
    DevicePoint upper;
    // True asks for limits, which are centred over and under the nucleus and take no script space.
    PlaceScriptPair(true, nucleus, *sub, *sup, m_state, kDisplay, 0, lower, upper, false);
    // Upper: gap max(111, 200 - 0); lower: gap max(167, 600 - 460).
    EXPECT_EQ(upper, (DevicePoint{(1056 - 350) / 2, 750 + 200}));
    // 861 / 2 rounds down to 430; the baseline lies at 250 + 167 + 460 = 877, which is also the
    // new depth, as the limit has none of its own.
    EXPECT_EQ(lower, (DevicePoint{(1056 - 195) / 2, -(250 + 167 + 460)}));
    EXPECT_EQ(nucleus, (CBox{750 + 200 + 466, 250 + 167 + 460, 1056}));

    // Each limit alone gives the same.
    CBox alone = {750, 250, 1056};
    DevicePoint offset;
    PlaceUpperPart(offset, true, alone, *sup, m_state, kDisplay, false);
    EXPECT_EQ(offset, upper);
    // Works on the box already enlarged by the upper limit; one call adds to the height and the
    // other to the depth, so placing them one after the other matches the pair.
    PlaceLowerPart(offset, true, alone, *sub, m_state, kDisplay, 0, false);
    EXPECT_EQ(offset, lower);
    EXPECT_EQ(alone, nucleus);
}

TEST_F(ScriptPlacement, LimitWiderThanTheNucleusWidensIt) {
    SelectNucleusFont(kDisplay);
    const auto wide = Script(SUB, {200, 100, 1500});
    CBox nucleus = {750, 250, 1056};
    DevicePoint offset;
    PlaceLowerPart(offset, true, nucleus, *wide, m_state, kDisplay, 0, false);
    // An offset of 0 leaves the limit at the origin; only the width reports that the nucleus, 1056
    // wide, must be moved in by 222 to stay centred.
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(nucleus.width, 1500);
    // A deep upper limit clears the nucleus by the gap alone.
    const auto deep = Script(SUPER, {300, 150, 1800});
    PlaceUpperPart(offset, true, nucleus, *deep, m_state, kDisplay, false);
    // The box still has the width of 1500 from the call before. max(111, 200 - 150) = 111, so the
    // baseline is at 750 + 150 + 111 = 1011.
    EXPECT_EQ(offset, (DevicePoint{0, 750 + 150 + 111}));
    EXPECT_EQ(nucleus.width, 1800);

    // Both: every part is centred on the widest.
    const auto sup = Script(SUPER, {300, 0, 400});
    nucleus = {750, 250, 1056};
    DevicePoint lower;
    DevicePoint upper;
    // The wide subscript decides the common width, so the upper limit is centred on 1500, giving
    // 550, and not on the nucleus's 1056.
    PlaceScriptPair(true, nucleus, *wide, *sup, m_state, kDisplay, 0, lower, upper, false);
    EXPECT_EQ(nucleus.width, 1500);
    EXPECT_EQ(lower.x, 0);
    EXPECT_EQ(upper.x, (1500 - 400) / 2);
}

} // namespace
