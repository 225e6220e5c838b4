#include "store_fixture.h"

#include "graphics/frames/graphic_ref.h"

#include <memory>
#include <string>

namespace {

// Frames' references in the live slot: a picture stored for RECORD_A under aliases 1 and 2.
class LiveReferencesTest : public StoreFixture {
protected:
    int Stored() {
        WriteFile("doc/a.png");
        m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
        const int handle = m_store->AddFilePair("a.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD_A);
        return handle;
    }
    std::string Records() {
        CByteBuffer out;
        int resume = 0;
        m_store->WriteRecords(out, resume, CGraphicsStore::RECORD_VERSION, true);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }
    int Entries() const {
        int count = 0;
        for (int handle = m_store->NextHandle(0); handle; handle = m_store->NextHandle(handle))
            ++count;
        return count;
    }
};

TEST_F(LiveReferencesTest, AFrameReadFromItsRecordHoldsTheStoredEntryWithoutChangingTheRecords) {
    const int stored = Stored();
    const std::string records = Records();
    {
        CGraphicRef frame(m_store.get());
        ASSERT_TRUE(frame.SetFile("1", true, false));
        EXPECT_EQ(frame.GetHandle(), stored);
        EXPECT_EQ(frame.GetLocatedFile(false), Path("doc/a.png"));
        EXPECT_NE(m_store->GetEntry(stored)->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
        EXPECT_FALSE(m_store->IsModified());

        // The same paragraph read again while the first frame stands, and a copy of the frame: each takes one
        // more use in an entry of its own, without aliases, so that no alias the records name changes.
        CGraphicRef again(m_store.get());
        ASSERT_TRUE(again.SetFile("1", true, false));
        const CGraphicRef copy = frame.CopyFor(m_store.get());
        for (const CGraphicRef* reference : {static_cast<const CGraphicRef*>(&again), &copy}) {
            ASSERT_NE(reference->GetHandle(), 0);
            EXPECT_NE(reference->GetHandle(), stored);
            const CGraphicEntry* entry = m_store->GetEntry(reference->GetHandle());
            EXPECT_EQ(entry->fileAlias, "");
            EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
            EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
            EXPECT_EQ(reference->GetLocatedFile(false), Path("doc/a.png"));
        }
        EXPECT_EQ(Entries(), 3);
        EXPECT_EQ(Records(), records);
        EXPECT_FALSE(m_store->IsModified());
    }
    // Gone with the frames: the stored entry keeps its stored slot and aliases, the copies' entries go.
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(m_store->GetEntry(stored)->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_EQ(m_store->FindByAlias("1"), m_store->GetEntry(stored));
    EXPECT_EQ(Records(), records);
    EXPECT_FALSE(m_store->IsModified());
    // A new picture takes the next alias: the live references took none.
    WriteFile("doc/b.png");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_B);
    const int next = m_store->AddFilePair("b.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    EXPECT_EQ(m_store->GetEntry(next)->fileAlias, "3");
}

TEST_F(LiveReferencesTest, AFrameWhoseEntryIsSetAsideStillFindsItsPicture) {
    const int stored = Stored();
    m_store->GetEntry(stored)->CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_ASIDE);
    m_store->GetEntry(stored)->ClearSlot(GRAPHIC_SLOT_STORED);
    CGraphicRef frame(m_store.get());
    ASSERT_TRUE(frame.SetFile("1", true, false));
    EXPECT_NE(frame.GetHandle(), stored);
    EXPECT_EQ(frame.GetLocatedFile(false), Path("doc/a.png"));
    EXPECT_NE(m_store->GetEntry(stored)->GetSlot(GRAPHIC_SLOT_ASIDE), nullptr);
}

TEST_F(LiveReferencesTest, ACopyIntoAnotherDocumentTakesTheFilesByWhereTheyLie) {
    Stored();
    CGraphicRef frame(m_store.get());
    ASSERT_TRUE(frame.SetFile("1", true, false));
    auto other = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
    std::filesystem::create_directories(Path("other"));
    other->SetDocumentFolders(Path("other/paper.tex").c_str(), nullptr);
    CGraphicRef copy = frame.CopyFor(other.get());
    ASSERT_NE(copy.GetHandle(), 0);
    EXPECT_EQ(copy.GetLocatedFile(false), Path("doc/a.png"));
    EXPECT_EQ(other->GetEntry(copy.GetHandle())->fileAlias, "");
    // A reference that outlives its document's store holds nothing to drop.
    other.reset();
    EXPECT_EQ(copy.GetLocatedFile(false), "");
    copy.Reset();
}

} // namespace
