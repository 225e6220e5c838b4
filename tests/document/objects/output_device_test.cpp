/*
 * Checks the arithmetic behind drawing: how font parameters, pens, brushes and colours are
 * derived, how lengths convert between points and device units, and which origin an editor gets.
 * The static helpers of COutputDevice are run over plain tables. CTestOutputDevice takes the place
 * of a real device: it measures from fixed numbers in hundredths of a point, records its draw
 * calls and holds a CRenderState, which keeps entries by editor address. CTestFormatState selects
 * that device's fonts with the help of a style table. The last tests drive CRenderState directly,
 * and there the order of setting, reading and removing an entry matters.
 */
#include "document/objects/math_font.h"
#include "document/objects/output_device.h"
#include "document/objects/render_state.h"
#include "foundation/fixed_point.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(OutputDevice, CombiningClassesOfMarks) {
    struct Case {
        char16_t c;
        int combiningClass;
    };
    // Several rows are neighbours, so that they pin the code at which the class changes: 0x0315 is
    // above and 0x0316 below, 0x0333 is below and 0x0334 an overlay, 0x0338 is an overlay and
    // 0x0339 below. A range moved by one code fails here.
    const Case cases[] = {
        {0x0300, COutputDevice::COMBINING_ABOVE},     {0x0315, COutputDevice::COMBINING_ABOVE},
        {0x0316, COutputDevice::COMBINING_BELOW},     {0x031A, COutputDevice::COMBINING_NONE},
        {0x031C, COutputDevice::COMBINING_BELOW},     {0x032A, COutputDevice::COMBINING_ABOVE},
        {0x0333, COutputDevice::COMBINING_BELOW},     {0x0334, COutputDevice::COMBINING_OVERLAY},
        {0x0338, COutputDevice::COMBINING_OVERLAY},   {0x0339, COutputDevice::COMBINING_BELOW},
        {0x033D, COutputDevice::COMBINING_ABOVE},     {0x0342, COutputDevice::COMBINING_NONE},
        {0x20D2, COutputDevice::COMBINING_OVERLAY},   {0x20D7, COutputDevice::COMBINING_ABOVE},
        {0x20DD, COutputDevice::COMBINING_ENCLOSING}, {0x20E1, COutputDevice::COMBINING_ABOVE},
        {57536, COutputDevice::COMBINING_ABOVE},      {57547, COutputDevice::COMBINING_NONE},
        {u'a', COutputDevice::COMBINING_NONE},
    };
    // The cast to int makes a failure print the code as a hexadecimal number.
    for (const Case& c : cases)
        EXPECT_EQ(COutputDevice::GetCombiningClass(c.c), c.combiningClass) << std::hex << int(c.c);
}

TEST(OutputDevice, FontParametersComeFromTheMeasures) {
    // The odd blanks show the rounding. Both divisions cut off, and the product is taken before
    // halving: 333 gives 166 for parameter 30 and 999 / 2 = 499 for 32, where halving first would
    // give 498. A blank of 1 gives 0 and 1.
    for (int32_t blank : {0, 1, 250, 333, 401}) {
        COutputDevice::FontMeasures measures;
        measures.blank = blank;
        EXPECT_EQ(COutputDevice::DeriveFontParam(26, measures), blank);
        EXPECT_EQ(COutputDevice::DeriveFontParam(30, measures), blank / 2) << blank;
        EXPECT_EQ(COutputDevice::DeriveFontParam(32, measures), blank * 3 / 2) << blank;
    }
    COutputDevice::FontMeasures measures;
    measures.dimensions[12] = 250;
    measures.dimensions[13] = 40;
    measures.ascent = 806;
    measures.descent = 194;
    measures.overhang = 3;
    measures.m = 833;
    measures.pilcrow = 611;
    measures.blank = 333;
    measures.hyphen = 332;
    measures.fullStop = 278;
    measures.capitalM = 917;
    measures.i = 278;
    measures.xHeight = 431;
    measures.yDepth = 205;
    // Since the measures mostly differ from each other, a value tells which one its parameter
    // reads: 33 answers the capital M's 917 and 41 the y depth of 205. Several numbers may share a
    // measure, as 26, 28 and 31 do with the blank of 333. The numbers 0, 45 and -1 answer 0.
    const struct {
        int n;
        int32_t value;
    } cases[] = {
        {0, 0},    {12, 250}, {13, 40},  {19, 806}, {20, 194}, {21, 3},   {22, 500}, {23, 62},
        {24, 833}, {25, 611}, {26, 333}, {27, 332}, {28, 333}, {29, 278}, {30, 166}, {31, 333},
        {32, 499}, {33, 917}, {34, 69},  {35, 139}, {36, 833}, {37, 431}, {38, 102}, {39, 139},
        {40, 833}, {41, 205}, {42, 139}, {43, 69},  {44, 431}, {45, 0},   {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COutputDevice::DeriveFontParam(c.n, measures), c.value) << c.n;
}

// Codes 1 to 16 come back unchanged and others turn into 13. The rows 16 and 17 mark the upper
// edge, 0 and 1 the lower one; 13 comes back as 13 on either path.
TEST(OutputDevice, RasterCodesOutsideTheSixteenDrawWithThePen) {
    const struct {
        int code;
        int operation;
    } cases[] = {{0, 13}, {1, 1}, {7, 7}, {13, 13}, {16, 16}, {17, 13}, {-3, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(COutputDevice::RasterOperation(c.code), c.operation) << c.code;
}

TEST(OutputDevice, PensAndBrushesAsDrawn) {
    // A width of 0 is raised to 1 so that the pen still draws a line, and the negative colour -5
    // becomes 0.
    const COutputDevice::PenRecord thin{0, 0, 3, -5};
    const COutputDevice::PenRecord drawn = COutputDevice::ResolvePen(thin, 0);
    EXPECT_EQ(drawn.width, 1);
    EXPECT_EQ(drawn.style, COutputDevice::PEN_SOLID);
    EXPECT_EQ(drawn.colour, 0);
    const COutputDevice::PenRecord dashed{4, 0, 2, 0x0000FF};
    EXPECT_EQ(COutputDevice::ResolvePen(dashed, 0).style, COutputDevice::PEN_DASHED);
    EXPECT_EQ(COutputDevice::ResolvePen(dashed, 0).width, 4);
    // The black and white flag overrides the whole record: the same pen that was 4 wide and dashed
    // a moment ago is now 1 wide, solid and of colour 0.
    const COutputDevice::PenRecord blackAndWhite =
        COutputDevice::ResolvePen(dashed, COutputDevice::DISPLAY_BLACK_AND_WHITE);
    EXPECT_EQ(blackAndWhite.width, 1);
    EXPECT_EQ(blackAndWhite.style, COutputDevice::PEN_SOLID);
    EXPECT_EQ(blackAndWhite.colour, 0);

    // A value with the 0x40000000 bit carries its colour in the low 24 bits, so 0x40123456 is
    // solid 0x123456. Small values choose a pattern and leave the colour 0. Values without a
    // pattern of their own, here 0 and 7, get the same dark grey as 3, while -1 means no brush.
    const struct {
        int32_t value;
        int kind;
        int32_t colour;
    } brushes[] = {
        {-1, COutputDevice::BRUSH_NONE, 0},     {0x40123456, COutputDevice::BRUSH_SOLID, 0x123456},
        {0, COutputDevice::BRUSH_DARK_GREY, 0}, {1, COutputDevice::BRUSH_LIGHT_GREY, 0},
        {2, COutputDevice::BRUSH_GREY, 0},      {3, COutputDevice::BRUSH_DARK_GREY, 0},
        {4, COutputDevice::BRUSH_BLACK, 0},     {5, COutputDevice::BRUSH_HOLLOW, 0},
        {6, COutputDevice::BRUSH_HOLLOW, 0},    {7, COutputDevice::BRUSH_DARK_GREY, 0},
    };
    for (const auto& b : brushes) {
        const COutputDevice::Brush brush = COutputDevice::ResolveBrush(b.value);
        EXPECT_EQ(brush.kind, b.kind) << b.value;
        EXPECT_EQ(brush.colour, b.colour) << b.value;
    }
}

TEST(OutputDevice, OriginsAndModesComeFromTheEditorsRenderState) {
    CTestOutputDevice device;
    CRenderState& state = device.m_renderState;
    // Editors are known by address only. The two ints serve as keys, their values are not used,
    // and no origin is ever set for page.
    const int editor = 1;
    const int page = 2;
    // A null editor sets the extent, which answers for editors without an entry and supplies the
    // default secondary point below.
    state.SetOrigin(nullptr, {800, 600}, false);
    device.SetOrigin(&editor, {40, -250});
    // The scroll moves the left edge but not the origin: 40 - 15 = 25, and the horizontal offset
    // is -15. The depth is the origin's y with its sign turned, so -250 reads as 250.
    state.m_hScroll = 15;
    EXPECT_EQ(device.GetOriginX(&editor), 40);
    EXPECT_EQ(device.GetOriginDepth(&editor), 250);
    EXPECT_EQ(device.GetLeftEdge(&editor), 25);
    EXPECT_EQ(device.GetHorizontalOffset(&editor), -15);
    EXPECT_EQ(device.GetVerticalOffset(&editor), 0);
    uint16_t flags = 0;
    // Setting the origin through the device both creates the entry and marks it ORIGIN_SET.
    EXPECT_TRUE(state.HasEditor(&editor, &flags));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET);
    // An editor without an entry stands at the extent.
    EXPECT_EQ(device.GetOriginX(&page), 800);

    // Until a secondary point is set, the device answers with minus the extent's y, -600, although
    // this editor has an origin of its own at y -250. CRenderState asked directly goes by the
    // editor's origin instead, as EditorsHaveOriginsOfTheirOwn shows.
    EXPECT_EQ(device.GetSecondaryPoint(&editor), (DevicePoint{0, -600}));
    device.SetSecondaryPoint(&editor, {7, -9});
    EXPECT_EQ(device.GetSecondaryPoint(&editor), (DevicePoint{7, -9}));

    state.m_zoom = 150;
    EXPECT_EQ(device.GetZoom(&editor), 150);
    // The unit is 1 as long as nothing has been stored in m_caretUnit, so callers get a usable
    // value without setting it.
    EXPECT_EQ(device.GetCaretUnit(&editor), 1);
    state.m_caretUnit = 4;
    EXPECT_EQ(device.GetCaretUnit(&editor), 4);

    // The mode is a set of bits. 0x4 and 0x10 count both as special and as print or picture, 0x2
    // is special only, and 0x1 is neither, so a special output need not be a printed one.
    const struct {
        int32_t mode;
        bool special;
        bool printOrPicture;
    } modes[] = {{0, false, false}, {0x2, true, false}, {0x4, true, true}, {0x10, true, true}, {0x1, false, false}};
    for (const auto& m : modes) {
        state.SetEditorMode(&editor, m.mode);
        EXPECT_EQ(device.IsSpecialOutput(&editor), m.special) << m.mode;
        EXPECT_EQ(device.IsPrintOrPicture(&editor), m.printOrPicture) << m.mode;
    }
}

namespace {

// The test device answers for a null layout key, so these tests need no view object.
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
    // The 7pt column is seven tenths of the 10pt column, rounded to the nearest unit: 431 gives
    // 301.7 and so 302, 222 gives 155.4 and so 155, and 345 gives 241.5, which goes up to 242.
    // Numbers without a parameter, 49 and -1, answer 0 at both sizes.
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
    // Twice the rule thickness of 40 from the table above.
    EXPECT_EQ(device.GetFontParam13Twice(kView, ten), 80);
}

TEST(TestOutputDevice, MeasuresGlyphs) {
    CTestOutputDevice device;
    const FontHandle font = CTestOutputDevice::MakeFont(2, 10);
    CBox box;
    const char16_t xy[] = {u'x', u'y'};
    // A run's box is as high and as deep as its tallest and deepest glyphs and as wide as the sum
    // of their widths. Here the depth of 205 comes from the y alone, and 528 + 528 makes 1056.
    device.MeasureWideText(box, kView, font, xy, 2, 0, nullptr);
    EXPECT_EQ(box, (CBox{431, 205, 528 + 528}));
    device.MeasureNarrowText(box, kView, font, "Mi", 2);
    EXPECT_EQ(box, (CBox{683, 0, 917 + 278}));
    // The -1 proves that the call writes the overhang, since the expected 0 could otherwise be a
    // leftover. At 5pt the x halves from 431 to 215.5, rounded up to 216, and from 528 to 264.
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
    // A count beyond the run is cut to its length: asking for 5 of 2 characters gives the full
    // 1056.
    EXPECT_EQ(device.RunWidthTo(kView, font, xy, 2, 5, 0), 1056);
    // A hit answers a caret position between 0 and the run's length. The x is 528 wide with its
    // middle at 264, so 200 falls to the position before it and 300 to the one after it. A point
    // far past the end gives the last position, 2.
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
    device.MeasureWideText(box, kView, font, &paren, 1, 0, &request);
    // The width stays the glyph's own 389; the 900 asked for has no effect on a delimiter.
    EXPECT_EQ(box, (CBox{1175, 625, 389}));
    // Never below the natural 748 + 248 (rounded up to 1000).
    request = {100, 100, 0};
    device.MeasureWideText(box, kView, font, &paren, 1, 0, &request);
    // The growth is again split evenly around the request, not around the natural box: from 100 +
    // 100 = 200 to 1000 there are 800 to add, 400 above and 400 below.
    EXPECT_EQ(box, (CBox{500, 500, 389}));
    // In a 7pt font the steps are 70.
    request = {1150, 600, 0};
    device.MeasureWideText(box, kView, CTestOutputDevice::MakeFont(2, 7), &paren, 1, 0, &request);
    // 1750 is exactly 25 steps of 70, so nothing is added; steps of 100 would have given 1800 as
    // before.
    EXPECT_EQ(box.height + box.depth, 1750);
    // The null delimiter does not grow; accents widen; a combining pair covers the request.
    const char16_t none = 57483;
    device.MeasureWideText(box, kView, font, &none, 1, 0, &request);
    EXPECT_EQ(box, (CBox{0, 0, 120}));
    const char16_t hat = 57497;
    request = {500, 0, 2000};
    device.MeasureWideText(box, kView, font, &hat, 1, 0, &request);
    // Only the width follows the request. The hat keeps its own height of 692 although 500 was
    // asked for.
    EXPECT_EQ(box, (CBox{692, 0, 2000}));
    // The leading 0 holds the place of the base character, and the mark follows it. The pair takes
    // the requested box as it is, without rounding to steps.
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
    // Starts as true so that the false expected below must have been written by the call. The
    // pointer may also be null, as in the calls after it.
    bool shown = true;
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 3, &shown), 917);
    EXPECT_FALSE(shown);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 4, nullptr), 1834);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 5, nullptr), 167);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 10, nullptr), 611);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 0, nullptr), 0);
    // Showing invisibles changes widths as well as drawing: space 5 grows by 69 to 236, and kind
    // 0, which had no width before, now takes 332. Layout measured before the switch is therefore
    // out of date after it.
    device.m_showInvisibles = true;
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 5, &shown), 167 + 69);
    EXPECT_TRUE(shown);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 0, nullptr), 332);
    // 138 is twice 69, the amount added to space 5 above. Kind 37 is as wide as the glyph 0x21B5,
    // and kind 43 has no width even now.
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 34, nullptr), 138);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 37, nullptr), CTestOutputDevice::GlyphBox(font, 0x21B5).width);
    EXPECT_EQ(device.GetSpaceWidth(kView, font, 43, nullptr), 0);

    CBox box;
    // The flag adds only the width, 332, the same as that of space 0 while invisibles are shown.
    device.GetLineMetrics(box, kView, font, true);
    EXPECT_EQ(box, (CBox{806, 194, 332}));
    device.GetLineMetrics(box, kView, font, false);
    EXPECT_EQ(box.width, 0);
    device.GetStrutBox(box, kView, font, 1);
    EXPECT_EQ(box, (CBox{850, 350, 0}));
    device.GetStrutBox(box, kView, font, 0);
    EXPECT_EQ(box, (CBox{683, 0, 500}));
    const CBox inner = {900, 100, 1000};
    // The width adds up the label's 500, a gap of 69 on either side of it and the inner 1000, 1638
    // in all. Height and depth are those of the inner box.
    device.MeasureObject(box, kView, font, "1", 1, &inner, 4, 0);
    EXPECT_EQ(box, (CBox{900, 100, 500 + 2 * 69 + 1000}));
}

TEST(TestOutputDevice, ConvertsAndRecords) {
    CTestOutputDevice device;
    // 98304 is 1.5 in 16.16, and 7227 / 254 is the number of TeX points in a centimetre, about
    // 28.45. The length is thus 1.5 cm or 42.68 points, which at 100 device units to the point
    // makes 4268.
    EXPECT_EQ(device.PointsToDevice(kView, FixMulDiv(98304, 7227, 254)), 4268);
    EXPECT_EQ(device.DeviceToPoints(kView, 150), FIX_ONE * 3 / 2);
    EXPECT_EQ(device.ScaleToDevice(kView, 1234), 1234);
    device.m_scale = 2 * FIX_ONE;
    EXPECT_EQ(device.ScaleToDevice(kView, 1234), 2468);
    EXPECT_TRUE(device.IsDisplayFlagClear(kView, 2));
    // One set bit of the mask is enough for a no: mask 6 covers bits 2 and 4, and only 2 is set.
    device.m_displayFlags = 2;
    EXPECT_FALSE(device.IsDisplayFlagClear(kView, 6));

    const FontHandle font = CTestOutputDevice::MakeFont(2, 10);
    const char16_t run[] = {u'a', u'b'};
    device.DrawRun(kView, font, run, 2, {10, 20}, -1);
    device.DrawRule(kView, font, {5, 6}, 7, 8, 0, true);
    device.FillBox(kView, font, {1, 2}, {3, 4, 5}, 0x40000001, 5);
    device.LineTo(kView, {9, 9}, 1);
    // An ASSERT, because the lines below index the list and must not run when a call went
    // unrecorded. The entries stand in the order of the calls.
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
    // Selecting a font also makes it the current one. The handle holds both face and size, so the
    // test can read them back from it without asking the device.
    for (const Case& c : cases) {
        FontRequest request;
        request.faceKind = c.face;
        request.sizeKind = c.size;
        const FontHandle font = state.SelectFontForKind(request);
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
    // Counts the selections so far. The next request differs from the one in force only in its
    // colour kind, so the new colour must be noted while the count stays as it is.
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
    // ApplyTagFont hands these display flags back as its result, apart from selecting the tag's
    // font.
    state.m_displayFlags = 0x10;
    EXPECT_EQ(state.ApplyTagFont(), 0x10u);
    EXPECT_EQ(state.GetCurrentFont(), CTestOutputDevice::MakeFont(1, 10));
    EXPECT_EQ(state.GetSideIndent(true), 0);
    // Property 5592 feeds only the side asked for with true; the other side still answers 0, as
    // both do without a value.
    styles.m_values[{0, 5592}] = 360;
    EXPECT_EQ(state.GetSideIndent(true), 360);
    EXPECT_EQ(state.GetSideIndent(false), 0);
}

// Device scales in 16.16 device units per big point at 100%: a 72 dpi and a 96 dpi screen, 300 and 600 dpi printers.
constexpr int32_t kScales[] = {65536, 87381, 273067, 546133};

// Used only for their addresses, as keys of two different editors.
const int kEditorA = 1;
const int kEditorB = 2;

} // namespace

TEST(RenderState, DeviceLengthsComeBackFromPointsWithinOneUnit) {
    const int zooms[] = {50, 75, 100, 150, 200, 400};
    // Up to 10,000 points at the smallest scale: lengths of pages, well inside the 16.16 range.
    const int32_t lengths[] = {0, 1, -1, 2, 7, 99, 100, 1234, -4321, 4999};
    CRenderState state;
    for (int32_t scale : kScales) {
        for (int zoom : zooms) {
            // Zoom has no field of its own in the conversion; it is multiplied into the scale. At
            // 150 the 96 dpi scale of 87381 becomes 131071, the half being cut off.
            state.m_scale = static_cast<int32_t>(int64_t{scale} * zoom / 100);
            for (int32_t length : lengths) {
                const int32_t points = state.DeviceToPoints(length);
                // Both directions round, so a length may come back one unit off but no more. The
                // longest points value arises at 72 dpi and zoom 50: 4999 units are 9998 big
                // points or about 10,035 TeX points, below the 32,768 at which 16.16 overflows.
                EXPECT_LE(std::abs(state.PointsToDevice(points) - length), 1)
                    << "scale " << scale << " zoom " << zoom << " length " << length;
            }
        }
    }
}

TEST(RenderState, ConversionFollowsTexPointsPerBigPoint) {
    CRenderState state;
    // One device unit per big point: 72 big points are 72.27 TeX points.
    state.m_scale = 65536;
    EXPECT_EQ(state.DeviceToPoints(7200), 7227 * 65536);
    EXPECT_EQ(state.PointsToDevice(7227 * 65536), 7200);
    // A 600 dpi printer: one TeX point is 600 / 72.27 = 8.30 dots.
    state.m_scale = 546133;
    EXPECT_EQ(state.PointsToDevice(65536), 8);
    // ScaleToDevice applies the scale alone, without the 72.27 / 72 factor of PointsToDevice: 72
    // big points are one inch and so 600 dots.
    EXPECT_EQ(state.ScaleToDevice(72), 600);
    // Negative lengths round like positive ones: -83.03 becomes -83.
    EXPECT_EQ(state.PointsToDevice(-10 * 65536), -83);
}

TEST(RenderState, ColoursFollowTheColourMode) {
    CRenderState state;
    state.m_paletteColours = false;
    // Grey is the mean of the three components: 255 / 3 = 85, or 0x55, repeated in each of them.
    // White keeps its value, as 765 / 3 is 255 again.
    EXPECT_EQ(CRenderState::GreyOf(0x0000FF), 0x555555);
    EXPECT_EQ(CRenderState::GreyOf(0xFFFFFF), 0xFFFFFF);
    // The top byte of a colour is dropped, but a value with the sign bit set is no colour and
    // passes through untouched.
    EXPECT_EQ(state.PenColour(0x7F0000FF), 0x0000FF);
    EXPECT_EQ(state.PenColour(int32_t(0x80000000)), int32_t(0x80000000));

    state.m_colourMode = CRenderState::COLOUR_GREY;
    EXPECT_EQ(state.PenColour(0x0000FF), 0x555555);
    // Pen greying leaves brushes alone.
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x0000FF);
    state.m_colourMode = CRenderState::COLOUR_BLACK;
    EXPECT_EQ(state.PenColour(0x00FF00), 0);
    // This mode is the reverse of COLOUR_GREY: brushes turn grey while pens keep their colour. A
    // negative brush value such as -1 still passes unchanged.
    state.m_colourMode = CRenderState::COLOUR_GREY_BRUSH;
    EXPECT_EQ(state.PenColour(0x00FF00), 0x00FF00);
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x555555);
    EXPECT_EQ(state.BrushColour(-1), -1);

    // Palette colours carry 0x02 in the top byte, put there after the colour mode has done its
    // work: the brush is first greyed to 0x555555 and then marked.
    state.m_paletteColours = true;
    EXPECT_EQ(state.BrushColour(0x0000FF), 0x02555555);
    EXPECT_EQ(state.PenColour(0x123456), 0x02123456);
}

TEST(RenderState, EditorsHaveOriginsOfTheirOwn) {
    CRenderState state;
    state.SetOrigin(nullptr, {640, 480}, false);
    // Starts as 7 to show that the lookup resets the flags to 0 when the editor has no entry.
    uint16_t flags = 7;
    EXPECT_EQ(state.GetOrigin(&kEditorA, &flags), (DevicePoint{640, 480}));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA), (DevicePoint{0, -480}));
    // A secondary point cannot create an entry; the call fails until SetOrigin has made one for
    // the editor.
    EXPECT_FALSE(state.SetSecondaryPoint(&kEditorA, {1, 2}, true));

    // The last argument decides whether the entry is marked ORIGIN_SET. The origin is stored
    // either way, as editor B shows.
    state.SetOrigin(&kEditorA, {10, -20}, true);
    state.SetOrigin(&kEditorB, {30, -40}, false);
    EXPECT_EQ(state.GetOrigin(&kEditorA, &flags), (DevicePoint{10, -20}));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET);
    EXPECT_EQ(state.GetOrigin(&kEditorB, &flags), (DevicePoint{30, -40}));
    EXPECT_EQ(flags, 0);
    // Without a second point of its own: minus the origin's y.
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA), (DevicePoint{0, 20}));
    EXPECT_TRUE(state.SetSecondaryPoint(&kEditorA, {5, 6}, true));
    EXPECT_EQ(state.GetSecondaryPoint(&kEditorA, &flags), (DevicePoint{5, 6}));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET | CRenderState::SECOND_POINT_SET);

    EXPECT_TRUE(state.SetEditorMode(&kEditorB, 0x4));
    EXPECT_EQ(state.GetEditorMode(&kEditorB), 0x4);
    EXPECT_EQ(state.GetEditorMode(nullptr), 0);
    // Called with null, it reaches editor A's entry as well. The flags go, but the entry itself
    // stays.
    state.ClearEntryFlags(nullptr);
    EXPECT_TRUE(state.HasEditor(&kEditorA, &flags));
    EXPECT_EQ(flags, 0);

    state.RemoveEditor(&kEditorA);
    EXPECT_FALSE(state.HasEditor(&kEditorA));
    EXPECT_EQ(state.GetOrigin(&kEditorA), (DevicePoint{640, 480}));
    state.RemoveEditor(&kEditorB);
    // The extent set at the start does not count as an entry, so the state is empty once both
    // editors are gone.
    EXPECT_TRUE(state.IsEmpty());
}

TEST(RenderState, FontStateIsClaimedByTheEditorThatChanges) {
    CRenderState state;
    // A claim answers true when the font state last belonged to somebody else, which tells the
    // caller to select its font again. A repeated claim by the same editor answers false.
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
    EXPECT_FALSE(state.ClaimFontState(&kEditorA));
    EXPECT_TRUE(state.ClaimFontState(&kEditorB));
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
    // A released editor that draws again must select its font again.
    state.SetOrigin(&kEditorA, {0, 0}, false);
    state.RemoveEditor(&kEditorA);
    EXPECT_TRUE(state.ClaimFontState(&kEditorA));
}

TEST(RenderState, SavedObjectsAnswerWhetherTheirSlotWasEmpty) {
    CRenderState state;
    EXPECT_TRUE(state.SetSavedPalette(true, 0x10));
    // False means only that the slot was already filled. The new value is stored all the same, so
    // 0x20 replaces 0x10.
    EXPECT_FALSE(state.SetSavedPalette(true, 0x20));
    EXPECT_EQ(state.GetSavedPalette(true), 0x20u);
    // The flag picks one of two separate slots, so a palette saved under true does not show under
    // false.
    EXPECT_EQ(state.GetSavedPalette(false), 0u);
    EXPECT_TRUE(state.SetSavedObject(false, 0x30));
    EXPECT_TRUE(state.SetSavedHandle(false, 0x40));
    EXPECT_EQ(state.GetSavedObject(false), 0x30u);
    EXPECT_EQ(state.GetSavedHandle(false), 0x40u);
    EXPECT_EQ(state.GetCaretUnit(), 1);
    state.m_caretUnit = 3;
    EXPECT_EQ(state.GetCaretUnit(), 3);
}
