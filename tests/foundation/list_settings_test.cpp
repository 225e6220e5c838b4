/*
 * Checks how named lists of strings are saved to the settings store and loaded back. Each list
 * becomes one numbered value, counted from 1, that holds the name and then the items, separated by
 * commas. Saving numbers the lists afresh in name order, so a list's number is no lasting
 * identity. The helpers look at stored values and write them past the code under test, so that
 * each direction is checked by itself.
 */
#include "settings_store_fixture.h"

#include "foundation/list_settings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Section 864 "Lists" with the lists under the key 865 "List".
class ListSettingsTest : public SettingsStoreTest {
protected:
    void SetUp() override {
        SettingsStoreTest::SetUp();
        m_module.SetString(864, "Lists");
        m_module.SetString(865, "List");
        Start();
    }

    // Gives the stored text at user level, or "<absent>" when there is no such value.
    std::string Stored(int index) {
        CCharString name("List");
        CSettingsKey::AppendIndex(name, index);
        return UserValue("Lists", name.GetString()).GetString();
    }
    void Store(int index, const char* text) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(
            m_store->WriteValue(CSettingsKey(864, CSettingsKey::NO_INDEX, 865, index), text, SETTINGS_LEVEL_USER));
    }
    static std::vector<std::string> Items(const CListSettings& lists, const char* name) {
        std::vector<std::string> items;
        const auto found = lists.m_lists.find(name);
        if (found != lists.m_lists.end())
            for (const CCharString& item : found->second)
                items.emplace_back(item.GetString());
        // The result is empty both for an unknown list and for one without items, which is why the
        // test of "bare" asks m_lists.count instead.
        return items;
    }
};

} // namespace

TEST_F(ListSettingsTest, ListsAreStoredInNameOrderWithoutTrailingEmptyItems) {
    CListSettings lists(864, 865);
    lists.m_lists["name"] = {"a", "b", ""};
    lists.m_lists["alpha"] = {"", "x"};
    lists.m_lists["bare"] = {};
    SaveListSettings(lists, *m_store);
    // The empty item before "x" is kept because it holds a position, whereas the one after "b" is
    // dropped.
    EXPECT_EQ(Stored(1), "alpha,,x");
    EXPECT_EQ(Stored(2), "bare");
    EXPECT_EQ(Stored(3), "name,a,b");

    CListSettings loaded(864, 865);
    LoadListSettings(loaded, *m_store);
    EXPECT_EQ(loaded.m_valuesRead, 3);
    EXPECT_EQ(Items(loaded, "name"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Items(loaded, "alpha"), (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(loaded.m_lists.count("bare"), 1u);
}

TEST_F(ListSettingsTest, LoadingKeepsFiveItemsAndSkipsListsWithoutAName) {
    Store(1, "seven,1,2,3,4,5,6,7");
    Store(2, ",orphan");
    Store(3, "twice,old");
    Store(4, "twice,new");
    CListSettings lists(864, 865);
    LoadListSettings(lists, *m_store);
    // m_valuesRead counts stored values, not lists: of the four read, one has no name and two
    // share a name, which leaves two lists.
    EXPECT_EQ(lists.m_valuesRead, 4);
    EXPECT_EQ(Items(lists, "seven"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Items(lists, "twice"), std::vector<std::string>{"new"}) << "a repeated name replaces the items";
    EXPECT_EQ(lists.m_lists.size(), 2u);
}

TEST_F(ListSettingsTest, SavingFewerListsDeletesTheValuesBeyond) {
    Store(1, "a,1");
    Store(2, "b,2");
    Store(3, "c,3");
    CListSettings lists(864, 865);
    LoadListSettings(lists, *m_store);
    // Three values were read and two lists remain, so "c" moves down to number 2 and the old value
    // 3 has to go, or the next load would bring in "c" from it again.
    lists.m_lists.erase("b");
    SaveListSettings(lists, *m_store);
    EXPECT_EQ(Stored(1), "a,1");
    EXPECT_EQ(Stored(2), "c,3");
    EXPECT_EQ(Stored(3), "<absent>");
}
