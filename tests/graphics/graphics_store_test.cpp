#include "graphics/store/graphic_alias.h"
#include "store_fixture.h"

#include <string>
#include <vector>

namespace {

using GraphicsStoreTest = StoreFixture;

TEST(GraphicAliasTest, CounterStepsInBaseThirtySixWithACarryThatLengthens) {
    const struct {
        const char* alias;
        const char* next;
    } cases[] = {{"1", "2"}, {"8", "9"}, {"9", "A"}, {"A", "B"}, {"Y", "Z"}, {"Z", "10"},
                 {"10", "11"}, {"1Z", "20"}, {"ZZ", "100"}, {"y", "z"}, {"z", "10"}};
    for (const auto& c : cases)
        EXPECT_EQ(NextAlias(c.alias), c.next) << c.alias;
}

TEST_F(GraphicsStoreTest, AliasesAreIssuedOneToNineThenLettersThenTwoDigits) {
    std::vector<std::string> issued;
    for (int n = 0; n < 20; ++n) {
        const CGraphicEntry* entry = m_store->GetEntry(m_store->NewEntry(RECORD_A, nullptr, nullptr, false));
        issued.push_back(entry->fileAlias);
        issued.push_back(entry->tempAlias);
    }
    EXPECT_EQ(issued[0], "1");
    EXPECT_EQ(issued[8], "9");
    EXPECT_EQ(issued[9], "A");
    EXPECT_EQ(issued[34], "Z");
    EXPECT_EQ(issued[35], "10");
    EXPECT_EQ(issued[36], "11");
}

TEST_F(GraphicsStoreTest, AnAliasReadRaisesTheCounterAboveIt) {
    m_store->NewEntry(RECORD_A, "1Z", "", false);
    const CGraphicEntry* next = m_store->GetEntry(m_store->NewEntry(RECORD_A, nullptr, "", false));
    EXPECT_EQ(next->fileAlias, "20");
    EXPECT_EQ(m_store->FindByAlias("1Z")->fileAlias, "1Z");
}

TEST_F(GraphicsStoreTest, DroppingAnEntrysLastSlotRemovesIt) {
    WriteFile("doc/a.png");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    const int handle = m_store->AddFilePair("a.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    ASSERT_NE(m_store->GetEntry(handle), nullptr);
    m_store->GetEntry(handle)->CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_LIVE);
    EXPECT_FALSE(m_store->DropReference(handle, GRAPHIC_SLOT_STORED));
    EXPECT_NE(m_store->GetEntry(handle), nullptr);
    EXPECT_TRUE(m_store->DropReference(handle, 0xFFFF0000));
    EXPECT_EQ(m_store->GetEntry(handle), nullptr);
    EXPECT_EQ(m_store->FindByAlias("1"), nullptr);
}

TEST_F(GraphicsStoreTest, ChangesWhileLoadingLeaveTheStoreUnmodified) {
    WriteFile("doc/a.png");
    m_store->SetSlotMode(GRAPHICS_MODE_LOADING, RECORD_A);
    const int handle = m_store->AddFilePair("a.png", 0, "", 0, GRAPHICS_MODE_LOADING, nullptr, nullptr, true);
    m_store->RemoveEntry(handle);
    EXPECT_FALSE(m_store->IsModified());
    m_store->SetSlotMode(GRAPHIC_SLOT_LIVE, RECORD_A);
    m_store->AddFilePair("a.png", 0, "", 0, GRAPHIC_SLOT_LIVE, nullptr, nullptr, false);
    EXPECT_TRUE(m_store->IsModified());
}

TEST_F(GraphicsStoreTest, TheTemporaryExtensionIsOurVectorFormWhenTheSettingGivesNone) {
    EXPECT_EQ(m_store->GetTempExtension(), ".svg");
    std::string path;
    m_store->MakeTempName(path, Path("doc"));
    EXPECT_EQ(path.substr(path.size() - 4), ".svg");
    EXPECT_EQ(path.substr(0, Path("doc/").size()), Path("doc/"));
}

} // namespace
