/*
 * Checks the free functions that edit a singly linked chain in which each cell owns its object and
 * the next cell. Cells are counted from 1, and position 0 is refused or answered with null
 * throughout. Each test leaf carries a number as its mode word, so the order of a chain reads as a
 * list of numbers, and a shared counter shows how many counted leaves have been destroyed.
 * Together the two tell whether an edit moved, handed back or deleted an object.
 */
#include "test_objects.h"

#include "document/objects/list_cell.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A chain of leaves whose mode words are the given numbers, in order.
std::unique_ptr<ListCell> MakeChain(std::initializer_list<uint16_t> numbers, int* destroyed = nullptr) {
    // Starts as a null head that the first append fills, so an empty number list returns null.
    std::unique_ptr<ListCell> chain;
    for (uint16_t n : numbers)
        AppendCell(chain, std::make_unique<CTestLeaf>(SPACE, n, destroyed));
    return chain;
}

// Only borrows the chain. A cell without an object shows as -1, so it still takes its place in the
// result.
std::vector<int> NumbersOf(const ListCell* chain) {
    std::vector<int> numbers;
    for (; chain; chain = chain->next.get())
        numbers.push_back(chain->object ? chain->object->GetMode() : -1);
    return numbers;
}

} // namespace

TEST(ListCell, CountingAndReachingCells) {
    auto chain = MakeChain({1, 2, 3});
    EXPECT_EQ(CountCells(chain.get()), 3);
    EXPECT_EQ(CountCells(nullptr), 0);
    EXPECT_EQ(CellAt(chain.get(), 0), nullptr);
    EXPECT_EQ(CellAt(chain.get(), 3)->object->GetMode(), 3);
    EXPECT_EQ(CellAt(chain.get(), 4), nullptr);
}

TEST(ListCell, InsertingObjects) {
    std::unique_ptr<ListCell> chain;
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 1), 1));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1}));
    // The chain goes from 1 to 1,3, then 1,2,3 and 0,1,2,3, and position 40 puts 9 at the end.
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 3), 2)) << "count + 1 appends";
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 2), 2));
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 0), 1));
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 9), 40)) << "far past the end appends";
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{0, 1, 2, 3, 9}));

    int destroyed = 0;
    EXPECT_FALSE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 7, &destroyed), 0));
    EXPECT_EQ(destroyed, 1) << "an object refused at position 0 is deleted";
    EXPECT_EQ(CountCells(chain.get()), 5);
}

TEST(ListCell, InsertingAChainBeforeOrInPlaceOfACell) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    auto insert = MakeChain({7, 8});
    // The new cells go in before cell 2, and success empties the caller's pointer because the
    // chain now owns them.
    EXPECT_TRUE(InsertChain(chain, insert, 2, false, nullptr));
    EXPECT_EQ(insert, nullptr);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 7, 8, 2, 3}));

    // Replacing without deleting: the replaced object is handed to the caller, alive.
    auto replacement = MakeChain({9});
    std::unique_ptr<CDocObject> kept;
    // Position 4 counts in the grown chain 1,7,8,2,3, so the object replaced is 2.
    EXPECT_TRUE(InsertChain(chain, replacement, 4, true, &kept));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 7, 8, 9, 3}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMode(), 2);
    EXPECT_EQ(destroyed, 0);

    auto first = MakeChain({5});
    // With no place to hand the old object to, it is deleted. Only the leaves 1, 2 and 3 share the
    // counter, and 2 is still held by kept, so the count goes from 0 to 1.
    EXPECT_TRUE(InsertChain(chain, first, 1, true, nullptr));
    EXPECT_EQ(destroyed, 1) << "replaced and deleted";
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{5, 7, 8, 9, 3}));

    auto refused = MakeChain({6});
    EXPECT_FALSE(InsertChain(chain, refused, 0, false, nullptr));
    EXPECT_NE(refused, nullptr) << "a refused chain stays with the caller";
    std::unique_ptr<ListCell> empty;
    EXPECT_FALSE(InsertChain(chain, empty, 1, false, nullptr));
    EXPECT_EQ(CountCells(chain.get()), 5);
}

TEST(ListCell, RemovingCells) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    // Taken before the removal, to show that the cell itself moves up to be the head and that its
    // object is not copied into the old one.
    ListCell* second = chain->next.get();
    EXPECT_TRUE(RemoveCell(chain, 1, nullptr));
    EXPECT_EQ(chain.get(), second) << "the second cell is the new first";
    EXPECT_EQ(destroyed, 1);

    std::unique_ptr<CDocObject> kept;
    // The chain is now 2,3, so position 2 holds 3. The counter stays at 1 because kept owns that
    // object.
    EXPECT_TRUE(RemoveCell(chain, 2, &kept));
    EXPECT_EQ(kept->GetMode(), 3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(RemoveCell(chain, 2, nullptr));
    EXPECT_FALSE(RemoveCell(chain, 0, nullptr));
    // Removing the only cell must also reset the caller's head to null.
    EXPECT_TRUE(RemoveCell(chain, 1, nullptr));
    EXPECT_EQ(chain, nullptr);
}

TEST(ListCell, SettingACellsObjectSwapsIt) {
    auto chain = MakeChain({1, 2});
    std::unique_ptr<CDocObject> object = std::make_unique<CTestLeaf>(SPACE, 5);
    // The same variable carries the new object in and the old one out; when the position is
    // refused, it keeps what it held.
    EXPECT_TRUE(SetCellObject(chain.get(), object, 2));
    EXPECT_EQ(object->GetMode(), 2);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 5}));
    EXPECT_FALSE(SetCellObject(chain.get(), object, 3));
    EXPECT_EQ(object->GetMode(), 2);
}

TEST(ListCell, LinkingAndCutting) {
    auto chain = MakeChain({1, 2});
    LinkChains(chain, MakeChain({3, 4}));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 2, 3, 4}));
    std::unique_ptr<ListCell> empty;
    LinkChains(empty, MakeChain({5}));
    EXPECT_EQ(NumbersOf(empty.get()), (std::vector<int>{5}));

    // Cutting after the last cell, at 0 or past the end returns null and leaves all four cells
    // linked.
    EXPECT_EQ(CutAfter(chain.get(), 4), nullptr) << "after the last cell nothing is cut";
    EXPECT_EQ(CutAfter(chain.get(), 0), nullptr);
    EXPECT_EQ(CutAfter(chain.get(), 9), nullptr);
    EXPECT_EQ(CountCells(chain.get()), 4);
    std::unique_ptr<ListCell> tail = CutAfter(chain.get(), 1);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1}));
    EXPECT_EQ(NumbersOf(tail.get()), (std::vector<int>{2, 3, 4}));
}

TEST(ListCell, DestroyingAChainDeletesEveryObject) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    // The head cell survives because chain still owns it, so its emptied fields can be read
    // afterwards.
    chain->DestroyChain();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(chain->object, nullptr);
    EXPECT_EQ(chain->next, nullptr);
}
