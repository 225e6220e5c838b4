/*
 * Checks how a CDecor reads, writes, measures, draws and edits a body with a bar, brace, arrow,
 * mark or frame on it. A test reads LaTeX text into a tree and takes the CDecor from it; layout
 * tests then measure it before they look at the body's cached box or the recorded draw calls,
 * because those depend on the measurement. Expected sizes are computed from the test device's
 * glyph boxes and font parameters, so they follow the device instead of fixed numbers.
 */
#include "structure_fixture.h"

#include "document/math/decor.h"
#include "document/objects/edit_context.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>

namespace {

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
    // Guards the case under test: only with a body wider than the accent is the body's width the
    // expected width. The opposite case has its own test below.
    ASSERT_GT(body.width, accent.width);
    const int32_t theta = Param(13);
    // The test device stretches the accent to the body's width.
    EXPECT_EQ(box, (CBox{body.height + accent.height + accent.depth + 2 * theta, body.depth, body.width}));
    const auto& draws = Draw(*decor);
    ASSERT_FALSE(draws.empty());
    const CDrawCall& glyph = draws.front();
    EXPECT_EQ(glyph.kind, CDrawCall::TEXT);
    EXPECT_EQ(glyph.text, u"\uE099");
    // Half the band that is added above the body, which is the accent plus theta on both sides.
    // With accent height 7, depth 1 and theta 1 the band is 10 and half is 5, so the glyph is
    // placed 5 below the top of the box and is given 4 as its half height.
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
    // The band now lies below the body, so its middle is measured up from the bottom. With a body
    // depth of 3 and a box depth of 13, half is 5 and the glyph stands at -8, midway between -3
    // and -13.
    const int32_t half = (box.depth - body.depth) / 2;
    EXPECT_EQ(draws.front().position.y, half - box.depth);
}

TEST_F(DecorTest, NarrowBodyIsCentredUnderTheAccent) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{i}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    const CBox accent = CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 10), u'\u02C6');
    ASSERT_GT(accent.width, body.width);
    EXPECT_EQ(box.width, accent.width);
    const auto& draws = Draw(*decor);
    ASSERT_EQ(draws.size(), 2u);
    // The accent is drawn first and the body second. An accent 10 wide over a body 4 wide moves
    // the body right by 3.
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
    EXPECT_EQ(box,
              (CBox{body.height + gap + 2 * theta, body.depth + gap + 2 * theta, body.width + 4 * theta + 2 * margin}));
    const auto& draws = Draw(*frame);
    ASSERT_EQ(draws.size(), 2u);
    const CDrawCall& rule = draws[0];
    EXPECT_EQ(rule.kind, CDrawCall::RULE);
    // Half the total height less theta. A box of depth 6 and height 14 with theta 1 gives g = 9
    // and a rule position of y = 2 + 9 - 6 = 5.
    const int32_t g = (box.depth + box.height) / 2 - theta;
    EXPECT_EQ(rule.position, (DevicePoint{theta, 2 * theta + g - box.depth}));
    EXPECT_EQ(rule.first, g);
    EXPECT_EQ(rule.second, box.width - 2 * theta);
    EXPECT_EQ(draws[1].position.x, margin + 2 * theta);

    CDecor* tight = ReadFirst<CDecor>("\\TIGHTFBOX{x}");
    ASSERT_TRUE(tight);
    // The tight frame drops the margin from the width but keeps the 4 * theta. The body width
    // measured in the \fbox can be reused because both frames hold the same x.
    EXPECT_EQ(Measure(*tight, TEXT_MATH).width, body.width + 4 * theta);
}

TEST_F(DecorTest, NegationCoversTheBodyWithTheMark) {
    CDecor* decor = ReadFirst<CDecor>("\\hat{xy}");
    ASSERT_TRUE(decor);
    const CBox box = Measure(*decor, TEXT_MATH);
    const CBox body = decor->GetBodyList()->GetCachedBox(KEY);
    const CBox mark = CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, 10), u'\u0302');
    // The mark is laid over the body, so the box takes the larger value in each dimension; nothing
    // is added up as it is for the stretched accents.
    EXPECT_EQ(box, (CBox{std::max(mark.height, body.height), std::max(mark.depth, body.depth),
                         std::max(mark.width, body.width)}));
    const auto& draws = Draw(*decor);
    ASSERT_EQ(draws.size(), 2u);
    // The length 2 is needed because the text starts with a null character; without it the string
    // would end there and be empty.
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
    message.SetUnsigned(1, KEYWORD_UNDERLINE);
    message.SetUnsigned(2, 0);
    CEditContext context;
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_TRUE(context.changed);
    EXPECT_EQ(decor->GetBodyList()->GetKind(), UNDERLINED);
    EXPECT_EQ(Write(*m_paragraph), "\\underline{x}");
    // The same values again change nothing.
    CEditContext again;
    // A fresh context is needed because the first one already has its changed flag set. The answer
    // is 0, not EDIT_HANDLED, when the request leaves the object as it was.
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, again), 0);
    EXPECT_FALSE(again.changed);
}

TEST_F(DecorTest, BackspaceAtTheEndHandsOverTheBody) {
    CDecor* decor = ReadFirst<CDecor>("\\overline{ab}");
    ASSERT_TRUE(decor);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    // The answer tells the caller to put context.replacement in the place of the CDecor. The body
    // list has left the CDecor by then, so its GetBodyList returns null, and the path's index
    // equals the child count, which puts the caret after the last child.
    EXPECT_EQ(decor->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_REPLACE_ME);
    ASSERT_TRUE(context.replacement);
    EXPECT_EQ(Write(*context.replacement), "ab");
    ASSERT_TRUE(context.outPath);
    EXPECT_EQ(context.outPath->GetIndex(), context.replacement->GetChildCount());
    EXPECT_FALSE(decor->GetBodyList());
}

} // namespace
