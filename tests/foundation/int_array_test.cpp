/*
 * Pins down a growable int32_t array: reading past the end gives 0 and allocates nothing, while
 * ElementAt and At enlarge the array, zero the new slots and keep the old values.
 */
#include "foundation/int_array.h"

#include <gtest/gtest.h>

TEST(IntArray, GetAllocatesNothingAndElementAtGrows) {
    CIntArray a;
    EXPECT_EQ(a.Get(7), 0);
    EXPECT_EQ(a.GetSize(), 0u);
    int32_t* element = a.ElementAt(7);
    ASSERT_NE(element, nullptr);
    // Growth reaches five past the index asked for: 7 gives 12 here, and 20 gives 25 below.
    EXPECT_EQ(a.GetSize(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a.Get(i), 0);
    *element = 42;
    a.At(2) = 5;
    EXPECT_EQ(a.Get(7), 42);
    EXPECT_EQ(a.GetSize(), 12u) << "inside the size nothing grows";
    EXPECT_EQ(a.Get(-1), 0) << "compared unsigned";
}

TEST(IntArray, GrowKeepsTheElements) {
    CIntArray a;
    a.At(0) = 1;
    a.At(4) = 5;
    a.At(20) = 21;
    EXPECT_EQ(a.GetSize(), 25u);
    EXPECT_EQ(a.Get(0), 1);
    EXPECT_EQ(a.Get(4), 5);
    EXPECT_EQ(a.Get(20), 21);
    EXPECT_FALSE(a.Grow(-1)) << "too large a size fails";
    EXPECT_EQ(a.GetSize(), 25u);

    CIntArray copy(a);
    copy.At(0) = 9;
    EXPECT_EQ(a.Get(0), 1) << "copies are deep";
    a.Free();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(copy.Get(20), 21);
}
