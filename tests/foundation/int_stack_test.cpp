/*
 * Exercises a stack of 32-bit integers that starts with room for five and adds five when full. Get
 * takes a 1-based position and returns the matching 0-based index, or 0xFFFF outside 1 to the
 * count, with the value in its second argument.
 */
#include "foundation/int_stack.h"

#include <gtest/gtest.h>

TEST(IntStack, PushGrowsByFive) {
    CIntStack stack;
    EXPECT_EQ(stack.GetCapacity(), 5u);
    for (int i = 1; i <= 6; ++i)
        stack.Push(i * 10);
    EXPECT_EQ(stack.GetCapacity(), 10u);
    EXPECT_EQ(stack.GetCount(), 6u);
    int32_t value = 0;
    EXPECT_EQ(stack.Get(0, value), 0xFFFFu);
    EXPECT_EQ(stack.Get(7, value), 0xFFFFu);
    EXPECT_EQ(stack.Get(1, value), 0u);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(stack.Get(6, value), 5u);
    EXPECT_EQ(value, 60);
    EXPECT_EQ(stack.Get(0x10001, value), 0u) << "n is taken as 16-bit";
    EXPECT_EQ(value, 10);
}

TEST(IntStack, PopMarkResetAndCopy) {
    CIntStack stack;
    // An empty stack pops 0, just as a stored 0 would, so only GetCount tells them apart.
    EXPECT_EQ(stack.Pop(), 0);
    stack.Push(1);
    stack.Push(2);
    EXPECT_EQ(stack.Mark(), 2u);
    stack.Push(3);
    CIntStack copy;
    copy.CopyFrom(stack);
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(copy.GetMark(), 2u);
    EXPECT_EQ(copy.GetCapacity(), 5u);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    stack.Reset();
    EXPECT_EQ(stack.GetCount(), 0u);
    EXPECT_EQ(stack.GetMark(), 0u);
    EXPECT_EQ(copy.Pop(), 3) << "the copy has storage of its own";
    CIntStack second(copy);
    EXPECT_EQ(second.Pop(), 2);
    EXPECT_EQ(copy.GetCount(), 2u);
}
