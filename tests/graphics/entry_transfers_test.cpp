/*
 * Checks how an entry's references move between its slots, and when text that names an alias gets
 * the existing entry or a new one. The store's slot mode is the shared state: it sets the slot and
 * record that later calls work under, so each test sets it just before the call it checks. Aliases
 * are handed out in order, so the expected "3" depends on a store where just one picture, holding
 * 1 and 2, came before.
 */
#include "store_fixture.h"

#include "graphics/frames/graphic_ref.h"

#include <memory>
#include <string>

namespace {

// A picture stored for RECORD_A under aliases 1 (its file) and 2, in the slots given besides the stored one.
class EntryTransfersTest : public StoreFixture {
protected:
    // Leaves the slot mode at none with no record, so a caller that needs a mode or record must
    // set it after this call.
    int Stored(std::initializer_list<int> slots = {}) {
        WriteFile("doc/a.png");
        m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
        const int handle = m_store->AddFilePair("a.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
        // The extra slots are copies of the stored reference, so this has to follow the add that
        // fills that slot.
        for (const int slot : slots)
            m_store->GetEntry(handle)->CopySlot(GRAPHIC_SLOT_STORED, slot);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
        return handle;
    }
    // The length is passed along because the buffer's data is not taken to end in a null.
    std::string Text(const CByteBuffer& buffer) const {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
};

TEST_F(EntryTransfersTest, AReferenceMadeUnderModeFiveIsPendingUntilCommitted) {
    WriteFile("doc/a.png");
    m_store->SetSlotMode(GRAPHIC_SLOT_PENDING, RECORD_A);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile("a.png", false, false));
    const CGraphicEntry* entry = m_store->GetEntry(reference.GetHandle());
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_PENDING), nullptr);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    // Commit moves the reference, not copies it: the live slot fills and the pending one empties.
    reference.Commit();
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_PENDING), nullptr);
    // Set aside for a replacement, and given back.
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    // What SetAside does depends on the mode: under none it moves live back to pending, and under
    // the set-aside mode further down it lets the reference go.
    reference.SetAside();
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_PENDING), nullptr);
    reference.Commit();
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    // While records are set aside the frame's reference is dropped, and its entry with it.
    const int handle = reference.GetHandle();
    // The handle was saved first because SetAside zeroes the reference's own, and the lookup below
    // needs the old number.
    m_store->SetSlotMode(GRAPHICS_MODE_SET_ASIDE, nullptr);
    reference.SetAside();
    EXPECT_EQ(reference.GetHandle(), 0);
    EXPECT_EQ(m_store->GetEntry(handle), nullptr);
}

TEST_F(EntryTransfersTest, AnAliasReusesItsEntryOnlyWithinOneFramesText) {
    // The low half of the word is the slot to fill and the high half the slot read from: 0x10002
    // goes from stored (1) to typeset (2), 0x60005 from set aside (6) to pending (5).
    const struct {
        const char* name;
        uint32_t word;
        const char* record;
        bool reused;
        bool made;
    } cases[] = {
        {"the stored text read into a live frame", 0xFFFF0000, RECORD_A, true, true},
        {"the same read for another record", 0xFFFF0000, RECORD_B, false, true},
        {"the stored text exported for typesetting", 0x10002, RECORD_A, false, true},
        {"a typesetting copy stored again", 0x20001, RECORD_A, true, true},
        {"a set-aside record pending again", 0x60005, RECORD_A, true, true},
        {"a set-aside record read into a live frame", 0x60000, RECORD_A, false, true},
        {"a slot the entry does not hold", 0x40000, RECORD_A, false, false},
    };
    for (const auto& c : cases) {
        // A fresh store for each case restarts the aliases; with a shared one, a new entry would
        // not be "3" after the first case that made one.
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        const int stored = Stored({GRAPHIC_SLOT_TYPESET, GRAPHIC_SLOT_ASIDE});
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, c.record);
        const int handle = m_store->AddByAlias("1", FILE_STATE_RELATIVE, "", 0, c.word);
        EXPECT_EQ(handle != 0, c.made) << c.name;
        // A failed lookup gives 0, which also differs from the stored handle, so this holds for
        // the row that makes nothing.
        EXPECT_EQ(handle == stored, c.reused) << c.name;
        const CGraphicEntry* entry = m_store->GetEntry(handle);
        if (!c.made)
            continue;
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_NE(entry->GetSlot(static_cast<int>(c.word & 0xFFFF)), nullptr) << c.name;
        EXPECT_EQ(entry->record, c.record) << c.name;
        EXPECT_EQ(entry->fileAlias, c.reused ? "1" : "3") << c.name;
        EXPECT_EQ(entry->relativeFlags & 1, 1) << c.name;
    }
    // Runs on the last case's store, where no entry has the alias "Q".
    EXPECT_EQ(m_store->AddByAlias("Q", 0, "", 0, 0xFFFF0000), 0);
}

TEST_F(EntryTransfersTest, ACopiedRecordsFramesNameNewEntriesInTheTargetSlot) {
    const std::string frame = Frame("file_alias \"1\";");
    const struct {
        const char* name;
        uint32_t word;
        bool copyLive;
        int slot;
    } cases[] = {
        {"set aside", GRAPHICS_MODE_SET_ASIDE, false, GRAPHIC_SLOT_ASIDE},
        {"stored", 0x10001, false, GRAPHIC_SLOT_STORED},
        {"any other target is stored", GRAPHIC_SLOT_CLIPBOARD, true, GRAPHIC_SLOT_STORED},
    };
    for (const auto& c : cases) {
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        // Live and pending are filled as well, so the checks below can tell a slot that was kept
        // or copied from one that was never there.
        const int original = Stored({GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_PENDING});
        m_store->SetSlotMode(c.word, nullptr);
        CByteBuffer out;
        ASSERT_TRUE(m_store->CopyRecordReferences(RECORD_A, CByteBuffer(frame.c_str()), out, c.copyLive)) << c.name;
        EXPECT_EQ(Text(out), Frame("file_alias \"3\";")) << c.name;
        EXPECT_EQ(m_store->GetSlotMode(), c.word) << c.name;
        // The mode was set without a record, so the copies belong to none until this call gives
        // them RECORD_B.
        m_store->AttachPendingEntries(RECORD_B);
        const CGraphicEntry* copy = m_store->FindByAlias("3");
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->record, RECORD_B) << c.name;
        EXPECT_NE(copy->GetSlot(c.slot), nullptr) << c.name;
        EXPECT_EQ(copy->GetSlot(GRAPHIC_SLOT_LIVE) != nullptr, c.copyLive) << c.name;
        // The original keeps its slots; a record set aside drops its pending replacement.
        const CGraphicEntry* entry = m_store->GetEntry(original);
        EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr) << c.name;
        // Both sides are truth values: pending must be gone in the set-aside case and still there
        // in the other two.
        EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_PENDING) == nullptr, c.slot == GRAPHIC_SLOT_ASIDE) << c.name;
    }
}

} // namespace
