/*
 * Exercises a map from alias strings to target strings that ignores case. Looking up an alias
 * gives its target, and looking up a target gives the target itself in its stored spelling. The
 * tests go from one pair, through many pairs with shared targets, to the hash.
 */
#include "foundation/string_pair_map.h"

#include <gtest/gtest.h>
#include <string>

TEST(StringPairMap, MapsAnAliasToItsTargetAndATargetToItself) {
    CStringPairMap map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(map.Insert("Fig1", "a.wmf"));
    // The refused pair leaves nothing behind: fig1 keeps its first target, and b.wmf is not found
    // below even as a target.
    EXPECT_FALSE(map.Insert("FIG1", "b.wmf")) << "the first strings are equal ignoring case";
    ASSERT_NE(map.Lookup("fig1"), nullptr);
    EXPECT_STREQ(map.Lookup("fig1")->GetString(), "a.wmf");
    ASSERT_NE(map.Lookup("A.WMF"), nullptr);
    EXPECT_STREQ(map.Lookup("A.WMF")->GetString(), "a.wmf");
    EXPECT_EQ(map.Lookup("b.wmf"), nullptr);
    EXPECT_FALSE(map.IsEmpty());
}

TEST(StringPairMap, ManyPairsInSortedChains) {
    CStringPairMap map;
    for (int i = 0; i < 200; ++i) {
        const CCharString n = CCharString("alias") + CCharString(std::to_string(i).c_str());
        // The remainder gives 37 targets for 200 aliases, so alias0, alias37 and alias185 all lead
        // to target0. Repeating a target does not make Insert fail; repeating an alias does.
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
    // Since 32 is a multiple of 8, changing case keeps the hash, as lookups that ignore case need.
    // Both sums here are 163, which gives 3.
    EXPECT_EQ(CStringPairMap::Hash("Ab"), CStringPairMap::Hash("aB")) << "case changes a letter by 32";
}
