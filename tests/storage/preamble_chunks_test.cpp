/*
 * Stores a preamble in a working file as typed records, closes and reopens the file, and checks
 * that the slots read back are the ones written. The fixture owns the record store: a test fills a
 * CPreamble, passes it to Write, and gives an empty one to Reopen. Both directions move one chunk
 * at a time through a lambda that calls the preamble. The last test builds its chunk bytes by hand
 * instead and passes them straight to ReadChunk, to see what is kept when the data is bad.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "storage/preamble.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"
#include "storage/typed_record_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A preamble written into a working file as its stream of typed records, and read back after the file is reopened.
class PreambleChunksTest : public RecordFileTest {
protected:
    void SetUp() override {
        RecordFileTest::SetUp();
        ASSERT_TRUE(Open(CRecordFile::KIND_CREATE));
    }
    void TearDown() override {
        m_store.Close();
        RecordFileTest::TearDown();
    }
    // The path is the same for both kinds, so KIND_EXISTING finds the file that SetUp created.
    bool Open(int kind) {
        return m_store.Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, kind, true);
    }
    bool Write(const CPreamble& preamble) {
        // The cursor lives outside the lambda and carries the position from one chunk to the next.
        // Each Write needs a new one, so that its stream begins at the first slot.
        CPreamble::ChunkCursor cursor;
        return WriteTypedStream(m_store, CRecordStore::TYPED_PREAMBLE,
                                [&](CByteBuffer& chunk, int) { return preamble.WriteChunk(chunk, cursor); });
    }
    // The number of chunks read after the file was closed and opened again.
    int Reopen(CPreamble& preamble) {
        m_store.Close();
        EXPECT_TRUE(Open(CRecordFile::KIND_EXISTING));
        return ReadTypedStream(m_store, CRecordStore::TYPED_PREAMBLE,
                               [&](const CByteBuffer& chunk, int index) { return preamble.ReadChunk(chunk, index); });
    }
    int StoredChunks() {
        CByteBuffer chunk;
        int count = 0;
        // Indexes are tried from 0 until one fails, so a chunk left over from a longer stream
        // would be counted as well.
        while (m_store.ReadTyped(chunk, CRecordStore::TYPED_PREAMBLE, count))
            ++count;
        return count;
    }
    static std::string Raw(const CPreamble& preamble, int slot) {
        CCharString text;
        return preamble.GetSlotRawText(slot, text) ? std::string(text.GetString(), text.GetLength()) : "<none>";
    }
    static std::string Pattern(size_t size, int seed) {
        std::string text(size, ' ');
        // Seed 1 gives b, i, p, w, d and so on. As 7 and 26 share no factor, the letters repeat
        // only after 26 places, so lost or shifted bytes are likely to show.
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
        return text;
    }

    CRecordStore m_store;
};

TEST_F(PreambleChunksTest, EverySlotTypeReadsBackAsItWasWritten) {
    CPreamble preamble;
    preamble.SetDefaultClass();
    preamble.SetFlags(0x1C20);
    preamble.SetSecondWord(-5);
    ASSERT_TRUE(preamble.SetSlot(0, "description\0with a NUL", 22, CPreamble::TYPE_RAW));
    ASSERT_TRUE(preamble.SetSlot(1, "", 0, CPreamble::TYPE_RAW));
    ASSERT_TRUE(preamble.SetSlot(2, CByteBuffer("buffer bytes")));
    // For the number types the value itself travels in the length argument, and there is no data
    // pointer.
    ASSERT_TRUE(preamble.SetSlot(8, nullptr, -1234, CPreamble::TYPE_INTEGER));
    ASSERT_TRUE(preamble.SetSlot(20, "maple definitions", 17, CPreamble::TYPE_TEXT));
    ASSERT_TRUE(preamble.SetSlot(28, nullptr, 5000, CPreamble::TYPE_LENGTH));
    const char links[] = "<LINK REL=\"next\" HREF=\"n.htm\"><LINK REL=\"index\" HREF=\"i.htm\">";
    ASSERT_TRUE(preamble.SetSlot(32, CPreambleLinkList::Parse(links, sizeof links)));
    ASSERT_TRUE(Write(preamble));
    EXPECT_EQ(StoredChunks(), 1);

    CPreamble back;
    ASSERT_EQ(Reopen(back), 1);
    EXPECT_FALSE(back.IsDirty());
    EXPECT_EQ(back.GetFlags(), 0x1C20);
    EXPECT_EQ(back.GetSecondWord(), -5);
    EXPECT_EQ(Raw(back, 0), std::string("description\0with a NUL", 22));
    EXPECT_EQ(Raw(back, 1), "");
    // Slot 3 holds the class record, not raw text; the record is checked through GetClassRecord
    // below.
    EXPECT_EQ(Raw(back, 3), "<none>");
    for (int slot = 0; slot < CPreamble::SLOT_COUNT; ++slot) {
        const void* value = nullptr;
        const void* valueBack = nullptr;
        int length = 0;
        int lengthBack = 0;
        int type = 0;
        int typeBack = 0;
        EXPECT_EQ(preamble.GetSlot(slot, value, length, type), back.GetSlot(slot, valueBack, lengthBack, typeBack));
        EXPECT_EQ(typeBack, type) << slot;
        // Slots that hold objects are left out of the length comparison. The contents of the three
        // objects are checked one by one after the loop.
        if (type != CPreamble::TYPE_BYTE_BUFFER && type != CPreamble::TYPE_CLASS_RECORD &&
            type != CPreamble::TYPE_LINK_LIST) {
            EXPECT_EQ(lengthBack, length) << slot;
        }
    }
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(back.GetSlot(2, value, length, type));
    EXPECT_TRUE(static_cast<const CByteBuffer*>(value)->IsEqual(CByteBuffer("buffer bytes")));
    ASSERT_TRUE(back.GetSlot(20, value, length, type));
    EXPECT_EQ(std::string(static_cast<const char*>(value), static_cast<size_t>(length)), "maple definitions");
    ASSERT_NE(back.GetClassRecord(), nullptr);
    EXPECT_STREQ(back.GetClassRecord()->ClassLine().GetString(), "\\documentclass{article}");
    // The bits of both links are joined: 0x20 for next and 0x2 for index give 0x22.
    EXPECT_EQ(back.GetLinkTypes(), 0x22);
    EXPECT_STREQ(back.FindLinkByType(0x2).GetString(), "i.htm");
}

TEST_F(PreambleChunksTest, LongItemsSpanChunksAndReadBackWhole) {
    const std::string description = Pattern(40000, 1);
    std::string linkText;
    // One element is 85 bytes long, so the loop ends at 471 elements and 40035 bytes. Seeding with
    // the size so far gives neighbouring links different HREFs, so an exchange of two would be
    // noticed.
    while (linkText.size() < 40000)
        linkText += "<LINK REL=\"next\" HREF=\"" + Pattern(60, static_cast<int>(linkText.size())) + "\">";
    const std::string packages = "\\usepackage{" + Pattern(40000, 3) + "}";

    for (const char* what : {"description", "links", "class record"}) {
        CPreamble preamble;
        if (std::string(what) == "description") {
            ASSERT_TRUE(
                preamble.SetSlot(0, description.data(), static_cast<int>(description.size()), CPreamble::TYPE_RAW));
        } else if (std::string(what) == "links") {
            ASSERT_TRUE(
                preamble.SetSlot(32, CPreambleLinkList::Parse(linkText.c_str(), static_cast<int>(linkText.size()))));
        } else {
            auto record = std::make_unique<CDocClassRecord>();
            record->ParseClassLine("\\documentclass[11pt]{article}[2001/06/01]", 0);
            record->SetPackageList(packages.c_str());
            ASSERT_TRUE(preamble.SetSlot(3, std::move(record)));
        }
        // A slot after the long one comes through too.
        ASSERT_TRUE(preamble.SetSlot(63, "last", 4, CPreamble::TYPE_RAW));
        ASSERT_TRUE(Write(preamble)) << what;
        // The exact count depends on where WriteChunk ends a chunk. A change to that limit means
        // new numbers here and in the next test.
        EXPECT_EQ(StoredChunks(), 2) << what;

        CPreamble back;
        ASSERT_EQ(Reopen(back), 2) << what;
        EXPECT_EQ(Raw(back, 0), Raw(preamble, 0)) << what;
        EXPECT_EQ(Raw(back, 63), "last") << what;
        // Comparing presence first, with a fatal check, keeps the block below from using a null
        // pointer. In the rounds without links both sides are null.
        ASSERT_EQ(back.GetLinks() != nullptr, preamble.GetLinks() != nullptr) << what;
        if (preamble.GetLinks()) {
            EXPECT_EQ(back.GetLinks()->GetEntries().size(), preamble.GetLinks()->GetEntries().size());
            EXPECT_TRUE(back.GetLinks()->Join() == CCharString(linkText.c_str()));
        }
        ASSERT_EQ(back.GetClassRecord() != nullptr, preamble.GetClassRecord() != nullptr) << what;
        if (preamble.GetClassRecord()) {
            EXPECT_TRUE(back.GetClassRecord()->WritePackageList() == CCharString(packages.c_str()));
            EXPECT_STREQ(back.GetClassRecord()->ClassLine().GetString(), "\\documentclass[11pt]{article}[2001/06/01]");
        }
    }
}

TEST_F(PreambleChunksTest, AShorterStreamLeavesNoOldChunkBehind) {
    CPreamble longer;
    // The pattern string is gone once the statement ends, long before Write runs, so the test
    // relies on SetSlot keeping its own copy.
    for (int slot : {0, 9, 10})
        ASSERT_TRUE(longer.SetSlot(slot, Pattern(25000, slot).data(), 25000, CPreamble::TYPE_RAW));
    ASSERT_TRUE(Write(longer));
    ASSERT_EQ(StoredChunks(), 3);

    CPreamble shorter;
    ASSERT_TRUE(shorter.SetSlot(0, "short", 5, CPreamble::TYPE_RAW));
    ASSERT_TRUE(Write(shorter));
    // Chunks 1 and 2 of the longer stream must be gone. If they stayed, a reader would go on into
    // them and bring slots 9 and 10 back.
    EXPECT_EQ(StoredChunks(), 1);
    CPreamble back;
    ASSERT_EQ(Reopen(back), 1);
    EXPECT_EQ(Raw(back, 0), "short");
    EXPECT_EQ(Raw(back, 9), "<none>");
    EXPECT_EQ(Raw(back, 10), "<none>");
}

// Chunks as an earlier writer left them, and chunks that are not ours.
TEST_F(PreambleChunksTest, ReadingStopsAtASlotOutsideThePreambleAndAtCutData) {
    // Appends one stored item: slot, type and byte count as little-endian 32-bit words, then the
    // data. "kept" takes 12 + 4 = 16 bytes.
    const auto item = [](CByteBuffer& chunk, uint32_t slot, uint32_t type, const std::string& data) {
        unsigned char bytes[4];
        for (const uint32_t value : {slot, type, static_cast<uint32_t>(data.size())}) {
            WriteLe32(value, bytes);
            chunk.Append(bytes, 4);
        }
        chunk.Append(data.data(), static_cast<int>(data.size()));
    };
    CByteBuffer chunk;
    // The first chunk opens with the flags and the second word, here 0x400 and 7. The length 8 is
    // given because the literal contains NULs.
    chunk.Append(std::string("\x00\x04\x00\x00\x07\x00\x00\x00", 8).data(), 8);
    item(chunk, 0, CPreamble::TYPE_RAW, "kept");
    item(chunk, 3, CPreamble::TYPE_CLASS_RECORD, ""); // a record an earlier writer could not store
    item(chunk, 64, CPreamble::TYPE_RAW, "outside");
    // Well formed in itself, but it follows the item for slot 64 and so must not be read.
    item(chunk, 5, CPreamble::TYPE_RAW, "after");
    CPreamble preamble;
    EXPECT_FALSE(preamble.ReadChunk(chunk, 0));
    EXPECT_EQ(preamble.GetFlags(), 0x400);
    EXPECT_EQ(preamble.GetSecondWord(), 7);
    EXPECT_EQ(Raw(preamble, 0), "kept");
    EXPECT_EQ(preamble.GetSlotType(3), CPreamble::TYPE_EMPTY);
    EXPECT_EQ(Raw(preamble, 5), "<none>");

    CByteBuffer cut;
    item(cut, 6, CPreamble::TYPE_RAW, "longer than the chunk");
    // The item still announces 21 bytes while 18 are left. Slot 6 has to stay empty instead of
    // taking the shortened text.
    cut.SetLength(cut.GetLength() - 3);
    EXPECT_FALSE(preamble.ReadChunk(cut, 1));
    EXPECT_EQ(Raw(preamble, 6), "<none>");
    EXPECT_EQ(Raw(preamble, 0), "kept");

    CByteBuffer tooShort("\x01\x02");
    EXPECT_FALSE(preamble.ReadChunk(tooShort, 0));
}

} // namespace
