/*
 * Tests the basic containers: byte buffer, integer array and stack, handle table, hash dictionary,
 * string pair map and small block pool. Many checks fix exact capacities, positions and return
 * values, so a change in how a container grows or numbers its entries shows here. Two containers
 * are exercised through helpers: CIntTable supplies the hooks that CHandleArray calls to make,
 * copy and destroy objects, and Value and Number carry integers through the dictionary's pointer
 * values. Ownership is covered as well, by deep copies, freed values and blocks handed back to the
 * pool.
 */
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/handle_array.h"
#include "foundation/hash_dictionary.h"
#include "foundation/int_array.h"
#include "foundation/int_stack.h"
#include "foundation/small_block_pool.h"
#include "foundation/string_pair_map.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The length comes from the string and not from a terminator, so zero bytes inside the test data
// reach the buffer.
CByteBuffer BufferOf(const std::string& bytes) {
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

std::string BytesOf(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

} // namespace

TEST(ByteBuffer, AppendDoublesWhileReplaceAndReserveAreExact) {
    CByteBuffer b;
    b.AppendByte('x');
    // An append that needs room takes twice the new length: 2 * 1 = 2 here, then 2 * (1 + 10) =
    // 22. Assign takes just the 100 bytes it needs.
    EXPECT_EQ(b.GetCapacity(), 2u);
    b.Append("0123456789");
    EXPECT_EQ(b.GetCapacity(), 22u);
    b.Assign(std::string(100, 'a').c_str());
    EXPECT_EQ(b.GetCapacity(), 100u);
    EXPECT_EQ(b.GetLength(), 100u);

    CByteBuffer c(8);
    c.Append("abcd");
    // 4 bytes stay below the capacity of 8. The next 4 make 8, which no longer counts as fitting,
    // so the capacity becomes 2 * 8 = 16.
    EXPECT_EQ(c.GetCapacity(), 8u);
    c.Append("efgh");
    EXPECT_EQ(c.GetCapacity(), 16u) << "4 + 4 reaching the capacity grows it";
    EXPECT_TRUE(c.Reserve(20));
    EXPECT_EQ(c.GetCapacity(), 20u);
}

TEST(ByteBuffer, AppendingItsOwnBytesSurvivesReallocation) {
    CByteBuffer b = BufferOf("abc");
    // The source is the buffer's own storage. If growing released the old block before the bytes
    // were copied, the append would read freed memory.
    b.Append(b);
    b.Append(b.GetData() + 1, 2);
    EXPECT_EQ(BytesOf(b), "abcabcbc");
    b.Assign(b);
    EXPECT_EQ(BytesOf(b), "abcabcbc");
}

TEST(ByteBuffer, LocksRefuseChanges) {
    CByteBuffer b = BufferOf("abc");
    ASSERT_NE(b.LockRead(), nullptr);
    // A read-locked buffer drops the append without a return value to tell of it, because the
    // pointer handed out by LockRead must stay valid.
    b.Append("more");
    EXPECT_EQ(BytesOf(b), "abc");
    EXPECT_EQ(b.LockWrite(), nullptr);
    // Read locks are counted: this is the second, so UnlockRead returns 1 and then 0. One call too
    // many stays at 0 instead of going negative.
    EXPECT_NE(b.LockRead(), nullptr);
    EXPECT_EQ(b.UnlockRead(), 1);
    EXPECT_EQ(b.UnlockRead(), 0);
    EXPECT_EQ(b.UnlockRead(), 0);

    ASSERT_NE(b.LockWrite(), nullptr);
    // A write lock shuts out readers as well, so whatever needs to read the bytes fails: the copy
    // is empty and the buffer is not even equal to itself.
    EXPECT_EQ(b.LockRead(), nullptr);
    CByteBuffer copy(b);
    EXPECT_EQ(copy.GetLength(), 0u) << "a write-locked buffer copies as empty";
    EXPECT_FALSE(b.IsEqual(b));
    EXPECT_FALSE(b.SwapWords(1));
    b.UnlockWrite();
    b.Append("d");
    EXPECT_EQ(BytesOf(b), "abcd");
}

TEST(ByteBuffer, EqualityNeedsStorage) {
    // Two buffers without storage are not equal, so IsEqual cannot be used to find out whether
    // both are empty.
    EXPECT_FALSE(CByteBuffer().IsEqual(CByteBuffer()));
    EXPECT_TRUE(BufferOf("xyz").IsEqual(BufferOf("xyz")));
    EXPECT_FALSE(BufferOf("xyz").IsEqual(BufferOf("xy")));
}

TEST(ByteBuffer, SwapWordsStaysInsideTheStorage) {
    CByteBuffer b = BufferOf(std::string("\1\2\3\4", 4));
    EXPECT_TRUE(b.SwapWords(2));
    EXPECT_EQ(BytesOf(b), std::string("\2\1\4\3", 4));
    // The count is in words of two bytes and is cut to what the buffer holds: 1000 becomes 2, and
    // the second swap restores the first order.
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
    // An empty entry returns false just as the end does, but the position still moves past its
    // zero byte, from 3 to 4. A caller that wants the entries behind it has to compare the
    // position with the length.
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
    // Without a terminator the position stops at the length, 4, and not one past it.
    EXPECT_EQ(position, 4u);
}

TEST(ByteBuffer, NextBlockSplitsAtTheSeparator) {
    // The separator is the three bytes newline, tab, newline at 1 to 3. The first block ends
    // before it, so the position is 1 and the separator is left for the next call.
    const CByteBuffer b = BufferOf("x\n\t\ny");
    CByteBuffer block;
    uint32_t position = 0;
    bool seen = false;
    EXPECT_TRUE(BufferNextBlock(b, position, block, seen, false));
    EXPECT_EQ(BytesOf(block), "x");
    EXPECT_EQ(position, 1u);
    EXPECT_FALSE(seen);

    uint32_t again = position;
    // This call starts on the separator, skips it and reports it through seen, then takes the y at
    // 4 and ends at 5.
    EXPECT_TRUE(BufferNextBlock(b, position, block, seen, false));
    EXPECT_EQ(BytesOf(block), "y");
    EXPECT_TRUE(seen);
    EXPECT_EQ(position, 5u);
    // With true as the last argument the buffer is not split: from position 1 the rest comes
    // whole, separator included.
    EXPECT_TRUE(BufferNextBlock(b, again, block, seen, true));
    EXPECT_EQ(BytesOf(block), "\n\t\ny");
    EXPECT_FALSE(BufferNextBlock(b, position, block, seen, true));
    EXPECT_EQ(block.GetLength(), 0u);
}

TEST(ByteBuffer, TextQueries) {
    const CByteBuffer entries = BufferOf(std::string("alpha\0beta\0\0gamma\0", 18));
    EXPECT_TRUE(BufferHasPrefixEntry(entries, "bet"));
    EXPECT_FALSE(BufferHasPrefixEntry(entries, "gam")) << "the walk stops at the empty entry";
    // Null is treated differently by the functions: it is no prefix of an entry here, but
    // BufferStartsWith accepts it and BufferEquals takes it as equal to an empty buffer.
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

TEST(IntArray, GetAllocatesNothingAndElementAtGrows) {
    CIntArray a;
    // Reading past the end gives 0 and leaves the size alone. ElementAt makes room instead, to the
    // index plus 5: 7 + 5 = 12, with the new elements set to 0.
    EXPECT_EQ(a.Get(7), 0);
    EXPECT_EQ(a.GetSize(), 0u);
    int32_t* element = a.ElementAt(7);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(a.GetSize(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a.Get(i), 0);
    *element = 42;
    // ElementAt and At may move the storage when they grow, so a pointer from an earlier call is
    // good only while the index stays inside the size, as 2 does here.
    a.At(2) = 5;
    EXPECT_EQ(a.Get(7), 42);
    EXPECT_EQ(a.GetSize(), 12u) << "inside the size nothing grows";
    EXPECT_EQ(a.Get(-1), 0) << "compared unsigned";
}

TEST(IntArray, GrowKeepsTheElements) {
    CIntArray a;
    a.At(0) = 1;
    a.At(4) = 5;
    // Growing for index 20 gives 20 + 5 = 25 elements and must carry the earlier values over.
    a.At(20) = 21;
    EXPECT_EQ(a.GetSize(), 25u);
    EXPECT_EQ(a.Get(0), 1);
    EXPECT_EQ(a.Get(4), 5);
    EXPECT_EQ(a.Get(20), 21);
    // The size is taken as unsigned, so -1 is a huge number. The failed call must leave the 25
    // elements in place.
    EXPECT_FALSE(a.Grow(-1)) << "too large a size fails";
    EXPECT_EQ(a.GetSize(), 25u);

    CIntArray copy(a);
    copy.At(0) = 9;
    EXPECT_EQ(a.Get(0), 1) << "copies are deep";
    a.Free();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(copy.Get(20), 21);
}

TEST(IntStack, PushGrowsByFive) {
    CIntStack stack;
    EXPECT_EQ(stack.GetCapacity(), 5u);
    for (int i = 1; i <= 6; ++i)
        stack.Push(i * 10);
    EXPECT_EQ(stack.GetCapacity(), 10u);
    EXPECT_EQ(stack.GetCount(), 6u);
    int32_t value = 0;
    // Positions count from 1, and Get returns the index counted from 0, or 0xFFFF when there is
    // none. Position 6 therefore returns 5 and delivers 60, while 0 and 7 fail.
    EXPECT_EQ(stack.Get(0, value), 0xFFFFu);
    EXPECT_EQ(stack.Get(7, value), 0xFFFFu);
    EXPECT_EQ(stack.Get(1, value), 0u);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(stack.Get(6, value), 5u);
    EXPECT_EQ(value, 60);
    // 0x10001 keeps its low 16 bits, which are 1, so the first element comes back.
    EXPECT_EQ(stack.Get(0x10001, value), 0u) << "n is taken as 16-bit";
    EXPECT_EQ(value, 10);
}

TEST(IntStack, PopMarkResetAndCopy) {
    CIntStack stack;
    // Popping an empty stack returns 0, the same as a stored 0; GetCount tells the two apart.
    EXPECT_EQ(stack.Pop(), 0);
    stack.Push(1);
    stack.Push(2);
    // Mark notes the current count, 2, and returns it. The mark goes along with a copy and is
    // cleared by Reset.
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

namespace {

// A handle table of ints that records its hook calls.
class CIntTable : public CHandleArray {
public:
    // The objects are removed here and not in the base, because a base destructor can no longer
    // reach the overridden DestroyItem. The walk asks for the handle after h when h is already
    // free, so NextHandle has to work from the number alone.
    ~CIntTable() override {
        for (int h = NextHandle(0); h; h = NextHandle(h))
            Remove(h);
    }
    // The hooks return nothing: they leave the new object in m_pendingItem, where Add picks it up.
    // The values count upwards, so an object's value equals its handle until a handle is reused or
    // copied.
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
    // Only for handles in use, since the result of Lookup is read without a check for null.
    int ValueOf(int handle) const { return *static_cast<int*>(Lookup(handle)); }

    int created = 0;
    std::vector<std::string> calls;
};

} // namespace

TEST(HandleArray, HandlesFillInlineSlotsThenBlocks) {
    CIntTable table;
    // The first 10 handles lie inside the table, so 11 and 12 need the first block.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(table.Add(0), i);
    EXPECT_EQ(table.GetCount(), 12);
    EXPECT_EQ(table.GetHighestHandle(), 12);
    EXPECT_EQ(table.ValueOf(12), 12);

    table.Remove(3);
    EXPECT_EQ(table.GetCount(), 11);
    EXPECT_EQ(table.Lookup(3), nullptr);
    EXPECT_EQ(table.Add(0), 3) << "the first free handle is reused";
    EXPECT_EQ(table.GetHighestHandle(), 12);

    EXPECT_EQ(table.Lookup(0), nullptr);
    EXPECT_EQ(table.Lookup(1000), nullptr);
    // Handle 0 means none, and numbers past the end or below 0 give null instead of reading
    // outside the slots.
    EXPECT_EQ(table.Lookup(-1), nullptr);
}

TEST(HandleArray, BlocksHoldFortyHandlesEach) {
    CIntTable table;
    // The limits are 10 inline handles and then 40 in a block: 11 to 50, 51 to 90, and 91 to 95 in
    // the third.
    for (int i = 1; i <= 95; ++i)
        ASSERT_EQ(table.Add(0), i);
    EXPECT_EQ(table.ValueOf(50), 50);
    EXPECT_EQ(table.ValueOf(51), 51) << "the first handle of the second block";
    EXPECT_EQ(table.ValueOf(95), 95);
    // Freed in the order 60, 20 but reused as 20, 60: Add takes the lowest free handle, not the
    // one freed last. With the gaps filled it goes on to 96.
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
    // These are the only handles of the first block, so the walk has to pass an empty block and
    // end with 0.
    table.Remove(11);
    table.Remove(12);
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
    // Passing a handle in use copies its object, so the new object has the value 1 and not 2.
    // Handle 7 holds nothing, and the call below creates an object instead.
    const int copy = table.Add(first);
    EXPECT_EQ(table.Add(7), 3) << "a free source handle creates";
    EXPECT_EQ(table.ValueOf(copy), 1);
    table.Remove(copy);
    // The second Remove finds the handle free and does nothing, so the list of calls shows a
    // single destroy.
    table.Remove(copy);
    EXPECT_EQ(table.calls, (std::vector<std::string>{"create", "copy 1", "create", "destroy 1"}));
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(HandleArray, TheBaseStoresNothing) {
    CHandleArray table;
    EXPECT_EQ(table.Add(0), 0) << "the base hooks make no object";
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.NextHandle(0), 0);
}

namespace {

// Integers stand in for pointers here, which works only in a dictionary built with false. One that
// owns its values would try to free them.
void* Value(intptr_t v) {
    return reinterpret_cast<void*>(v);
}

intptr_t Number(void* value) {
    return reinterpret_cast<intptr_t>(value);
}

// The keys in insertion order.
std::vector<std::string> OrderOf(const CHashDictionary& d) {
    // Null starts the walk, and each entry then leads to the next. Entries kept out of the
    // insertion order do not appear.
    std::vector<std::string> keys;
    CCharString key;
    for (const CHashDictionary::Entry* e = d.NextInOrderStr(nullptr, key, nullptr, nullptr); e;
         e = d.NextInOrderStr(e, key, nullptr, nullptr))
        keys.emplace_back(key.GetString(), key.GetLength());
    return keys;
}

} // namespace

TEST(HashDictionary, HashIsTimes65599ModTheBucketCount) {
    CHashDictionary d(31, false);
    EXPECT_EQ(d.Hash("", 0), 0);
    EXPECT_EQ(d.Hash("a", 1), 97 % 31);
    EXPECT_EQ(d.Hash("ab", 2), static_cast<int>((97u * 65599u + 98u) % 31));
    // The third step exceeds 32 bits, so the hash must wrap as uint32_t does before the remainder
    // is taken.
    const uint32_t h = (uint32_t('x') * 65599u + 'y') * 65599u + 'z';
    EXPECT_EQ(d.Hash("xyz", 3), static_cast<int>(h % 31));
    d.SetKeyMode(CHashDictionary::KEYS_BYTES_NO_CASE);
    // Without case the letters are hashed as capitals, a as 65 and b as 66, so keys that differ
    // only in case share a bucket.
    EXPECT_EQ(d.Hash("ab", 2), static_cast<int>((65u * 65599u + 66u) % 31));
    d.SetKeyMode(CHashDictionary::KEYS_UTF16);
    const char16_t units[] = u"\u00e9b";
    // The length is in bytes, also for UTF-16 keys: 4 bytes are two units, and each unit goes into
    // the hash whole.
    EXPECT_EQ(d.Hash(units, 4), static_cast<int>((0xE9u * 65599u + 98u) % 31));
    d.SetKeyMode(CHashDictionary::KEYS_UTF16_NO_CASE);
    EXPECT_EQ(d.Hash(units, 4), static_cast<int>((0xC9u * 65599u + 66u) % 31));
}

TEST(HashDictionary, InsertFindAndTags) {
    CHashDictionary d(11, false);
    EXPECT_FALSE(d.IsModified());
    d.Insert("alpha", 5, 1, Value(10));
    EXPECT_TRUE(d.IsModified());
    // The value starts as -1 so that the failed search below visibly sets it to null.
    void* value = Value(-1);
    EXPECT_TRUE(d.Find("alpha", 5, 1, &value));
    EXPECT_EQ(Number(value), 10);
    EXPECT_TRUE(d.Find("alpha", 5, CHashDictionary::TAG_ANY, &value)) << "3210 matches any tag";
    EXPECT_FALSE(d.Find("alpha", 5, 2, &value));
    EXPECT_EQ(value, nullptr);
    EXPECT_FALSE(d.Find("alph", 4, 1, &value)) << "the length must match";
    EXPECT_FALSE(d.Find("alpha!", 5 + 1, 1, nullptr));

    EXPECT_FALSE(d.FindOrInsert("alpha", 5, 1, Value(20)));
    d.Find("alpha", 5, 1, &value);
    EXPECT_EQ(Number(value), 10) << "FindOrInsert keeps the old value";
    EXPECT_TRUE(d.FindOrInsert("alpha", 5, 2, Value(30))) << "another tag is another entry";

    // Insert does not look for an equal key. It adds a second entry for the same key and tag,
    // which hides the older one from Find.
    d.Insert("alpha", 5, 1, Value(40));
    d.Find("alpha", 5, 1, &value);
    EXPECT_EQ(Number(value), 40) << "the newest of equal keys is found";

    // The entry is looked up by its old tag 2 and given 7. A key that is missing gives null, as
    // the next search shows.
    CHashDictionary::Entry* entry = d.SetTag("alpha", 5, 2, 7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->tag, 7);
    EXPECT_EQ(d.SetTag("beta", 4, 2, 7), nullptr);
}

TEST(HashDictionary, KeyModes) {
    CHashDictionary bytes(31, false);
    bytes.Insert("Abc", 3, 0, Value(1));
    EXPECT_FALSE(bytes.Find("aBC", 3, 0, nullptr)) << "mode 0: different keys";

    CHashDictionary noCase(31, false);
    // The mode decides the hash as well as the comparison, so it is set before the first key goes
    // in.
    noCase.SetKeyMode(CHashDictionary::KEYS_BYTES_NO_CASE);
    noCase.Insert("Abc", 3, 0, Value(1));
    EXPECT_TRUE(noCase.Find("aBC", 3, 0, nullptr)) << "mode 1: the same key";
    EXPECT_FALSE(noCase.FindOrInsert("ABC", 3, 0, Value(2)));

    CHashDictionary wide(31, false);
    wide.SetKeyMode(CHashDictionary::KEYS_UTF16);
    const char16_t key[] = u"K\u00e9y";
    const char16_t upper[] = u"K\u00c9Y";
    wide.Insert(key, 6, 0, Value(1));
    EXPECT_TRUE(wide.Find(key, 6, 0, nullptr));
    EXPECT_FALSE(wide.Find(upper, 6, 0, nullptr));

    CHashDictionary wideNoCase(31, false);
    wideNoCase.SetKeyMode(CHashDictionary::KEYS_UTF16_NO_CASE);
    wideNoCase.Insert(key, 6, 0, Value(1));
    EXPECT_TRUE(wideNoCase.Find(upper, 6, 0, nullptr));
    // Ignoring case affects the search only: the walk gives back the spelling that was inserted,
    // with its length in bytes.
    char16_t copy[3] = {};
    int length = 0;
    ASSERT_NE(wideNoCase.NextInOrder(nullptr, copy, &length, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(std::u16string(copy, 3), std::u16string(key, 3)) << "the key as inserted";
}

TEST(HashDictionary, KeysAreCopiedAsCStrings) {
    // With more buckets the different last bytes would probably send the keys to different chains,
    // and the comparison would never be tried.
    CHashDictionary d(1, false); // one bucket: every key meets every other
    d.Insert("ab\0x", 4, 0, Value(1));
    EXPECT_TRUE(d.Find("ab\0y", 4, 0, nullptr)) << "bytes after a zero byte do not take part in the comparison";
    // The array is filled with 1 so that the zeros written as padding can be seen.
    char key[4] = {1, 1, 1, 1};
    d.NextInOrder(nullptr, key, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(key, 4), std::string("ab\0\0", 4)) << "strncpy pads with zeros";
}

TEST(HashDictionary, InsertionOrderAndRemoval) {
    CHashDictionary d(11, false);
    d.Insert("one", 3, 0, Value(1));
    d.Insert("two", 3, 0, Value(2));
    d.Insert("three", 5, 0, Value(3));
    // The last argument keeps this entry out of the insertion order, though Find and Remove still
    // reach it.
    d.Insert("hidden", 6, 0, Value(4), true);
    d.SetValue("set", 3, 0, Value(5));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(d.Find("set", 3, 0, nullptr)) << "SetValue inserts outside the order";

    int visited = 0;
    bool sawSet = false;
    char key[16];
    int length = 0;
    // Each call takes the position of the previous entry and returns the next. 0 is both the start
    // and the end, and a filter of 0 lets every tag pass.
    for (int n = d.NthEntry(0, 0, key, &length, nullptr, nullptr); n;
         n = d.NthEntry(n, 0, key, &length, nullptr, nullptr)) {
        ++visited;
        sawSet |= std::string(key, length) == "set";
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(sawSet) << "NthEntry visits every entry";

    d.SetModified(false);
    // The last entry in the order goes, so the end must move back to "two". Otherwise "four" would
    // be linked behind an entry that no longer exists.
    EXPECT_TRUE(d.Remove("three", 5, 0));
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two"}));
    d.Insert("four", 4, 0, Value(4));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two", "four"})) << "the predecessor became the last";
    EXPECT_TRUE(d.Remove("one", 3, 0));
    EXPECT_TRUE(d.Remove("hidden", 6, CHashDictionary::TAG_ANY));
    EXPECT_TRUE(d.Remove("set", 3, 0));
    EXPECT_FALSE(d.Remove("set", 3, 0));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"two", "four"}));

    // Removing the only entry has to clear both ends of the order. A stale end would keep "again"
    // from becoming the first entry.
    CHashDictionary single(11, false);
    single.Insert("only", 4, 0, nullptr);
    EXPECT_TRUE(single.Remove("only", 4, 0));
    EXPECT_EQ(single.NextInOrder(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << "first is null";
    single.Insert("again", 5, 0, nullptr);
    EXPECT_EQ(OrderOf(single), (std::vector<std::string>{"again"})) << "and last was null too";
}

TEST(HashDictionary, NthEntryNumbersInBucketOrderAndFiltersTags) {
    CHashDictionary d(67, false);
    // "a" hashes to 97 % 67 = 30, "b" to 31, and the byte 30 to 30.
    d.Insert("b", 1, 5, Value(2));
    d.Insert("a", 1, 6, Value(1));
    d.Insert("\x1e", 1, 5, Value(3)); // 30 % 67 = 30: the bucket of "a", newer
    char key[4];
    int length = 0;
    int32_t tag = 0;
    void* value = nullptr;
    EXPECT_EQ(d.NthEntry(0, 0, key, &length, &tag, &value), 1);
    EXPECT_EQ(Number(value), 3) << "bucket 30 first, newest first";
    EXPECT_EQ(d.NthEntry(1, 0, key, &length, &tag, &value), 2);
    EXPECT_EQ(Number(value), 1);
    EXPECT_EQ(d.NthEntry(2, 0, key, &length, &tag, &value), 3);
    EXPECT_EQ(Number(value), 2);
    EXPECT_EQ(d.NthEntry(3, 0, key, &length, &tag, &value), 0);
    // The tag filters the entries but does not renumber them: from 1 the search passes position 2,
    // which has tag 6, and returns 3.
    EXPECT_EQ(d.NthEntry(1, 5, key, &length, &tag, &value), 3) << "the next entry of tag 5";
    EXPECT_EQ(tag, 5);
}

TEST(HashDictionary, AWalkByNthEntryIsLinearAndFollowsChanges) {
    // 40,000 entries over 31 buckets: counting again from the first bucket at every step takes 800 million steps.
    constexpr int kEntries = 40000;
    CHashDictionary d(31, false);
    for (int index = 0; index < kEntries; ++index) {
        const std::string key = std::to_string(index);
        d.Insert(key.data(), static_cast<int>(key.size()), index % 2, Value(index));
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<intptr_t> order;
    void* value = nullptr;
    for (int n = d.NthEntry(0, 0, nullptr, nullptr, nullptr, &value); n;
         n = d.NthEntry(n, 0, nullptr, nullptr, nullptr, &value))
        order.push_back(Number(value));
    // A limit in time stands for the number of steps. It can only hold if a call goes on from
    // where the last one stopped.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(order.size(), static_cast<size_t>(kEntries));

    // Asked again from an earlier position, and with a tag, the answers are those of a count from the start.
    EXPECT_EQ(d.NthEntry(2, 0, nullptr, nullptr, nullptr, &value), 3);
    EXPECT_EQ(Number(value), order[2]);
    // Position p holds order[p - 1], so order[10] is the first candidate after 10. If it is odd it
    // has tag 1 and the answer is 11; otherwise 12, which relies on order[11] being odd.
    const int odd = order[10] % 2 ? 11 : 12;
    EXPECT_EQ(d.NthEntry(10, 1, nullptr, nullptr, nullptr, &value), odd);
    EXPECT_EQ(Number(value), order[odd - 1]);

    // After the entry where a walk stands and one before it go, the walk goes on in the new numbering.
    EXPECT_EQ(d.NthEntry(4, 0, nullptr, nullptr, nullptr, &value), 5);
    // Positions 5 and 2 disappear. The entries left begin with order[0], [2], [3], [5], [6], so
    // position 5 now holds order[6]. A remembered place has to be corrected or dropped on removal.
    for (const int gone : {order[4], order[1]}) {
        const std::string key = std::to_string(gone);
        ASSERT_TRUE(d.Remove(key.data(), static_cast<int>(key.size()), CHashDictionary::TAG_ANY));
    }
    EXPECT_EQ(d.NthEntry(4, 0, nullptr, nullptr, nullptr, &value), 5);
    EXPECT_EQ(Number(value), order[6]);
    d.Clear();
    EXPECT_EQ(d.NthEntry(5, 0, nullptr, nullptr, nullptr, &value), 0);
}

TEST(HashDictionary, OwnedValuesAreFreed) {
    CHashDictionary d(31, true);
    // The blocks come from malloc because the dictionary releases them itself, on replacement, on
    // removal, in Clear and, for the last one, in its destructor.
    d.Insert("a", 1, 0, std::malloc(8));
    d.SetValue("a", 1, 0, std::malloc(8)); // frees the first block
    d.SetValue("b", 1, 0, std::malloc(8));
    d.Insert("c", 1, 0, std::malloc(8));
    EXPECT_TRUE(d.Remove("c", 1, 0));
    d.Clear(); // the rest; the sanitizer build reports any leak
    EXPECT_FALSE(d.Find("a", 1, 0, nullptr));
    d.Insert("d", 1, 0, std::malloc(8));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"d"})) << "usable after Clear";
}

TEST(StringPairMap, MapsAnAliasToItsTargetAndATargetToItself) {
    CStringPairMap map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(map.Insert("Fig1", "a.wmf"));
    // The refused pair leaves nothing behind: its target "b.wmf" cannot be found below.
    EXPECT_FALSE(map.Insert("FIG1", "b.wmf")) << "the first strings are equal ignoring case";
    ASSERT_NE(map.Lookup("fig1"), nullptr);
    EXPECT_STREQ(map.Lookup("fig1")->GetString(), "a.wmf");
    ASSERT_NE(map.Lookup("A.WMF"), nullptr);
    // Lookup ignores case and returns the stored spelling, here that of the target.
    EXPECT_STREQ(map.Lookup("A.WMF")->GetString(), "a.wmf");
    EXPECT_EQ(map.Lookup("b.wmf"), nullptr);
    EXPECT_FALSE(map.IsEmpty());
}

TEST(StringPairMap, ManyPairsInSortedChains) {
    CStringPairMap map;
    for (int i = 0; i < 200; ++i) {
        const CCharString n = CCharString("alias") + CCharString(std::to_string(i).c_str());
        // Targets repeat, so alias0 and alias37 both lead to target0. The 200 aliases share 8 hash
        // values, which makes the chains long.
        const CCharString t = CCharString("target") + CCharString(std::to_string(i % 37).c_str());
        EXPECT_TRUE(map.Insert(n, t));
    }
    for (int i = 0; i < 200; ++i) {
        const std::string n = "ALIAS" + std::to_string(i);
        const std::string t = "target" + std::to_string(i % 37);
        const CCharString* found = map.Lookup(n.c_str());
        ASSERT_NE(found, nullptr) << n;
        EXPECT_STREQ(found->GetString(), t.c_str());
        ASSERT_NE(map.Lookup(t.c_str()), nullptr);
    }
    EXPECT_EQ(map.Lookup("alias200"), nullptr);
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.Lookup("alias1"), nullptr);
}

TEST(StringPairMap, HashIsTheByteSumModEight) {
    EXPECT_EQ(CStringPairMap::Hash(""), 0);
    EXPECT_EQ(CStringPairMap::Hash("a"), 97 % 8);
    EXPECT_EQ(CStringPairMap::Hash("ab"), (97 + 98) % 8);
    // 32 is a multiple of 8, so the sum needs no change of case to send equal names to one chain:
    // 65 + 98 and 97 + 66 are both 163, which gives 3.
    EXPECT_EQ(CStringPairMap::Hash("Ab"), CStringPairMap::Hash("aB")) << "case changes a letter by 32";
}

namespace {

struct FilledBlock {
    unsigned char* bytes;
    // The size has to be kept with the pointer, because FreeSmallBlock needs it again.
    std::size_t size;
    unsigned char fill;
};

// Blocks of every size, pooled or not, live side by side: each keeps what was written into it while the others are
// written, freed and handed out again.
TEST(SmallBlockPool, BlocksOfEverySizeKeepTheirBytes) {
    std::vector<FilledBlock> blocks;
    const auto allocate = [&blocks](std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(AllocateSmallBlock(size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
        // 37 is odd, so any 256 blocks filled one after the other get different bytes, and a block
        // that runs into its neighbour is noticed.
        const auto fill = static_cast<unsigned char>(blocks.size() * 37 + 1);
        std::memset(bytes, fill, size);
        blocks.push_back({bytes, size, fill});
    };
    // The sizes go 64 bytes past the limit of the pool, so blocks that are not pooled take part
    // too.
    for (std::size_t size = 1; size <= MAX_POOLED_SIZE + 64; size += 5) {
        for (int copy = 0; copy < 3; ++copy)
            allocate(size);
    }
    // Every other block goes and comes back with new contents.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        FreeSmallBlock(blocks[i].bytes, blocks[i].size);
    // A copy is needed because allocate appends to blocks. Its even entries then hold freed
    // pointers and are used for their size only; the odd ones are still live and rejoin the list
    // below.
    const std::vector<FilledBlock> kept = blocks;
    blocks.clear();
    for (std::size_t i = 0; i < kept.size(); i += 2)
        allocate(kept[i].size);
    for (std::size_t i = 1; i < kept.size(); i += 2)
        blocks.push_back(kept[i]);
    for (const FilledBlock& block : blocks) {
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(block.bytes[i], block.fill) << "block of " << block.size << " at byte " << i;
    }
    for (const FilledBlock& block : blocks)
        FreeSmallBlock(block.bytes, block.size);
}

class PooledBase : public CPooledAllocation {
public:
    // The virtual destructor lets delete through the base work with the object's own class, so an
    // operator delete that takes a size receives that of the larger object.
    virtual ~PooledBase() = default;
    unsigned char tag = 1;
};

class PooledLarger : public PooledBase {
public:
    // 200 bytes set the derived object well apart in size from its base, so a block given back at
    // the wrong size would be too small for the next large object.
    unsigned char payload[200] = {};
};

// Objects of a pooled class and of its larger derived class, deleted through the base, give their blocks back at
// their own sizes: the blocks handed out afterwards hold new objects whole.
TEST(SmallBlockPool, DerivedObjectsReturnTheirBlocksThroughTheBase) {
    // The vector dies at the end of each round and frees its objects, so the second and third
    // rounds can be served from returned blocks.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<PooledBase>> objects;
        for (int i = 0; i < 100; ++i) {
            if (i % 2) {
                auto larger = std::make_unique<PooledLarger>();
                std::memset(larger->payload, i, sizeof larger->payload);
                objects.push_back(std::move(larger));
            } else {
                objects.push_back(std::make_unique<PooledBase>());
            }
            // The tag is written after the payload, and both are checked once all 100 objects
            // exist, so objects that overlap would spoil each other's values.
            objects.back()->tag = static_cast<unsigned char>(i);
        }
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(objects[i]->tag, i);
            if (i % 2) {
                const auto* larger = static_cast<const PooledLarger*>(objects[i].get());
                for (unsigned char byte : larger->payload)
                    ASSERT_EQ(byte, i);
            }
        }
    }
}

} // namespace
