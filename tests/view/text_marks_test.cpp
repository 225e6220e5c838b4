#include "text_view_fixture.h"

#include "view/glyph_marks.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GlyphMarksTest, MarksAboveStackOverTheBaseAndStopAtTheLimit) {
    // Rule 4, so a gap of 6; the mark 20 wide, 8 high with depth -2 (ink wholly above its base line).
    const CGlyphMetrics mark{20, 8, -2, 0};
    const struct {
        int32_t above;
        int32_t xOffset;
        int32_t limit;
        DevicePoint offset;
        int32_t aboveAfter;
    } cases[] = {
        {100, 0, 0, {10, 104}, 112},
        {100, 3, 0, {13, 104}, 112},
        // The limit caps the height above; the mark's top sits on it.
        {100, 0, 110, {10, 102}, 110},
        {100, 0, 200, {10, 104}, 112},
        // Height 14 would be reached from a base of 2; a limit of 10 ends it at 10.
        {2, 0, 10, {10, 2}, 10},
    };
    for (const auto& c : cases) {
        CMarkStack stack{c.above, 30};
        const DevicePoint offset =
            PlaceMarkGlyph(COutputDevice::COMBINING_ABOVE, 0x0301, mark, 4, 0, 40, c.xOffset, c.limit, stack);
        EXPECT_EQ(offset, c.offset) << c.above << " " << c.limit;
        EXPECT_EQ(stack.above, c.aboveAfter);
        EXPECT_EQ(stack.below, 30);
    }
}

TEST(GlyphMarksTest, AccentsAboveRiseByWhatIsBelowThemBeyondTheXHeight) {
    // An accent's glyph drawn for x-height bases: its ink 96 to 101 above its base line; x-height 68, rule 4.
    const CGlyphMetrics accent{0, 101, -96, 0};
    const struct {
        int32_t above;
        int32_t y;
    } cases[] = {
        {68, 0},   // over an x-height letter the accent stands as drawn, well clear of the letter
        {40, 0},   // nor does it sink over a lower one
        {110, 42}, // over a capital it rises by the capital's height beyond the x-height
        {99, 31},  // and over an accent the same way, never nearer than 1.5 rules
    };
    for (const auto& c : cases) {
        CMarkStack stack{c.above, 0};
        EXPECT_EQ(PlaceMarkGlyph(COutputDevice::COMBINING_ABOVE, 0x0304, accent, 4, 68, 40, 0, 0, stack),
                  (DevicePoint{20, c.y}))
            << c.above;
        EXPECT_EQ(stack.above, c.y + 101);
        CMarkStack measured{c.above, 0};
        GrowMarkExtent(COutputDevice::COMBINING_ABOVE, accent, 4, 68, measured);
        EXPECT_EQ(measured.above, stack.above);
    }
}

TEST(GlyphMarksTest, MarksBelowHangFromWhatIsBelowAndTheDotBelowDropsTwoRulesMore) {
    // A mark below its own base line: height -3 (the top of its ink), depth 9.
    const CGlyphMetrics mark{10, -3, 9, 0};
    const struct {
        char16_t code;
        int32_t y;
        int32_t belowAfter;
    } cases[] = {
        {0x0324, 27, 36},
        {0x0323, 35, 44},
        {0x0331, 35, 44},
        {0x032A, 27, 36},
    };
    for (const auto& c : cases) {
        CMarkStack stack{50, 30};
        const DevicePoint offset = PlaceMarkGlyph(COutputDevice::COMBINING_BELOW, c.code, mark, 4, 0, 40, 7, 0, stack);
        EXPECT_EQ(offset, (DevicePoint{15, -c.y})) << std::hex << int(c.code);
        EXPECT_EQ(stack.below, c.belowAfter);
        EXPECT_EQ(stack.above, 50);
    }
    // Overlays and enclosing marks are centred on the base and move neither up nor down.
    for (int markClass : {COutputDevice::COMBINING_OVERLAY, COutputDevice::COMBINING_ENCLOSING}) {
        CMarkStack stack{50, 30};
        EXPECT_EQ(PlaceMarkGlyph(markClass, 0x20DD, CGlyphMetrics{60, 70, 20, 0}, 4, 0, 40, 7, 0, stack),
                  (DevicePoint{-10, 0}));
        EXPECT_EQ(stack.above, 50);
        EXPECT_EQ(stack.below, 30);
    }
}

TEST(GlyphMarksTest, MarkClassesFollowTheCodeRanges) {
    const struct {
        char16_t code;
        int markClass;
    } cases[] = {
        {0x0300, COutputDevice::COMBINING_ABOVE},     {0x0301, COutputDevice::COMBINING_ABOVE},
        {0x031B, COutputDevice::COMBINING_ABOVE},     {0x0316, COutputDevice::COMBINING_BELOW},
        {0x0323, COutputDevice::COMBINING_BELOW},     {0x032A, COutputDevice::COMBINING_BELOW},
        {0x032B, COutputDevice::COMBINING_BELOW},     {0x0333, COutputDevice::COMBINING_BELOW},
        {0x0338, COutputDevice::COMBINING_OVERLAY},   {0x20D2, COutputDevice::COMBINING_OVERLAY},
        {0x20DD, COutputDevice::COMBINING_ENCLOSING}, {0x20E0, COutputDevice::COMBINING_ENCLOSING},
        {0xE0C4, COutputDevice::COMBINING_ABOVE},     {0xE0CB, COutputDevice::COMBINING_NONE},
        {0x0342, COutputDevice::COMBINING_NONE},      {u'a', COutputDevice::COMBINING_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CViewText::MarkClass(c.code), c.markClass) << std::hex << int(c.code);
}

using MarksInViewTest = TextViewTest;

TEST_F(MarksInViewTest, EachMarkGoesWhereItsClassSays) {
    const int32_t baseHeight = 69;
    const int32_t baseDepth = 0;
    const struct {
        char16_t code;
        int direction; // 1 above, -1 below, 0 neither
    } cases[] = {{0x0301, 1}, {0x031B, 1}, {0x0323, -1}, {0x032A, -1}, {0x20DD, 0}};
    for (const auto& c : cases) {
        CMarkStack stack{baseHeight, baseDepth};
        CGlyphChoice choice;
        const DevicePoint offset = View().GetText().PlaceMark(Key(), c.code, stack, 80, 0, 0, choice);
        const CGlyphMetrics mark = View().GetText().GlyphMetrics(Key(), choice.glyph, choice);
        if (c.direction > 0) {
            // The bottom of the mark's ink clears the base.
            EXPECT_GE(offset.y - mark.depth, baseHeight) << std::hex << int(c.code);
            EXPECT_GT(stack.above, baseHeight) << std::hex << int(c.code);
        } else if (c.direction < 0) {
            // The top of the mark's ink stays below the base.
            EXPECT_LE(offset.y + mark.height, -baseDepth) << std::hex << int(c.code);
            EXPECT_GT(stack.below, baseDepth) << std::hex << int(c.code);
        } else {
            EXPECT_EQ(offset.y, 0);
            EXPECT_EQ(stack.above, baseHeight);
            EXPECT_EQ(stack.below, baseDepth);
        }
    }
    // The dot below keeps two rules clear of what is below the base.
    const int32_t rule = View().GetText().GetFontParam(Key(), 13);
    CMarkStack dot{baseHeight, baseDepth};
    CGlyphChoice choice;
    const DevicePoint dotOffset = View().GetText().PlaceMark(Key(), 0x0323, dot, 80, 0, 0, choice);
    const CGlyphMetrics dotGlyph = View().GetText().GlyphMetrics(Key(), choice.glyph, choice);
    EXPECT_EQ(-dotOffset.y, baseDepth + dotGlyph.height + 2 * rule);
}

TEST_F(MarksInViewTest, MarksDrawnOverALetterGoAboveAndBelowItsInk) {
    const DevicePoint at{1200, 1200};
    View().GetText().DrawRun(Key(), u"o", 1, at, -1);
    const Ink bare = FindInk(Drawn());
    ASSERT_GE(bare.top, 0);
    // 1 above, -1 below, 0 around: the glyphs of combining marks have no advance and their ink stands left of their
    // origin; each is centred over the letter by its ink.
    const struct {
        const char16_t* run;
        int direction;
    } cases[] = {{u"o\u0301", 1}, {u"o\u0323", -1}, {u"o\u0304", 1}, {u"o\u20DD", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.run[1])));
        ClearImage();
        View().GetText().DrawRun(Key(), c.run, 2, at, -1);
        const Ink marked = FindInk(Drawn());
        if (c.direction > 0) {
            EXPECT_LT(marked.top, bare.top - 1);
        } else if (c.direction < 0) {
            EXPECT_GT(marked.bottom, bare.bottom + 1);
        }
        if (c.direction != 0) {
            // The ink stays within the letter's columns give or take a pixel.
            EXPECT_GE(marked.left, bare.left - 2);
            EXPECT_LE(marked.right, bare.right + 2);
        }
        EXPECT_NEAR(marked.left + marked.right, bare.left + bare.right, 3);
    }
}

// TeX's accents stand upright; over an italic letter TeX shifts them right by the letter's skew, so that they stand
// over its slanted top. A bar over a 40pt l: centred over the upright l, right of the middle of the slanted l (whose
// top leans right by the slant at its height) and still over it.
TEST_F(MarksInViewTest, AMarkOverASlantedLetterGoesRightAsItsTopLeans) {
    const DevicePoint at{1200, 1200};
    for (const int italic : {0, 1}) {
        SCOPED_TRACE(italic);
        View().GetText().SetFont(Key(), "Latin Modern Math", italic, 400, 40, -1, 0);
        ClearImage();
        View().GetText().DrawRun(Key(), u"l", 1, at, -1);
        const Ink letter = FindInk(Drawn());
        ASSERT_GE(letter.top, 0);
        ClearImage();
        View().GetText().DrawRun(Key(), u"l\u0304", 2, at, -1);
        // The bar: the ink above the letter's.
        QImage above = Drawn().copy(0, 0, CLIENT_WIDTH, letter.top - 1);
        const Ink bar = FindInk(above);
        ASSERT_GE(bar.left, 0);
        const double barMiddle = (bar.left + bar.right) / 2.0;
        const double letterMiddle = (letter.left + letter.right) / 2.0;
        if (italic == 0) {
            EXPECT_NEAR(barMiddle, letterMiddle, 1.5);
        } else {
            EXPECT_GT(barMiddle, letterMiddle + 1);
            EXPECT_LE(barMiddle, letter.right);
        }
    }
}

TEST_F(MarksInViewTest, MeasuredMarksRaiseAndLowerTheRunsBox) {
    int32_t overhang = 0;
    const CBox bare = View().GetText().MeasureRun(Key(), u"o", 1, 0, overhang);
    const CBox above = View().GetText().MeasureRun(Key(), u"o\u0301", 2, 0, overhang);
    const CBox below = View().GetText().MeasureRun(Key(), u"o\u0323", 2, 0, overhang);
    EXPECT_GT(above.height, bare.height);
    EXPECT_EQ(above.depth, bare.depth);
    EXPECT_GT(below.depth, bare.depth);
    // A mark adds no width.
    EXPECT_EQ(above.width, bare.width);
    EXPECT_EQ(overhang, 0);
}

} // namespace
