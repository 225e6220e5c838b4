/*
 * Checks FixPoint, FixRect and FixVector against numbers worked out by hand. Rectangles are
 * written left, top, right, bottom with y growing upward, so the usual one has top above bottom;
 * several cases swap edges to show that an operation keeps the direction in which an axis came.
 * Union, ClipTo, Subtract, ProjectOnto and Normalize change the object itself, so a case starts
 * from a new or freshly assigned value. Vectors are mostly in 16.16 form, where FIX_ONE is 1.0.
 */
#include "foundation/fix_geometry.h"
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>

TEST(FixGeometry, PointInABoxSpannedEitherWay) {
    const FixPoint p{5, 5};
    EXPECT_TRUE(p.IsInBox({0, 0}, {10, 10}));
    EXPECT_TRUE(p.IsInBox({10, 0}, {0, 10}));
    EXPECT_TRUE(p.IsInBox({5, 5}, {5, 5})) << "the box is closed";
    EXPECT_FALSE(p.IsInBox({6, 0}, {10, 10}));
    EXPECT_FALSE(p.IsInBox({0, 10}, {10, 6}));
}

TEST(FixGeometry, RectangleOfABox) {
    // The box extends 20 up, 5 down and 30 to the right of its point: top 50 + 20 = 70, bottom 50
    // - 5 = 45, right 100 + 30 = 130.
    EXPECT_EQ(FixRect::FromBox({100, 50}, 20, 5, 30), (FixRect{100, 70, 130, 45}));
}

TEST(FixGeometry, UnionKeepsTheOrientation) {
    FixRect r{0, 10, 10, 0};
    r.Union({5, 20, 20, 5});
    EXPECT_EQ(r, (FixRect{0, 20, 20, 0}));

    FixRect reversed{10, 0, 0, 10}; // left > right, top < bottom
    reversed.Union({5, 20, 20, 5});
    // L = min(10, 5) = 5, R = max(0, 20) = 20, T = max(0, 20) = 20, B = min(10, 5) = 5.
    EXPECT_EQ(reversed, (FixRect{20, 5, 5, 20}));
}

TEST(FixGeometry, ClipToTheOtherExtent) {
    FixRect r{0, 10, 10, 0};
    r.ClipTo({5, 20, 20, 5});
    EXPECT_EQ(r, (FixRect{5, 10, 10, 5}));

    // Top 0 lies under bottom 10, so the top edge meets the lower limit: it rises to 5 while the
    // bottom stays at 10.
    FixRect upsideDown{0, 0, 10, 10};
    upsideDown.ClipTo({5, 20, 20, 5});
    EXPECT_EQ(upsideDown, (FixRect{5, 5, 10, 10}));

    FixRect reversed{10, 10, 0, 0};
    reversed.ClipTo({20, 5, 5, 20});
    EXPECT_EQ(reversed, (FixRect{10, 10, 5, 5}));

    // Left = max(0, 20) = 20 and right = min(10, 30) = 10, so the edges cross. A reversed
    // rectangle looks the same, so the result alone does not tell the two apart.
    FixRect apart{0, 10, 10, 0};
    apart.ClipTo({20, 40, 30, 20});
    EXPECT_EQ(apart, (FixRect{20, 10, 10, 20})) << "an empty result is returned as computed";
}

TEST(FixGeometry, SubtractWhatLeavesARectangle) {
    FixRect r{0, 10, 10, 0};
    r.Subtract({-1, 11, 11, 5});
    EXPECT_EQ(r, (FixRect{0, 5, 10, 0})) << "the upper half over the full width";

    // Taking out 2..8 on both axes would leave a frame, which four edges cannot describe.
    r = {0, 10, 10, 0};
    r.Subtract({2, 8, 8, 2});
    EXPECT_EQ(r, (FixRect{0, 10, 10, 0})) << "a hole cannot be removed";

    r = {0, 10, 10, 0};
    r.Subtract({-1, 11, 11, -1});
    EXPECT_EQ(r, (FixRect{0, 0, 0, 0}));

    r = {0, 10, 10, 0};
    r.Subtract({-1, 11, 4, -1});
    EXPECT_EQ(r, (FixRect{4, 10, 10, 0})) << "the left part over the full height";

    // Left is 10 and right is 0, so cutting away x up to 4 moves the right edge from 0 to 4.
    r = {10, 10, 0, 0}; // both axes reversed
    r.Subtract({-1, 11, 4, -1});
    EXPECT_EQ(r, (FixRect{10, 10, 4, 0}));
}

TEST(FixGeometry, OverlapTests) {
    const FixRect r{0, 10, 10, 0};
    EXPECT_TRUE(r.Overlaps({5, 15, 15, 5}));
    EXPECT_TRUE(r.Overlaps({-5, 15, 15, -5})) << "covered whole";
    EXPECT_TRUE(r.Overlaps({2, 8, 8, 2})) << "covering the other";
    EXPECT_FALSE(r.Overlaps({10, 10, 20, 0})) << "touching edges do not overlap";
    // x 5..15 meets 0..10 but y 20..30 misses it; Overlaps needs both axes.
    EXPECT_TRUE(r.OverlapsHorizontally({5, 30, 15, 20}));
    EXPECT_FALSE(r.OverlapsVertically({5, 30, 15, 20}));
    EXPECT_FALSE(r.Overlaps({5, 30, 15, 20}));
}

TEST(FixGeometry, VectorFromAngles) {
    EXPECT_EQ(FixVector::FromAngles16(0, 90 * FIX_ONE, FIX_ONE), (FixVector{FIX_ONE, 0, 0}));
    EXPECT_EQ(FixVector::FromAngles16(90 * FIX_ONE, 90 * FIX_ONE, FIX_ONE), (FixVector{0, FIX_ONE, 0}));
    EXPECT_EQ(FixVector::FromAngles16(0, 0, FIX_ONE), (FixVector{0, 0, FIX_ONE}));
    // The first angle turns in the xy plane, the second opens from the z axis: x = sin 60° × cos
    // 30° = 0.75, y = sin 60° × sin 30° = 0.433, z = cos 60° = 0.5. The last two arguments are the
    // minutes of the two angles.
    const FixVector v = FixVector::FromAngles(30, 60, FIX_ONE, 0, 0);
    EXPECT_NEAR(v.x, 0.75 * FIX_ONE, 8);
    EXPECT_NEAR(v.y, 0.4330127 * FIX_ONE, 8);
    EXPECT_NEAR(v.z, 0.5 * FIX_ONE, 8);
    // The length is within r × (1 ± 1/16), so the vector is not rescaled.
    EXPECT_EQ(FixVector::FromAngles(0, 90, 2 * FIX_ONE, 0, 0), (FixVector{2 * FIX_ONE, 0, 0}));
    // 16.16 angles with a fraction: 30.5° is 30° 30'.
    EXPECT_EQ(FixVector::FromAngles16(30 * FIX_ONE + FIX_ONE / 2, 45 * FIX_ONE, FIX_ONE),
              FixVector::FromAngles(30, 45, FIX_ONE, 30, 0));
    // A negative angle mirrors the positive one: sine changes sign, cosine does not.
    for (const int32_t angle : {FIX_ONE / 2, FIX_ONE + FIX_ONE / 2, 30 * FIX_ONE, 30 * FIX_ONE + FIX_ONE / 4}) {
        const FixVector up = FixVector::FromAngles16(angle, 45 * FIX_ONE, FIX_ONE);
        // Half a degree has 0 whole degrees, which carry no sign, so that angle shows whether the
        // minus survives the split into degrees and minutes.
        const FixVector down = FixVector::FromAngles16(-angle, 45 * FIX_ONE, FIX_ONE);
        EXPECT_EQ(down.x, up.x) << angle;
        EXPECT_EQ(down.y, -up.y) << angle;
        // With y = 0 the mirror check above would pass without testing a sign.
        EXPECT_NE(up.y, 0);
    }
}

TEST(FixGeometry, VectorArithmetic) {
    const FixVector a{FIX_ONE, 2 * FIX_ONE, 3 * FIX_ONE};
    const FixVector b{4 * FIX_ONE, -5 * FIX_ONE, 6 * FIX_ONE};
    EXPECT_EQ(a.Dot(b, FIX_ONE), 12 * FIX_ONE);
    FixVector c;
    // The result goes into the first argument, with a as the left factor: x = 2 × 6 - 3 × (-5) =
    // 27. Swapped factors would flip the signs.
    a.Cross(c, b, FIX_ONE);
    EXPECT_EQ(c, (FixVector{27 * FIX_ONE, 6 * FIX_ONE, -13 * FIX_ONE}));
    a.Scale(c, 1, 2);
    EXPECT_EQ(c, (FixVector{FIX_ONE / 2, FIX_ONE, 3 * FIX_ONE / 2}));

    FixVector p = a;
    // The axis need not have unit length: the dot product 6 over the squared length 4, times 2,
    // gives 3.
    p.ProjectOnto({0, 0, 2 * FIX_ONE}, FIX_ONE);
    EXPECT_EQ(p, (FixVector{0, 0, 3 * FIX_ONE}));
    p = a;
    p.ProjectOnto({0, 0, 0}, FIX_ONE);
    EXPECT_EQ(p, a) << "a zero axis leaves the vector unchanged";

    EXPECT_EQ((FixVector{3 * FIX_ONE, 4 * FIX_ONE, 0}).Length(), 5u * FIX_ONE);
    // The root is above INT32_MAX, so the length is unsigned.
    EXPECT_EQ((FixVector{INT32_MAX, INT32_MAX, INT32_MAX}).Length(), 3719550785u) << "the 64-bit sum carries";
}

TEST(FixGeometry, NormalizeToUnitLength) {
    struct Case {
        FixVector in;
        FixVector out;
    };
    const Case cases[] = {
        {{3 * FIX_ONE, 4 * FIX_ONE, 0}, {39322, 52429, 0}},
        {{-FIX_ONE, 0, 0}, {-FIX_ONE, 0, 0}},
        {{0, 0, -5}, {0, 0, -FIX_ONE}},
        // Halves round away from zero.
        {{1, 2 * FIX_ONE, 0}, {1, FIX_ONE, 0}},
        {{-1, 2 * FIX_ONE, 0}, {-1, FIX_ONE, 0}},
        // The rounded-down length of a very short vector makes it longer than 1.0.
        {{1, 1, 0}, {FIX_ONE, FIX_ONE, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        // A length beyond the signed 32-bit range keeps the signs.
        {{INT32_MAX, INT32_MIN, 0}, {46341, -46341, 0}},
    };
    for (const Case& c : cases) {
        FixVector v = c.in;
        // Normalize works in place and returns its own object, so a call can be chained.
        EXPECT_EQ(&v.Normalize(), &v);
        EXPECT_EQ(v, c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}
