/*
 * Checks how the keyboard's code page is derived from a locale name, a character set number or a
 * code page number, and how UTF-16 text is narrowed to such a code page. The system's code page
 * stays 1252 throughout and serves as the fallback whenever the input's is not known. Narrowing
 * replaces what the code page lacks and fails only for a code page it does not know.
 */
#include "foundation/code_pages.h"
#include "foundation/keyboard_code_page.h"

#include <gtest/gtest.h>
#include <string>

TEST(KeyboardCodePage, StartsWithTheSystemsCodePage) {
    const CKeyboardCodePage codePage;
    int charset = 0, inputCodePage = 0;
    codePage.GetInput(charset, inputCodePage);
    // GetInput reports the unknown state as -1, while GetInputCodePage hides it behind the
    // system's 1252.
    EXPECT_EQ(charset, -1);
    EXPECT_EQ(inputCodePage, -1);
    EXPECT_EQ(codePage.GetInputCodePage(), 1252) << "the system's until known";
    int systemCharset = -1;
    codePage.GetCharsets(systemCharset, charset);
    EXPECT_EQ(systemCharset, CKeyboardCodePage::CHARSET_ANSI);
    EXPECT_FALSE(codePage.IsDoubleByteSystem());
}

TEST(KeyboardCodePage, LocalesAndCharsets) {
    // The known flag is the expected return value. It alone separates fr_FR, which really maps to
    // 1252, from hi_IN and the empty name, which merely fall back to it.
    struct Case {
        const char* locale;
        int codePage;
        bool known;
    };
    const Case cases[] = {
        {"el_GR", 1253, true}, {"el", 1253, true},    {"ja_JP.UTF-8", 932, true}, {"zh_CN", 936, true},
        {"zh_TW", 950, true},  {"zh-HK", 950, true},  {"ko_KR", 949, true},       {"pl_PL", 1250, true},
        {"tr_TR", 1254, true}, {"he_IL", 1255, true}, {"ar_EG", 1256, true},      {"lt_LT", 1257, true},
        {"vi_VN", 1258, true}, {"th_TH", 874, true},  {"fr_FR", 1252, true},      {"hi_IN", 1252, false},
        {"", 1252, false},
    };
    for (const Case& c : cases) {
        CKeyboardCodePage codePage;
        EXPECT_EQ(codePage.SetFromLocale(c.locale), c.known) << c.locale;
        EXPECT_EQ(codePage.GetInputCodePage(), c.codePage) << c.locale;
        EXPECT_EQ(codePage.GetSystemCodePage(), 1252) << c.locale;
    }

    CKeyboardCodePage codePage;
    EXPECT_TRUE(codePage.SetFrom(161, 0)) << "a character set";
    EXPECT_EQ(codePage.GetInputCodePage(), 1253);
    EXPECT_FALSE(codePage.SetFrom(77, 0)) << "an unknown character set";
    EXPECT_EQ(codePage.GetInputCodePage(), 1252);
    EXPECT_TRUE(codePage.SetFrom(932, CKeyboardCodePage::FROM_CODE_PAGE));
    int charset = 0, inputCodePage = 0;
    codePage.GetInput(charset, inputCodePage);
    EXPECT_EQ(charset, 128);
    EXPECT_TRUE(IsDoubleByteCodePage(inputCodePage));
    // An unknown code page number still returns true, unlike the unknown character set above, so
    // the result does not reveal this fallback.
    EXPECT_TRUE(codePage.SetFrom(12345, CKeyboardCodePage::FROM_CODE_PAGE)) << "unknown: the system's";
    EXPECT_EQ(codePage.GetInputCodePage(), 1252);
}

TEST(KeyboardCodePage, NarrowingMarksMissingCharacters) {
    struct Case {
        std::u16string text;
        int codePage;
        std::string bytes;
    };
    const Case cases[] = {
        {u"a\u00e9\u20ac", 1252, "a\xe9\x80"}, {u"\u03b1\u4e2d", 1252, "??"},
        {u"\U0001D400x", 1252, "?x"}, // a surrogate pair is one character
        {u"\u03b1\u4e2d", 1253, "\xe1?"},      {u"\u4e2d", 936, "\xd6\xd0"},
        {u"\U0001D400x", 1253, "?x"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        ASSERT_TRUE(WideToAnsi(c.text.data(), static_cast<int>(c.text.size()), bytes, c.codePage)) << c.codePage;
        EXPECT_EQ(bytes, c.bytes) << c.codePage;
    }
    std::string bytes;
    EXPECT_FALSE(WideToAnsi(u"a", 1, bytes, 12345));
}
