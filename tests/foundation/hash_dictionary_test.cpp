/*
 * Tests CHashDictionary, which maps a key with a tag to a pointer. Two ways of walking it are
 * compared: NextInOrderStr and NextInOrder follow the insertion order and pass over entries kept
 * out of it, while NthEntry numbers the entries bucket by bucket. The constructor takes the bucket
 * count and whether the dictionary owns its values. Most tests own nothing and store plain numbers
 * cast to pointers; the last one stores malloc blocks and checks that they are released.
 */
#include "foundation/hash_dictionary.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Such a value points to no memory, so it belongs only in a dictionary created with false; an
// owning one would try to free it.
void* Value(intptr_t v) {
    return reinterpret_cast<void*>(v);
}

intptr_t Number(void* value) {
    return reinterpret_cast<intptr_t>(value);
}

// The keys in insertion order.
std::vector<std::string> OrderOf(const CHashDictionary& d) {
    // Key and length are taken together, so a key holding a zero byte would keep its full size.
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
    // Each character is added after multiplying the sum so far by 65599: 97 × 65599 + 98 =
    // 6363201, and modulo 31 that is bucket 17.
    EXPECT_EQ(d.Hash("ab", 2), static_cast<int>((97u * 65599u + 98u) % 31));
    // Three characters overflow 32 bits, so this pins the unsigned wrap-around before the modulo.
    const uint32_t h = (uint32_t('x') * 65599u + 'y') * 65599u + 'z';
    EXPECT_EQ(d.Hash("xyz", 3), static_cast<int>(h % 31));
    d.SetKeyMode(CHashDictionary::KEYS_BYTES_NO_CASE);
    // Letters are folded to upper case before hashing, 'a' to 65. Keys differing in case must
    // share a bucket or the comparison would never meet them.
    EXPECT_EQ(d.Hash("ab", 2), static_cast<int>((65u * 65599u + 66u) % 31));
    d.SetKeyMode(CHashDictionary::KEYS_UTF16);
    const char16_t units[] = u"\u00e9b";
    // Lengths are in bytes in the UTF-16 modes too: 4 bytes are two units, each hashed as one
    // character.
    EXPECT_EQ(d.Hash(units, 4), static_cast<int>((0xE9u * 65599u + 98u) % 31));
    d.SetKeyMode(CHashDictionary::KEYS_UTF16_NO_CASE);
    EXPECT_EQ(d.Hash(units, 4), static_cast<int>((0xC9u * 65599u + 66u) % 31));
}

TEST(HashDictionary, InsertFindAndTags) {
    CHashDictionary d(11, false);
    EXPECT_FALSE(d.IsModified());
    d.Insert("alpha", 5, 1, Value(10));
    EXPECT_TRUE(d.IsModified());
    // Starts as neither the expected value nor null, so the check shows that Find wrote it. A
    // failed Find sets it to null.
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

    // Unlike FindOrInsert, Insert does not stop at an equal key and tag; the new entry hides the
    // older one from Find.
    d.Insert("alpha", 5, 1, Value(40));
    d.Find("alpha", 5, 1, &value);
    EXPECT_EQ(Number(value), 40) << "the newest of equal keys is found";

    // Changes the tag of the entry in place, from 2 to 7, and returns that entry, or null when
    // nothing matches.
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
    // The mode is set before the first insertion because the hash depends on it; entries stored
    // under another mode could lie in other buckets.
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
    // Room for the three units and no terminator, so the reader must go by the returned length.
    char16_t copy[3] = {};
    int length = 0;
    ASSERT_NE(wideNoCase.NextInOrder(nullptr, copy, &length, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(std::u16string(copy, 3), std::u16string(key, 3)) << "the key as inserted";
}

TEST(HashDictionary, KeysAreCopiedAsCStrings) {
    CHashDictionary d(1, false); // one bucket: every key meets every other
    d.Insert("ab\0x", 4, 0, Value(1));
    EXPECT_TRUE(d.Find("ab\0y", 4, 0, nullptr)) << "bytes after a zero byte do not take part in the comparison";
    // Filled with ones so that the zeros written by the padding can be told from bytes left
    // untouched.
    char key[4] = {1, 1, 1, 1};
    d.NextInOrder(nullptr, key, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(key, 4), std::string("ab\0\0", 4)) << "strncpy pads with zeros";
}

TEST(HashDictionary, InsertionOrderAndRemoval) {
    CHashDictionary d(11, false);
    d.Insert("one", 3, 0, Value(1));
    d.Insert("two", 3, 0, Value(2));
    d.Insert("three", 5, 0, Value(3));
    // The last argument keeps the entry out of the insertion order; Find and NthEntry still reach
    // it.
    d.Insert("hidden", 6, 0, Value(4), true);
    d.SetValue("set", 3, 0, Value(5));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(d.Find("set", 3, 0, nullptr)) << "SetValue inserts outside the order";

    int visited = 0;
    bool sawSet = false;
    char key[16];
    int length = 0;
    // The walk starts with 0, passes each returned number back in and ends when 0 comes back.
    for (int n = d.NthEntry(0, 0, key, &length, nullptr, nullptr); n;
         n = d.NthEntry(n, 0, key, &length, nullptr, nullptr)) {
        ++visited;
        sawSet |= std::string(key, length) == "set";
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(sawSet) << "NthEntry visits every entry";

    // Cleared first, so that the flag seen below was set by Remove and not by the insertions.
    d.SetModified(false);
    // "three" is the last entry of the order, so its predecessor must become the new end.
    // Otherwise "four" would be linked behind a removed entry.
    EXPECT_TRUE(d.Remove("three", 5, 0));
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two"}));
    d.Insert("four", 4, 0, Value(4));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"one", "two", "four"})) << "the predecessor became the last";
    // "one" is the first of the order, so the start has to move on to "two".
    EXPECT_TRUE(d.Remove("one", 3, 0));
    EXPECT_TRUE(d.Remove("hidden", 6, CHashDictionary::TAG_ANY));
    EXPECT_TRUE(d.Remove("set", 3, 0));
    EXPECT_FALSE(d.Remove("set", 3, 0));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"two", "four"}));

    CHashDictionary single(11, false);
    single.Insert("only", 4, 0, nullptr);
    // Removing the sole entry must reset both ends of the order; a stale end would lose "again" or
    // link it to freed memory.
    EXPECT_TRUE(single.Remove("only", 4, 0));
    EXPECT_EQ(single.NextInOrder(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << "first is null";
    single.Insert("again", 5, 0, nullptr);
    EXPECT_EQ(OrderOf(single), (std::vector<std::string>{"again"})) << "and last was null too";
}

TEST(HashDictionary, NthEntryNumbersInBucketOrderAndFiltersTags) {
    CHashDictionary d(67, false);
    // "a" hashes to 97 % 67 = 30, "b" to 31, and the byte 30 to 30.
    d.Insert("b", 1, 5, Value(2));
    // The order of insertion is b, a, 0x1e with values 2, 1, 3, but the numbering gives 3, 1, 2:
    // bucket 30 comes before 31, and within a bucket the newest entry leads.
    d.Insert("a", 1, 6, Value(1));
    d.Insert("\x1e", 1, 5, Value(3)); // 30 % 67 = 30: the bucket of "a", newer
    char key[4];
    int length = 0;
    int32_t tag = 0;
    void* value = nullptr;
    // A tag of 0 filters nothing here: this walk returns entries of tags 5 and 6.
    EXPECT_EQ(d.NthEntry(0, 0, key, &length, &tag, &value), 1);
    EXPECT_EQ(Number(value), 3) << "bucket 30 first, newest first";
    EXPECT_EQ(d.NthEntry(1, 0, key, &length, &tag, &value), 2);
    EXPECT_EQ(Number(value), 1);
    EXPECT_EQ(d.NthEntry(2, 0, key, &length, &tag, &value), 3);
    EXPECT_EQ(Number(value), 2);
    EXPECT_EQ(d.NthEntry(3, 0, key, &length, &tag, &value), 0);
    // Numbers count the entries of other tags too: after entry 1 the search passes entry 2 of tag
    // 6 and answers 3, not 2.
    EXPECT_EQ(d.NthEntry(1, 5, key, &length, &tag, &value), 3) << "the next entry of tag 5";
    EXPECT_EQ(tag, 5);
}

TEST(HashDictionary, AWalkByNthEntryIsLinearAndFollowsChanges) {
    // 40,000 entries over 31 buckets: counting again from the first bucket at every step takes 800 million steps.
    constexpr int kEntries = 40000;
    CHashDictionary d(31, false);
    for (int index = 0; index < kEntries; ++index) {
        const std::string key = std::to_string(index);
        // The tag is the parity of the number, which lets a search for tag 1 below ask for odd
        // values.
        d.Insert(key.data(), static_cast<int>(key.size()), index % 2, Value(index));
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<intptr_t> order;
    void* value = nullptr;
    for (int n = d.NthEntry(0, 0, nullptr, nullptr, nullptr, &value); n;
         n = d.NthEntry(n, 0, nullptr, nullptr, nullptr, &value))
        order.push_back(Number(value));
    // Holds only if the dictionary continues from where the last call stopped. The remembered
    // place must then be dropped or corrected when entries go, which the rest of the test checks.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(order.size(), static_cast<size_t>(kEntries));

    // Asked again from an earlier position, and with a tag, the answers are those of a count from the start.
    EXPECT_EQ(d.NthEntry(2, 0, nullptr, nullptr, nullptr, &value), 3);
    // Entry numbers start at 1 and the vector at 0, so entry 3 is order[2].
    EXPECT_EQ(Number(value), order[2]);
    // The first candidate after entry 10 is entry 11, which is order[10]; it is the answer if its
    // value is odd, otherwise entry 12 is.
    const int odd = order[10] % 2 ? 11 : 12;
    EXPECT_EQ(d.NthEntry(10, 1, nullptr, nullptr, nullptr, &value), odd);
    EXPECT_EQ(Number(value), order[odd - 1]);

    // After the entry where a walk stands and one before it go, the walk goes on in the new numbering.
    EXPECT_EQ(d.NthEntry(4, 0, nullptr, nullptr, nullptr, &value), 5);
    for (const int gone : {order[4], order[1]}) {
        const std::string key = std::to_string(gone);
        // The tag differs with the parity of the key, so TAG_ANY is used to match either.
        ASSERT_TRUE(d.Remove(key.data(), static_cast<int>(key.size()), CHashDictionary::TAG_ANY));
    }
    EXPECT_EQ(d.NthEntry(4, 0, nullptr, nullptr, nullptr, &value), 5);
    // Without order[1] and order[4] the entries run order[0], [2], [3], [5], [6], so the fifth is
    // order[6]. A remembered place not adjusted for the removals would give another entry or
    // follow a freed one.
    EXPECT_EQ(Number(value), order[6]);
    d.Clear();
    // An earlier position in an emptied dictionary answers 0, the end of the walk.
    EXPECT_EQ(d.NthEntry(5, 0, nullptr, nullptr, nullptr, &value), 0);
}

TEST(HashDictionary, OwnedValuesAreFreed) {
    // With true the dictionary releases the values itself, so each is a malloc block of its own
    // and the test frees none. Replacing, removing and clearing are each covered, and the block of
    // "d" is left to the destructor.
    CHashDictionary d(31, true);
    d.Insert("a", 1, 0, std::malloc(8));
    d.SetValue("a", 1, 0, std::malloc(8)); // frees the first block
    // There is no "b" yet, so SetValue inserts it outside the insertion order; Clear has to reach
    // such entries as well.
    d.SetValue("b", 1, 0, std::malloc(8));
    d.Insert("c", 1, 0, std::malloc(8));
    EXPECT_TRUE(d.Remove("c", 1, 0));
    d.Clear(); // the rest; the sanitizer build reports any leak
    EXPECT_FALSE(d.Find("a", 1, 0, nullptr));
    d.Insert("d", 1, 0, std::malloc(8));
    EXPECT_EQ(OrderOf(d), (std::vector<std::string>{"d"})) << "usable after Clear";
}
