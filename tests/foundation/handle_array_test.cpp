/*
 * Exercises CHandleArray through a derived table of heap-allocated ints. Add calls a hook to
 * create or copy an object, which the hook leaves in m_pendingItem, and returns the handle under
 * which it is stored; Remove passes the object to DestroyItem. Handles start at 1, so 0 can mean
 * "none" in Add, Lookup and NextHandle.
 */
#include "foundation/handle_array.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A handle table of ints that records its hook calls.
class CIntTable : public CHandleArray {
public:
    ~CIntTable() override {
        // The table must be emptied here: once this destructor has finished, virtual calls no
        // longer reach the DestroyItem below and the ints would leak. NextHandle is asked from a
        // handle just removed, so it has to accept a free one.
        for (int h = NextHandle(0); h; h = NextHandle(h))
            Remove(h);
    }
    void CreateItem() override {
        calls.push_back("create");
        m_pendingItem = new int(++created);
    }
    void CopyItem(void* object) override {
        calls.push_back("copy " + std::to_string(*static_cast<int*>(object)));
        m_pendingItem = new int(*static_cast<int*>(object));
    }
    void DestroyItem(void* object) override {
        calls.push_back("destroy " + std::to_string(*static_cast<int*>(object)));
        delete static_cast<int*>(object);
    }
    // The handle must be in use, since Lookup gives null for a free one.
    int ValueOf(int handle) const { return *static_cast<int*>(Lookup(handle)); }

    int created = 0;
    std::vector<std::string> calls;
};

} // namespace

TEST(HandleArray, HandlesFillInlineSlotsThenBlocks) {
    CIntTable table;
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(table.Add(0), i);
    EXPECT_EQ(table.GetCount(), 12);
    EXPECT_EQ(table.GetHighestHandle(), 12);
    // Values count up with creation, so in an unbroken run of Add(0) the value equals the handle.
    EXPECT_EQ(table.ValueOf(12), 12);

    table.Remove(3);
    EXPECT_EQ(table.GetCount(), 11);
    EXPECT_EQ(table.Lookup(3), nullptr);
    EXPECT_EQ(table.Add(0), 3) << "the first free handle is reused";
    EXPECT_EQ(table.GetHighestHandle(), 12);

    EXPECT_EQ(table.Lookup(0), nullptr);
    EXPECT_EQ(table.Lookup(1000), nullptr);
    EXPECT_EQ(table.Lookup(-1), nullptr);
}

TEST(HandleArray, BlocksHoldFortyHandlesEach) {
    CIntTable table;
    for (int i = 1; i <= 95; ++i)
        ASSERT_EQ(table.Add(0), i);
    // Handles 1 to 10 are inline, 11 to 50 fill the first block and 51 to 90 the second, so 95
    // lies in a third.
    EXPECT_EQ(table.ValueOf(50), 50);
    EXPECT_EQ(table.ValueOf(51), 51) << "the first handle of the second block";
    EXPECT_EQ(table.ValueOf(95), 95);
    table.Remove(60);
    table.Remove(20);
    EXPECT_EQ(table.Add(0), 20);
    EXPECT_EQ(table.Add(0), 60);
    EXPECT_EQ(table.Add(0), 96);
}

TEST(HandleArray, NextHandleWalksTheUsedHandles) {
    CIntTable table;
    for (int i = 0; i < 12; ++i)
        table.Add(0);
    table.Remove(11);
    table.Remove(12);
    // The block from 11 on is now empty, and the walk must end there.
    EXPECT_EQ(table.NextHandle(10), 0);
    EXPECT_EQ(table.Add(0), 11) << "the block stayed allocated";
    table.Remove(1);
    table.Remove(2);
    EXPECT_EQ(table.NextHandle(0), 3);
    EXPECT_EQ(table.NextHandle(9), 10);
    EXPECT_EQ(table.NextHandle(10), 11);
    EXPECT_EQ(table.NextHandle(11), 0);
}

TEST(HandleArray, AddCopiesAnExistingObjectAndRemoveDestroys) {
    CIntTable table;
    const int first = table.Add(0);
    const int copy = table.Add(first);
    EXPECT_EQ(table.Add(7), 3) << "a free source handle creates";
    EXPECT_EQ(table.ValueOf(copy), 1);
    table.Remove(copy);
    table.Remove(copy);
    // The second Remove of the same handle does nothing, so one "destroy" is recorded.
    EXPECT_EQ(table.calls, (std::vector<std::string>{"create", "copy 1", "create", "destroy 1"}));
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(HandleArray, TheBaseStoresNothing) {
    CHandleArray table;
    EXPECT_EQ(table.Add(0), 0) << "the base hooks make no object";
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.NextHandle(0), 0);
}
