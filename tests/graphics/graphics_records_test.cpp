/*
 * These tests fix the byte layout in which a CGraphicsStore saves its picture entries and check
 * how it reads them back, whole or damaged. Each one fills the fixture's store through AddFilePair
 * under the stored slot mode, then pulls the records out with WriteAll. The bytes are compared
 * with a hand-built string or fed to a second, empty store. The little-endian helpers build
 * expected bytes without the store's own writer.
 */
#include "foundation/byte_order.h"
#include "store_fixture.h"

#include <string>
#include <vector>

namespace {

using GraphicsRecordsTest = StoreFixture;

// The length comes from the buffer because records hold zero bytes: an alias length of 1 is
// written as 01 00.
std::string Bytes(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Every record the store writes, as the content asks for them.
std::vector<std::string> WriteAll(CGraphicsStore& store) {
    std::vector<std::string> records;
    CByteBuffer buffer;
    // The store decides how many records there are by returning false. Bytes copies each one out
    // before the buffer is used again.
    for (int index = 0; store.WriteChunk(buffer, index, CGraphicsStore::RECORD_VERSION, false); ++index)
        records.push_back(Bytes(buffer));
    return records;
}

// The n-th alias the counter issues.
std::string Base36(int n) {
    std::string text;
    // Digits come lowest first and go in at the front: 36 gives "0", then "1" before it, so "10".
    // Zero gives an empty text.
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
    // The braces list the two characters themselves, so a zero byte stays in the string; 0x8001
    // becomes 01 80.
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(uint32_t value) {
    return Le16(static_cast<uint16_t>(value)) + Le16(static_cast<uint16_t>(value >> 16));
}

TEST_F(GraphicsRecordsTest, AnItemIsLengthAliasesRecordKeyPartsAndEndMark) {
    WriteFile("doc/a.png");
    WriteFile("doc/t.svg");
    // AddFilePair is not passed the record, so the RECORD_A expected in the item comes from this
    // call, which must stand first.
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    m_store->AddFilePair(Path("doc/a.png"), 0x1, Path("doc/t.svg"), 0x8, GRAPHIC_SLOT_STORED, nullptr, nullptr,
                         false);
    const std::vector<std::string> records = WriteAll(*m_store);
    ASSERT_EQ(records.size(), 1u);
    const std::string file = Path("doc/a.png");
    const std::string temp = Path("doc/t.svg");
    // The record key has no length before it, unlike the aliases and paths. The second path's key
    // is the first's with the top bit set, and both flag words carry 0x4 besides the flags passed
    // in.
    const std::string body = Le16(1) + "1" + Le16(1) + "2" + RECORD_A + Le16(0x0001) +
                             Le16(static_cast<uint16_t>(file.size())) + Le32(0x1 | 0x4) + file + Le16(0x8001) +
                             Le16(static_cast<uint16_t>(temp.size())) + Le32(0x8 | 0x4) + temp + Le32(0xFFFFFFFF);
    // The leading length counts its own four bytes, so an item's start plus its length is the next
    // item's start.
    EXPECT_EQ(records[0], Le32(static_cast<uint32_t>(body.size() + 4)) + body);
    EXPECT_FALSE(m_store->IsModified());
}

TEST_F(GraphicsRecordsTest, ItemsFillRecordsOfAtMostTheCapacityWholeAndReadBack) {
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    // Thirty pictures whose items fill more than one record.
    std::string folder = "doc/";
    // Six levels of 201 characters put over 1,200 bytes in each path, so thirty items exceed
    // 36,000 bytes.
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
        // A length that leads past the end also stops the loop, and the equality below then fails.
        while (at + 4 <= records[index].size())
            at += ReadLe32(reinterpret_cast<const unsigned char*>(records[index].data() + at));
        EXPECT_EQ(at, records[index].size());
        EXPECT_TRUE(reread.ReadChunk(Buffer(records[index]), static_cast<int>(index), CGraphicsStore::RECORD_VERSION));
    }
    EXPECT_EQ(reread.GetCount(), 30);
    for (int n = 0; n < 30; ++n) {
        // Each picture takes two aliases, so picture n's file has number 2n + 1: picture 0 has
        // "1", 17 has "Z", 29 has "1N".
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
    // The first item's length is also the offset of the second, which is cut out below as a record
    // of its own.
    const uint32_t first = ReadLe32(reinterpret_cast<const unsigned char*>(good.data()));
    // The two over-long cases must stay last, since the final check picks them by position.
    std::vector<std::string> damaged;
    damaged.push_back(good.substr(0, good.size() - 3));
    // Seven bytes hold just the item length, the alias length and the alias "1".
    damaged.push_back(good.substr(0, 7));
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        damaged.push_back(flipped);
    }
    // An item whose lengths run past its record: the alias length and the path length.
    std::string longAlias = good;
    // Bytes 4 and 5 are the first alias's length, which becomes 0x7F7F, or 32,639.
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
        // Damage is not reported as a failure: the read still returns true, and the intact record
        // after it must load.
        EXPECT_TRUE(reread.ReadChunk(Buffer(bad), 0, CGraphicsStore::RECORD_VERSION));
        EXPECT_TRUE(reread.ReadChunk(Buffer(good.substr(first)), 1, CGraphicsStore::RECORD_VERSION));
        const CGraphicEntry* second = reread.FindByAlias("3");
        ASSERT_NE(second, nullptr) << n;
        EXPECT_EQ(second->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/b.png"));
        // At most two items come from the damaged record and one from the intact one.
        EXPECT_LE(reread.GetCount(), 3);
        // An item whose lengths run past the record is refused with the record's rest.
        if (n + 2 >= damaged.size()) {
            EXPECT_EQ(reread.GetCount(), 1) << n;
        }
    }
}

} // namespace
