#include "view_fixture.h"

#include <QImage>

namespace {

class ViewScrollingTest : public BareViewFixture {
protected:
    void SetUp() override {
        BareViewFixture::SetUp();
        m_view->Mapping().SetMapping(Key(), 100, false, nullptr, 0, nullptr);
    }
    // An area of the width, as the engine keeps it, with the horizontal scroll at the offset.
    void SetArea(int32_t width, int16_t offset) {
        m_state->SetOrigin(Key(), DevicePoint{width, -3000}, false);
        m_state->m_hScroll = offset;
    }
};

// Each scroll code from a starting offset over an area 20000 units wide: step 1000, far end -10000.
TEST_F(ViewScrollingTest, HorizontalScrollStopsAtTheEnds) {
    struct Case {
        const char* name;
        int16_t from;
        int code;
        int position;
        bool moved;
        int16_t to;
    };
    const Case cases[] = {
        {"line left at the left edge", 0, 0, 0, false, 0},
        {"line left", -3000, 0, 0, true, -2000},
        {"line left short of the edge", -500, 0, 0, true, 0},
        {"line right", 0, 1, 0, true, -1000},
        {"line right to the far end", -9500, 1, 0, true, -10000},
        {"line right at the far end", -10000, 1, 0, false, -10000},
        {"page right limited to the far end", 0, 3, 0, true, -10000},
        {"page left limited to the left edge", -5000, 2, 0, true, 0},
        {"thumb to the middle", 0, 4, 0x4000, true, -5000},
        {"thumb to the start", -4000, 4, 0, true, 0},
        {"unknown code", -4000, 5, 0, false, -4000},
    };
    for (const Case& c : cases) {
        SetArea(20000, c.from);
        EXPECT_EQ(m_view->Scrolling().ScrollHorizontally(Key(), c.code, c.position), c.moved) << c.name;
        EXPECT_EQ(m_state->m_hScroll, c.to) << c.name;
        EXPECT_EQ(m_view->Mapping().GetHorizontalScroll(Key()), -c.to) << c.name;
    }
}

// A scroll that moves nothing leaves the image alone; one that moves shifts the pixels by the shift's pixels.
TEST_F(ViewScrollingTest, HorizontalScrollMovesThePixels) {
    SetArea(20000, 0);
    CViewDeviceContext& dc = *m_view->Mapping().GetObjectDC(Key());
    const ViewRect client = m_view->GetClientRect();
    dc.FillDeviceRect(ViewRect{0, 0, client.right, client.bottom}, 0xFFFFFF);
    dc.FillDeviceRect(ViewRect{200, 10, 210, 20}, 0x0000FF);
    const QImage before = m_view->GetBackingImage().copy();

    EXPECT_FALSE(m_view->Scrolling().ScrollHorizontally(Key(), 0, 0));
    EXPECT_EQ(m_view->GetBackingImage(), before);

    // 1000 units to the right at 12 units per pixel: 83 pixels to the left (rounded).
    ASSERT_TRUE(m_view->Scrolling().ScrollHorizontally(Key(), 1, 0));
    const QImage& after = m_view->GetBackingImage();
    EXPECT_EQ(after.pixelColor(205 - 83, 15), QColor(255, 0, 0));
    EXPECT_EQ(after.pixelColor(205, 15), QColor(255, 255, 255));
}

// An area narrower than twenty units has no step: nothing scrolls (rather than a division by zero).
TEST_F(ViewScrollingTest, NarrowAreaDoesNotScroll) {
    SetArea(19, 0);
    for (int code = 0; code <= 4; ++code)
        EXPECT_FALSE(m_view->Scrolling().ScrollHorizontally(Key(), code, 100)) << code;
}

} // namespace
