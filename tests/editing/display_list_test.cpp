#include "editing/display_item.h"
#include "editing/display_list.h"
#include "editing/para_block.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A list of n lines and the items in their order.
struct CLines {
    explicit CLines(int n) {
        for (int i = 0; i < n; ++i)
            items.push_back(list.AppendNew(CDisplayList::DISPLAY_LINE));
    }
    CDisplayList list;
    std::vector<CDisplayItem*> items;
};

} // namespace

TEST(DisplayList, OneItemIsWalkedForwardAndBackAgain) {
    CLines lines(1);
    lines.list.Rewind();
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_FALSE(lines.list.Next());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_PAST_END);
    EXPECT_EQ(lines.list.Current(), nullptr);
    ASSERT_TRUE(lines.list.Previous());
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_FALSE(lines.list.Previous());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_BEFORE_FIRST);
}

TEST(DisplayList, NextAfterADeletionYieldsTheSuccessorWithoutSkipping) {
    CLines lines(3);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_AFTER_DELETE);
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[1]);
    ASSERT_TRUE(lines.list.Next());
    EXPECT_EQ(lines.list.Current(), lines.items[2]);
    EXPECT_EQ(lines.list.GetCount(), 2);
}

TEST(DisplayList, DeletingTheOnlyItemLeavesAnEmptyListBeforeTheFirst) {
    CLines lines(1);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_BEFORE_FIRST);
    EXPECT_EQ(lines.list.GetCount(), 0);
    EXPECT_EQ(lines.list.Current(), nullptr);
    EXPECT_FALSE(lines.list.Next());
    EXPECT_FALSE(lines.list.DeleteCurrent());
    EXPECT_TRUE(lines.list.IsBeforeFirstOrEmpty());
    EXPECT_TRUE(lines.list.IsPastEndOrEmpty());
}

TEST(DisplayList, InsertionsLandBeforeTheCursorOrAtTheEnd) {
    // Deleting the last item leaves the list past its end: an insertion appends.
    CLines lines(2);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    ASSERT_TRUE(lines.list.DeleteCurrent());
    EXPECT_EQ(lines.list.GetState(), CDisplayList::LIST_PAST_END);
    CDisplayItem* appended = lines.list.InsertNew(CDisplayList::DISPLAY_LINE);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    EXPECT_EQ(lines.list.Current(), appended);

    // Right after Rewind an insertion becomes the new head.
    lines.list.Rewind();
    CDisplayItem* head = lines.list.InsertNew(CDisplayList::DISPLAY_LINE);
    ASSERT_TRUE(lines.list.SeekIndex(0));
    EXPECT_EQ(lines.list.Current(), head);
    ASSERT_TRUE(lines.list.SeekIndex(1));
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
    EXPECT_EQ(lines.list.GetCount(), 3);

    // A seek past the last item fails and leaves the cursor where it was.
    EXPECT_FALSE(lines.list.SeekIndex(3));
    EXPECT_EQ(lines.list.GetIndex(), 1);
    EXPECT_EQ(lines.list.Current(), lines.items[0]);
}

TEST(DisplayList, TheFactoryMakesBlocksAndLinesOnly) {
    EXPECT_NE(dynamic_cast<CParaBlock*>(CDisplayList::CreateItem(CDisplayList::DISPLAY_BLOCK).get()), nullptr);
    auto line = CDisplayList::CreateItem(CDisplayList::DISPLAY_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->CanHoldCaret());
    EXPECT_EQ(CDisplayList::CreateItem(2), nullptr);
    CDisplayList list;
    EXPECT_EQ(list.AppendNew(7), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(DisplayItem, VerticalLengthsAreRoundedUpToTheGrid) {
    struct Case {
        int32_t value;
        uint16_t grid;
        int32_t stored;
    };
    for (const Case& c : {Case{13, 4, 16}, Case{12, 4, 12}, Case{13, 0, 13}, Case{1, 3, 3}, Case{0, 5, 0}}) {
        CParaBlock item;
        item.SetHeight(c.value, c.grid);
        item.SetDepth(c.value, c.grid);
        item.SetSpaceAbove(c.value, c.grid);
        item.SetSpaceBelow(c.value, c.grid);
        EXPECT_EQ(item.GetBox(), (CBox{2 * c.stored, 2 * c.stored, 0})) << c.value << " on " << c.grid;
    }
}

TEST(DisplayItem, ExtentIsTheStackedHeightOrTheWidthAcross) {
    CParaBlock item;
    item.SetHeight(10, 0);
    item.SetDepth(3, 0);
    item.SetSpaceAbove(2, 0);
    item.SetSpaceBelow(1, 0);
    item.SetWidth(40);
    EXPECT_EQ(item.GetExtent(false), 16);
    EXPECT_EQ(item.GetExtent(true), 40);
    EXPECT_EQ(item.GetBox(), (CBox{12, 4, 40}));
}
