/*
 * Checks the table of typing substitutions, from stored setting to lookup. A setting value has the
 * form key,kind,fragment; the table loads these from the store, keeps additions, changes and
 * removals pending, and writes them on Commit(true) or drops them on Commit(false). BuildIndex
 * turns the keys into a prefix tree of bytes, which CUniText uses to find a key at the end of
 * typed text. Store and Stored reach the same settings behind the table's back, to prepare values
 * and to see what a commit wrote.
 */
#include "settings_store_fixture.h"

#include "foundation/auto_subst_table.h"
#include "foundation/setting_ids.h"
#include "foundation/uni_text.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CSettingsKey SubstEntryKey(int index) {
    return CSettingsKey(SECTION_AUTO_SUBSTITUTION, CSettingsKey::NO_INDEX, KEY_AUTO_SUBSTITUTION_AUTO_SUBST_ENTRY,
                        index);
}

// The index contains zero bytes, so the length is passed; a plain C string would stop at the first
// one.
std::string IndexBytes(const CAutoSubstTable& table) {
    const CByteBuffer& index = table.GetIndex();
    return std::string(reinterpret_cast<const char*>(index.GetData()), index.GetLength());
}

std::vector<std::string> KeysOf(const CAutoSubstTable& table) {
    std::vector<std::string> keys;
    for (const CCharString& key : table.ListKeys())
        keys.emplace_back(key.GetString());
    return keys;
}

// The table over a settings store that names the section and key of its entries, started as the program starts.
class AutoSubstTableTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_module.SetString(SECTION_AUTO_SUBSTITUTION, "AutoSubstitution");
        m_module.SetString(KEY_AUTO_SUBSTITUTION_AUTO_SUBST_ENTRY, "AutoSubstEntry");
        Start();
    }
    void Store(int index, const std::string& text) {
        ASSERT_TRUE(m_store->WriteValue(SubstEntryKey(index), CCharString(text.c_str()), SETTINGS_LEVEL_USER));
    }
    // The stored values from index 0, "" for an index without one.
    std::vector<std::string> Stored(int count) {
        std::vector<std::string> values;
        for (int index = 0; index < count; ++index) {
            CCharString text;
            // The result is ignored because a missing value leaves the fresh string empty, which
            // is the answer wanted.
            m_store->ReadValue(SubstEntryKey(index), text, SETTINGS_LEVEL_USER);
            values.emplace_back(text.GetString());
        }
        return values;
    }
};

TEST_F(AutoSubstTableTest, LoadingSkipsMalformedValues) {
    // 63 characters is the longest key allowed, so the value below with one more k is skipped.
    const std::string longest(63, 'k');
    // Each value with the key it loads ("" when it is skipped).
    const struct {
        std::string value;
        std::string key;
    } cases[] = {
        {"ab,1,$\\alpha$", "ab"},
        {"nocomma", ""},
        {"cd,1,", ""}, // ends right after the second comma
        {"a b,1,$x$", ""},
        {"a\002b,1,$x$", ""}, // a byte the typing walk would take for a marker
        {"e,1,$x$", ""},
        {longest + "k,1,$x$", ""},
        {longest + ",1,$x$", longest},
        {"gh,x,$x$", ""}, // no kind digit
        {"ef,3,$\\beta$", "ef"},
        {"ab,1,$\\gamma$", ""}, // a second value of a key: the first one counts
        {"", ""},
    };
    std::vector<std::string> loaded;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        Store(i, cases[i].value);
        if (!cases[i].key.empty())
            loaded.push_back(cases[i].key);
    }
    const CAutoSubstTable table(m_store.get());
    // ListKeys answers in sorted order, not in the order of the settings.
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(KeysOf(table), loaded);
    EXPECT_STREQ(table.Lookup("ab", 2), "$\\alpha$");
    EXPECT_STREQ(table.Lookup(longest.data(), 63), "$x$");
    // Other kinds are loaded and listed but never looked up.
    EXPECT_EQ(table.Lookup("ef", 2), nullptr);
    EXPECT_EQ(table.Lookup("cd", 2), nullptr);
    EXPECT_EQ(IndexBytes(table), std::string("\1ab\0\1ef\0\1", 9) + longest + std::string("\0\1\0", 3));
}

// A marker byte gives the depth of the piece after it, a zero ends a key, and the bytes 1 and 0
// close the index. For al and alpha the shared al stands once at depth 1, followed at depth 2 by
// an empty piece for al itself and by pha. Sorting is by byte value, so B2 comes before abcx.
TEST_F(AutoSubstTableTest, TheIndexIsASortedPrefixTree) {
    const struct {
        std::vector<const char*> keys;
        std::string index;
    } cases[] = {
        {{}, std::string("\1\0", 2)},
        {{"ac", "ab"}, std::string("\1a\2b\0\2c\0\1\0", 10)},
        {{"be", "alpha", "al"}, std::string("\1al\2\0\2pha\0\1be\0\1\0", 16)},
        {{"abcx", "abdy", "b1", "B2"}, std::string("\1B2\0\1ab\2cx\0\2dy\0\1b1\0\1\0", 21)},
    };
    for (const auto& c : cases) {
        CAutoSubstTable table(m_store.get());
        // The keys are only pending here; BuildIndex takes them in without a commit.
        for (const char* key : c.keys)
            table.MarkAdded(key, static_cast<int>(std::strlen(key)), "$x$");
        EXPECT_TRUE(table.BuildIndex());
        EXPECT_EQ(IndexBytes(table), c.index) << c.keys.size();
    }
}

TEST_F(AutoSubstTableTest, EveryKeyIsFoundByTheTypingWalk) {
    const std::vector<std::string> keys = {"xy", "xz", "xyz1", "q9", "qr", "Ab", "abc", "zz", "zzzz0", "m1n2"};
    CAutoSubstTable table(m_store.get());
    for (const std::string& key : keys) {
        // A key is left out when a shorter one already added begins it: xyz1 falls to xy and zzzz0
        // to zz, which leaves 8 of the 10. The filter depends on order, as the shorter key has to
        // come first.
        if (!table.HasPrefixOf(key.data(), static_cast<int>(key.size())))
            table.MarkAdded(key.data(), static_cast<int>(key.size()), ("$" + key + "$").c_str());
    }
    ASSERT_TRUE(table.BuildIndex());
    for (const CCharString& key : table.ListKeys()) {
        CUniText text;
        // The leading w makes the walk find the key behind other text, not just as the whole text.
        ASSERT_TRUE(text.FromCharString("w" + key));
        std::unique_ptr<CUniText> prefix;
        const char* entry = nullptr;
        ASSERT_TRUE(text.TakeSubstitution(table, table.GetIndex(), prefix, entry)) << key.GetString();
        EXPECT_EQ("$" + std::string(key.GetString()) + "$", entry);
    }
    // "xyz1" has the prefix "xy"; the rest went in.
    EXPECT_EQ(table.ListKeys().size(), keys.size() - 2);
}

TEST_F(AutoSubstTableTest, KeysNestedBeyondTheMarkersKeepTheOldIndex) {
    CAutoSubstTable table(m_store.get());
    table.MarkAdded("ok", 2, "$x$");
    ASSERT_TRUE(table.BuildIndex());
    const std::string before = IndexBytes(table);
    // "ab", "aab", "aaab", ...: every key one level deeper than the one before.
    for (int depth = 1; depth <= 60; ++depth) {
        // The longest key has 61 characters, within the limit of 63, so it is the depth of nesting
        // that makes BuildIndex fail. A failed build leaves the earlier bytes as they were.
        const std::string key = std::string(static_cast<size_t>(depth), 'a') + "b";
        table.MarkAdded(key.data(), static_cast<int>(key.size()), "$x$");
    }
    EXPECT_FALSE(table.BuildIndex());
    EXPECT_EQ(IndexBytes(table), before);
}

// Only a shorter key counts as a prefix: al begins alpha, but is not reported for al itself or for
// the shorter a. Keys still pending are seen too.
TEST_F(AutoSubstTableTest, KeyAndFragmentRules) {
    CAutoSubstTable table(m_store.get());
    table.MarkAdded("al", 2, "$\\aleph$");
    EXPECT_TRUE(table.HasPrefixOf("alpha", 5));
    EXPECT_FALSE(table.HasPrefixOf("al", 2));
    EXPECT_FALSE(table.HasPrefixOf("a", 1));
    EXPECT_FALSE(table.HasPrefixOf("be", 2));

    // A key has 2 to 63 ASCII letters or digits, so bytes above 127 are refused even where a code
    // page makes them letters.
    const struct {
        const char* key;
        bool valid;
    } keys[] = {{"ab", true}, {"A9", true}, {"a", false}, {"a b", false}, {"a_b", false}, {"\xe9t\xe9", false}};
    for (const auto& c : keys)
        EXPECT_EQ(CAutoSubstTable::IsValidKey(c.key, static_cast<int>(std::strlen(c.key))), c.valid) << c.key;
    EXPECT_TRUE(CAutoSubstTable::IsValidKey(std::string(63, 'z').data(), 63));
    EXPECT_FALSE(CAutoSubstTable::IsValidKey(std::string(64, 'z').data(), 64));

    using Check = CAutoSubstTable::FragmentCheck;
    // The dollar signs count towards the length: 227 + 2 = 229 bytes pass and 230 are too long. An
    // escaped dollar does not close the string, so $a\$ is still open at its end.
    const struct {
        std::string fragment;
        Check check;
    } fragments[] = {
        {"$" + std::string(227, 'x') + "$", Check::OK},
        {"$" + std::string(228, 'x') + "$", Check::TOO_LONG},
        {"$a$ $b$", Check::NOT_ONE_MATH_STRING},
        {"$a\\$b$", Check::OK},
        {"$a\\$", Check::NOT_ONE_MATH_STRING},
        {"$a$b", Check::NOT_ONE_MATH_STRING},
        {"a", Check::NOT_ONE_MATH_STRING},
        {"$", Check::NOT_ONE_MATH_STRING},
        {"$\\alpha+\\beta$", Check::OK},
    };
    for (const auto& c : fragments)
        EXPECT_EQ(CAutoSubstTable::CheckFragment(CCharString(c.fragment.c_str())), c.check) << c.fragment;
}

TEST_F(AutoSubstTableTest, CommitWritesAtOnceAndReusesFreedSlots) {
    Store(0, "ab,1,$a$");
    Store(1, "cd,1,$c$");
    Store(2, "ef,3,$e$");
    {
        CAutoSubstTable table(m_store.get());
        table.MarkRemoved("ab", 2);
        // Removal waits for the commit: the stored entry still answers.
        EXPECT_STREQ(table.Lookup("ab", 2), "$a$");
        table.MarkChanged("cd", 2, "$C$");
        EXPECT_STREQ(table.Lookup("cd", 2), "$C$");
        // The stored ef has kind 3, which Lookup passes over. Changing it writes kind 1, so the
        // lookup after the commit finds it.
        table.MarkChanged("ef", 2, "$E$");
        EXPECT_TRUE(table.Commit(true));
        // Removal leaves an empty value at index 0, and the other entries keep their places.
        EXPECT_EQ(Stored(4), (std::vector<std::string>{"", "cd,1,$C$", "ef,1,$E$", ""}));
        EXPECT_EQ(table.Lookup("ab", 2), nullptr);
        EXPECT_STREQ(table.Lookup("ef", 2), "$E$");
        EXPECT_EQ(KeysOf(table), (std::vector<std::string>{"cd", "ef"}));
        EXPECT_EQ(IndexBytes(table), std::string("\1cd\0\1ef\0\1\0", 10));

        // The freed slot is the next one written, then the one past the last.
        table.MarkAdded("gh", 2, "$g$");
        // Changing a key not yet written keeps it added.
        table.MarkChanged("gh", 2, "$G$");
        table.MarkAdded("ij", 2, "$i$");
        EXPECT_TRUE(table.Commit(true));
        EXPECT_EQ(Stored(4), (std::vector<std::string>{"gh,1,$G$", "cd,1,$C$", "ef,1,$E$", "ij,1,$i$"}));

        // Without writing, the pending edits go.
        table.MarkAdded("kl", 2, "$k$");
        table.MarkRemoved("cd", 2);
        table.MarkChanged("ij", 2, "$I$");
        EXPECT_TRUE(table.Commit(false));
        EXPECT_EQ(table.Lookup("kl", 2), nullptr);
        EXPECT_STREQ(table.Lookup("cd", 2), "$C$");
        EXPECT_STREQ(table.Lookup("ij", 2), "$i$");
        EXPECT_EQ(Stored(5)[4], "");
    }
    // The next start of the program reads the entries written.
    Start();
    const CAutoSubstTable table(m_store.get());
    EXPECT_EQ(KeysOf(table), (std::vector<std::string>{"cd", "ef", "gh", "ij"}));
    EXPECT_STREQ(table.Lookup("gh", 2), "$G$");
}

// The search reads the store at each call, not the loaded keys: ab is found at 2 although its
// value has no commas and would not load. The whole key must match, so ab does not stop at abc in
// index 0. A key that is not found gets the first index whose stored value is empty, here 1.
TEST_F(AutoSubstTableTest, SettingIndexOfAKey) {
    Store(0, "abc,1,$x$");
    Store(1, "");
    Store(2, "ab");
    Store(3, "");
    Store(5, "abd,1,$y$");
    const struct {
        const char* key;
        bool found;
        int index;
    } cases[] = {{"abc", true, 0}, {"ab", true, 2}, {"abd", true, 5}, {"a", false, 1}, {"zz", false, 1}};
    const CAutoSubstTable table(m_store.get());
    for (const auto& c : cases) {
        int index = -1;
        EXPECT_EQ(table.FindSettingIndex(c.key, static_cast<int>(std::strlen(c.key)), index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
    Store(1, "x1,1,$x$");
    Store(3, "x3,1,$x$");
    int index = -1;
    EXPECT_FALSE(table.FindSettingIndex("zz", 2, index));
    // With 1 and 3 filled no empty value is left. Index 4 was never written and is passed over, so
    // the answer is one past the last entry, 5 + 1 = 6.
    EXPECT_EQ(index, 6);
}

} // namespace
