/*
 * Checks the preamble in its three forms: the text block with its numbered slots, the CPreamble
 * with typed slots, and the chunks stored in a record file. The first tests import a block, change
 * flags or slots, and export it again to compare. The fixture tests take a preamble through a file
 * that is closed and reopened. The last group covers CDocClassRecord by itself: it takes a class
 * line and a package list apart, writes them back as LaTeX, and serializes the fields. Slots 3, 4
 * and 25 of the block are where that record meets the preamble.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/byte_order.h"
#include "storage/doc_class_record.h"
#include "storage/preamble.h"
#include "storage/preamble_text.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"
#include "storage/typed_record_stream.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string SlotText(const CPreambleText& block, int n) {
    return block.GetText(n) ? std::string(block.GetText(n), static_cast<size_t>(block.GetLength(n))) : "<none>";
}

// The length passed here leaves the terminator out. The link slot 32 is the exception and is
// filled directly in its own test.
void SetBlockText(CPreambleText& block, int n, const std::string& text) {
    block.SetText(n, text.data(), static_cast<int>(text.size()));
}

TEST(PreambleTextTest, ANewBlockCarriesTwoLengthsAndCopiesWithATerminator) {
    CPreambleText block;
    for (int n = 0; n < CPreambleText::SLOT_COUNT; ++n) {
        EXPECT_EQ(block.GetText(n), nullptr) << n;
        // Two slots do not start at zero: 29 holds -1 and 60 holds 32. An import of an untouched
        // block therefore meets these numbers.
        EXPECT_EQ(block.GetLength(n), n == 29 ? -1 : n == 60 ? 32 : 0) << n;
    }
    // Numbers outside the slots, on either side, give null or 0 and do not reach past the arrays.
    EXPECT_EQ(block.GetText(64), nullptr);
    EXPECT_EQ(block.GetLength(-1), 0);
    // Three of the six characters are taken and a terminator is added, so the result can be used
    // as a C string.
    block.SetText(0, "abcdef", 3);
    EXPECT_STREQ(block.GetText(0), "abc");
    // A null text with a length is how the block carries a plain number.
    block.SetText(1, nullptr, 77);
    // Four bytes hold three characters and the terminator, which the length passed to TakeText
    // does not count.
    auto taken = std::make_unique<char[]>(4);
    memcpy(taken.get(), "own", 4);
    // Noted before the move, since the unique_ptr is empty afterwards. The same address coming
    // back shows that TakeText adopts the buffer without copying it.
    const char* address = taken.get();
    block.TakeText(2, std::move(taken), 3);
    EXPECT_EQ(block.GetText(2), address);
    EXPECT_EQ(block.GetLength(2), 3);
    CPreambleText copy;
    copy.Assign(block);
    EXPECT_STREQ(copy.GetText(0), "abc");
    EXPECT_EQ(copy.GetText(1), nullptr);
    EXPECT_EQ(copy.GetLength(1), 77);
    EXPECT_STREQ(copy.GetText(2), "own");
    // Assign makes its own buffer, so the two blocks can be changed or destroyed independently.
    EXPECT_NE(copy.GetText(2), address);
    EXPECT_EQ(copy.GetLength(60), 32);
}

TEST(PreambleTest, ClassLinesFollowTheFlagsWord) {
    CPreambleText block;
    // Slot 16, which carries the flags, is left at 0, and that goes with the older \documentstyle
    // command.
    SetBlockText(block, 3, "\\documentstyle{report}");
    CPreamble preamble;
    preamble.ImportText(block);
    ASSERT_NE(preamble.GetClassRecord(), nullptr);
    EXPECT_EQ(preamble.GetClassRecord()->GetCommand(), CDocClassRecord::COMMAND_STYLE);
    EXPECT_STREQ(preamble.GetClassRecord()->Field(CDocClassRecord::FIELD_OPTIONS).GetString(), "");
    CPreambleText out;
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentstyle{report}");

    // Cleared first, so that the dirty state checked next can only come from SetFlags.
    preamble.ClearDirty();
    preamble.SetFlags(CPreamble::FLAG_DOCUMENTCLASS);
    EXPECT_TRUE(preamble.IsDirty());
    preamble.ExportText(out);
    // Only the command is rewritten. The class name report survives this change and the change
    // back to \documentstyle below.
    EXPECT_EQ(SlotText(out, 3), "\\documentclass{report}");
    // The flags word leaves the preamble as the length of slot 16.
    EXPECT_EQ(out.GetLength(16), CPreamble::FLAG_DOCUMENTCLASS);
    preamble.SetFlags(0);
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentstyle{report}");
}

TEST(PreambleTest, ABlockWithoutClassLineGetsTheDefaultClass) {
    CPreambleText block;
    CPreamble preamble;
    preamble.ImportText(block);
    // The import has added a class that the block did not have, so the preamble counts as changed
    // and wants storing.
    EXPECT_TRUE(preamble.IsDirty());
    EXPECT_EQ(preamble.GetFlags() & CPreamble::FLAG_DOCUMENTCLASS, CPreamble::FLAG_DOCUMENTCLASS);
    CPreambleText out;
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentclass{article}");
    EXPECT_EQ(out.GetLength(16), CPreamble::FLAG_DOCUMENTCLASS);
}

TEST(PreambleTest, ImportThenExportGivesTheBlockBack) {
    CPreambleText block;
    // Plain text slots, with a NUL inside one: raw bytes go back byte for byte.
    const int plain[] = {0, 5, 7, 9, 10, 11, 14, 15, 26, 30, 31, 34, 40, 41, 46, 59, 61, 62, 63};
    // The NUL is built as a one-character string because a literal "\0tail" would be appended as
    // an empty text. Slot 5 becomes "slot 5", NUL, "tail", 11 bytes in all.
    for (const int n : plain)
        SetBlockText(block, n, "slot " + std::to_string(n) + std::string(1, '\0') + "tail");
    // The special option qqaa already stands last in the list, where the class record writes it,
    // so the line can come back unchanged.
    SetBlockText(block, 3, "\\documentclass[12pt,qqaa]{article}[2001/06/01]");
    // The two packages are parted by CR LF with nothing after the last one, the form that
    // WritePackageList produces.
    SetBlockText(block, 4, "\\usepackage{amsmath}\r\n\\usepackage[utf8]{inputenc}");
    SetBlockText(block, 25, "kept with the class");
    for (int n = 19; n <= 23; ++n)
        SetBlockText(block, n, "definitions " + std::to_string(n));
    // From here on the slots carry numbers only. Slots 16 and 24 feed the flags and the second
    // word, the others become typed number slots.
    block.SetText(8, nullptr, 1234);
    block.SetText(16, nullptr, 0x1C20);
    block.SetText(24, nullptr, 99);
    block.SetText(28, nullptr, 5000);
    block.SetText(29, nullptr, 3);
    block.SetText(33, nullptr, -7);
    block.SetText(39, nullptr, 8);
    block.SetText(60, nullptr, 48);

    CPreamble preamble;
    preamble.ImportText(block);
    EXPECT_EQ(preamble.GetFlags(), 0x1C20);
    EXPECT_EQ(preamble.GetSecondWord(), 99);
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(preamble.GetSlot(8, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_INTEGER);
    EXPECT_EQ(length, 1234);
    ASSERT_TRUE(preamble.GetSlot(20, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_TEXT);
    ASSERT_TRUE(preamble.GetSlot(33, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_LENGTH);
    // The sign must survive the way through the block.
    EXPECT_EQ(length, -7);

    CPreambleText out;
    preamble.ExportText(out);
    for (const int n : plain)
        EXPECT_EQ(SlotText(out, n), SlotText(block, n)) << n;
    for (const int n : {3, 4, 25, 19, 20, 21, 22, 23})
        EXPECT_EQ(SlotText(out, n), SlotText(block, n)) << n;
    // The numbers go back as lengths, the bibliography mode among them.
    for (const int n : {8, 16, 24, 28, 29, 33, 39, 60})
        EXPECT_EQ(out.GetLength(n), block.GetLength(n)) << n;
    // A slot that went in as a number gets no text on the way out, and one that was never filled
    // stays null.
    EXPECT_EQ(out.GetText(8), nullptr);
    EXPECT_EQ(out.GetText(1), nullptr);
}

TEST(PreambleTest, LinkElementsGetTheirRelBitsAndHref) {
    struct Case {
        const char* markup;
        int bits;
        const char* href;
    };
    // The bits are the REL words of one element joined: Next gives 0x20 and Index 0x2, together
    // 0x22. Case does not matter, and blanks may stand around the equals sign. REV is not REL, so
    // the last element yields neither bits nor an address.
    const Case cases[] = {
        {"<LINK REL=\"Next Index\" HREF=\"a.htm\">", 0x22, "a.htm"},
        {"<link rel=\"first last top origin made\" href=\"b.htm\">", 0x8 | 0x10 | 0x400 | 0x800000, "b.htm"},
        {"<LINK HREF = \"c.htm\" REL = \"Contents Glossary\">", 0x1 | 0x8000, "c.htm"},
        // Words are compared whole; an attribute name must be followed by a blank or "=".
        {"<LINK RELX=\"next\" REL=\"nextpage indexes\" HREFX=\"x\" HREF=\"d.htm\">", 0, "d.htm"},
        {"<LINK REV=\"made\">", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPreambleLinkList::RelTypeBits(CCharString(c.markup)), c.bits) << c.markup;
        EXPECT_STREQ(CPreambleLinkList::HrefValue(CCharString(c.markup)).GetString(), c.href) << c.markup;
    }

    const std::string links = "<LINK REL=\"Previous\" HREF=\"p.htm\">\r\n<link REL=\"Next Index\" HREF=\"a.htm\">";
    // The two elements are parted by CR LF, which must come back on export although the parser
    // turns them into two entries.
    CPreambleText block;
    // The filter's length counts the terminator.
    block.SetText(32, links.c_str(), static_cast<int>(links.size()) + 1);
    CPreamble preamble;
    preamble.ImportText(block);
    ASSERT_NE(preamble.GetLinks(), nullptr);
    ASSERT_EQ(preamble.GetLinks()->GetEntries().size(), 2u);
    // Previous gives 0x40 and the second link 0x20 and 0x2, so the preamble as a whole reports
    // 0x62.
    EXPECT_EQ(preamble.GetLinkTypes(), 0x62);
    EXPECT_STREQ(preamble.FindLinkByType(0x20).GetString(), "a.htm");
    EXPECT_STREQ(preamble.FindLinkByType(0x40).GetString(), "p.htm");
    // When no link has the bit, the result is an empty string.
    EXPECT_STREQ(preamble.FindLinkByType(0x1).GetString(), "");

    // Exported as one text whose length counts its terminator, the same however often it goes round.
    for (int round = 0; round < 2; ++round) {
        CPreambleText out;
        preamble.ExportText(out);
        // The text is 72 bytes long and the slot reports 73. If the terminator were counted afresh
        // at each passage, the second round would report 74.
        EXPECT_EQ(out.GetLength(32), static_cast<int>(links.size()) + 1);
        EXPECT_EQ(std::string(out.GetText(32)), links);
        preamble.ImportText(out);
    }
}

TEST(PreambleTest, SlotsHoldTheirTypesAndOnlyClearingLeavesTheDirtyFlag) {
    CPreamble preamble;
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    // A new preamble already holds slot 29 as a length of -1, the same start value as in the text
    // block, and this does not make it dirty.
    ASSERT_TRUE(preamble.GetSlot(29, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_LENGTH);
    EXPECT_EQ(length, -1);
    EXPECT_FALSE(preamble.GetSlot(0, value, length, type));
    EXPECT_FALSE(preamble.IsDirty());

    ASSERT_TRUE(preamble.SetSlot(0, "description", 11, CPreamble::TYPE_RAW));
    EXPECT_TRUE(preamble.IsDirty());
    ASSERT_TRUE(preamble.GetSlot(0, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_RAW);
    EXPECT_EQ(std::string(static_cast<const char*>(value), static_cast<size_t>(length)), "description");
    // The text has 11 characters, so 12 bytes are just enough for it and its terminator. With 11
    // bytes GetSlotText fails and does not cut the text, unlike GetField of the class record,
    // which shortens it to fit.
    char fits[12];
    char tooSmall[11];
    EXPECT_TRUE(preamble.GetSlotText(0, fits, sizeof fits));
    EXPECT_STREQ(fits, "description");
    EXPECT_FALSE(preamble.GetSlotText(0, tooSmall, sizeof tooSmall));

    preamble.ClearDirty();
    // TYPE_CLEAR empties the slot and leaves the dirty flag alone, so a caller that needs the
    // change stored has to see to that itself.
    ASSERT_TRUE(preamble.SetSlot(0, nullptr, 0, CPreamble::TYPE_CLEAR));
    EXPECT_FALSE(preamble.IsDirty());
    EXPECT_EQ(preamble.GetSlotType(0), CPreamble::TYPE_EMPTY);
    // SetSlotRaw does not touch the dirty flag either, although it does put text into the slot.
    ASSERT_TRUE(preamble.SetSlotRaw(26, "style", 5));
    EXPECT_FALSE(preamble.IsDirty());
    CCharString raw;
    ASSERT_TRUE(preamble.GetSlotRawText(26, raw));
    EXPECT_STREQ(raw.GetString(), "style");
    // Slot 64 is one past the end, and 9 is not a type that SetSlot accepts; both are refused
    // through the return value.
    EXPECT_FALSE(preamble.SetSlot(64, "x", 1, CPreamble::TYPE_RAW));
    EXPECT_FALSE(preamble.SetSlot(1, "x", 1, 9));

    CByteBuffer bytes("buffer");
    ASSERT_TRUE(preamble.SetSlot(2, bytes));
    ASSERT_TRUE(preamble.GetSlot(2, value, length, type));
    EXPECT_EQ(type, CPreamble::TYPE_BYTE_BUFFER);
    EXPECT_TRUE(static_cast<const CByteBuffer*>(value)->IsEqual(bytes));

    // A copy is deep: changing the original leaves it as it was.
    preamble.SetDefaultClass();
    CPreamble copy;
    copy.Assign(preamble);
    EXPECT_TRUE(copy.IsDirty());
    // This turns the class command of the original into \documentstyle. The copy must still say
    // COMMAND_CLASS, which it could not if the two shared one record.
    preamble.SetFlags(0);
    ASSERT_NE(copy.GetClassRecord(), nullptr);
    EXPECT_NE(copy.GetClassRecord(), preamble.GetClassRecord());
    EXPECT_EQ(copy.GetClassRecord()->GetCommand(), CDocClassRecord::COMMAND_CLASS);
    ASSERT_TRUE(copy.GetSlotRawText(26, raw));
    EXPECT_STREQ(raw.GetString(), "style");

    preamble.Clear();
    EXPECT_EQ(preamble.GetFlags(), 0);
    EXPECT_EQ(preamble.GetClassRecord(), nullptr);
    // Clear goes back to the state of a new preamble, in which slot 29 is a length and not empty.
    EXPECT_EQ(preamble.GetSlotType(29), CPreamble::TYPE_LENGTH);
}

// A preamble written into a working file as its stream of typed records, and read back after the file is reopened.
class PreambleChunksTest : public RecordFileTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the file is opened, and TearDown closes the store
        // before the base cleans up. A failed open is fatal here and keeps the test body from
        // running.
        RecordFileTest::SetUp();
        ASSERT_TRUE(Open(CRecordFile::KIND_CREATE));
    }
    void TearDown() override {
        m_store.Close();
        RecordFileTest::TearDown();
    }
    bool Open(int kind) {
        return m_store.Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, kind, true);
    }
    bool Write(const CPreamble& preamble) {
        // WriteChunk is const, so the progress of one stream is kept in this cursor and not in the
        // preamble. The lambda ignores the index it is given for the same reason.
        CPreamble::ChunkCursor cursor;
        return WriteTypedStream(m_store, CRecordStore::TYPED_PREAMBLE,
                                [&](CByteBuffer& chunk, int) { return preamble.WriteChunk(chunk, cursor); });
    }
    // The number of chunks read after the file was closed and opened again.
    int Reopen(CPreamble& preamble) {
        // Closing first means that what is read afterwards comes from the file as a later session
        // would find it.
        m_store.Close();
        EXPECT_TRUE(Open(CRecordFile::KIND_EXISTING));
        return ReadTypedStream(m_store, CRecordStore::TYPED_PREAMBLE,
                               [&](const CByteBuffer& chunk, int index) { return preamble.ReadChunk(chunk, index); });
    }
    int StoredChunks() {
        CByteBuffer chunk;
        int count = 0;
        // The count stops at the first index without a record, so it is right only for a stream
        // without gaps.
        while (m_store.ReadTyped(chunk, CRecordStore::TYPED_PREAMBLE, count))
            ++count;
        return count;
    }
    static std::string Raw(const CPreamble& preamble, int slot) {
        CCharString text;
        return preamble.GetSlotRawText(slot, text) ? std::string(text.GetString(), text.GetLength()) : "<none>";
    }
    // Gives lower-case letters only, so the text can stand inside quotes or braces without
    // disturbing the link and package parsers.
    static std::string Pattern(size_t size, int seed) {
        std::string text(size, ' ');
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
    // The 22 bytes are 11 for the first word, one NUL and 10 after it. A length taken from the
    // terminator would stop at 11.
    ASSERT_TRUE(preamble.SetSlot(0, "description\0with a NUL", 22, CPreamble::TYPE_RAW));
    ASSERT_TRUE(preamble.SetSlot(1, "", 0, CPreamble::TYPE_RAW));
    ASSERT_TRUE(preamble.SetSlot(2, CByteBuffer("buffer bytes")));
    ASSERT_TRUE(preamble.SetSlot(8, nullptr, -1234, CPreamble::TYPE_INTEGER));
    ASSERT_TRUE(preamble.SetSlot(20, "maple definitions", 17, CPreamble::TYPE_TEXT));
    ASSERT_TRUE(preamble.SetSlot(28, nullptr, 5000, CPreamble::TYPE_LENGTH));
    const char links[] = "<LINK REL=\"next\" HREF=\"n.htm\"><LINK REL=\"index\" HREF=\"i.htm\">";
    // Here sizeof counts the terminator, while the test with long items passes a length without
    // it. Parse has to accept both.
    ASSERT_TRUE(preamble.SetSlot(32, CPreambleLinkList::Parse(links, sizeof links)));
    ASSERT_TRUE(Write(preamble));
    EXPECT_EQ(StoredChunks(), 1);

    CPreamble back;
    ASSERT_EQ(Reopen(back), 1);
    // Filling a preamble from chunks is not a change, so nothing needs to be written back.
    EXPECT_FALSE(back.IsDirty());
    EXPECT_EQ(back.GetFlags(), 0x1C20);
    EXPECT_EQ(back.GetSecondWord(), -5);
    EXPECT_EQ(Raw(back, 0), std::string("description\0with a NUL", 22));
    EXPECT_EQ(Raw(back, 1), "");
    EXPECT_EQ(Raw(back, 3), "<none>");
    for (int slot = 0; slot < CPreamble::SLOT_COUNT; ++slot) {
        const void* value = nullptr;
        const void* valueBack = nullptr;
        int length = 0;
        int lengthBack = 0;
        int type = 0;
        int typeBack = 0;
        // Empty slots take part as well: GetSlot must then fail on both sides. Slot 29, set from
        // the start, is covered in the same way.
        EXPECT_EQ(preamble.GetSlot(slot, value, length, type), back.GetSlot(slot, valueBack, lengthBack, typeBack));
        EXPECT_EQ(typeBack, type) << slot;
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
    EXPECT_EQ(back.GetLinkTypes(), 0x22);
    EXPECT_STREQ(back.FindLinkByType(0x2).GetString(), "i.htm");
}

TEST_F(PreambleChunksTest, LongItemsSpanChunksAndReadBackWhole) {
    const std::string description = Pattern(40000, 1);
    std::string linkText;
    while (linkText.size() < 40000)
        linkText += "<LINK REL=\"next\" HREF=\"" + Pattern(60, static_cast<int>(linkText.size())) + "\">";
    const std::string packages = "\\usepackage{" + Pattern(40000, 3) + "}";

    // Each kind of long content gets its own preamble, because raw bytes, links and class records
    // are stored by different conversions.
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
            // The record is handed over with its ownership, and the preamble is the only way to
            // reach it afterwards.
            ASSERT_TRUE(preamble.SetSlot(3, std::move(record)));
        }
        // A slot after the long one comes through too.
        ASSERT_TRUE(preamble.SetSlot(63, "last", 4, CPreamble::TYPE_RAW));
        ASSERT_TRUE(Write(preamble)) << what;
        EXPECT_EQ(StoredChunks(), 2) << what;

        CPreamble back;
        ASSERT_EQ(Reopen(back), 2) << what;
        EXPECT_EQ(Raw(back, 0), Raw(preamble, 0)) << what;
        EXPECT_EQ(Raw(back, 63), "last") << what;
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
    for (int slot : {0, 9, 10})
        ASSERT_TRUE(longer.SetSlot(slot, Pattern(25000, slot).data(), 25000, CPreamble::TYPE_RAW));
    ASSERT_TRUE(Write(longer));
    // A fatal check, because the rest of the test proves something only if there are surplus
    // chunks to remove.
    ASSERT_EQ(StoredChunks(), 3);

    CPreamble shorter;
    ASSERT_TRUE(shorter.SetSlot(0, "short", 5, CPreamble::TYPE_RAW));
    // The second stream goes into the same open file under the same record type, so the first one
    // has to be replaced.
    ASSERT_TRUE(Write(shorter));
    EXPECT_EQ(StoredChunks(), 1);
    CPreamble back;
    ASSERT_EQ(Reopen(back), 1);
    EXPECT_EQ(Raw(back, 0), "short");
    EXPECT_EQ(Raw(back, 9), "<none>");
    EXPECT_EQ(Raw(back, 10), "<none>");
}

// Chunks as an earlier writer left them, and chunks that are not ours.
TEST_F(PreambleChunksTest, ReadingStopsAtASlotOutsideThePreambleAndAtCutData) {
    // The byte order is written out through WriteLe32, so the hand-made chunks are the same on
    // each platform.
    const auto item = [](CByteBuffer& chunk, uint32_t slot, uint32_t type, const std::string& data) {
        unsigned char bytes[4];
        for (const uint32_t value : {slot, type, static_cast<uint32_t>(data.size())}) {
            WriteLe32(value, bytes);
            chunk.Append(bytes, 4);
        }
        chunk.Append(data.data(), static_cast<int>(data.size()));
    };
    CByteBuffer chunk;
    chunk.Append(std::string("\x00\x04\x00\x00\x07\x00\x00\x00", 8).data(), 8);
    item(chunk, 0, CPreamble::TYPE_RAW, "kept");
    item(chunk, 3, CPreamble::TYPE_CLASS_RECORD, ""); // a record an earlier writer could not store
    // Valid slots run from 0 to 63. What came before this item is kept, and the return value tells
    // the caller that the chunk was not read to its end.
    item(chunk, 64, CPreamble::TYPE_RAW, "outside");
    item(chunk, 5, CPreamble::TYPE_RAW, "after");
    CPreamble preamble;
    EXPECT_FALSE(preamble.ReadChunk(chunk, 0));
    EXPECT_EQ(preamble.GetFlags(), 0x400);
    EXPECT_EQ(preamble.GetSecondWord(), 7);
    EXPECT_EQ(Raw(preamble, 0), "kept");
    // The item for slot 3 has no bytes, and Deserialize refuses zero bytes. The slot is left empty
    // and does not get a blank record.
    EXPECT_EQ(preamble.GetSlotType(3), CPreamble::TYPE_EMPTY);
    EXPECT_EQ(Raw(preamble, 5), "<none>");

    CByteBuffer cut;
    item(cut, 6, CPreamble::TYPE_RAW, "longer than the chunk");
    cut.SetLength(cut.GetLength() - 3);
    // Built without the two leading words and read as index 1, since those words belong to the
    // first chunk. The preamble is the one filled above, so this also shows that a failed read
    // leaves earlier slots alone.
    EXPECT_FALSE(preamble.ReadChunk(cut, 1));
    EXPECT_EQ(Raw(preamble, 6), "<none>");
    EXPECT_EQ(Raw(preamble, 0), "kept");

    // Too few bytes for the eight that the flags and the second word take.
    CByteBuffer tooShort("\x01\x02");
    EXPECT_FALSE(preamble.ReadChunk(tooShort, 0));
}

std::string FieldOf(const CDocClassRecord& record, int n) {
    return record.Field(n).GetString();
}

TEST(DocClassRecordTest, ClassLinesAreTakenApartAndWrittenBack) {
    struct Case {
        const char* line;
        int command;
        const char* options;
        const char* special;
        const char* name;
        const char* release;
        const char* writtenBack; // null: the line itself
    };
    // The cases keep only pointers, so both strings must outlive the table.
    const std::string longName(40, 'n');
    const std::string longLine = "\\documentclass[a4paper]{" + longName + "}[2001/06/01 release of a long name]";
    // In these lines the special option is the one beginning with qq or zj20. It leaves the list
    // for a field of its own and is written back last: [12pt,qqaa] is split into 12pt and qqaa and
    // joined again. A case names a separate result where writing back changes the order of the
    // options or drops the blank before the release.
    const Case cases[] = {
        {"\\documentclass[12pt,qqaa]{article}", 2, "12pt", "qqaa", "article", "", nullptr},
        {"\\documentstyle{report}", 1, "", "", "report", "", nullptr},
        {"\\documentclass{article}[2001/06/01]", 2, "", "", "article", "2001/06/01", nullptr},
        {"\\documentclass{article} [2001/06/01]", 2, "", "", "article", "2001/06/01",
         "\\documentclass{article}[2001/06/01]"},
        {"\\documentclass[zj20xyz]{book}", 2, "", "zj20xyz", "book", "", nullptr},
        // A special option longer than nine characters, taken out from the front and written last.
        {"\\documentclass[qqlongspecialoption,11pt,twoside]{amsart}", 2, "11pt,twoside", "qqlongspecialoption",
         "amsart", "", "\\documentclass[11pt,twoside,qqlongspecialoption]{amsart}"},
        // Two special options: neither leaves the list.
        {"\\documentclass[qqa,qqb]{article}", 2, "qqa,qqb", "", "article", "", nullptr},
        // Options without a special one get no trailing comma.
        {"\\documentclass[11pt]{amsart}", 2, "11pt", "", "amsart", "", nullptr},
        // Braces inside the options do not end the scan.
        {"\\documentclass[margin={1in,2in},12pt]{article}", 2, "margin={1in,2in},12pt", "", "article", "", nullptr},
        // A name with unbalanced braces ends at its first closing brace.
        {"\\documentclass{a{b}", 2, "", "", "a{b", "", nullptr},
        // A special option is kept whole.
        {"\\documentclass[qq a\t]{article}", 2, "", "qq a\t", "article", "", nullptr},
        {longLine.c_str(), 2, "a4paper", "", longName.c_str(), "2001/06/01 release of a long name", nullptr},
    };
    for (const Case& c : cases) {
        CDocClassRecord record;
        // Command 0 leaves the choice to the line: \documentstyle gives 1 and \documentclass gives
        // 2.
        record.ParseClassLine(c.line, 0);
        EXPECT_EQ(record.GetCommand(), c.command) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_OPTIONS), c.options) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_SPECIAL_OPTION), c.special) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_CLASS_NAME), c.name) << c.line;
        EXPECT_EQ(FieldOf(record, CDocClassRecord::FIELD_RELEASE), c.release) << c.line;
        EXPECT_STREQ(record.ClassLine().GetString(), c.writtenBack ? c.writtenBack : c.line);
    }
}

TEST(DocClassRecordTest, GivenCommandWinsAndFieldsCopyToCallersBuffers) {
    CDocClassRecord record;
    record.ParseClassLine("\\documentclass{article}", CDocClassRecord::COMMAND_STYLE);
    EXPECT_EQ(record.GetCommand(), CDocClassRecord::COMMAND_STYLE);
    EXPECT_STREQ(record.ClassLine().GetString(), "\\documentstyle{article}");
    // A text without command or braces is taken as the bare class name.
    record.ParseClassLine("article", 0);
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_CLASS_NAME).GetString(), "article");

    char small[4];
    // Four bytes hold three characters and the terminator, so the name is cut to "art" and the
    // call still succeeds. It fails for an empty field and for a number past the last field.
    ASSERT_TRUE(record.GetField(CDocClassRecord::FIELD_CLASS_NAME, small, sizeof small));
    EXPECT_STREQ(small, "art");
    EXPECT_FALSE(record.GetField(CDocClassRecord::FIELD_OPTIONS, small, sizeof small));
    EXPECT_FALSE(record.GetField(CDocClassRecord::FIELD_COUNT, small, sizeof small));
    record.SetField("kept", CDocClassRecord::FIELD_FURTHER_FIRST + 2);
    // The further fields begin at 6, so the one set above is number 8.
    EXPECT_STREQ(record.Field(8).GetString(), "kept");
}

TEST(DocClassRecordTest, PackageListsGoThroughTheTextBlock) {
    CPreambleText block;
    const std::string classLine = "\\documentclass[12pt]{article}";
    const std::string packages = "\\usepackage[utf8]{inputenc}\r\n\\usepackage{amsmath,amssymb}\r\n"
                                 "\\usepackage[margin={1in,2in}]{geometry}";
    block.SetText(CDocClassRecord::SLOT_CLASS_LINE, classLine.c_str(), static_cast<int>(classLine.size()));
    block.SetText(CDocClassRecord::SLOT_PACKAGES, packages.c_str(), static_cast<int>(packages.size()));
    block.SetText(CDocClassRecord::SLOT_EXTRA, "extra", 5);
    CDocClassRecord record;
    record.FromPreambleText(block);
    // In the field the command word is dropped and the packages are joined with semicolons. Commas
    // and braces inside a group stay as they are, so margin={1in,2in} does not split its package.
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_PACKAGES).GetString(),
                 "[utf8]{inputenc};{amsmath,amssymb};[margin={1in,2in}]{geometry}");
    EXPECT_STREQ(record.Field(CDocClassRecord::FIELD_EXTRA).GetString(), "extra");

    CPreambleText out;
    record.ToPreambleText(out);
    EXPECT_EQ(std::string(out.GetText(3)), classLine);
    // Unlike the link slot, these lengths do not count the terminator.
    EXPECT_EQ(out.GetLength(3), static_cast<int>(classLine.size()));
    EXPECT_EQ(std::string(out.GetText(4)), packages);
    EXPECT_EQ(out.GetLength(4), static_cast<int>(packages.size()));
    EXPECT_STREQ(out.GetText(25), "extra");

    // Text between the groups is dropped; without packages slot 4 is empty.
    record.SetPackageList("% fonts\r\n\\usepackage{lmodern} % modern\r\n\\usepackage[nameless]\r\n");
    // The comments around the first package are lost, and the last entry goes because it has
    // options but no name in braces.
    EXPECT_STREQ(record.WritePackageList().GetString(), "\\usepackage{lmodern}");
    record.SetPackageList("");
    // The same block is used again, so this also shows that the old package text in slot 4 is
    // removed and not just left alone.
    record.ToPreambleText(out);
    EXPECT_EQ(out.GetText(4), nullptr);
    EXPECT_EQ(out.GetLength(4), 0);
}

TEST(DocClassRecordTest, StoredFormReadsBackWholeAndRefusesCutBytes) {
    CDocClassRecord record;
    record.ParseClassLine("\\documentclass[12pt,qqaa]{article}[2001/06/01]", 0);
    // With its braces this field is 70002 characters long, more than a 16-bit count can express.
    // It makes sure that the stored form copes with fields beyond 65535.
    record.SetPackageList(("\\usepackage{" + std::string(70000, 'p') + "}").c_str());
    record.SetField("extra", CDocClassRecord::FIELD_EXTRA);
    record.SetField("third", 8);
    CByteBuffer stored;
    record.Serialize(stored);
    // The command, then the fields in their stored order, each with a little-endian count.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.GetData()), 12), std::string("\x02\x00"
                                                                                            "\x05\x00"
                                                                                            "extra"
                                                                                            "\x04\x00"
                                                                                            "q",
                                                                                            12));

    CDocClassRecord back;
    ASSERT_TRUE(back.Deserialize(stored.GetData(), stored.GetLength()));
    EXPECT_EQ(back.GetCommand(), 2);
    for (int n = 0; n < CDocClassRecord::FIELD_COUNT; ++n)
        EXPECT_TRUE(back.Field(n) == record.Field(n)) << n;
    EXPECT_STREQ(back.ClassLine().GetString(), record.ClassLine().GetString());

    CDocClassRecord cut;
    // The lengths break off at different places: before the command, inside it, after one of the
    // four letters of qqaa, and one byte before the end. Each must be refused, not read as a
    // shorter record.
    for (const uint32_t length : {0u, 1u, 12u, stored.GetLength() - 1})
        EXPECT_FALSE(cut.Deserialize(stored.GetData(), length)) << length;
}

} // namespace
