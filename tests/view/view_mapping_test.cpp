#include "view_fixture.h"

namespace {

using ViewMappingTest = BareViewFixture;

// Screen mappings by zoom at 96 dots per inch: every pixel covers a whole number of logical units.
TEST_F(ViewMappingTest, ScreenZoomGivesWholeUnitsPerPixel) {
    struct Case {
        int zoom;
        int unitsPerPixel;
        DeviceSize window;
        DeviceSize viewport;
    };
    const Case cases[] = {
        {100, 12, {1152, 1152}, {96, -96}},
        {150, 8, {1152, 1152}, {144, -144}},
        {50, 24, {1152, 1152}, {48, -48}},
    };
    for (const Case& c : cases) {
        CViewDeviceContext& dc = Mapped(c.zoom);
        EXPECT_EQ(m_view->Mapping().GetUnitsPerPixel(Key()), c.unitsPerPixel) << c.zoom;
        EXPECT_EQ(dc.GetWindowExtent(), c.window) << c.zoom;
        EXPECT_EQ(dc.GetViewportExtent(), c.viewport) << c.zoom;
        EXPECT_EQ(m_view->Mapping().GetObjectZoom(Key()), c.zoom);
    }
}

// Logical y grows upward from the client area's bottom-left corner, and the mapping goes both ways.
TEST_F(ViewMappingTest, LogicalPointsGoToPixelsAndBack) {
    CViewDeviceContext& dc = Mapped(100);
    const int bottom = m_view->GetClientRect().bottom;
    EXPECT_EQ(dc.LPtoDP(DevicePoint{0, 0}), (DevicePoint{0, bottom}));
    EXPECT_EQ(dc.LPtoDP(DevicePoint{120, 1200}), (DevicePoint{10, bottom - 100}));
    EXPECT_EQ(dc.DPtoLP(DevicePoint{10, bottom - 100}), (DevicePoint{120, 1200}));
    // The area is the client area in logical units, kept as the key's stored point.
    EXPECT_EQ(m_view->Mapping().GetAreaWidth(Key()), m_view->GetClientRect().right * 12);
    EXPECT_EQ(m_view->Mapping().GetAreaHeight(Key()), bottom * 12);
}

// Units and TeX points through the screen scale (16 units to the big point).
TEST_F(ViewMappingTest, ConvertsBetweenUnitsAndPoints) {
    Mapped(100);
    EXPECT_EQ(m_view->Mapping().DeviceToPoints(Key(), 1152), 4734976);
    // The formula's result for 72 points, one unit more than the 72.27 / 72 stretch rounded the other way.
    EXPECT_EQ(m_view->Mapping().PointsToDevice(Key(), 72 << 16), 1148);
    // Whole big points.
    EXPECT_EQ(m_view->Mapping().ScaleToDevice(Key(), 3), 48);
}

} // namespace
