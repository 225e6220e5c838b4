#include "app/child_placement.h"

#include <gtest/gtest.h>

namespace {

// The client area of 800 x 600 with the step 24: positions go by (12, 24) and start again before x reaches 200 or y
// reaches 200.
const CChildPlacement kPlacement(QSize(800, 600), 24);

} // namespace

TEST(ChildPlacementTest, TheCascadeSharesOneSizeAndTakesThePositionsInTurn) {
    const struct {
        int children;
        int count;
        QSize size;
        std::vector<QPoint> positions;
    } cases[] = {
        {1, 1, {800, 600}, {{0, 0}}},
        {3, 3, {776, 552}, {{0, 0}, {12, 24}, {24, 48}}},
        // Nine positions fit above a third of the height; the tenth window starts again at the corner.
        {12,
         9,
         {704, 408},
         {{0, 0},
          {12, 24},
          {24, 48},
          {36, 72},
          {48, 96},
          {60, 120},
          {72, 144},
          {84, 168},
          {96, 192},
          {0, 0},
          {12, 24},
          {24, 48}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kPlacement.CascadeCount(c.children), c.count) << c.children;
        const std::vector<QRect> rects = kPlacement.Cascade(c.children);
        ASSERT_EQ(rects.size(), c.positions.size()) << c.children;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].topLeft(), c.positions[i]) << c.children << " windows, window " << i;
            EXPECT_EQ(rects[i].size(), c.size) << c.children << " windows, window " << i;
        }
    }
}

TEST(ChildPlacementTest, AnAreaTooSmallForOnePositionStillPlacesEveryWindowAtTheCorner) {
    const std::vector<QRect> rects = CChildPlacement(QSize(3, 2), 24).Cascade(2);
    ASSERT_EQ(rects.size(), 2u);
    for (const QRect& rect : rects)
        EXPECT_EQ(rect, QRect(0, 0, 3, 2));
}

TEST(ChildPlacementTest, ANewWindowTakesTheFirstFreePositionUpToTheFarEdges) {
    const struct {
        std::vector<QPoint> occupied;
        QRect expected;
    } cases[] = {
        {{}, {0, 0, 800, 600}},
        {{{0, 0}, {12, 24}}, {24, 48, 776, 552}},
        // A window away from every position takes none of them.
        {{{5, 5}}, {0, 0, 800, 600}},
        // A gap is filled first.
        {{{0, 0}, {24, 48}}, {12, 24, 788, 576}},
        // All nine positions taken: the search starts again at the corner, which is the last one tried.
        {{{0, 0}, {12, 24}, {24, 48}, {36, 72}, {48, 96}, {60, 120}, {72, 144}, {84, 168}, {96, 192}},
         {0, 0, 800, 600}},
        // Ten windows on the nine positions: eleven tries, the last two after starting again.
        {{{0, 0}, {12, 24}, {24, 48}, {36, 72}, {48, 96}, {60, 120}, {72, 144}, {84, 168}, {96, 192}, {0, 0}},
         {12, 24, 788, 576}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kPlacement.NewChildRect(c.occupied), c.expected) << c.occupied.size() << " windows";
}
