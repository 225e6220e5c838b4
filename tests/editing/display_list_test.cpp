#include "editing/display_item.h"
#include "editing/display_list.h"
#include "editing/para_block.h"

#include <cstdint>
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

// After any mix of walks, insertions and deletions, seeking an index finds the item that walking from the head
// reaches in as many steps, and the index of the current item is its place.
TEST(DisplayList, SeekingByIndexAgreesWithWalkingFromTheHead) {
    CLines lines(5);
    CDisplayList& list = lines.list;
    uint32_t seed = 7;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(bound));
    };
    // The item that Next reaches after index + 1 steps from the head; the list is left on it.
    const auto walkTo = [&list](int index) {
        list.Rewind();
        for (int i = 0; i <= index; ++i)
            if (!list.Next())
                return static_cast<CDisplayItem*>(nullptr);
        return list.Current();
    };
    for (int step = 0; step < 4000; ++step) {
        switch (next(7)) {
        case 0:
            list.Next();
            break;
        case 1:
            list.Previous();
            break;
        case 2:
            list.DeleteCurrent();
            break;
        case 3:
            list.InsertNew(CDisplayList::DISPLAY_LINE);
            break;
        case 4:
            list.AppendNew(CDisplayList::DISPLAY_LINE);
            break;
        case 5:
            list.Rewind();
            break;
        default:
            list.SeekIndex(next(list.GetCount() + 2) - 1);
            break;
        }
        if (CDisplayItem* current = list.Current()) {
            const int index = list.GetIndex();
            ASSERT_EQ(walkTo(index), current) << "step " << step;
        }
        // Every third step, so that the states a deletion or a walk past the end leaves meet the next operation.
        if (step % 3 != 0)
            continue;
        const int target = next(list.GetCount() + 2) - 1;
        const bool inside = target >= 0 && target < list.GetCount();
        CDisplayItem* sought = list.SeekIndex(target) ? list.Current() : nullptr;
        ASSERT_EQ(sought != nullptr, inside) << "step " << step;
        if (inside) {
            ASSERT_EQ(list.GetIndex(), target);
            ASSERT_EQ(walkTo(target), sought) << "step " << step;
        }
    }
}
