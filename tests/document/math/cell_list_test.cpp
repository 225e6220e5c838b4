/*
 * Pins down the half-open rectangles that place cells in a table, and the list that owns the cells
 * and keeps them in a chosen order. Cell makes cells that differ in their rectangle alone, and
 * Rects reads a list back in order, so the list tests can compare plain vectors of rectangles.
 * Positions in the list count from 1, and 0 means no position.
 */
#include "document/math/cell_list.h"
#include "document/math/grid_cell.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The content is null, which is enough here because nothing is read, written or measured.
std::unique_ptr<CGridCell> Cell(CCellRect rect) {
    auto cell = std::make_unique<CGridCell>(ALIGN_CENTER, nullptr);
    cell->SetRect(rect);
    return cell;
}

std::vector<CCellRect> Rects(const CCellList& list) {
    std::vector<CCellRect> rects;
    // A null iterator starts at the first cell; Next moves it on and answers null after the last.
    CCellList::Node* iterator = nullptr;
    while (const CGridCell* cell = list.Next(iterator))
        rects.push_back(cell->GetRect());
    return rects;
}

TEST(CellRect, SpansOffsetsAndInclusion) {
    CCellRect rect{2, 0, 3, 2};
    EXPECT_EQ(rect.ColumnSpan(), 1);
    EXPECT_EQ(rect.RowSpan(), 2);
    EXPECT_FALSE(rect.IsSingle());
    // Offset is called on a copy, so that Grow below still starts from {2, 0, 3, 2}.
    EXPECT_EQ(CCellRect(rect).Offset(1, 2), (CCellRect{3, 2, 4, 4}));
    rect.Grow(1, 0);
    EXPECT_EQ(rect, (CCellRect{2, 0, 4, 2}));
    EXPECT_TRUE(rect.Contains({3, 1, 4, 2}));
    EXPECT_FALSE(rect.Contains({1, 1, 4, 2}));
    // Include answers whether the rectangle had to grow. The first one lies inside {2, 0, 4, 2}
    // already; the second pulls the left edge to 0 and the bottom to 3.
    EXPECT_FALSE(rect.Include({3, 1, 4, 2}));
    EXPECT_TRUE(rect.Include({0, 1, 1, 3}));
    EXPECT_EQ(rect, (CCellRect{0, 0, 4, 3}));
}

TEST(CellRect, NestingAboveAndTouchingEdges) {
    EXPECT_TRUE((CCellRect{0, 0, 3, 1}).IsAboveNested({1, 1, 2, 2}));
    EXPECT_TRUE((CCellRect{1, 0, 2, 1}).IsAboveNested({0, 2, 3, 3}));
    EXPECT_TRUE((CCellRect{1, 0, 2, 1}).IsAboveNested({1, 1, 2, 2}));
    // Columns 0 to 2 and 1 to 3 merely overlap; neither range lies within the other, so this is no
    // nesting.
    EXPECT_FALSE((CCellRect{0, 0, 2, 1}).IsAboveNested({1, 1, 3, 2}));
    EXPECT_FALSE((CCellRect{0, 1, 3, 2}).IsAboveNested({1, 1, 2, 2}));
    // Shared edges touch, but half-open ranges do not overlap.
    EXPECT_TRUE((CCellRect{0, 0, 1, 1}).Touches({1, 0, 2, 1}));
    EXPECT_FALSE(Cell({0, 0, 1, 1})->Overlaps({1, 0, 2, 1}));
    EXPECT_TRUE(Cell({0, 0, 2, 1})->Overlaps({1, 0, 2, 1}));
    EXPECT_FALSE((CCellRect{0, 0, 1, 1}).Touches({2, 0, 3, 1}));
}

TEST(CellList, InsertionOrders) {
    // All three are single cells, so ordering by bottom and right gives the same result as by top
    // and left.
    const CCellRect a{0, 1, 1, 2};
    const CCellRect b{1, 0, 2, 1};
    const CCellRect c{0, 0, 1, 1};
    const struct {
        int order;
        std::vector<CCellRect> expected;
    } cases[] = {
        {CCellList::ORDER_APPEND, {a, b, c}},       {CCellList::ORDER_TOP_LEFT, {c, b, a}},
        {CCellList::ORDER_BOTTOM_RIGHT, {c, b, a}}, {CCellList::ORDER_LEFT_TOP, {c, a, b}},
        {CCellList::ORDER_RIGHT_BOTTOM, {c, a, b}},
    };
    for (const auto& test : cases) {
        CCellList list;
        for (const CCellRect& rect : {a, b, c})
            list.Insert(Cell(rect), test.order);
        EXPECT_EQ(Rects(list), test.expected) << "order " << test.order;
        EXPECT_EQ(list.GetCount(), 3);
    }
}

TEST(CellList, EqualKeysPutTheNewCellFirst) {
    CCellList list;
    auto first = Cell({0, 0, 1, 1});
    // The plain pointers are taken before the move, since the list owns the cells afterwards.
    const CGridCell* older = first.get();
    list.Insert(std::move(first), CCellList::ORDER_TOP_LEFT);
    auto second = Cell({0, 0, 1, 1});
    const CGridCell* newer = second.get();
    list.Insert(std::move(second), CCellList::ORDER_TOP_LEFT);
    EXPECT_EQ(list.PeekAt(1), newer);
    EXPECT_EQ(list.PeekAt(2), older);
}

TEST(CellList, CursorWalkAndRemoval) {
    CCellList list;
    for (uint16_t c = 0; c < 4; ++c)
        list.Insert(Cell({c, 0, static_cast<uint16_t>(c + 1), 1}), CCellList::ORDER_APPEND);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(3)->GetRect().left, 2);
    // Past the end: null, and the cursor stays where it was.
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list.GetAt(4)->GetRect().left, 3);
    // Backwards restarts from the first cell.
    EXPECT_EQ(list.GetAt(2)->GetRect().left, 1);
    EXPECT_EQ(list.PeekAt(1)->GetRect().left, 0);
    CGridCell* third = list.GetAt(3);
    EXPECT_EQ(list.IndexOf(third), 3);
    EXPECT_NE(list.Find(third), nullptr);
    EXPECT_TRUE(list.Remove(third));
    EXPECT_EQ(list.IndexOf(third), 0);
    // Three cells are left after the removal, so position 4 names none and nothing is removed.
    EXPECT_FALSE(list.RemoveAt(4));
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(Rects(list), (std::vector<CCellRect>{{1, 0, 2, 1}, {3, 0, 4, 1}}));
    // Appending after removals still goes to the end.
    list.Insert(Cell({4, 0, 5, 1}), CCellList::ORDER_APPEND);
    EXPECT_EQ(list.PeekAt(3)->GetRect().left, 4);
    std::vector<std::unique_ptr<CGridCell>> kept;
    list.DetachAllInto([&](std::unique_ptr<CGridCell> cell) { kept.push_back(std::move(cell)); });
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(kept.size(), 3u);
    // Once emptied, the list must not answer with a cell its cursor had reached earlier.
    EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST(CellList, CopiesCloneEveryCell) {
    CCellList list;
    list.Insert(Cell({0, 0, 2, 1}), CCellList::ORDER_APPEND);
    list.Insert(Cell({0, 1, 1, 2}), CCellList::ORDER_APPEND);
    CCellList copy(list, nullptr);
    EXPECT_EQ(Rects(copy), Rects(list));
    EXPECT_NE(copy.PeekAt(1), list.PeekAt(1));
    // SetRect alone sets the span flag: columns 0 to 2 make a span of two, and the clone keeps it.
    EXPECT_EQ(copy.PeekAt(1)->GetFlags(), CGridCell::FLAG_COLUMN_SPAN);
}

} // namespace
