/*
 * Checks the arithmetic that sizes, scales and crops a picture along one direction, with width and
 * height each held in an axis of its own. An axis gets its limits, crop and visible size from
 * Init; a setter then changes it and the getters show the result. Setters that meet no limit
 * answer 0, otherwise flags telling which limit held. Sizes and scales passed by variable come
 * back as the value really used. No axis is shared between tests, but within a test the calls
 * build on each other, so their order matters.
 */
#include "graphics/frames/picture_axis.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// A picture 200 units long at its natural size, uncropped, within the frame's usual limits.
CPictureAxis NaturalAxis(int32_t natural = 200, int32_t visible = 200) {
    CPictureAxis axis;
    // Arguments in order: natural length, smallest and largest length, crop start and end, visible
    // length. Crops are fractions of the picture, from 0 to WHOLE.
    axis.Init(natural, 20, 31680, 0, CPictureAxis::WHOLE, visible);
    return axis;
}

TEST(PictureAxis, TypedPercentagesTakeTheirExtentOrTheNearestLimit) {
    const struct {
        int32_t percent;
        int answer;
        int32_t extent;
        int32_t shownPercent;
    } cases[] = {
        {100, 0, 200, 100},
        {50, 0, 100, 100 / 2},
        {200, 0, 400, 200},
        {15840, 0, 31680, 15840},
        // Below the smallest size: held at 20 units, which is 10 %.
        {5, CPictureAxis::HELD_MIN, 20, 10},
        {0, CPictureAxis::HELD_MIN, 20, 10},
        // Past the largest size; a percentage past what the 16.16 scale holds is the largest, not the smallest.
        {20000, CPictureAxis::HELD_MAX, 31680, 15840},
        {99999999, CPictureAxis::HELD_MAX, 31680, 15840},
    };
    for (const auto& c : cases) {
        CPictureAxis axis = NaturalAxis();
        // A fresh axis for each row keeps a held extent from carrying over. The scale must be a
        // variable, since SetScale writes to it.
        int32_t scale = CPictureAxis::PercentToScale(c.percent);
        EXPECT_EQ(axis.SetScale(scale), c.answer) << c.percent;
        EXPECT_EQ(axis.GetExtent(), c.extent) << c.percent;
        EXPECT_EQ(axis.GetVisible(), c.extent) << c.percent;
        EXPECT_EQ(axis.GetPercent(), c.shownPercent) << c.percent;
        if (c.answer != 0) {
            // A held request comes back as the scale in use: 5 % asks for 10 units, gets 20, and
            // the variable then holds the scale for 10 %.
            EXPECT_EQ(scale, axis.GetScale()) << c.percent;
        }
    }
}

TEST(PictureAxis, MulDivHoldsQuotientsPastThirtyTwoBitsAtTheLargest) {
    EXPECT_EQ(CPictureAxis::MulDiv(99999999, 65536, 100), INT32_MAX);
    // The negative bound mirrors the positive one, so it is one above INT32_MIN.
    EXPECT_EQ(CPictureAxis::MulDiv(-99999999, 65536, 100), -INT32_MAX);
    // Halves round away from zero: 21 / 2 is 10.5 and gives 11, and the negative case gives -11. A
    // zero divisor gives 0.
    EXPECT_EQ(CPictureAxis::MulDiv(7, 3, 2), 11);
    EXPECT_EQ(CPictureAxis::MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(CPictureAxis::MulDiv(5, 5, 0), 0);
}

TEST(PictureAxis, InitTakesTheExtentFromTheVisibleSizeAndCrop) {
    CPictureAxis axis;
    // The middle half shows 100 units: the whole picture is 200 long.
    axis.Init(400, 20, 31680, 16384, 49152, 100);
    EXPECT_EQ(axis.GetExtent(), 200);
    // The percentage is the whole extent against the natural length: 200 of 400.
    EXPECT_EQ(axis.GetPercent(), 50);
    // A quarter is cut at either side: 16384 of 65536, times 200, is 50.
    EXPECT_EQ(axis.GetCropStartLength(), 50);
    EXPECT_EQ(axis.GetCropEndLength(), 50);
    // No visible part: the largest size; no natural size: the extent stands for it.
    axis.Init(0, 20, 1000, 0, 0, 100);
    EXPECT_EQ(axis.GetExtent(), 1000);
    EXPECT_EQ(axis.GetNatural(), 1000);
    EXPECT_TRUE(axis.IsNatural(true));
}

TEST(PictureAxis, CropsBeyondThePictureAreHeldAtItsEdges) {
    CPictureAxis start = NaturalAxis();
    EXPECT_EQ(start.SetCropStart(300), CPictureAxis::CROP_END_AT_MIN);
    // With the start at the far edge and 20 units still visible, the end lies past the picture.
    EXPECT_EQ(start.GetStart(), CPictureAxis::WHOLE);
    EXPECT_EQ(start.GetVisible(), 20);

    CPictureAxis end = NaturalAxis();
    EXPECT_EQ(end.SetCropEnd(300), CPictureAxis::CROP_PAST_START | CPictureAxis::CROP_END_AT_MAX);
    EXPECT_EQ(end.GetEnd(), 0);
    EXPECT_EQ(end.GetVisible(), 20);
    EXPECT_LT(end.GetStart(), 0);

    CPictureAxis plain = NaturalAxis();
    EXPECT_EQ(plain.SetCropStart(50), 0);
    // The end crop is measured inward from the far edge: 200 - 50 - 50 leaves 100, while the
    // extent stays 200.
    EXPECT_EQ(plain.SetCropEnd(50), 0);
    EXPECT_EQ(plain.GetVisible(), 100);
    EXPECT_EQ(plain.GetExtent(), 200);
    EXPECT_FALSE(plain.IsUncropped());
    EXPECT_EQ(plain.Uncrop(), 0);
    EXPECT_EQ(plain.GetVisible(), 200);
}

TEST(PictureAxis, VisibleSizesKeepTheCropAndTheLimits) {
    CPictureAxis axis = NaturalAxis();
    int32_t size = 300;
    EXPECT_EQ(axis.SetVisibleSize(size), 0);
    EXPECT_EQ(axis.GetExtent(), 300);
    size = 5;
    EXPECT_EQ(axis.SetVisibleSize(size), CPictureAxis::HELD_MIN);
    EXPECT_EQ(size, 20);
    size = 40000;
    EXPECT_EQ(axis.SetVisibleSize(size), CPictureAxis::HELD_MAX);
    EXPECT_EQ(size, 31680);
    axis.SetVisibleSpan(100, CPictureAxis::KEEP_START);
    EXPECT_EQ(axis.GetStart(), 0);
    EXPECT_EQ(axis.GetVisible(), 100);
}

TEST(PictureAxis, KeepingTheAspectMovesBothAxesTogether) {
    // A new width changes the height and both percentages.
    CPictureAxis x = NaturalAxis(200, 200);
    CPictureAxis y = NaturalAxis(100, 100);
    int32_t width = 300;
    // 300 of 200 is 150 %, so the height goes from 100 to 150.
    EXPECT_EQ(x.SetVisibleSizeKeepAspect(width, y), 0);
    EXPECT_EQ(x.GetVisible(), 300);
    EXPECT_EQ(y.GetVisible(), 150);
    EXPECT_EQ(x.GetPercent(), 150);
    EXPECT_EQ(y.GetPercent(), 150);

    // A width whose height would pass the largest size: both at the largest common scale.
    CPictureAxis wide = NaturalAxis(200, 200);
    CPictureAxis tall = NaturalAxis(1000, 1000);
    width = 31680;
    // The height limits both: 31680 / 1000 is a scale of 31.68, and 200 times that is 6336, which
    // is also written back to width.
    EXPECT_EQ(wide.SetVisibleSizeKeepAspect(width, tall), CPictureAxis::HELD_MAX);
    EXPECT_EQ(tall.GetVisible(), 31680);
    EXPECT_EQ(wide.GetVisible(), 6336);
    EXPECT_EQ(width, 6336);
    EXPECT_EQ(wide.CompareScale(tall), 0);

    // Turning keep-aspect on at 80 % wide and 120 % high: the larger takes the smaller.
    CPictureAxis across = NaturalAxis(200, 160);
    CPictureAxis down = NaturalAxis(100, 120);
    // The axes stand at 160 / 200 and 120 / 100. The answer is 1 when the axis passed in has the
    // larger scale, and 0 when both are equal.
    EXPECT_EQ(across.CompareScale(down), 1);
    int32_t scale = CPictureAxis::PercentToScale(80);
    down.SetScaleKeepAspect(scale, across);
    EXPECT_EQ(across.GetPercent(), 80);
    EXPECT_EQ(down.GetPercent(), 80);
    EXPECT_EQ(down.CompareScale(across), 0);
}

TEST(PictureAxis, NaturalSizeComesBackWithinTheLimits) {
    CPictureAxis axis = NaturalAxis(200, 500);
    EXPECT_FALSE(axis.IsNatural(true));
    EXPECT_EQ(axis.ResetNatural(), 0);
    EXPECT_TRUE(axis.IsNatural(true));
    EXPECT_TRUE(axis.IsNatural(false));
    CPictureAxis huge = NaturalAxis(50000, 1000);
    // The limits outrank the natural size: 50000 is held at 31680, and 10 below is raised to 20.
    EXPECT_EQ(huge.ResetNatural(), CPictureAxis::HELD_MAX);
    EXPECT_EQ(huge.GetExtent(), 31680);
    CPictureAxis tiny = NaturalAxis(10, 100);
    EXPECT_EQ(tiny.ResetNatural(), CPictureAxis::HELD_MIN);
    EXPECT_EQ(tiny.GetExtent(), 20);
}

} // namespace
