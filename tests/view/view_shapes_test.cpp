/*
 * Draws rules, rectangles, polylines, frame boxes and symbols through the view's shapes object and
 * judges them by the pixels left in the backing image. A test sets the display flags, text colour
 * or clip, draws in logical units, then reads points back through the device context's mapping.
 * Those settings stay in force from one drawing call to the next, and Clear resets the pixels but
 * not the settings. A test that draws several cases therefore clears between them or uses places
 * that don't overlap.
 */
#include "view_fixture.h"

#include "view/view_shapes.h"

#include <QImage>
#include <vector>

namespace {

// The view at zoom 100 (12 logical units per pixel, y upward) on a white image; pixels are read where logical
// points fall.
class ViewShapesTest : public BareViewFixture {
protected:
    void SetUp() override {
        BareViewFixture::SetUp();
        // The context has to be mapped before Clear, which draws through this pointer.
        m_dc = &Mapped(100);
        Clear();
    }
    // Ends the context's current drawing, then whitens the image in device pixels, so the fill
    // does not depend on the logical mapping.
    void Clear() {
        m_dc->End();
        m_dc->FillDeviceRect(ViewRect{0, 0, 2000, 2000}, 0xFFFFFF);
    }
    QRgb At(DevicePoint logical) {
        const DevicePoint device = m_dc->LPtoDP(logical);
        return PixelAt(device.x, device.y);
    }
    // Takes device pixels, y downward. The context is ended first so that the image is read after
    // the drawing on it is finished.
    QRgb PixelAt(int x, int y) {
        m_dc->End();
        return m_view->GetBackingImage().pixel(x, y);
    }
    // Ink is any colour but pure white, so a white fill or a white pen counts as no ink.
    bool Ink(DevicePoint logical) { return At(logical) != qRgb(255, 255, 255); }
    // Counts over the whole image, so an exact number also proves that nothing was drawn
    // elsewhere.
    int InkCount() {
        m_dc->End();
        const QImage& image = m_view->GetBackingImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    }
    // Logical units of n pixels.
    static int32_t Px(int n) { return 12 * n; }

    // Points at the context that the fixture's Mapped hands out by reference; null until SetUp has
    // run.
    CViewDeviceContext* m_dc = nullptr;
};

TEST_F(ViewShapesTest, RuleIsALineOrAnOutlineByItsHalfHeightAndLength) {
    const DevicePoint at{Px(100), Px(100)};
    // Half height 0: horizontal; length 0: vertical over twice the half height; both: an outline.
    m_view->GetShapes().DrawRule(Key(), at, 0, Px(20), 0, false, 0);
    EXPECT_TRUE(Ink(at));
    EXPECT_TRUE(Ink({at.x + Px(20), at.y}));
    EXPECT_FALSE(Ink({at.x + Px(22), at.y}));
    EXPECT_FALSE(Ink({at.x + Px(10), at.y + Px(2)}));
    EXPECT_FALSE(Ink({at.x + Px(10), at.y - Px(2)}));
    // Both end pixels are inked: columns 100 to 120 make 21, not 20.
    EXPECT_EQ(InkCount(), 21);

    Clear();
    m_view->GetShapes().DrawRule(Key(), at, Px(10), 0, 0, false, 0);
    EXPECT_TRUE(Ink({at.x, at.y + Px(10)}));
    EXPECT_TRUE(Ink({at.x, at.y - Px(10)}));
    EXPECT_FALSE(Ink({at.x + Px(2), at.y}));
    EXPECT_EQ(InkCount(), 21);

    Clear();
    m_view->GetShapes().DrawRule(Key(), at, Px(10), Px(20), 0, false, 0);
    // The given point is the middle of the left side: the outline reaches 20 pixels right of it,
    // and 10 up and 10 down.
    for (DevicePoint edge : {DevicePoint{at.x, at.y},
                             {at.x + Px(20), at.y},
                             {at.x + Px(10), at.y + Px(10)},
                             {at.x + Px(10), at.y - Px(10)}})
        EXPECT_TRUE(Ink(edge)) << edge.x << "," << edge.y;
    EXPECT_FALSE(Ink({at.x + Px(10), at.y}));
}

TEST_F(ViewShapesTest, RuleMaskMeetingADisplayFlagDrawsNothing) {
    struct Case {
        int mask;
        uint32_t flags;
        bool drawn;
    };
    // One shared bit is enough to hide the rule: 0x3 and 0x2 share 0x2, while 0x1 and 0x2 share
    // none. A mask of 0 meets no flag, so that rule is drawn under 0xFFFF too.
    const Case cases[] = {{0x1, 0x1, false}, {0x3, 0x2, false}, {0x1, 0x2, true}, {0, 0xFFFF, true}};
    for (const Case& test : cases) {
        Clear();
        m_state->m_displayFlags = test.flags;
        m_view->GetShapes().DrawRule(Key(), {Px(100), Px(100)}, 0, Px(20), test.mask, false, 0);
        EXPECT_EQ(InkCount() > 0, test.drawn) << test.mask << " " << test.flags;
    }
}

TEST_F(ViewShapesTest, RuleLengthBeyondSixteenBitsGoesRightAsFarAsItCan) {
    const DevicePoint at{Px(100), Px(100)};
    // 40000 taken as a signed 16-bit number would be -25536 and send the line to the left, hence
    // the check for white on that side.
    m_view->GetShapes().DrawRule(Key(), at, 0, 40000, 0, false, 0);
    EXPECT_TRUE(Ink({at.x + Px(200), at.y}));
    EXPECT_FALSE(Ink({at.x - Px(10), at.y}));
}

TEST_F(ViewShapesTest, RuleColourIsTheTextColourUnlessBlackPensAreAsked) {
    m_state->m_textColour = 0x0000FF;
    // The value with the top bit set selects the text colour here; 0x00FF00 below is used as a
    // colour itself. Red is in the low byte, so 0x0000FF reads back as qRgb(255, 0, 0).
    m_view->GetShapes().DrawRule(Key(), {Px(100), Px(100)}, 0, Px(20), 0, false, 0x80000000u);
    EXPECT_EQ(At({Px(105), Px(100)}), qRgb(255, 0, 0));
    m_view->GetShapes().DrawRule(Key(), {Px(100), Px(110)}, 0, Px(20), 0, false, 0x00FF00);
    EXPECT_EQ(At({Px(105), Px(110)}), qRgb(0, 255, 0));
    m_state->m_displayFlags = COutputDevice::DISPLAY_BLACK_AND_WHITE;
    m_view->GetShapes().DrawRule(Key(), {Px(100), Px(120)}, 0, Px(20), 0, false, 0x00FF00);
    EXPECT_EQ(At({Px(105), Px(120)}), qRgb(0, 0, 0));
}

TEST_F(ViewShapesTest, BrushesByIndexFillTheInside) {
    struct Case {
        int32_t brush;
        QRgb inside;
    };
    // 0 to 6 act as indexes, and 9, beyond them, gives the same dark grey as 0. 0x400000FF carries
    // its own colour in the low bytes, here red. For 5, 6 and -1 the inside matches the white
    // image.
    const Case cases[] = {
        {0, qRgb(64, 64, 64)},     {1, qRgb(192, 192, 192)}, {2, qRgb(128, 128, 128)},
        {3, qRgb(64, 64, 64)},     {4, qRgb(0, 0, 0)},       {5, qRgb(255, 255, 255)},
        {6, qRgb(255, 255, 255)},  {9, qRgb(64, 64, 64)},    {0x400000FF, qRgb(255, 0, 0)},
        {-1, qRgb(255, 255, 255)},
    };
    // Left, top, right, bottom with y upward, so the top, 140, is the larger number.
    const ViewRect rect{Px(100), Px(140), Px(140), Px(100)};
    for (const Case& test : cases) {
        Clear();
        m_view->GetShapes().DrawRectangles(Key(), 1, &rect, nullptr, test.brush, 13);
        EXPECT_EQ(At({Px(120), Px(120)}), test.inside) << std::hex << test.brush;
        // Without a pen record the outline is black whatever the brush.
        EXPECT_EQ(At({Px(100), Px(120)}), qRgb(0, 0, 0)) << std::hex << test.brush;
    }
    // With no fills shown the brush asked for is not taken.
    Clear();
    m_state->m_displayFlags = COutputDevice::DISPLAY_NO_BACKGROUNDS;
    m_view->GetShapes().DrawRectangles(Key(), 1, &rect, nullptr, 4, 13);
    EXPECT_EQ(At({Px(120), Px(120)}), qRgb(255, 255, 255));
}

TEST_F(ViewShapesTest, RasterOperationsOutsideTheRangeDrawAsCopyPen) {
    const ViewRect rect{Px(100), Px(140), Px(140), Px(100)};
    const COutputDevice::PenRecord pen{12, 0, 0, 0x0000FF};
    std::vector<QImage> images;
    // 13 comes first because its image is the reference for the others. 7 comes last because the
    // final check reads the pixels it left.
    for (int code : {13, 0, 17, 7}) {
        Clear();
        // On grey, exclusive or gives a result that differs from copying: red 255 ^ 128 is 127,
        // while green and blue stay 128.
        m_dc->FillDeviceRect(ViewRect{0, 0, 2000, 2000}, 0x808080);
        m_view->GetShapes().DrawRectangles(Key(), 1, &rect, &pen, 2, code);
        m_dc->End();
        // A deep copy keeps this result while the next round repaints the same backing image.
        images.push_back(m_view->GetBackingImage().copy());
    }
    EXPECT_EQ(images[1], images[0]);
    EXPECT_EQ(images[2], images[0]);
    EXPECT_NE(images[3], images[0]);
    // Exclusive or: the pen's red against grey.
    EXPECT_EQ(At({Px(100), Px(120)}) & 0xFFFFFF, qRgb(255 ^ 128, 128, 128) & 0xFFFFFF);
}

TEST_F(ViewShapesTest, BlackPenFlagDrawsOnePixelBlack) {
    const COutputDevice::PenRecord pen{Px(5), 0, 0, 0x0000FF};
    const ViewRect rect{Px(100), Px(140), Px(140), Px(100)};
    const DevicePoint line[] = {{Px(200), Px(120)}, {Px(240), Px(120)}};
    for (uint32_t flags : {0u, uint32_t(COutputDevice::DISPLAY_BLACK_AND_WHITE)}) {
        Clear();
        m_state->m_displayFlags = flags;
        // Brush 5 leaves the inside white, so ink two pixels in from the edge can come only from
        // the wide pen, which covers columns 98 to 102.
        m_view->GetShapes().DrawRectangles(Key(), 1, &rect, &pen, 5, 13);
        m_view->GetShapes().DrawPolyline(Key(), 1, line, pen, 13, false);
        const bool black = flags != 0;
        EXPECT_EQ(At({Px(100), Px(120)}), black ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
        EXPECT_EQ(At({Px(220), Px(120)}), black ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
        // Five pixels wide, else one.
        EXPECT_EQ(Ink({Px(102), Px(120)}), !black);
        EXPECT_EQ(Ink({Px(220), Px(122)}), !black);
    }
}

TEST_F(ViewShapesTest, PolylineJoinsItsPointsOrDrawsSeparateSegments) {
    // A square's three sides, and as pairs three segments of which none runs from the second point to the third.
    const DevicePoint joined[] = {{Px(100), Px(100)}, {Px(140), Px(100)}, {Px(140), Px(140)}, {Px(100), Px(140)}};
    const DevicePoint pairs[] = {{Px(100), Px(100)}, {Px(140), Px(100)}, {Px(100), Px(140)},
                                 {Px(140), Px(140)}, {Px(200), Px(100)}, {Px(200), Px(140)}};
    const COutputDevice::PenRecord pen{12, 0, 0, 0};
    // The count is of segments, not points: three joined segments take four points, three separate
    // ones take six. The figure is not closed, so the left side stays white.
    m_view->GetShapes().DrawPolyline(Key(), 3, joined, pen, 13, true);
    EXPECT_TRUE(Ink({Px(120), Px(100)}));
    EXPECT_TRUE(Ink({Px(140), Px(120)}));
    EXPECT_TRUE(Ink({Px(120), Px(140)}));
    EXPECT_FALSE(Ink({Px(100), Px(120)}));

    Clear();
    m_view->GetShapes().DrawPolyline(Key(), 3, pairs, pen, 13, false);
    EXPECT_TRUE(Ink({Px(120), Px(100)}));
    EXPECT_TRUE(Ink({Px(120), Px(140)}));
    EXPECT_TRUE(Ink({Px(200), Px(120)}));
    // A line from the second point to the third would pass through this middle point.
    EXPECT_FALSE(Ink({Px(120), Px(120)}));
    EXPECT_FALSE(Ink({Px(140), Px(120)}));
}

TEST_F(ViewShapesTest, ClipOnTheScreenIsTheRectangleGrownByOnePixel) {
    const ViewRect whole{0, Px(250), Px(300), Px(1)};
    // Without a clip the clip box is the whole image.
    const ViewRect before = m_dc->GetClipBox();
    EXPECT_FALSE(before.Normalized().IsEmpty());
    // The answer is the clip box that was in force before the call.
    EXPECT_EQ(m_view->GetShapes().SetClipArea(Key(), {Px(100), Px(140), Px(140), Px(100)}), before);
    const ViewRect clipped = m_dc->GetClipBox();
    // The area from 100 to 140 becomes 99 to 141 on both axes, which is 12 logical units more on
    // each side.
    EXPECT_EQ(clipped.Normalized(), (ViewRect{Px(99), Px(99), Px(141), Px(141)}));
    m_view->GetShapes().DrawRectangles(Key(), 1, &whole, nullptr, 4, 13);
    EXPECT_TRUE(Ink({Px(120), Px(120)}));
    EXPECT_TRUE(Ink({Px(99), Px(120)}));
    EXPECT_FALSE(Ink({Px(97), Px(120)}));
    EXPECT_FALSE(Ink({Px(120), Px(143)}));

    // On the screen a second area replaces the first.
    m_view->GetShapes().SetClipArea(Key(), {Px(200), Px(140), Px(240), Px(100)});
    // Clear has to whiten beyond the new clip as well, or the black left at 120 by the first fill
    // would fail the check below.
    Clear();
    m_view->GetShapes().DrawRectangles(Key(), 1, &whole, nullptr, 4, 13);
    // The two areas share nothing, so if they were combined no ink would appear here.
    EXPECT_TRUE(Ink({Px(220), Px(120)}));
    EXPECT_FALSE(Ink({Px(120), Px(120)}));
    const ViewRect second = m_dc->GetClipBox();

    // An empty rectangle removes the clip and answers the one before.
    EXPECT_EQ(m_view->GetShapes().SetClipArea(Key(), {5, 5, 5, 5}), second);
    EXPECT_TRUE(m_dc->GetClip().IsEmpty());
    Clear();
    m_view->GetShapes().DrawRectangles(Key(), 1, &whole, nullptr, 4, 13);
    EXPECT_TRUE(Ink({Px(97), Px(120)}));
}

TEST_F(ViewShapesTest, PictureClipIsTheEditorsAreaLimitedByTheRectangle) {
    // The origin serves as a vector from the second point: x runs from 20 to 20 + 100 = 120, y
    // from 150 down to 150 - 50 = 100.
    m_state->SetOrigin(Key(), {Px(100), Px(-50)}, true);
    ASSERT_TRUE(m_state->SetSecondaryPoint(Key(), {Px(20), Px(150)}, true));
    ASSERT_TRUE(m_state->SetEditorMode(Key(), CTesvikView::OUTPUT_PICTURE));
    m_view->GetShapes().SetClipArea(Key(), {});
    // From the second point along the origin vector, grown by one pixel.
    EXPECT_EQ(m_dc->GetClipBox().Normalized(), (ViewRect{Px(19), Px(99), Px(121), Px(151)}));
    // Picture clips add up, so the earlier one is removed to show what this call sets by itself.
    m_dc->SetClip({});
    m_view->GetShapes().SetClipArea(Key(), {Px(50), Px(200), Px(300), Px(120)});
    // The rectangle is not grown here, unlike the editor's area: the left is the larger of 19 and
    // 50, the right the smaller of 121 and 300, and y runs from 120 to 151.
    EXPECT_EQ(m_dc->GetClipBox().Normalized(), (ViewRect{Px(50), Px(120), Px(121), Px(151)}));
    // Pictures keep their clip: a rectangle outside it leaves nothing to draw on.
    m_view->GetShapes().SetClipArea(Key(), {Px(200), Px(140), Px(240), Px(100)});
    const ViewRect whole{0, Px(250), Px(300), Px(1)};
    m_view->GetShapes().DrawRectangles(Key(), 1, &whole, nullptr, 4, 13);
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(ViewShapesTest, FrameBoxesAreHiddenByTheirDisplayFlagAndStandOnTheirBaseline) {
    // Height above the baseline, depth below it, then width: 20, 0 and 30 pixels.
    const CBox box{Px(20), 0, Px(30)};
    m_state->m_displayFlags = 0x4;
    m_view->GetShapes().DrawFrameBox(Key(), {Px(100), 0}, box);
    EXPECT_EQ(InkCount(), 0);
    m_state->m_displayFlags = 0;
    m_view->GetShapes().DrawFrameBox(Key(), {Px(100), 0}, box);
    EXPECT_TRUE(Ink({Px(110), Px(20)}));
    EXPECT_TRUE(Ink({Px(100), Px(10)}));
    EXPECT_FALSE(Ink({Px(110), Px(10)}));
    // On a baseline 50 pixels up, the box moves up with it.
    m_view->GetShapes().DrawFrameBox(Key(), {Px(200), Px(50)}, box);
    EXPECT_TRUE(Ink({Px(210), Px(70)}));
    EXPECT_TRUE(Ink({Px(200), Px(60)}));
    // This is where the top edge would be if the baseline were ignored.
    EXPECT_FALSE(Ink({Px(210), Px(20)}));
}

TEST_F(ViewShapesTest, SymbolsAreDrawnInsideTheirBox) {
    // A tall left bracket inks the left half of its box, its mirror image the right half, as much.
    const CBox box{Px(40), Px(40), Px(20)};
    const auto inkLeftRight = [&](char16_t code) {
        Clear();
        m_view->GetShapes().DrawSymbol(Key(), code, {Px(100), Px(100)}, box);
        int left = 0, right = 0;
        // The scan is wider than the box, which covers 100 to 120 by 60 to 140, and steps one
        // pixel at a time so that its counts can be compared with InkCount. Column 110 counts as
        // right.
        for (int x = 94; x <= 126; ++x)
            for (int y = 50; y <= 150; ++y)
                if (Ink({Px(x), Px(y)}))
                    ++(x < 110 ? left : right);
        return std::pair{left, right};
    };
    const auto [bracketLeft, bracketRight] = inkLeftRight(0xE081);
    EXPECT_GT(bracketLeft, 20);
    EXPECT_GT(bracketLeft, 4 * bracketRight);
    // The swapped pair must match exactly, so the mirrored bracket has to be the same shape pixel
    // for pixel in number.
    EXPECT_EQ(inkLeftRight(0xE095), std::pair(bracketRight, bracketLeft));
    // Nothing outside the box.
    EXPECT_EQ(InkCount(), bracketLeft + bracketRight);
}

TEST_F(ViewShapesTest, EditorOriginIsKeptInTheKeysEntry) {
    CRenderState::Entry* entry = m_view->GetShapes().SetEditorOrigin(Key(), {Px(3), Px(-7)});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->origin, (DevicePoint{Px(3), Px(-7)}));
    EXPECT_NE(entry->flags & CRenderState::ORIGIN_SET, 0);
    int other = 0;
    // A key without an entry in the view gets null, and no entry is made for it to return.
    EXPECT_EQ(m_view->GetShapes().SetEditorOrigin(&other, {1, 1}), nullptr);
}

} // namespace
