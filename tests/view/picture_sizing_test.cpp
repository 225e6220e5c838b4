/*
 * Tests three calculations for turning laid-out content into a picture. PictureSizeHimetric
 * converts logical units to hundredths of a millimetre; MakeReducedBitmap and FitPictureScale call
 * back with smaller and smaller values until one works or none are left. The callbacks here record
 * or count the attempts, so the order of the steps is checked as well as the result.
 */
#include "view/picture_sizing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A screen of 96 dpi whose 1024 pixels span 271 mm across and 768 pixels 203 mm down.
constexpr PictureReference kScreen96{96, 96, 1024, 768, 271, 203};
// Units per point with 16 fraction bits.
constexpr int32_t kScale16 = 16 << 16;

// 1152 units at 16 per point are 72 points, one inch or 2540 hundredths of a millimetre; one is
// then added, giving 2541. The addition comes after the zoom, so 50 % gives 1270 + 1, and even an
// empty size measures 1 by 1.
TEST(PictureSizeHimetricTest, LogicalUnitsBecomeHundredthsOfAMillimetreOnTheReferenceScreen) {
    const struct {
        DeviceSize logical;
        int32_t scale;
        int zoom;
        DeviceSize expected;
    } cases[] = {
        // An inch by half an inch at 16 units per point: 25.4 mm by 12.7 mm, plus the rounding unit.
        {{1152, 576}, kScale16, 100, {2541, 1271}},
        {{1152, 576}, kScale16, 200, {5081, 2541}},
        {{1152, 576}, kScale16, 50, {1271, 636}},
        // At 8 units per point the same units are twice as large.
        {{1152, 576}, 8 << 16, 100, {5081, 2541}},
        {{0, 0}, kScale16, 100, {1, 1}},
    };
    for (const auto& c : cases) {
        const DeviceSize size = PictureSizeHimetric(c.logical, c.scale, kScreen96, c.zoom);
        EXPECT_EQ(size.width, c.expected.width) << c.logical.width << " at zoom " << c.zoom;
        EXPECT_EQ(size.height, c.expected.height) << c.logical.height << " at zoom " << c.zoom;
    }
}

TEST(PictureSizeHimetricTest, AScreenDenserThanItsLogicalResolutionGivesASmallerPicture) {
    // 96 logical dpi on a screen of 193 physical dpi (1024 pixels on 135 mm).
    const PictureReference dense{96, 96, 1024, 768, 135, 101};
    // The physical resolution counts as a whole number: 1024 pixels on 135 mm are 192.7 dpi, taken
    // as 193. An inch then becomes 2540 * 96 / 193 = 1263.4, cut to 1263, plus one.
    const DeviceSize size = PictureSizeHimetric({1152, 576}, kScale16, dense, 100);
    EXPECT_EQ(size.width, 1264);
    EXPECT_EQ(size.height, 632);
}

TEST(MakeReducedBitmapTest, ABitmapThatCannotBeMadeIsTriedAtOddSixteenthsDownToOne) {
    const DeviceSize full{1600, 320};
    std::vector<DeviceSize> tried;
    const auto never = [&](DeviceSize size) {
        tried.push_back(size);
        return false;
    };
    EXPECT_EQ(MakeReducedBitmap(full, never), 0);
    std::vector<DeviceSize> expected{full};
    // After the full size come 15, 13 and so on down to 1 sixteenth, so the first reduced size is
    // 1500 by 300, and giving up takes nine attempts.
    for (int sixteenths = 15; sixteenths >= 1; sixteenths -= 2)
        expected.push_back(DeviceSize{1600 * sixteenths / 16, 320 * sixteenths / 16});
    EXPECT_EQ(tried, expected);
}

TEST(MakeReducedBitmapTest, TheFirstSizeThatCanBeMadeIsKept) {
    const struct {
        // The result is the number of sixteenths made. With a limit of 1499 the 15 sixteenths,
        // 1500 wide, just fail and 13 sixteenths, 1300 wide, succeed.
        int32_t limit;
        int expected;
    } cases[] = {{1600, 16}, {1500, 15}, {1499, 13}, {1000, 9}, {100, 1}, {99, 0}};
    for (const auto& c : cases) {
        int calls = 0;
        const int made = MakeReducedBitmap({1600, 320}, [&](DeviceSize size) {
            ++calls;
            return size.width <= c.limit;
        });
        EXPECT_EQ(made, c.expected) << "up to " << c.limit << " pixels";
        // A result of 13 takes three calls: the full size, 15 and 13, which is (15 - 13) / 2 + 2.
        EXPECT_EQ(calls, c.expected == 16 ? 1 : c.expected == 0 ? 9 : (15 - c.expected) / 2 + 2);
    }
}

// The steps go down by two, but the last ones are always 2 and 1, so 3 is followed by 2. A layout
// that works at 4 is not yet reduced, one at 3 is, and a failed one counts as neither.
TEST(FitPictureScaleTest, ALayoutThatFailsIsTriedAtFewerUnitsPerPixelUntilNoneAreLeft) {
    const struct {
        int32_t unitsPerPixel;
        int zoom;
        int32_t worksAtOrBelow;
        std::vector<int32_t> tried;
        bool laidOut;
        bool reduced;
    } cases[] = {
        {12, 100, 12, {12}, true, false},
        // 12 units per pixel at 200 % are 6 at 100 %.
        {12, 200, 100, {6}, true, false},
        {12, 100, 4, {12, 10, 8, 6, 4}, true, false},
        // Ends at 3 units per pixel: made, at a reduced resolution.
        {11, 100, 3, {11, 9, 7, 5, 3}, true, true},
        {12, 100, 0, {12, 10, 8, 6, 4, 2, 1}, false, false},
        {3, 100, 0, {3, 2, 1}, false, false},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> tried;
        const PictureFit fit = FitPictureScale(c.unitsPerPixel, c.zoom, [&](int32_t scale) {
            tried.push_back(scale);
            return scale <= c.worksAtOrBelow;
        });
        EXPECT_EQ(tried, c.tried) << c.unitsPerPixel << " at zoom " << c.zoom;
        EXPECT_EQ(fit.laidOut, c.laidOut);
        EXPECT_EQ(fit.IsReduced(), c.reduced);
    }
}

} // namespace
