/*
 * Tests the conversion of bytes to UTF-16 by code page, the lead bytes of double-byte pages and
 * the texts of system errors. Convert asks for the size first and then converts, so each
 * comparison also checks that the two calls agree.
 */
#include "foundation/code_pages.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

std::u16string Convert(const char* bytes, int count, int codePage) {
    const int needed = AnsiToWide(bytes, count, nullptr, 0, codePage);
    std::u16string units(needed, u'\0');
    EXPECT_EQ(AnsiToWide(bytes, count, units.data(), needed, codePage), needed);
    return units;
}

} // namespace

TEST(CodePages, Windows1252IsBuiltIn) {
    EXPECT_EQ(GetAnsiCodePage(), 1252);
    EXPECT_EQ(Convert("\x80\xe9\x9f", 3, -1), u"\u20ac\u00e9\u0178");
    EXPECT_EQ(Convert("\x81", 1, 1252), u"\u0081");
    EXPECT_EQ(Convert("ab", -1, 1252), std::u16string(u"ab\0", 3)) << "-1 converts the terminator too";
}

TEST(CodePages, OtherCodePagesGoThroughIconv) {
    EXPECT_EQ(Convert("\xc3\xa9", 2, 65001), u"\u00e9");
    EXPECT_EQ(Convert("\xe4", 1, 28591), u"\u00e4");
    EXPECT_EQ(Convert("\xff", 1, 65001), u"\ufffd") << "a byte that does not convert is replaced";
    // The neighbours of the bad byte survive, so three bytes still give three units.
    EXPECT_EQ(Convert("a\xffz", 3, 65001), u"a\ufffdz");
    EXPECT_EQ(AnsiToWide("x", 1, nullptr, 0, 12345), 0) << "an unknown code page";
    char16_t one[1];
    // Two units do not fit into one, and the result is 0 rather than a partial count.
    EXPECT_EQ(AnsiToWide("ab", 2, one, 1, 1252), 0) << "a short destination fails";
}

TEST(CodePages, LeadBytes) {
    EXPECT_FALSE(IsLeadByte(0x82, 1252));
    // 0x82 opens a two-byte character in 932 and is a character of its own in 1252.
    EXPECT_TRUE(IsLeadByte(0x82, 932));
    EXPECT_FALSE(IsLeadByte(0x41, 932));
}

TEST(CodePages, SystemErrorTexts) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    errno = 0;
    EXPECT_EQ(SystemErrorText(0), "");
}
