/*
 * Checks the two lists of characters that may not start or may not end a line, which
 * CLineBreakChars reads from a resource module. The first test uses the module that the fixture
 * builds; the others fill modules of their own to show how a list ends and what a missing one
 * means.
 */
#include "resource_tables_fixture.h"

#include "foundation/line_break_chars.h"

#include <gtest/gtest.h>

namespace {

using LineBreakChars = BuiltResourceModule;

TEST_F(LineBreakChars, TheBuiltListsHoldTheEastAsianPunctuation) {
    const CLineBreakChars chars(m_module);
    ASSERT_FALSE(chars.IsEmpty());
    for (char16_t c : {char16_t(0x3001), char16_t(0x3002), char16_t(0x3009), char16_t(0xFF09), char16_t(0x30FC)})
        EXPECT_TRUE(chars.IsNoLineStartChar(c)) << std::hex << int(c);
    for (char16_t c : {char16_t(0x3008), char16_t(0xFF08), char16_t(0x300C)})
        EXPECT_TRUE(chars.IsNoLineEndChar(c)) << std::hex << int(c);
    // An opening bracket may start a line and a comma may end one, so the lists must not be mixed
    // up.
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3008));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x3001));
    EXPECT_FALSE(chars.IsNoLineStartChar(0x4E00));
    EXPECT_FALSE(chars.IsNoLineStartChar(0xFFFF)); // the end mark is no entry
}

TEST_F(LineBreakChars, ListsAreWalkedUpToTheEndMark) {
    CResourceModule module;
    CByteBuffer list;
    // Codes are stored low byte first, so 01 30 is 0x3001.
    list.Append("\x01\x30\x05\x30\xFF\xFF\x09\x30", 8); // 3001, 3005, end, then a code after the end
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_START_CHARS, list);
    CByteBuffer unterminated;
    unterminated.Append("\x08\x30\x0C", 3); // 3008 and half a code
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_END_CHARS, unterminated);
    const CLineBreakChars chars(module);
    EXPECT_TRUE(chars.IsNoLineStartChar(0x3001));
    // 0x3003 lies between two entries: a list holds single codes, not ranges.
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3003));
    EXPECT_TRUE(chars.IsNoLineStartChar(0x3005));
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3009));
    EXPECT_TRUE(chars.IsNoLineEndChar(0x3008));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x300C));
}

TEST_F(LineBreakChars, MissingListsAreAbsent) {
    CResourceModule module;
    const CLineBreakChars chars(module);
    EXPECT_TRUE(chars.IsEmpty());
    // Without lists no character is restricted, so callers need not test IsEmpty first.
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3001));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x3008));
}

} // namespace
