#include "document/objects/output_device.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>

TEST(OutputDevice, CombiningClassesOfMarks) {
    struct Case {
        char16_t c;
        int combiningClass;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(COutputDevice::GetCombiningClass(c.c), c.combiningClass) << std::hex << int(c.c);
}

TEST(OutputDevice, FontParametersComeFromTheMeasures) {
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

TEST(OutputDevice, RasterCodesOutsideTheSixteenDrawWithThePen) {
    const struct {
        int code;
        int operation;
    } cases[] = {{0, 13}, {1, 1}, {7, 7}, {13, 13}, {16, 16}, {17, 13}, {-3, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(COutputDevice::RasterOperation(c.code), c.operation) << c.code;
}

TEST(OutputDevice, PensAndBrushesAsDrawn) {
    const COutputDevice::PenRecord thin{0, 0, 3, -5};
    const COutputDevice::PenRecord drawn = COutputDevice::ResolvePen(thin, 0);
    EXPECT_EQ(drawn.width, 1);
    EXPECT_EQ(drawn.style, COutputDevice::PEN_SOLID);
    EXPECT_EQ(drawn.colour, 0);
    const COutputDevice::PenRecord dashed{4, 0, 2, 0x0000FF};
    EXPECT_EQ(COutputDevice::ResolvePen(dashed, 0).style, COutputDevice::PEN_DASHED);
    EXPECT_EQ(COutputDevice::ResolvePen(dashed, 0).width, 4);
    const COutputDevice::PenRecord blackAndWhite =
        COutputDevice::ResolvePen(dashed, COutputDevice::DISPLAY_BLACK_AND_WHITE);
    EXPECT_EQ(blackAndWhite.width, 1);
    EXPECT_EQ(blackAndWhite.style, COutputDevice::PEN_SOLID);
    EXPECT_EQ(blackAndWhite.colour, 0);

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
    const int editor = 1;
    const int page = 2;
    state.SetOrigin(nullptr, {800, 600}, false);
    device.SetOrigin(&editor, {40, -250});
    state.m_hScroll = 15;
    EXPECT_EQ(device.GetOriginX(&editor), 40);
    EXPECT_EQ(device.GetOriginDepth(&editor), 250);
    EXPECT_EQ(device.GetLeftEdge(&editor), 25);
    EXPECT_EQ(device.GetHorizontalOffset(&editor), -15);
    EXPECT_EQ(device.GetVerticalOffset(&editor), 0);
    uint16_t flags = 0;
    EXPECT_TRUE(state.HasEditor(&editor, &flags));
    EXPECT_EQ(flags, CRenderState::ORIGIN_SET);
    // An editor without an entry stands at the extent.
    EXPECT_EQ(device.GetOriginX(&page), 800);

    EXPECT_EQ(device.GetSecondaryPoint(&editor), (DevicePoint{0, -600}));
    device.SetSecondaryPoint(&editor, {7, -9});
    EXPECT_EQ(device.GetSecondaryPoint(&editor), (DevicePoint{7, -9}));

    state.m_zoom = 150;
    EXPECT_EQ(device.GetZoom(&editor), 150);
    EXPECT_EQ(device.GetCaretUnit(&editor), 1);
    state.m_caretUnit = 4;
    EXPECT_EQ(device.GetCaretUnit(&editor), 4);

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
