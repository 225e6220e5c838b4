#include "storage/preamble.h"
#include "storage/preamble_text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::string SlotText(const CPreambleText& block, int n) {
    return block.GetText(n) ? std::string(block.GetText(n), static_cast<size_t>(block.GetLength(n))) : "<none>";
}

void SetBlockText(CPreambleText& block, int n, const std::string& text) {
    block.SetText(n, text.data(), static_cast<int>(text.size()));
}

TEST(PreambleTextTest, ANewBlockCarriesTwoLengthsAndCopiesWithATerminator) {
    CPreambleText block;
    for (int n = 0; n < CPreambleText::SLOT_COUNT; ++n) {
        EXPECT_EQ(block.GetText(n), nullptr) << n;
        EXPECT_EQ(block.GetLength(n), n == 29 ? -1 : n == 60 ? 32 : 0) << n;
    }
    EXPECT_EQ(block.GetText(64), nullptr);
    EXPECT_EQ(block.GetLength(-1), 0);
    block.SetText(0, "abcdef", 3);
    EXPECT_STREQ(block.GetText(0), "abc");
    block.SetText(1, nullptr, 77);
    auto taken = std::make_unique<char[]>(4);
    memcpy(taken.get(), "own", 4);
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
    EXPECT_NE(copy.GetText(2), address);
    EXPECT_EQ(copy.GetLength(60), 32);
}

TEST(PreambleTest, ClassLinesFollowTheFlagsWord) {
    CPreambleText block;
    SetBlockText(block, 3, "\\documentstyle{report}");
    CPreamble preamble;
    preamble.ImportText(block);
    ASSERT_NE(preamble.GetClassRecord(), nullptr);
    EXPECT_EQ(preamble.GetClassRecord()->GetCommand(), CDocClassRecord::COMMAND_STYLE);
    EXPECT_STREQ(preamble.GetClassRecord()->Field(CDocClassRecord::FIELD_OPTIONS).GetString(), "");
    CPreambleText out;
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentstyle{report}");

    preamble.ClearDirty();
    preamble.SetFlags(CPreamble::FLAG_DOCUMENTCLASS);
    EXPECT_TRUE(preamble.IsDirty());
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentclass{report}");
    EXPECT_EQ(out.GetLength(16), CPreamble::FLAG_DOCUMENTCLASS);
    preamble.SetFlags(0);
    preamble.ExportText(out);
    EXPECT_EQ(SlotText(out, 3), "\\documentstyle{report}");
}

TEST(PreambleTest, ABlockWithoutClassLineGetsTheDefaultClass) {
    CPreambleText block;
    CPreamble preamble;
    preamble.ImportText(block);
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
    for (const int n : plain)
        SetBlockText(block, n, "slot " + std::to_string(n) + std::string(1, '\0') + "tail");
    SetBlockText(block, 3, "\\documentclass[12pt,qqaa]{article}[2001/06/01]");
    SetBlockText(block, 4, "\\usepackage{amsmath}\r\n\\usepackage[utf8]{inputenc}");
    SetBlockText(block, 25, "kept with the class");
    for (int n = 19; n <= 23; ++n)
        SetBlockText(block, n, "definitions " + std::to_string(n));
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
    EXPECT_EQ(out.GetText(8), nullptr);
    EXPECT_EQ(out.GetText(1), nullptr);
}

TEST(PreambleTest, LinkElementsGetTheirRelBitsAndHref) {
    struct Case {
        const char* markup;
        int bits;
        const char* href;
    };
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
    CPreambleText block;
    // The filter's length counts the terminator.
    block.SetText(32, links.c_str(), static_cast<int>(links.size()) + 1);
    CPreamble preamble;
    preamble.ImportText(block);
    ASSERT_NE(preamble.GetLinks(), nullptr);
    ASSERT_EQ(preamble.GetLinks()->GetEntries().size(), 2u);
    EXPECT_EQ(preamble.GetLinkTypes(), 0x62);
    EXPECT_STREQ(preamble.FindLinkByType(0x20).GetString(), "a.htm");
    EXPECT_STREQ(preamble.FindLinkByType(0x40).GetString(), "p.htm");
    EXPECT_STREQ(preamble.FindLinkByType(0x1).GetString(), "");

    // Exported as one text whose length counts its terminator, the same however often it goes round.
    for (int round = 0; round < 2; ++round) {
        CPreambleText out;
        preamble.ExportText(out);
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
    char fits[12];
    char tooSmall[11];
    EXPECT_TRUE(preamble.GetSlotText(0, fits, sizeof fits));
    EXPECT_STREQ(fits, "description");
    EXPECT_FALSE(preamble.GetSlotText(0, tooSmall, sizeof tooSmall));

    preamble.ClearDirty();
    ASSERT_TRUE(preamble.SetSlot(0, nullptr, 0, CPreamble::TYPE_CLEAR));
    EXPECT_FALSE(preamble.IsDirty());
    EXPECT_EQ(preamble.GetSlotType(0), CPreamble::TYPE_EMPTY);
    ASSERT_TRUE(preamble.SetSlotRaw(26, "style", 5));
    EXPECT_FALSE(preamble.IsDirty());
    CCharString raw;
    ASSERT_TRUE(preamble.GetSlotRawText(26, raw));
    EXPECT_STREQ(raw.GetString(), "style");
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
    preamble.SetFlags(0);
    ASSERT_NE(copy.GetClassRecord(), nullptr);
    EXPECT_NE(copy.GetClassRecord(), preamble.GetClassRecord());
    EXPECT_EQ(copy.GetClassRecord()->GetCommand(), CDocClassRecord::COMMAND_CLASS);
    ASSERT_TRUE(copy.GetSlotRawText(26, raw));
    EXPECT_STREQ(raw.GetString(), "style");

    preamble.Clear();
    EXPECT_EQ(preamble.GetFlags(), 0);
    EXPECT_EQ(preamble.GetClassRecord(), nullptr);
    EXPECT_EQ(preamble.GetSlotType(29), CPreamble::TYPE_LENGTH);
}

} // namespace
