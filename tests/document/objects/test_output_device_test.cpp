/*
 * Checks the measurements a CTestOutputDevice computes and the draw calls it records, then the
 * fonts a CTestFormatState picks on such a device. A font handle carries a face and a size in
 * points, and a length is in hundredths of a point, so the x that is 528 wide at 10pt is 264 wide
 * at 5pt. Boxes are written as height, depth, width. Each test builds its own device, because
 * setting m_scale, m_displayFlags or m_showInvisibles changes what the same object answers
 * afterwards.
 */
#include "document/objects/math_font.h"
#include "foundation/fixed_point.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>

namespace {

// The device tests pass a null key; the format state tests below use the address of a local
// variable instead.
constexpr LayoutKey kView = nullptr;

TEST(TestOutputDevice, FontParametersScaleWithTheSize) {
    CTestOutputDevice device;
    const FontHandle ten = CTestOutputDevice::MakeFont(2, 10);
    const FontHandle seven = CTestOutputDevice::MakeFont(2, 7);
    struct Case {
        int n;
        int32_t atTen;
        int32_t atSeven;
    };
    // The 7pt column is seven tenths of the 10pt one, rounded to the nearest unit with a half
    // going up: 167 gives 116.9 and so 117, 222 gives 155.4 and so 155, 345 gives 241.5 and so
    // 242. The last two rows are parameter numbers without a value, which answer 0 at both sizes.
    const Case cases[] = {
        {FONT_PARAM_SUPERSCRIPT_RAISE_DISPLAY, 413, 289},
        {FONT_PARAM_AXIS_HEIGHT, 250, 175},
        {FONT_PARAM_RULE_THICKNESS, 40, 28},
        {FONT_PARAM_THIN_SPACE, 167, 117},
        {FONT_PARAM_MEDIUM_SPACE, 222, 155},
        {FONT_PARAM_THICK_SPACE, 278, 195},
        {FONT_PARAM_X_HEIGHT, 431, 302},
        {FONT_PARAM_NUMERATOR_SHIFT_DISPLAY, 677, 474},
        {FONT_PARAM_DENOMINATOR_SHIFT, 345, 242},
        {49, 0, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.GetFontParam(kView, ten, c.n), c.atTen) << c.n;
        EXPECT_EQ(device.GetFontParam(kView, seven, c.n), c.atSeven) << c.n;
    }
    // Handle 0 is the 10pt font.
    EXPECT_EQ(device.GetFontParam(kView, 0, FONT_PARAM_X_HEIGHT), 431);
    // Twice the rule thickness of 40 at this size. Doubling comes on top of the scaling to the
    // font.
    EXPECT_EQ(device.GetFontParam13Twice(kView, ten), 80);
}

TEST(TestOutputDevice, MeasuresGlyphs) {
    CTestOutputDevice device;
    const FontHandle font = CTestOutputDevice::MakeFont(2, 10);
    CBox box;
    const char16_t xy[] = {u'x', u'y'};
    // A run takes the greatest height and depth of its characters and the sum of their widths: 431
    // is the height of x, 205 the depth of y, and each is 528 wide.
    device.MeasureWideText(box, kView, font, xy, 2, 0, nullptr);
    EXPECT_EQ(box, (CBox{431, 205, 528 + 528}));
    device.MeasureNarrowText(box, kView, font, "Mi", 2);
    EXPECT_EQ(box, (CBox{683, 0, 917 + 278}));
    // Starts at -1 so that the 0 checked below proves that MeasureRun writes it. At 5pt the height
    // 431 halves to 215.5 and rounds to 216.
    int32_t overhang = -1;
    EXPECT_EQ(device.MeasureRun(kView, CTestOutputDevice::MakeFont(2, 5), xy, 1, 0, overhang), (CBox{216, 0, 264}));
    EXPECT_EQ(overhang, 0);
    // Characters outside the table, and private codes without a counterpart.
    EXPECT_EQ(CTestOutputDevice::GlyphBox(font, 0x4E00), (CBox{700, 0, 500}));
    EXPECT_EQ(CTestOutputDevice::GlyphBox(font, 57510), (CBox{700, 0, 500}));
    // Private codes measure as their counterparts.
    EXPECT_EQ(CTestOutputDevice::GlyphBox(font, 57472), CTestOutputDevice::GlyphBox(font, u'('));
    EXPECT_EQ(CTestOutputDevice::GlyphBox(font, 57505), CTestOutputDevice::GlyphBox(font, 0x221A));
    EXPECT_EQ(CTestOutputDevice::GlyphBox(font, 57456), CTestOutputDevice::GlyphBox(font, 0x2211));

    EXPECT_EQ(device.RunWidthTo(kView, font, xy, 2, 1, 0), 528);
    // A count past the end of the run is cut to its length, so 5 gives the width of both
    // characters.
    EXPECT_EQ(device.RunWidthTo(kView, font, xy, 2, 5, 0), 1056);
    // The answer is a character boundary. 200 lies before the middle of x at 264 and gives the
    // boundary in front of it, 300 lies after the middle and gives the next one, and a point far
    // to the right gives the end of the run.
    EXPECT_EQ(device.HitTestRun(kView, font, xy, 2, 200, 0), 0);
    EXPECT_EQ(device.HitTestRun(kView, font, xy, 2, 300, 0), 1);
    EXPECT_EQ(device.HitTestRun(kView, font, xy, 2, 5000, 0), 2);
}

TEST(TestOutputDevice, BuildsDelimitersToTheRequest) {
    CTestOutputDevice device;
    const FontHandle font = CTestOutputDevice::MakeFont(2, 10);
    CBox box;
    const char16_t paren = 57472;
    // 1150 + 600 = 1750 grows to 1800; the 50 extra split 25 above and 25 below.
    CBox request = {1150, 600, 900};
    // The height and depth grow but the width stays the natural 389, whatever width the request
    // names.
    device.MeasureWideText(box, kView, font, &paren, 1, 0, &request);
    EXPECT_EQ(box, (CBox{1175, 625, 389}));
    // Never below the natural 748 + 248 (rounded up to 1000).
    request = {100, 100, 0};
    // The natural 996 rounds up to 1000, which is 800 more than the 200 asked for; 400 goes above
    // and 400 below, hence 500 and 500.
    device.MeasureWideText(box, kView, font, &paren, 1, 0, &request);
    EXPECT_EQ(box, (CBox{500, 500, 389}));
    // In a 7pt font the steps are 70.
    request = {1150, 600, 0};
    // 1750 is exactly 25 steps of 70, so nothing is added here, while the 10pt font had to go up
    // to 1800.
    device.MeasureWideText(box, kView, CTestOutputDevice::MakeFont(2, 7), &paren, 1, 0, &request);
    EXPECT_EQ(box.height + box.depth, 1750);
    // The null delimiter does not grow; accents widen; a combining pair covers the request.
    const char16_t none = 57483;
    device.MeasureWideText(box, kView, font, &none, 1, 0, &request);
    EXPECT_EQ(box, (CBox{0, 0, 120}));
    const char16_t hat = 57497;
    request = {500, 0, 2000};
    // An accent takes the requested width and keeps its own height of 692, so the 500 of the
    // request has no effect.
    device.MeasureWideText(box, kView, font, &hat, 1, 0, &request);
    EXPECT_EQ(box, (CBox{692, 0, 2000}));
    const char16_t negation[] = {0, 0x0338};
    request = {900, 300, 700};
    device.MeasureWideText(box, kView, font, negation, 2, 0, &request);
    EXPECT_EQ(box, (CBox{900, 300, 700}));
    // Without a request a delimiter keeps its natural box.
    device.MeasureWideText(box, kView, font, &paren, 1, 0, nullptr);
    EXPECT_EQ(box, (CBox{748, 248, 389}));
}

TEST(TestOutputDevice, SpacesLinesAndStruts) {
    CTestOutputDevice device;
    const FontHandle font = CTestOutputDevice::MakeFont(1, 10);
    bool shown = true;
    // The flag starts as true to show that the call clears it; the later calls pass null where the
    // flag does not matter.
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 3, &shown), 917);
    EXPECT_FALSE(shown);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 4, nullptr), 1834);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 5, nullptr), 167);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 10, nullptr), 611);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 0, nullptr), 0);
    device.m_showInvisibles = true;
    // Showing invisibles adds 69 to the thin space of 167 and reports it through the flag. Code 0,
    // which had no width before, now gets 332.
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 5, &shown), 167 + 69);
    EXPECT_TRUE(shown);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 0, nullptr), 332);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 34, nullptr), 138);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 37, nullptr), CTestOutputDevice::GlyphBox(font, 0x21B5).width);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 43, nullptr), 0);

    CBox box;
    device.GetLineMetrics(box, kView, font, true);
    EXPECT_EQ(box, (CBox{806, 194, 332}));
    device.GetLineMetrics(box, kView, font, false);
    EXPECT_EQ(box.width, 0);
    device.GetStrutBox(box, kView, font, 1);
    EXPECT_EQ(box, (CBox{850, 350, 0}));
    device.GetStrutBox(box, kView, font, 0);
    EXPECT_EQ(box, (CBox{683, 0, 500}));
    const CBox inner = {900, 100, 1000};
    // The width is the 500 of the label, a margin of 69 on both sides and the 1000 of the inner
    // box: 1638 in all. Height and depth are those of the inner box.
    device.MeasureObject(box, kView, font, "1", 1, &inner, 4, 0);
    EXPECT_EQ(box, (CBox{900, 100, 500 + 2 * 69 + 1000}));
}

TEST(TestOutputDevice, ConvertsAndRecords) {
    CTestOutputDevice device;
    // At 100 units to the point, which the next line shows with 150 units for one and a half
    // points, the 4268 stand for about 42.68 points.
    EXPECT_EQ(device.PointsToDevice(kView, FixMulDiv(98304, 7227, 254)), 4268);
    EXPECT_EQ(device.DeviceToPoints(kView, 150), FIX_ONE * 3 / 2);
    EXPECT_EQ(device.ScaleToDevice(kView, 1234), 1234);
    device.m_scale = 2 * FIX_ONE;
    EXPECT_EQ(device.ScaleToDevice(kView, 1234), 2468);
    EXPECT_TRUE(device.IsDisplayFlagClear(kView, 2));
    device.m_displayFlags = 2;
    // The mask 6 includes the set bit 2. One set bit of the mask is enough for the answer to be
    // false.
    EXPECT_FALSE(device.IsDisplayFlagClear(kView, 6));

    const FontHandle font = CTestOutputDevice::MakeFont(2, 10);
    const char16_t run[] = {u'a', u'b'};
    device.DrawRun(kView, font, run, 2, {10, 20}, -1);
    device.DrawRule(kView, font, {5, 6}, 7, 8, 0, true);
    device.FillBox(kView, font, {1, 2}, {3, 4, 5}, 0x40000001, 5);
    device.LineTo(kView, {9, 9}, 1);
    // Stops the test here if a call was not recorded, since the checks below index the records in
    // the order of the calls.
    ASSERT_EQ(device.m_draws.size(), 4u);
    EXPECT_EQ(device.m_draws[0].kind, CDrawCall::RUN);
    EXPECT_EQ(device.m_draws[0].text, u"ab");
    EXPECT_EQ(device.m_draws[0].position, (DevicePoint{10, 20}));
    EXPECT_EQ(device.m_draws[0].mode, -1);
    EXPECT_EQ(device.m_draws[1].first, 7);
    EXPECT_EQ(device.m_draws[1].second, 8);
    EXPECT_TRUE(device.m_draws[1].thick);
    EXPECT_EQ(device.m_draws[2].box, (CBox{3, 4, 5}));
    EXPECT_EQ(device.m_draws[2].colour, 0x40000001u);
    EXPECT_EQ(device.m_draws[3].mode, 1);
}

TEST(TestFormatState, SelectsFontsOfTheRequestedSize) {
    // Its address serves as the view's key; the value is not used.
    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &view);
    struct Case {
        int32_t face;
        int32_t size;
        int points;
    };
    const Case cases[] = {{2, FontRequest::SIZE_BASE, 10},
                          {2, FontRequest::SIZE_SCRIPT, 7},
                          {2, FontRequest::SIZE_SCRIPTSCRIPT, 5},
                          {2, FontRequest::SIZE_OPERATOR_TEXT, 10},
                          {2, FontRequest::SIZE_OPERATOR_DISPLAY, 14},
                          {4, FontRequest::SIZE_GRAPHICS, 10},
                          {5, FontRequest::SIZE_INPUT_FIELD, 10}};
    for (const Case& c : cases) {
        FontRequest request;
        request.faceKind = c.face;
        request.sizeKind = c.size;
        const FontHandle font = state.SelectFontForKind(request);
        // The handle returned is also the one left in force, so a caller may use either.
        EXPECT_EQ(font, state.GetCurrentFont());
        EXPECT_EQ(CTestOutputDevice::GetFontSize(font), c.points) << c.size;
        EXPECT_EQ(CTestOutputDevice::GetFontFace(font), c.face) << c.size;
    }

    // The tag's own sizes count; a request like the one in force selects nothing.
    styles.m_values[{0, 5581}] = 12;
    FontRequest script;
    script.faceKind = FontRequest::FACE_MATH;
    script.sizeKind = FontRequest::SIZE_SCRIPT;
    state.SelectFontForKind(script);
    EXPECT_EQ(CTestOutputDevice::GetFontSize(state.GetCurrentFont()), 8);
    // The request below differs from the one in force in its colour alone. The count must stay as
    // it is while the colour is still taken over, so a colour change costs no font selection.
    const int selections = state.m_fontSelections;
    script.colourKind = FontRequest::COLOUR_MATH;
    state.SelectFontForKind(script);
    state.SelectTagFont();
    EXPECT_EQ(state.m_fontSelections, selections);
    EXPECT_EQ(state.m_colourKind, FontRequest::COLOUR_MATH);
}

TEST(TestFormatState, TagFontStartsAtTheBaseSize) {
    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState state(device, styles, &view);
    state.m_displayFlags = 0x10;
    // Applying the tag font answers the display flags of the state and leaves face 1 at 10pt as
    // the current font.
    EXPECT_EQ(state.ApplyTagFont(), 0x10u);
    EXPECT_EQ(state.GetCurrentFont(), CTestOutputDevice::MakeFont(1, 10));
    EXPECT_EQ(state.GetSideIndent(true), 0);
    styles.m_values[{0, 5592}] = 360;
    EXPECT_EQ(state.GetSideIndent(true), 360);
    EXPECT_EQ(state.GetSideIndent(false), 0);
}

} // namespace
