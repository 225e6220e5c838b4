#include "store_fixture.h"

#include "graphics/frames/graphic_ref.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A record of an editor's scratch table.
constexpr const char* kScratchRecord = "SCRATCH;2;ab;5;0;";

// The content's answers about records, as a test sets them.
class RecordAnswers : public CGraphicsRecordQueries {
public:
    bool RecordIsLive(const char* record) override { return live.count(record) > 0; }
    bool RecordIsSuppressed(const char* record) override { return suppressed.count(record) > 0; }
    bool RecordIsMarked(const char* record) override { return deleted.count(record) > 0; }
    bool ReadRecordText(const char* record, CByteBuffer& text) override {
        const auto found = texts.find(record);
        if (found == texts.end())
            return false;
        text = CByteBuffer(found->second.c_str());
        return true;
    }
    void CommitRecord(const char* record) override { committed.push_back(record); }

    std::map<std::string, std::string> texts;
    std::set<std::string> live;
    std::set<std::string> suppressed;
    std::set<std::string> deleted;
    std::vector<std::string> committed;
};

// A document whose record A holds one picture frame, loaded from its records, and whose content answers about its
// records.
class FrameCopiesTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteFile("doc/a.png");
        Load();
    }
    // A new store that reads the document, with the content's answers as they start.
    void Load() {
        m_records = RecordAnswers();
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        m_store->SetRecordQueries(&m_records);
        m_frame = Rewrite(Frame("filename 'a.png';"), false, GRAPHICS_MODE_LOADING, nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        m_store->AttachPendingEntries(RECORD_A);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
        m_records.texts[RECORD_A] = m_frame;
    }
    // Writes the record's text as the content does: the text as the store gives it back is what the record holds.
    std::string Write(const char* record, const std::string& text) {
        CByteBuffer buffer(text.c_str());
        m_store->TakeOwnAliases(record, buffer);
        const std::string written(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        m_store->FollowRecordText(record, buffer);
        m_records.texts[record] = written;
        return written;
    }
    // The records the graphics records name, each as often as it holds an item.
    std::string ItemRecords() {
        std::string keys;
        CByteBuffer chunk;
        for (int index = 0; m_store->WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index) {
            const std::string bytes(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
            for (const char* record : {RECORD_A, RECORD_B}) {
                for (size_t at = bytes.find(record); at != std::string::npos; at = bytes.find(record, at + 1))
                    keys += record[8];
            }
        }
        return keys;
    }

    RecordAnswers m_records;
    std::string m_frame;
};

// A frame copied into another paragraph names the first frame's alias in memory; written, it takes a copy of the
// entry under its own aliases, the same each time it is written; deleting either frame keeps the other's picture.
TEST_F(FrameCopiesTest, ACopiedFrameTakesAnEntryOfItsOwnWhenItsParagraphIsWritten) {
    ASSERT_EQ(m_frame, Frame("file_alias \"1\";"));
    const std::string copied = Write(RECORD_B, "copy " + m_frame);
    EXPECT_EQ(copied, "copy " + Frame("file_alias \"3\";"));
    EXPECT_EQ(ItemRecords(), "bc");
    // Written again from the frame as it stands in memory: the same copy, no new entry.
    EXPECT_EQ(Write(RECORD_B, "copy " + m_frame + " more"), "copy " + Frame("file_alias \"3\";") + " more");
    EXPECT_EQ(m_store->FindByAlias("5"), nullptr);
    EXPECT_EQ(Write(RECORD_A, m_frame), m_frame);
    EXPECT_EQ(ItemRecords(), "bc");

    // The first frame deleted: the copy keeps its picture, in the records and in the saved file.
    Write(RECORD_A, "");
    EXPECT_EQ(ItemRecords(), "c");
    EXPECT_EQ(Rewrite(copied, true, GRAPHICS_MODE_SAVING), "copy " + Frame("filename 'a.png';"));
    // The deletion undone: each frame has its entry again.
    Write(RECORD_A, m_frame);
    EXPECT_EQ(ItemRecords(), "bc");
    // The copy deleted: the first frame keeps its picture.
    Write(RECORD_B, "copy");
    EXPECT_EQ(ItemRecords(), "b");
    EXPECT_EQ(Rewrite(m_frame, true, GRAPHICS_MODE_SAVING), Frame("filename 'a.png';"));
    // The copy's deletion undone: its record holds its own alias again.
    Write(RECORD_B, copied);
    EXPECT_EQ(ItemRecords(), "bc");
}

// Of two frames of one paragraph that name one alias, the second is the copy.
TEST_F(FrameCopiesTest, TheSecondOfTwoFramesOfOneParagraphIsTheCopy) {
    EXPECT_EQ(Write(RECORD_A, m_frame + m_frame), m_frame + Frame("file_alias \"3\";"));
    EXPECT_EQ(ItemRecords(), "bb");
    EXPECT_EQ(Write(RECORD_A, m_frame + m_frame), m_frame + Frame("file_alias \"3\";"));
    EXPECT_EQ(ItemRecords(), "bb");
    // The first deleted in memory: the one left names the entry it names.
    EXPECT_EQ(Write(RECORD_A, "x " + m_frame), "x " + m_frame);
    EXPECT_EQ(ItemRecords(), "b");
    EXPECT_EQ(Rewrite(m_frame, true, GRAPHICS_MODE_SAVING), Frame("filename 'a.png';"));
}

// A frame that moved to another paragraph (a split) takes its entry along, and a scratch copy of a paragraph takes
// no entry: neither renames anything.
TEST_F(FrameCopiesTest, AMovedFrameAndAScratchCopyKeepTheFramesAlias) {
    m_records.suppressed.insert(kScratchRecord);
    EXPECT_EQ(Write(kScratchRecord, m_frame), m_frame);
    EXPECT_EQ(m_store->FindByAlias("1")->record, RECORD_A);
    // The paragraph the frame left is written later: its text as the document holds it now has no frame.
    m_records.texts[RECORD_A] = "before";
    EXPECT_EQ(Write(RECORD_B, m_frame), m_frame);
    EXPECT_EQ(m_store->FindByAlias("1")->record, RECORD_B);
    EXPECT_EQ(Write(RECORD_A, "before"), "before");
    EXPECT_EQ(ItemRecords(), "c");
}

// A record that leaves the document for good takes its stored references along; a deleted record its set-aside ones
// too. Entries that keep a reference forget the record.
TEST_F(FrameCopiesTest, AReleasedRecordDropsItsStoredAndForADeletedRecordItsSetAsideReferences) {
    const struct {
        const char* name;
        bool deleted;
        bool setAside;
        int kept;
    } cases[] = {
        {"a record of a dropped table", false, false, 0},
        {"a deleted record, its frame set aside", true, true, 0},
        {"a record that still exists with a frame set aside", false, true, 1},
    };
    for (const auto& test : cases) {
        Load();
        if (test.deleted)
            m_records.deleted.insert(RECORD_A);
        if (test.setAside)
            Write(RECORD_A, "");
        EXPECT_EQ(m_store->ReleaseRecord(RECORD_A), test.kept) << test.name;
        const CGraphicEntry* entry = m_store->FindByAlias("1");
        EXPECT_EQ(entry != nullptr, test.kept > 0) << test.name;
        if (entry) {
            EXPECT_TRUE(entry->record.empty()) << test.name;
        }
        EXPECT_EQ(ItemRecords(), "") << test.name;
    }
}

// A live frame's file replaced marks its record changed, so that the document is saved; saving stores the live
// reference of a record that is not loaded, and leaves a scratch copy's picture where it is.
TEST_F(FrameCopiesTest, LiveReferencesFollowTheContentsAnswersWhenSaved) {
    WriteFile("elsewhere/b.png", "b");
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD_B);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile("a.png", false, false));
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, "");
    ASSERT_TRUE(reference.SetFile(Path("elsewhere/b.png"), false, false));
    EXPECT_EQ(m_records.committed, std::vector<std::string>{RECORD_B});
    const CGraphicEntry* entry = m_store->GetEntry(reference.GetHandle());

    m_records.live.insert(RECORD_B);
    m_store->SyncForSave();
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
    m_records.live.clear();
    m_records.suppressed.insert(RECORD_B);
    m_store->SetPicturesTravel(PICTURES_TRAVEL);
    m_store->SyncForSave();
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("doc/b.png")));
    m_records.suppressed.clear();
    m_store->SyncForSave();
    ASSERT_NE(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("elsewhere/b.png"));
}

} // namespace
