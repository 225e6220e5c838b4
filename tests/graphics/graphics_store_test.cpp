#include "store_fixture.h"

#include "foundation/byte_order.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/store/graphic_alias.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/special_scanner.h"
#include "storage/doc_content_fixture.h"
#include "storage/record_ref.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GraphicsStoreTest = StoreFixture;

TEST(GraphicAliasTest, CounterStepsInBaseThirtySixWithACarryThatLengthens) {
    const struct {
        const char* alias;
        const char* next;
    } cases[] = {{"1", "2"},   {"8", "9"},   {"9", "A"},    {"A", "B"}, {"Y", "Z"}, {"Z", "10"},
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

using GraphicRefTest = StoreFixture;

std::string Text(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

TEST_F(GraphicRefTest, FileEntriesAreAliasesInTheRecordsAndWholePathsForTypesetting) {
    // A path of some 4,096 bytes.
    std::string name = "doc";
    while (name.size() < 4000)
        name += "/" + std::string(200, 'd');
    name += "/picture.png";
    WriteFile(name);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile(Path(name), false, false));
    const struct {
        uint32_t word;
        std::string entries;
    } cases[] = {{GRAPHIC_SLOT_STORED, "file_alias \"1\";"},
                 {GRAPHICS_MODE_TYPESETTING, "filename '" + Path(name) + "';"},
                 {GRAPHICS_MODE_CLIPBOARD, "filename '" + Path(name) + "';"}};
    for (const auto& c : cases) {
        m_store->SetSlotMode(c.word, RECORD_A);
        CByteBuffer out;
        reference.WriteFileProperties(out);
        EXPECT_EQ(Text(out), c.entries) << std::hex << c.word;
    }
    EXPECT_NE(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_STORED), nullptr);
    EXPECT_NE(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_TYPESET), nullptr);
    EXPECT_EQ(m_store->GetEntry(reference.GetHandle())->GetSlot(GRAPHIC_SLOT_CLIPBOARD), nullptr);
}

using GraphicsRecordsTest = StoreFixture;

std::string Bytes(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Every record the store writes, as the content asks for them.
std::vector<std::string> WriteAll(CGraphicsStore& store) {
    std::vector<std::string> records;
    CByteBuffer buffer;
    for (int index = 0; store.WriteChunk(buffer, index, CGraphicsStore::RECORD_VERSION, false); ++index)
        records.push_back(Bytes(buffer));
    return records;
}

// The n-th alias the counter issues.
std::string Base36(int n) {
    std::string text;
    for (; n > 0; n /= 36)
        text.insert(text.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36]);
    return text;
}

CByteBuffer Buffer(const std::string& bytes) {
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

std::string Le16(uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(uint32_t value) {
    return Le16(static_cast<uint16_t>(value)) + Le16(static_cast<uint16_t>(value >> 16));
}

TEST_F(GraphicsRecordsTest, AnItemIsLengthAliasesRecordKeyPartsAndEndMark) {
    WriteFile("doc/a.png");
    WriteFile("doc/t.svg");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    m_store->AddFilePair(Path("doc/a.png"), 0x1, Path("doc/t.svg"), 0x8, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    const std::vector<std::string> records = WriteAll(*m_store);
    ASSERT_EQ(records.size(), 1u);
    const std::string file = Path("doc/a.png");
    const std::string temp = Path("doc/t.svg");
    const std::string body = Le16(1) + "1" + Le16(1) + "2" + RECORD_A + Le16(0x0001) +
                             Le16(static_cast<uint16_t>(file.size())) + Le32(0x1 | 0x4) + file + Le16(0x8001) +
                             Le16(static_cast<uint16_t>(temp.size())) + Le32(0x8 | 0x4) + temp + Le32(0xFFFFFFFF);
    EXPECT_EQ(records[0], Le32(static_cast<uint32_t>(body.size() + 4)) + body);
    EXPECT_FALSE(m_store->IsModified());
}

TEST_F(GraphicsRecordsTest, ItemsFillRecordsOfAtMostTheCapacityWholeAndReadBack) {
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    // Thirty pictures whose items fill more than one record.
    std::string folder = "doc/";
    for (int level = 0; level < 6; ++level)
        folder += std::string(200, 'f') + "/";
    for (int n = 0; n < 30; ++n) {
        const std::string name = folder + "p" + std::to_string(n) + ".png";
        WriteFile(name);
        m_store->AddFilePair(Path(name), 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    }
    const std::vector<std::string> records = WriteAll(*m_store);
    ASSERT_GE(records.size(), 2u);
    CGraphicsStore reread(nullptr, nullptr, &Messages(), nullptr);
    reread.SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
    for (size_t index = 0; index < records.size(); ++index) {
        EXPECT_LE(records[index].size(), CGraphicsStore::RECORD_CAPACITY);
        // Items are whole: each record's items add up to its length.
        size_t at = 0;
        while (at + 4 <= records[index].size())
            at += ReadLe32(reinterpret_cast<const unsigned char*>(records[index].data() + at));
        EXPECT_EQ(at, records[index].size());
        EXPECT_TRUE(reread.ReadChunk(Buffer(records[index]), static_cast<int>(index), CGraphicsStore::RECORD_VERSION));
    }
    EXPECT_EQ(reread.GetCount(), 30);
    for (int n = 0; n < 30; ++n) {
        const CGraphicEntry* entry = reread.FindByAlias(Base36(2 * n + 1));
        ASSERT_NE(entry, nullptr) << n;
        EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED)->file, Path(folder + "p" + std::to_string(n) + ".png"));
        EXPECT_EQ(entry->record, RECORD_A);
    }
    EXPECT_FALSE(reread.IsModified());
}

TEST_F(GraphicsRecordsTest, ARecordOfAnOldVersionIsRefused) {
    WriteFile("doc/a.png");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    m_store->AddFilePair(Path("doc/a.png"), 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    const std::vector<std::string> records = WriteAll(*m_store);
    for (const uint32_t version : {0x10000u, 0x8000u}) {
        CGraphicsStore reread(nullptr, nullptr, &Messages(), nullptr);
        EXPECT_FALSE(reread.ReadRecord(Buffer(records[0]), version));
        EXPECT_EQ(reread.GetCount(), 0);
    }
}

// Bad records: each damaged record loses what cannot be trusted and no more; the other records load whole.
TEST_F(GraphicsRecordsTest, TruncatedOrByteFlippedRecordsLeaveTheOtherPicturesIntact) {
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    for (const char* name : {"doc/a.png", "doc/b.png"}) {
        WriteFile(name);
        m_store->AddFilePair(Path(name), 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    }
    const std::string good = WriteAll(*m_store)[0];
    const uint32_t first = ReadLe32(reinterpret_cast<const unsigned char*>(good.data()));
    std::vector<std::string> damaged;
    damaged.push_back(good.substr(0, good.size() - 3));
    damaged.push_back(good.substr(0, 7));
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        damaged.push_back(flipped);
    }
    // An item whose lengths run past its record: the alias length and the path length.
    std::string longAlias = good;
    longAlias[4] = '\x7F';
    longAlias[5] = '\x7F';
    damaged.push_back(longAlias);
    std::string longItem = good;
    longItem.replace(0, 4, Le32(0x7FFFFFFF));
    damaged.push_back(longItem);
    for (size_t n = 0; n < damaged.size(); ++n) {
        const std::string& bad = damaged[n];
        CGraphicsStore reread(nullptr, nullptr, &Messages(), nullptr);
        reread.SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        EXPECT_TRUE(reread.ReadChunk(Buffer(bad), 0, CGraphicsStore::RECORD_VERSION));
        EXPECT_TRUE(reread.ReadChunk(Buffer(good.substr(first)), 1, CGraphicsStore::RECORD_VERSION));
        const CGraphicEntry* second = reread.FindByAlias("3");
        ASSERT_NE(second, nullptr) << n;
        EXPECT_EQ(second->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/b.png"));
        EXPECT_LE(reread.GetCount(), 3);
        // An item whose lengths run past the record is refused with the record's rest.
        if (n + 2 >= damaged.size()) {
            EXPECT_EQ(reread.GetCount(), 1) << n;
        }
    }
}

// A picture stored for RECORD_A under aliases 1 (its file) and 2, in the slots given besides the stored one.
class EntryTransfersTest : public StoreFixture {
protected:
    int Stored(std::initializer_list<int> slots = {}) {
        WriteFile("doc/a.png");
        m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
        const int handle = m_store->AddFilePair("a.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
        for (const int slot : slots)
            m_store->GetEntry(handle)->CopySlot(GRAPHIC_SLOT_STORED, slot);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
        return handle;
    }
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
    reference.Commit();
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_PENDING), nullptr);
    // Set aside for a replacement, and given back.
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    reference.SetAside();
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_PENDING), nullptr);
    reference.Commit();
    EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_LIVE), nullptr);
    // While records are set aside the frame's reference is dropped, and its entry with it.
    const int handle = reference.GetHandle();
    m_store->SetSlotMode(GRAPHICS_MODE_SET_ASIDE, nullptr);
    reference.SetAside();
    EXPECT_EQ(reference.GetHandle(), 0);
    EXPECT_EQ(m_store->GetEntry(handle), nullptr);
}

TEST_F(EntryTransfersTest, AnAliasReusesItsEntryOnlyWithinOneFramesText) {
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
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        const int stored = Stored({GRAPHIC_SLOT_TYPESET, GRAPHIC_SLOT_ASIDE});
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, c.record);
        const int handle = m_store->AddByAlias("1", FILE_STATE_RELATIVE, "", 0, c.word);
        EXPECT_EQ(handle != 0, c.made) << c.name;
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
        const int original = Stored({GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_PENDING});
        m_store->SetSlotMode(c.word, nullptr);
        CByteBuffer out;
        ASSERT_TRUE(m_store->CopyRecordReferences(RECORD_A, CByteBuffer(frame.c_str()), out, c.copyLive)) << c.name;
        EXPECT_EQ(Text(out), Frame("file_alias \"3\";")) << c.name;
        EXPECT_EQ(m_store->GetSlotMode(), c.word) << c.name;
        m_store->AttachPendingEntries(RECORD_B);
        const CGraphicEntry* copy = m_store->FindByAlias("3");
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->record, RECORD_B) << c.name;
        EXPECT_NE(copy->GetSlot(c.slot), nullptr) << c.name;
        EXPECT_EQ(copy->GetSlot(GRAPHIC_SLOT_LIVE) != nullptr, c.copyLive) << c.name;
        // The original keeps its slots; a record set aside drops its pending replacement.
        const CGraphicEntry* entry = m_store->GetEntry(original);
        EXPECT_NE(entry->GetSlot(GRAPHIC_SLOT_STORED), nullptr) << c.name;
        EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_PENDING) == nullptr, c.slot == GRAPHIC_SLOT_ASIDE) << c.name;
    }
}

// A record of another table.
constexpr const char* kAbstractRecord = "ABSTRACT;2;ab;5;0;";

// A frame's picture whose record holds it by alias, as a loaded document keeps it.
class SetAsideEntriesTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteFile("doc/a.png");
        m_named = Rewrite(Frame("filename 'a.png';"), false, GRAPHICS_MODE_LOADING, nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        m_store->AttachPendingEntries(RECORD_A);
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    // The record text of the frame and the text of a paragraph without it.
    static CByteBuffer Text(const std::string& text) { return CByteBuffer(text.c_str()); }
    // The record keys of the graphics records' items, in order.
    std::string WrittenRecords() {
        std::string keys;
        CByteBuffer chunk;
        for (int index = 0; m_store->WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index) {
            const std::string bytes(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
            for (const char* record : {RECORD_A, RECORD_B}) {
                if (bytes.find(record) != std::string::npos)
                    keys += record;
            }
        }
        return keys;
    }
    const CGraphicEntry* Entry() const { return m_store->FindByAlias("1"); }

    std::string m_named;
};

TEST_F(SetAsideEntriesTest, AFrameLeavingItsRecordIsSetAsideAndComesBackUnderItsAlias) {
    ASSERT_NE(m_named.find("file_alias \"1\";"), std::string::npos) << m_named;
    ASSERT_EQ(WrittenRecords(), RECORD_A);
    const struct {
        const char* name;
        const char* record;
        std::string text;
        bool setAside;
        const char* written;
    } steps[] = {
        {"the frame deleted from its paragraph", RECORD_A, "before after", true, ""},
        {"another paragraph written", RECORD_B, "other", true, ""},
        {"the deletion undone", RECORD_A, m_named, false, RECORD_A},
        {"the paragraph deleted whole", RECORD_A, "", true, ""},
        {"the paragraph brought back as another record", RECORD_B, m_named, false, RECORD_B},
        {"the frame moved on by a split", RECORD_A, m_named, false, RECORD_A},
        {"the paragraph it left written", RECORD_B, "after", false, RECORD_A},
        {"a copy in another table's record", kAbstractRecord, m_named, false, RECORD_A},
        {"the frame deleted again", RECORD_A, "", true, ""},
        {"a set-aside frame in another table's record", kAbstractRecord, m_named, true, ""},
    };
    for (const auto& step : steps) {
        m_store->FollowRecordText(step.record, Text(step.text));
        EXPECT_EQ(m_store->HasSetAside(), step.setAside) << step.name;
        EXPECT_EQ(WrittenRecords(), step.written) << step.name;
        ASSERT_NE(Entry(), nullptr) << step.name;
        EXPECT_EQ(Entry()->fileAlias, "1") << step.name;
    }
}

TEST_F(SetAsideEntriesTest, ASaveIntoAnotherFolderDoesNotAskAboutASetAsidePicture) {
    const std::string elsewhere = Path("elsewhere");
    EXPECT_TRUE(m_store->HasPicturesOutside(elsewhere.c_str()));
    m_store->FollowRecordText(RECORD_A, Text("before after"));
    EXPECT_FALSE(m_store->HasPicturesOutside(elsewhere.c_str()));
    EXPECT_FALSE(m_store->NamesFilesTexCannotRead());
}

TEST_F(SetAsideEntriesTest, SetAsidePicturesAreDroppedWithTheirTablesUndoUnlessAParagraphHoldsThemAgain) {
    m_store->FollowRecordText(RECORD_A, Text(""));
    m_store->DropSetAside("ABSTRACT", Text(""));
    EXPECT_TRUE(m_store->HasSetAside());
    // A paragraph not yet written holds the frame again.
    m_store->DropSetAside("MAIN", Text("before " + m_named));
    EXPECT_TRUE(m_store->HasSetAside());
    m_store->DropSetAside(nullptr, Text("before after"));
    EXPECT_FALSE(m_store->HasSetAside());
    EXPECT_EQ(Entry(), nullptr);
    // A text that names the dropped alias finds nothing to bring back.
    m_store->FollowRecordText(RECORD_A, Text(m_named));
    EXPECT_EQ(WrittenRecords(), "");
}

TEST_F(SetAsideEntriesTest, ASetAsidePictureIsStillShownAndExportedByItsAlias) {
    m_store->FollowRecordText(RECORD_A, Text(""));
    EXPECT_NE(Rewrite(m_named, true, GRAPHICS_MODE_TYPESETTING).find("filename 'a.png';"), std::string::npos);
}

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

using FileReplacementTest = StoreFixture;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A frame's stored file and a live frame's file replaced by another: the entry keeps its aliases, the records and
// the saved LaTeX name the new file, and the user's old file stays where it was, as it was, through a save that
// brings the pictures along into another folder.
TEST_F(FileReplacementTest, AReplacedFileKeepsTheAliasAndLeavesTheOldFileAlone) {
    WriteFile("doc/old.png", "old");
    WriteFile("pics/new.png", "new");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    const int stored = m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    ASSERT_TRUE(m_store->ReplaceFile(stored, Path("pics/new.png"), 0, GRAPHIC_SLOT_STORED, false));
    const CGraphicEntry* entry = m_store->GetEntry(stored);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->fileAlias, "1");
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("pics/new.png"));
    EXPECT_EQ(entry->relativeFlags & 1, 0);
    EXPECT_EQ(Rewrite(Frame("file_alias \"1\";"), true, GRAPHICS_MODE_SAVING),
              Frame("filename '" + Path("pics/new.png") + "';"));
    CByteBuffer record;
    ASSERT_TRUE(m_store->WriteChunk(record, 0, CGraphicsStore::RECORD_VERSION, false));
    const std::string bytes(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    EXPECT_NE(bytes.find(Path("pics/new.png")), std::string::npos);
    EXPECT_EQ(bytes.find("old.png"), std::string::npos);

    // A live frame's reference re-pointed through the frame.
    m_store->SetSlotMode(GRAPHICS_MODE_NONE, RECORD_B);
    CGraphicRef reference(m_store.get());
    ASSERT_TRUE(reference.SetFile("old.png", false, false));
    const int live = reference.GetHandle();
    ASSERT_TRUE(reference.SetFile(Path("pics/new.png"), false, false));
    EXPECT_EQ(reference.GetHandle(), live);
    EXPECT_EQ(m_store->GetEntry(live)->GetSlot(GRAPHIC_SLOT_LIVE)->file, Path("pics/new.png"));

    // Saved into another folder with the pictures brought along.
    std::filesystem::create_directories(Path("moved"));
    m_store->SetDocumentFolders(Path("moved/paper.tex").c_str(), Path("doc/paper.tex").c_str());
    m_store->SetPicturesTravel(PICTURES_TRAVEL);
    m_store->SyncForSave();
    EXPECT_EQ(Contents(Path("moved/new.png")), "new");
    EXPECT_EQ(Contents(Path("pics/new.png")), "new");
    EXPECT_EQ(Contents(Path("doc/old.png")), "old");
    EXPECT_FALSE(std::filesystem::exists(Path("moved/old.png")));
}

TEST_F(FileReplacementTest, NothingIsReplacedWithoutAReferenceInTheSlot) {
    WriteFile("doc/old.png", "old");
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    const int stored = m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    EXPECT_FALSE(m_store->ReplaceFile(stored, Path("doc/old.png"), 0, GRAPHIC_SLOT_LIVE, false));
    EXPECT_FALSE(m_store->ReplaceFile(stored + 1, Path("doc/old.png"), 0, GRAPHIC_SLOT_STORED, false));
    EXPECT_FALSE(m_store->ReplaceFile(stored, "", 0, GRAPHIC_SLOT_STORED, false));
    EXPECT_EQ(m_store->GetEntry(stored)->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/old.png"));
}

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

// A document whose front matter ("Abstract") holds a picture frame, read as a loaded document holds it.
class AbstractPicturesTest : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        std::ofstream(Path("pic.png")) << "picture";
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        auto store = std::make_unique<CGraphicsStore>(nullptr, nullptr, nullptr, nullptr);
        m_store = store.get();
        m_store->SetDocumentFolders(Path("doc.tex").c_str(), nullptr);
        m_content->SetGraphicsStore(std::move(store));
        int handle = 0;
        m_abstract = m_content->CreateTableView("Abstract", handle);
        ASSERT_NE(m_abstract, nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        CByteBuffer record = Bytes(TexRecord("", Frame("filename 'pic.png';")));
        m_store->RewriteFramesInText(record, false);
        std::string key;
        ASSERT_TRUE(m_abstract->AppendRecord(record, key));
        m_store->AttachPendingEntries(RecordOf(m_abstract).c_str());
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    static std::string Frame(const std::string& files) {
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files + "}}";
    }
    // The reference text of the table's first record.
    static std::string RecordOf(CRecordTable* table) {
        CRecordRef reference;
        reference.Attach(table);
        return reference.MoveFirst() ? FormatRecordRef(reference) : std::string();
    }
    static std::string FrameOf(CRecordTable* table) {
        const std::string record = Records(table).at(0);
        return record.substr(record.find("\\FRAME"));
    }
    // The graphics records a save writes, as one text.
    std::string GraphicsRecords() {
        std::string bytes;
        CByteBuffer chunk;
        for (int index = 0; m_store->WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index)
            bytes.append(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
        return bytes;
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    CGraphicsStore* m_store = nullptr;
    CRecordTable* m_abstract = nullptr;
};

// An editor of the front matter works on a copy of its table: the copy's frames take entries of their own, which the
// graphics records leave out; copied back, the front matter's frames take new entries bound to its new records, and
// the editor's go with its table.
TEST_F(AbstractPicturesTest, AnEditorsCopyOfTheFrontMatterHasEntriesOfItsOwnAndGivesThemBack) {
    ASSERT_EQ(FrameOf(m_abstract), Frame("file_alias \"1\";"));
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_COPY_ABSTRACT));
    CRecordTable* copy = m_content->GetEditorTable(Editor(1));
    const std::string copied = FrameOf(copy);
    EXPECT_EQ(copied, Frame("file_alias \"3\";"));
    EXPECT_EQ(FrameOf(m_abstract), Frame("file_alias \"1\";"));
    std::string records = GraphicsRecords();
    EXPECT_EQ(Count(records, "Abstract;"), 1u);
    EXPECT_EQ(Count(records, RecordOf(copy)), 0u);

    m_content->WriteDocRecords(0, Editor(1));
    const std::string back = FrameOf(m_abstract);
    EXPECT_EQ(back, Frame("file_alias \"5\";"));
    records = GraphicsRecords();
    EXPECT_EQ(Count(records, RecordOf(m_abstract)), 1u);
    EXPECT_EQ(Count(records, "Abstract;"), 1u);
    EXPECT_EQ(m_store->FindByAlias("1"), nullptr);
    CByteBuffer saved = Bytes(back);
    CGraphicsModeScope saving(*m_store, GRAPHICS_MODE_SAVING);
    m_store->RewriteFramesInText(saved, true);
    EXPECT_EQ(Text(saved), Frame("filename 'pic.png';"));

    ASSERT_TRUE(m_content->DetachEditor(Editor(1), CDocContent::EDITOR_COPY_ABSTRACT));
    EXPECT_EQ(m_store->FindByAlias("3"), nullptr);
    ASSERT_NE(m_store->FindByAlias("5"), nullptr);
}

int FindFrameAndSpecial(const std::string& text, size_t* position = nullptr) {
    CSpecialScanner scanner(text.data(), text.size());
    if (!scanner.FindCommand(CSpecialScanner::FRAME_NAMES))
        return -1;
    const int found = scanner.FindSpecial();
    if (position)
        *position = scanner.GetPosition();
    return found;
}

TEST(SpecialScannerTest, OnlyWholeControlWordsMatch) {
    const struct {
        const char* text;
        int found;
    } cases[] = {
        {"\\FRAMEX{a}{b}{c}{d}{e}{f}{g}{\\special{x}}", -1},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{x}}", CSpecialScanner::FOUND_SPECIAL},
        {"\\FRAME {a}{b}{c}{d}{e}{f}{g}{\\specialx{x}}", CSpecialScanner::FOUND_NONE},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSPS{x}\\FILENAME{p.eps}}", CSpecialScanner::FOUND_GRAPHICS_PS},
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSHP{x}}", CSpecialScanner::FOUND_GRAPHICS_HP},
        // Fewer than eight groups.
        {"\\FRAME{a}{b}{c}{d}{e}{f}{g}", CSpecialScanner::FOUND_NONE},
        // An escaped brace still counts, so the eighth group is the one after it.
        {"\\FRAME{a\\{}}{b}{c}{d}{e}{f}{g}{\\special{x}}", CSpecialScanner::FOUND_SPECIAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFrameAndSpecial(c.text), c.found) << c.text;
}

TEST(SpecialScannerTest, TheBlockRunsThroughTheBraceThatClosesTheFrame) {
    const std::string text = "\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Lu}me\";text 'x{';\\TEXUX{{b}}}} tail";
    CSpecialScanner scanner(text.data(), text.size());
    ASSERT_EQ(scanner.FindCommand(CSpecialScanner::FRAME_NAMES), 1);
    ASSERT_EQ(scanner.FindSpecial(), CSpecialScanner::FOUND_SPECIAL);
    std::string block;
    ASSERT_TRUE(scanner.ExtractGroup(block));
    EXPECT_EQ(block, "{language \"Lu}me\";text 'x{';\\TEXUX{{b}}}}");
    EXPECT_EQ(text.substr(scanner.GetPosition()), " tail");
    // A text that ends inside the block gives none.
    const std::string cut = text.substr(0, text.size() - 8);
    CSpecialScanner short_scanner(cut.data(), cut.size());
    short_scanner.FindCommand(CSpecialScanner::FRAME_NAMES);
    short_scanner.FindSpecial();
    block.clear();
    EXPECT_FALSE(short_scanner.ExtractGroup(block));
}

TEST(SpecialScannerTest, AnOlderPictureCommandGivesItsFileName) {
    const std::string text = "\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\GRAPHICSPS{x}\\FILENAME{pics/p.eps}}";
    CSpecialScanner scanner(text.data(), text.size());
    scanner.FindCommand(CSpecialScanner::FRAME_NAMES);
    ASSERT_EQ(scanner.FindSpecial(), CSpecialScanner::FOUND_GRAPHICS_PS);
    size_t start = 0;
    size_t length = 0;
    size_t command = 0;
    ASSERT_TRUE(scanner.FindFileName(start, length, command));
    EXPECT_EQ(text.substr(start, length), "pics/p.eps");
    EXPECT_EQ(text.substr(command, 9), "\\FILENAME");
}

} // namespace
