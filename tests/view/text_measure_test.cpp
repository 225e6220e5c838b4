/*
 * These tests measure, hit-test, colour and draw text through the view's text object, mostly by
 * comparing one of its answers with another, so that few sizes are written down as numbers. Nearly
 * every call goes through the fixture's single render state under Key(), whose display flags and
 * colour mode some tests set before they call. Tests that draw read the pixels back with Drawn()
 * and FindInk() and turn logical positions into pixels with ToDevice(). The letter spacing test at
 * the end is plain arithmetic and needs no view.
 */
#include "text_view_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using RunTest = TextViewTest;

// Options of the engine's runs: text outside math, and math with the letters' italic.
constexpr int TEXT_RUN = -1;
constexpr int MATH_RUN = 1;

// Each position is checked against a separate measurement of the first i characters, for every
// index from 0 up to and including the count, so the run's end is covered as well.
TEST_F(RunTest, PositionsInARunAreTheWidthsOfItsFirstCharacters) {
    const std::u16string run = u"affine x = 7";
    const int count = static_cast<int>(run.size());
    for (int option : {TEXT_RUN, MATH_RUN}) {
        // Starts below zero so that position 0 at index 0 passes the strict comparison further
        // down.
        int32_t previous = -1;
        for (int i = 0; i <= count; ++i) {
            int32_t overhang = 0;
            const int32_t measured =
                i == 0 ? 0 : View().GetText().MeasureRun(Key(), run.data(), i, option, overhang).width;
            const int32_t position = View().GetText().RunPositionOfIndex(Key(), run.data(), count, i, option);
            EXPECT_EQ(position, measured) << "option " << option << " index " << i;
            // Strict growth means that every character, the spaces too, has a place of its own. In
            // "affine" the letters "ffi" must not share one position, as they would if they were
            // treated as a single ligature.
            EXPECT_GT(position, previous);
            previous = position;
        }
    }
}

TEST_F(RunTest, AHitInACharactersFirstHalfFindsItAndInItsSecondHalfTheNext) {
    const std::u16string run = u"affine x = 7";
    const int count = static_cast<int>(run.size());
    for (int option : {TEXT_RUN, MATH_RUN})
        for (int i = 0; i < count; ++i) {
            const int32_t start = View().GetText().RunPositionOfIndex(Key(), run.data(), count, i, option);
            const int32_t end = View().GetText().RunPositionOfIndex(Key(), run.data(), count, i + 1, option);
            // A quarter of the width keeps both probes clear of the middle, where the answer
            // changes. For a character from 100 to 180 the quarter is 20 and the probes fall at
            // 120 and 160, on either side of 140.
            const int32_t quarter = (end - start) / 4;
            EXPECT_EQ(View().GetText().HitTestRun(Key(), run.data(), count, start + quarter, option), i) << i;
            // For the last character, i + 1 is the count, so a hit in its second half gives the
            // place after the run.
            EXPECT_EQ(View().GetText().HitTestRun(Key(), run.data(), count, end - quarter, option), i + 1) << i;
            // A point exactly on a boundary belongs to the character that starts there, which
            // makes the hit test the inverse of RunPositionOfIndex.
            EXPECT_EQ(View().GetText().HitTestRun(Key(), run.data(), count, start, option), i) << i;
        }
    // A point far beyond the run gives the count and no larger index.
    EXPECT_EQ(View().GetText().HitTestRun(Key(), run.data(), count, 1000000, TEXT_RUN), count);
}

TEST_F(RunTest, ADrawnRunEndsWhereItsMeasuredWidthEnds) {
    // "l" has upright ink up to its advance, so the last ink column is the run's end within a pixel or two.
    const std::u16string run = u"lllllllllllllllllllllllllllll";
    // A long run makes small errors show: if drawing and measuring rounded each character
    // differently, the differences would add up to more than the 2 pixels allowed.
    const int count = static_cast<int>(run.size());
    const DevicePoint at{600, 1200};
    for (int option : {TEXT_RUN, MATH_RUN}) {
        // Without this the ink of the first option's run would still be there, and FindInk would
        // report the rightmost column of both.
        ClearImage();
        int32_t overhang = 0;
        const int32_t width = View().GetText().MeasureRun(Key(), run.data(), count, option, overhang).width;
        View().GetText().DrawRun(Key(), run.data(), count, at, option);
        const Ink ink = FindInk(Drawn());
        const DevicePoint end = ToDevice(DevicePoint{at.x + width, at.y});
        EXPECT_NEAR(ink.right, end.x, 2) << option;
    }
}

TEST_F(RunTest, AMathRunReportsTheItalicCorrectionOfItsLastCharacter) {
    // In Latin Modern Math the ink of "7" reaches past its advance (its italic correction is 13 of 1000 units), that
    // of "1" does not: a superscript after the run must clear the one and may stand close to the other.
    int32_t seven = 0;
    int32_t one = 0;
    int32_t sevenAfterOne = 0;
    View().GetText().MeasureRun(Key(), u"7", 1, MATH_RUN, seven);
    View().GetText().MeasureRun(Key(), u"71", 2, MATH_RUN, one);
    // The same two digits in the other order show that the last character alone decides: "71" ends
    // in "1" and reports 0, "17" reports the same as "7" by itself.
    View().GetText().MeasureRun(Key(), u"17", 2, MATH_RUN, sevenAfterOne);
    EXPECT_GT(seven, 0);
    EXPECT_EQ(one, 0);
    EXPECT_EQ(sevenAfterOne, seven);
}

TEST_F(RunTest, ALetterAppearsAtTheXItIsDrawnAt) {
    // At 12 units to the pixel, 6006 lies half a pixel to the right of 6000, so a position between
    // two pixels is tried too.
    for (int32_t x : {0, 1200, 6000, 6006}) {
        ClearImage();
        const DevicePoint at{x, 1200};
        View().GetText().DrawRun(Key(), u"H", 1, at, TEXT_RUN);
        const Ink ink = FindInk(Drawn());
        // FindInk gives -1 when nothing was drawn, which could pass as being within 2 pixels of
        // column 0, so missing ink has to end the test first.
        ASSERT_GE(ink.left, 0) << x;
        EXPECT_NEAR(ink.left, ToDevice(at).x, 2) << x;
        // The baseline: "H" stands on it.
        EXPECT_NEAR(ink.bottom, ToDevice(at).y - 1, 1) << x;
    }
}

TEST_F(RunTest, TheNullDelimiterIsNeitherMeasuredNorDrawnWhenHidden) {
    m_state->m_displayFlags = CViewText::DISPLAY_NO_NULL_DELIMITER;
    const CBox requested{300, 200, 0};
    // The hidden delimiter keeps the height asked for and takes no width.
    EXPECT_EQ(View().GetText().MeasureWideText(Key(), u"\uE08B", 1, 0, &requested).height, requested.height);
    EXPECT_EQ(View().GetText().MeasureWideText(Key(), u"\uE08B", 1, 0, &requested).width, 0);
    // Drawn() returns a copy, so the drawing that follows cannot change this picture.
    const QImage before = Drawn();
    View().GetText().DrawText(Key(), u"\uE08B", 1, DevicePoint{1200, 1200}, 300, 100);
    EXPECT_EQ(Drawn(), before);
}

TEST_F(RunTest, ASmallExtensibleParenthesisMeasuresAsItsFontGlyph) {
    // The glyph of the left parenthesis in the symbol face, as a character of its own.
    const CBox glyph = View().GetText().MeasureWideText(Key(), u"(", 1, 0, nullptr);
    // The glyph's full extent is split evenly above and below, with an odd unit rounded up: 150
    // and 51 make 201, and (201 + 1) / 2 is 101.
    const int32_t half = (glyph.height + glyph.depth + 1) / 2;
    const CBox small{20, 20, 0};
    const CBox measured = View().GetText().MeasureWideText(Key(), u"\uE080", 1, 0, &small);
    EXPECT_EQ(measured.height, half);
    EXPECT_EQ(measured.depth, half);
    EXPECT_EQ(measured.width, glyph.width);
    EXPECT_EQ(View().GetText().MeasureWideText(Key(), u"\uE080", 1, 0, nullptr).height, half);
    // A tall one is the symbol painter's: it covers the extent asked for.
    const CBox tall{2000, 2000, 0};
    const CBox built = View().GetText().MeasureWideText(Key(), u"\uE080", 1, 0, &tall);
    EXPECT_GE(built.height, tall.height);
    EXPECT_GE(built.depth, tall.depth);
}

TEST_F(RunTest, NarrowTextMeasuresAsItsDrawnCharacters) {
    // Each of the 8 bytes stands for one character, and 0x93 and 0x94 are the curly quotes in
    // Windows-1252. The "q" ends the first escape only because it is not a hexadecimal digit; a
    // word starting with "a" to "f" would be read into it.
    const char text[] = "\x93quoted\x94";
    const CBox box = View().GetText().MeasureNarrowText(Key(), text, 8);
    EXPECT_EQ(box.width, View().GetText().TextExtentW(Key(), u"\u201Cquoted\u201D", 8));
    EXPECT_EQ(View().GetText().MeasureNarrowText(Key(), text, 0).width, 0);
    // A null text has no width even when the count says 3.
    EXPECT_EQ(View().GetText().MeasureNarrowText(Key(), nullptr, 3).width, 0);
}

TEST_F(RunTest, ObjectTextsArePaddedAndGetTwoRulesAboveAndBelow) {
    // Twice font parameter 13 is added to the height and once more to the depth, so the whole box
    // grows by four times the parameter.
    const int32_t twoRules = 2 * View().GetText().GetFontParam(Key(), 13);
    // The padding equals one space on each side, so the padded text is measured directly to give
    // the width expected for "ref".
    const CBox padded = View().GetText().MeasureNarrowText(Key(), " ref ", 5);
    const CBox plain = View().GetText().MeasureObjectText(Key(), "ref", 3, nullptr, 2, 0);
    EXPECT_EQ(plain.width, padded.width);
    EXPECT_EQ(plain.height, padded.height + twoRules);
    EXPECT_EQ(plain.depth, padded.depth + twoRules);
    // Around an inner box the width is the box's, in mode 4 with the text's added.
    const CBox inner{1000, 500, 3000};
    EXPECT_EQ(View().GetText().MeasureObjectText(Key(), "ref", 3, &inner, 4, 0).width, 3000);
    EXPECT_EQ(View().GetText().MeasureObjectText(Key(), "ref", 3, &inner, 4, 4).width, 3000 + padded.width);
    EXPECT_EQ(View().GetText().MeasureObjectText(Key(), "ref", 3, &inner, 4, 0).height, 1000 + twoRules);
    // A display flag that hides the caption leaves a box of twice the rules.
    m_state->m_displayFlags = 0x800;
    const CBox hidden = View().GetText().MeasureObjectText(Key(), "ref", 3, nullptr, 2, 0);
    EXPECT_EQ(hidden.width, 0);
    EXPECT_EQ(hidden.height, twoRules);
}

using ColourTest = TextViewTest;

TEST_F(ColourTest, ColoursPassTheGreyAndBlackModes) {
    const int32_t red = 0x0000FF;
    // Colours hold red in the lowest byte. 85 is a third of 255, the mean of pure red's three
    // parts, and multiplying by 0x010101 puts it into all three bytes. Each mode changes either
    // the fill or the line and leaves the other red.
    const struct {
        uint16_t mode;
        int32_t fill;
        int32_t line;
    } cases[] = {
        {0, red, red},
        {CRenderState::COLOUR_GREY_BRUSH, 85 * 0x010101, red},
        {CRenderState::COLOUR_GREY, red, 85 * 0x010101},
        {CRenderState::COLOUR_BLACK, red, 0},
    };
    for (const auto& c : cases) {
        m_state->m_colourMode = c.mode;
        EXPECT_EQ(View().GetText().ConvertFillColour(Key(), red), c.fill) << c.mode;
        EXPECT_EQ(View().GetText().ConvertLineColour(Key(), red), c.line) << c.mode;
    }
    // No colour passes unchanged.
    EXPECT_EQ(View().GetText().ConvertFillColour(Key(), int32_t(0x80000000)), int32_t(0x80000000));
}

TEST_F(ColourTest, BlackTextModeDrawsTextBlack) {
    m_state->m_displayFlags = CViewText::DISPLAY_BLACK_TEXT;
    View().GetText().SetTextColour(Key(), 0x0000FF);
    EXPECT_EQ(m_state->m_textColour, 0);
    m_state->m_displayFlags = 0;
    // The colour is converted when it is set and stored as 0, so clearing the flag does not bring
    // the red back; it has to be set again.
    View().GetText().SetTextColour(Key(), 0x0000FF);
    EXPECT_EQ(m_state->m_textColour, 0x0000FF);
    View().GetText().DrawRun(Key(), u"H", 1, DevicePoint{1200, 1200}, TEXT_RUN);
    const QImage image = Drawn();
    const Ink ink = FindInk(image);
    ASSERT_GE(ink.left, 0);
    bool red = false;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            red = red || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 100);
    EXPECT_TRUE(red);
}

TEST(LetterSpacingTest, LettersTakeTheirShareOfTheAdjustment) {
    // The value is (size x factor + 512) >> 10: 10 x 512 + 512 is 5632, which gives 5. Of that "x"
    // takes all, "b" and "h" take 3, and the capitals take nothing. In the last case 33280 becomes
    // -32256 in 16 bits, and the shift gives -32.
    const struct {
        char16_t letter;
        int size;
        int factor;
        int value;
        int answer;
    } cases[] = {
        {u'b', 10, 512, 5, 3},
        {u'A', 10, 512, 5, 0},
        {u'L', 10, 512, 5, 0},
        {u'x', 10, 512, 5, 5},
        {u'h', 10, 512, 5, 3},
        {u'b', 0, 512, 0, 0},
        {u'x', 10, 0, 0, 0},
        // The sum is cut to 16 bits before the shift: 32 x 1024 + 512 reads as negative.
        {u'x', 32, 1024, -32, -32},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that left the value unwritten would fail.
        int value = 99;
        EXPECT_EQ(CViewText::LetterSpacingAdjust(c.letter, c.size, c.factor, value), c.answer) << char(c.letter);
        EXPECT_EQ(value, c.value) << char(c.letter) << c.size << " " << c.factor;
    }
}

} // namespace
