/*
 * Checks the byte buffer and the free functions that read text out of it. The buffer enlarges its
 * storage on append, and it either counts read locks or holds a write lock, refusing changes
 * meanwhile. BufferNextString and BufferNextBlock walk a buffer through a position that the caller
 * keeps and passes back in.
 */
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"

#include <gtest/gtest.h>
#include <string>

namespace {

CByteBuffer BufferOf(const std::string& bytes) {
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

std::string BytesOf(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

} // namespace

// An append that reaches or exceeds the capacity sets it to twice the new length: 0 + 1 gives 2,
// and 1 + 10 gives 22. Assign and Reserve grow to just the size asked for.
TEST(ByteBuffer, AppendDoublesWhileReplaceAndReserveAreExact) {
    CByteBuffer b;
    b.AppendByte('x');
    EXPECT_EQ(b.GetCapacity(), 2u);
    b.Append("0123456789");
    EXPECT_EQ(b.GetCapacity(), 22u);
    b.Assign(std::string(100, 'a').c_str());
    EXPECT_EQ(b.GetCapacity(), 100u);
    EXPECT_EQ(b.GetLength(), 100u);

    CByteBuffer c(8);
    c.Append("abcd");
    EXPECT_EQ(c.GetCapacity(), 8u);
    c.Append("efgh");
    EXPECT_EQ(c.GetCapacity(), 16u) << "4 + 4 reaching the capacity grows it";
    EXPECT_TRUE(c.Reserve(20));
    EXPECT_EQ(c.GetCapacity(), 20u);
}

TEST(ByteBuffer, AppendingItsOwnBytesSurvivesReallocation) {
    CByteBuffer b = BufferOf("abc");
    // The storage for abc holds 6 bytes, so 3 + 3 reaches the capacity and the buffer is
    // reallocated while its own bytes are the source.
    b.Append(b);
    b.Append(b.GetData() + 1, 2);
    EXPECT_EQ(BytesOf(b), "abcabcbc");
    b.Assign(b);
    EXPECT_EQ(BytesOf(b), "abcabcbc");
}

// Read locks are counted, so the second unlock is the one that frees the buffer, and a further one
// stays at 0. A write lock shuts out reading as well, which is why the buffer is then not even
// equal to itself.
TEST(ByteBuffer, LocksRefuseChanges) {
    CByteBuffer b = BufferOf("abc");
    ASSERT_NE(b.LockRead(), nullptr);
    b.Append("more");
    EXPECT_EQ(BytesOf(b), "abc");
    EXPECT_EQ(b.LockWrite(), nullptr);
    EXPECT_NE(b.LockRead(), nullptr);
    EXPECT_EQ(b.UnlockRead(), 1);
    EXPECT_EQ(b.UnlockRead(), 0);
    EXPECT_EQ(b.UnlockRead(), 0);

    ASSERT_NE(b.LockWrite(), nullptr);
    EXPECT_EQ(b.LockRead(), nullptr);
    CByteBuffer copy(b);
    EXPECT_EQ(copy.GetLength(), 0u) << "a write-locked buffer copies as empty";
    EXPECT_FALSE(b.IsEqual(b));
    EXPECT_FALSE(b.SwapWords(1));
    b.UnlockWrite();
    b.Append("d");
    EXPECT_EQ(BytesOf(b), "abcd");
}

// A buffer that never got storage equals nothing, not even another such buffer.
TEST(ByteBuffer, EqualityNeedsStorage) {
    EXPECT_FALSE(CByteBuffer().IsEqual(CByteBuffer()));
    EXPECT_TRUE(BufferOf("xyz").IsEqual(BufferOf("xyz")));
    EXPECT_FALSE(BufferOf("xyz").IsEqual(BufferOf("xy")));
}

TEST(ByteBuffer, SwapWordsStaysInsideTheStorage) {
    CByteBuffer b = BufferOf(std::string("\1\2\3\4", 4));
    EXPECT_TRUE(b.SwapWords(2));
    EXPECT_EQ(BytesOf(b), std::string("\2\1\4\3", 4));
    // The count is in two-byte words and is cut to the two present; this second swap restores the
    // first order.
    EXPECT_TRUE(b.SwapWords(1000));
    EXPECT_EQ(BytesOf(b), std::string("\1\2\3\4", 4));
}

TEST(ByteBuffer, NextStringWalksZeroTerminatedEntries) {
    const CByteBuffer b = BufferOf(std::string("ab\0\0cd\0", 7));
    uint32_t position = 0;
    CCharString text;
    EXPECT_TRUE(BufferNextString(b, position, text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(position, 3u);
    // An empty entry gives false just as the end does, yet the position moves past its zero from 3
    // to 4, so the walk can go on to cd.
    EXPECT_FALSE(BufferNextString(b, position, text));
    EXPECT_EQ(position, 4u);
    EXPECT_TRUE(BufferNextString(b, position, text));
    EXPECT_EQ(text, "cd");
    EXPECT_EQ(position, 7u);
    EXPECT_FALSE(BufferNextString(b, position, text));

    const CByteBuffer unterminated = BufferOf("tail");
    position = 0;
    EXPECT_TRUE(BufferNextString(unterminated, position, text));
    EXPECT_EQ(text, "tail");
    EXPECT_EQ(position, 4u);
}

TEST(ByteBuffer, NextBlockSplitsAtTheSeparator) {
    const CByteBuffer b = BufferOf("x\n\t\ny");
    CByteBuffer block;
    uint32_t position = 0;
    bool seen = false;
    EXPECT_TRUE(BufferNextBlock(b, position, block, seen, false));
    EXPECT_EQ(BytesOf(block), "x");
    // The position stops on the separator (newline, tab, newline), not behind it. The next call
    // steps over it and reports that in seen, while a last argument of true returns the rest with
    // the separator still in it.
    EXPECT_EQ(position, 1u);
    EXPECT_FALSE(seen);

    uint32_t again = position;
    EXPECT_TRUE(BufferNextBlock(b, position, block, seen, false));
    EXPECT_EQ(BytesOf(block), "y");
    EXPECT_TRUE(seen);
    EXPECT_EQ(position, 5u);
    EXPECT_TRUE(BufferNextBlock(b, again, block, seen, true));
    EXPECT_EQ(BytesOf(block), "\n\t\ny");
    EXPECT_FALSE(BufferNextBlock(b, position, block, seen, true));
    EXPECT_EQ(block.GetLength(), 0u);
}

// Null matches no entry in BufferHasPrefixEntry, but counts as an empty text in BufferStartsWith
// and BufferEquals.
TEST(ByteBuffer, TextQueries) {
    const CByteBuffer entries = BufferOf(std::string("alpha\0beta\0\0gamma\0", 18));
    EXPECT_TRUE(BufferHasPrefixEntry(entries, "bet"));
    EXPECT_FALSE(BufferHasPrefixEntry(entries, "gam")) << "the walk stops at the empty entry";
    EXPECT_FALSE(BufferHasPrefixEntry(entries, nullptr));

    const CByteBuffer abc = BufferOf("abc");
    EXPECT_EQ(BufferFind(abc, "abc"), 0);
    EXPECT_EQ(BufferFind(abc, "c"), 2);
    EXPECT_EQ(BufferFind(abc, "abcd"), -1);
    EXPECT_EQ(BufferFind(abc, ""), 0);
    EXPECT_TRUE(BufferStartsWith(abc, "ab"));
    EXPECT_FALSE(BufferStartsWith(abc, "abcd"));
    EXPECT_TRUE(BufferStartsWith(abc, nullptr));
    EXPECT_TRUE(BufferEquals(abc, "abc"));
    EXPECT_FALSE(BufferEquals(abc, "ab"));
    EXPECT_TRUE(BufferEquals(CByteBuffer(), nullptr));
    EXPECT_EQ(BufferFindByte(abc, 'b'), 1);
    EXPECT_EQ(BufferFindByte(CByteBuffer(), 'b'), -1);
}
