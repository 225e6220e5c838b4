#include "graphics/frames/geo_space.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>

namespace {

// The view's mapping at 250 per cent of 96 dots per inch: 5 logical units to the pixel, y up from the client area's
// bottom (row 667) in logical units, down in pixels, each rounded to the nearest pixel as the view's mapping does.
class ZoomedViewDevice final : public CTestOutputDevice {
public:
    DevicePoint LogicalToDevice(LayoutKey, DevicePoint point) override {
        return {Nearest(point.x), kClientBottom - Nearest(point.y)};
    }

private:
    static constexpr int32_t kClientBottom = 667;
    static int32_t Nearest(int32_t units) { return units >= 0 ? (units + 2) / 5 : -((-units + 2) / 5); }
};

// The frame's plot area as the window showed y = x^2 at 250 per cent: its logical edges fall between pixels, and the
// view drew the plot over pixels 270..955 by 61..516.
constexpr FixRect kDrawnArea{1350, 3028, 4774, 756};

struct MappingCase {
    const char* what;
    DevicePoint pointer;
    CGeoSpace::CPlotPixelPoint expected;
};

class PlotPointMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PlotPointMappingTest, ThePointerIsReadInThePixelsThePlotWasDrawnIn) {
    ZoomedViewDevice device;
    const CGeoSpace::CPlotPixelPoint mapped = CGeoSpace::MapPlotPoint(device, nullptr, kDrawnArea, GetParam().pointer);
    const CGeoSpace::CPlotPixelPoint& expected = GetParam().expected;
    EXPECT_EQ(mapped.x, expected.x) << GetParam().what;
    EXPECT_EQ(mapped.y, expected.y) << GetParam().what;
    // The drawn plot, 685 by 455 pixels, in half pixels.
    EXPECT_EQ(mapped.width, 1370) << GetParam().what;
    EXPECT_EQ(mapped.height, 910) << GetParam().what;
}

// The view hands the pointer's pixel over as its logical point (column × 5, (667 − row) × 5): the pixel's corner.
INSTANTIATE_TEST_SUITE_P(Pixels, PlotPointMappingTest,
                         ::testing::Values(
                             // The click of the window session on y = x^2 at x = 2: column 728, row 409, half a pixel
                             // right of and below the corner the view hands over.
                             MappingCase{"the curve's point for x = 2", {3640, 1290}, {917, 213, 0, 0}},
                             MappingCase{"the drawn plot's bottom left pixel", {1350, 760}, {1, 1, 0, 0}},
                             MappingCase{"its top right pixel", {4770, 3030}, {1369, 909, 0, 0}},
                             MappingCase{"a pixel left of and below it", {1345, 755}, {-1, -1, 0, 0}}));

} // namespace
