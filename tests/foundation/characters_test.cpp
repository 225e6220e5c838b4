/*
 * Tests the character services: splitting and composing accented letters, replacing compatibility
 * characters, the line-break lists, the code page conversions and the choice of the keyboard's
 * code page. Splitting and composing are checked against each other and against a slow search of
 * the letter range. The compatibility and line-break tests read tables from a resource module,
 * either the built one of the fixture or one filled by hand with a few bytes. The helpers
 * Decomposed and Convert turn the calls that fill an array into strings that can be compared.
 */
#include "resource_tables_fixture.h"

#include "foundation/accented_letters.h"
#include "foundation/code_pages.h"
#include "foundation/compatibility_chars.h"
#include "foundation/keyboard_code_page.h"
#include "foundation/line_break_chars.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The letter is passed by reference and comes back as its base. An i or j loses its dot under a
// mark placed above it, so 0x00EE gives 0x0131, while the ogonek of 0x012F sits below and leaves a
// plain i.
TEST(SplitAccentedLetter, SplitsIntoBaseAndMark) {
    const struct {
        char16_t letter;
        char16_t base;
        char16_t mark;
    } cases[] = {
        {0x00E9, 'e', 0x0301},    {0x00C0, 'A', 0x0300},       {0x00EE, 0x0131, 0x0302}, {0x00EC, 0x0131, 0x0300},
        {0x00EF, 0x0131, 0x0308}, {0x0129, 0x0131, 0x0303},    {0x012B, 0x0131, 0x0304}, {0x012D, 0x0131, 0x0306},
        {0x012F, 'i', 0x0328},    {0x0135, DOTLESS_J, 0x0302}, {0x0134, 'J', 0x0302},    {0x017E, 'z', 0x030C},
        {0x0150, 'O', 0x030B},    {0x00E7, 'c', 0x0327},       {0x0130, 'I', 0x0307},    {0x00FF, 'y', 0x0308},
    };
    for (const auto& c : cases) {
        char16_t letter = c.letter;
        // The mark starts as 1, which is no expected value, so the test sees whether it was
        // written.
        char16_t mark = 1;
        EXPECT_TRUE(SplitAccentedLetter(letter, mark)) << std::hex << int(c.letter);
        EXPECT_EQ(letter, c.base) << std::hex << int(c.letter);
        EXPECT_EQ(mark, c.mark) << std::hex << int(c.letter);
    }
}

TEST(SplitAccentedLetter, LeavesOtherCharactersAlone) {
    // These include letters inside the range that have no base and mark here, such as 0x00E6 and
    // 0x0110, and characters just outside it, such as 0x00BF. On failure the letter stays and the
    // mark becomes 0.
    for (char16_t c : {char16_t(0x0131), char16_t(0x00E6), char16_t(0x00D7), char16_t(0x00DF), char16_t(0x0110),
                       char16_t(0x0149), char16_t(0x017F), char16_t(0x00BF), char16_t('e'), char16_t(0x1E00)}) {
        char16_t letter = c;
        char16_t mark = 1;
        EXPECT_FALSE(SplitAccentedLetter(letter, mark)) << std::hex << int(c);
        EXPECT_EQ(letter, c);
        EXPECT_EQ(mark, 0);
    }
}

TEST(ComposeAccentedLetter, ComposesBaseAndMark) {
    EXPECT_EQ(ComposeAccentedLetter('e', 0x0301), 0x00E9);
    EXPECT_EQ(ComposeAccentedLetter(0x0131, 0x0301), 0x00ED);
    EXPECT_EQ(ComposeAccentedLetter('j', 0x0302), 0x0135);
    // The dotless forms are not treated alike: 0x0131 composes as i does, but DOTLESS_J gives 0,
    // and a caller has to pass a plain j.
    EXPECT_EQ(ComposeAccentedLetter(DOTLESS_J, 0x0302), 0);
    EXPECT_EQ(ComposeAccentedLetter('e', 0x0323), 0);
    EXPECT_EQ(ComposeAccentedLetter('q', 0x0301), 0);
    EXPECT_EQ(ComposeAccentedLetter(' ', 0), 0);
    EXPECT_EQ(ComposeAccentedLetter('e', 0), 0);
    // A letter that already carries an accent is no base, so marks cannot be stacked.
    EXPECT_EQ(ComposeAccentedLetter(0x00E9, 0x0301), 0);
}

TEST(AccentedLetters, EverySplitLetterComposesBack) {
    int split = 0;
    for (char16_t c = 0x00C0; c <= 0x017E; ++c) {
        char16_t base = c;
        char16_t mark = 0;
        if (!SplitAccentedLetter(base, mark))
            continue;
        ++split;
        // A split may return DOTLESS_J, which ComposeAccentedLetter refuses, so j takes its place
        // here. The dotless i can go back as it is.
        EXPECT_EQ(ComposeAccentedLetter(base == DOTLESS_J ? 'j' : base, mark), c) << std::hex << int(c);
    }
    // The count guards the loop above: if splitting refused every letter, no comparison would run
    // and the test would pass without it.
    EXPECT_EQ(split, 161);
}

// Composing by walking every letter of the table in code order and taking the first whose split gives the base and
// the mark: the slow form that the composition index must agree with.
char16_t ComposeByTableWalk(char16_t base, char16_t mark) {
    // This has to come before the check for 127: 0x0131 lies above that limit and would be
    // refused, although it composes as i does.
    if (base == 0x0131)
        base = 'i';
    if (base > 127)
        return 0;
    for (char16_t c = 0x00C0; c <= 0x017E; ++c) {
        char16_t letterBase = c;
        char16_t letterMark = 0;
        if (!SplitAccentedLetter(letterBase, letterMark))
            continue;
        // The table holds i and j as bases; splitting gives their dotless forms.
        if (letterBase == 0x0131)
            letterBase = 'i';
        else if (letterBase == DOTLESS_J)
            letterBase = 'j';
        if (letterBase == base && letterMark == mark)
            return c;
    }
    return 0;
}

// The 599 bases and 151 marks make 90,449 pairs. ASSERT_EQ ends the test at the first difference,
// as one fault in the index could otherwise print thousands of failures.
TEST(ComposeAccentedLetter, AgreesWithAWalkOfTheTableForEveryPair) {
    // Every base of the table and far beyond, with every combining mark and units on either side of them.
    std::vector<char16_t> bases;
    for (char16_t c = 0; c <= 0x0250; ++c)
        bases.push_back(c);
    for (char16_t c : {char16_t(DOTLESS_J), char16_t(0x0300), char16_t(0x0301), char16_t(0x1E00), char16_t(0xE000),
                       char16_t(0xFFFF)})
        bases.push_back(c);
    std::vector<char16_t> marks;
    for (char16_t c = 0x02F0; c <= 0x0380; ++c)
        marks.push_back(c);
    for (char16_t c : {char16_t(0), char16_t(' '), char16_t('e'), char16_t(0x00E9), char16_t(0x20D7), char16_t(0xFFFF)})
        marks.push_back(c);
    int composed = 0;
    for (char16_t base : bases) {
        for (char16_t mark : marks) {
            const char16_t expected = ComposeByTableWalk(base, mark);
            ASSERT_EQ(ComposeAccentedLetter(base, mark), expected) << std::hex << int(base) << " " << int(mark);
            composed += expected != 0;
        }
    }
    // The 161 letters, and the dotless i composing like i under the marks of the i letters.
    EXPECT_EQ(composed, 161 + 8);
}

std::u16string Decomposed(const CResourceModule& module, char16_t c) {
    char16_t out[8] = {};
    // The result is the number of units needed, which may exceed the array. The next line
    // therefore reads out only for 1 to 8 units and gives an empty string otherwise.
    const int n = DecomposeCompatibilityChar(&module, c, out, 8);
    return std::u16string(out, n > 0 && n <= 8 ? n : 0);
}

using CompatibilityChars = BuiltResourceModule;

TEST_F(CompatibilityChars, ReplacementsFromTheTablesAndTheLigatures) {
    EXPECT_EQ(Decomposed(m_module, 0xF900), u"\u8C48");
    // 0xFA2D is the last code answered from the ideograph table, as 0xFA2E below gives nothing.
    EXPECT_EQ(Decomposed(m_module, 0xFA2D), u"\u9DB4");
    EXPECT_EQ(Decomposed(m_module, 0xFA0E), u""); // a unified ideograph in the compatibility block
    EXPECT_EQ(Decomposed(m_module, 0xFA2E), u""); // beyond the table's use
    EXPECT_EQ(Decomposed(m_module, 0xFB00), u"ff");
    EXPECT_EQ(Decomposed(m_module, 0xFB03), u"ffi");
    // The replacement is a single step: the long s stays as 0x017F and is not turned into a plain
    // s.
    EXPECT_EQ(Decomposed(m_module, 0xFB05), u"\u017Ft");
    EXPECT_EQ(Decomposed(m_module, 0xFB06), u"st");
    EXPECT_EQ(Decomposed(m_module, 0xFB07), u"");
    EXPECT_EQ(Decomposed(m_module, 0xFE30), u"\u2025");
    EXPECT_EQ(Decomposed(m_module, 0xFE50), u",");
    EXPECT_EQ(Decomposed(m_module, 0xFE53), u""); // unassigned
    EXPECT_EQ(Decomposed(m_module, 0xFE6F), u"");
    EXPECT_EQ(Decomposed(m_module, 0xFE70), u"");
    EXPECT_EQ(Decomposed(m_module, 'a'), u"");
}

TEST_F(CompatibilityChars, TheCountComesBackWhenTheArrayIsTooSmall) {
    char16_t out[2] = {'x', 'y'};
    // Nothing is written unless the whole replacement fits: "ffi" needs 3 units, so an array of 2
    // keeps its x and y.
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xFB03, out, 2), 3);
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(out[1], 'y');
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xFB01, nullptr, 0), 2);
    // A null array asks for the count alone, even when the size passed with it is 8.
    EXPECT_EQ(DecomposeCompatibilityChar(&m_module, 0xF900, nullptr, 8), 1);
}

TEST(CompatibilityCharsWithoutTables, OnlyTheLigaturesAreKnown) {
    CResourceModule empty;
    EXPECT_EQ(Decomposed(empty, 0xF900), u"");
    EXPECT_EQ(Decomposed(empty, 0xFE30), u"");
    EXPECT_EQ(Decomposed(empty, 0xFB02), u"fl");
    // A table shorter than its range answers nothing for the codes it lacks.
    CByteBuffer shortTable;
    // Codes are stored low byte first, so 48 8C is 0x8C48. These two bytes serve 0xF900 alone, and
    // 0xF901 would need the next two.
    shortTable.Append("\x48\x8C", 2);
    empty.SetData(CResourceModule::TYPE_RCDATA, RCDATA_COMPATIBILITY_IDEOGRAPHS, shortTable);
    EXPECT_EQ(Decomposed(empty, 0xF900), u"\u8C48");
    EXPECT_EQ(Decomposed(empty, 0xF901), u"");
}

using LineBreakChars = BuiltResourceModule;

TEST_F(LineBreakChars, TheBuiltListsHoldTheEastAsianPunctuation) {
    const CLineBreakChars chars(m_module);
    ASSERT_FALSE(chars.IsEmpty());
    // Closing marks and commas may not begin a line and opening brackets may not end one. The two
    // lists are separate, so each is also asked for a character of the other.
    for (char16_t c : {char16_t(0x3001), char16_t(0x3002), char16_t(0x3009), char16_t(0xFF09), char16_t(0x30FC)})
        EXPECT_TRUE(chars.IsNoLineStartChar(c)) << std::hex << int(c);
    for (char16_t c : {char16_t(0x3008), char16_t(0xFF08), char16_t(0x300C)})
        EXPECT_TRUE(chars.IsNoLineEndChar(c)) << std::hex << int(c);
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3008));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x3001));
    EXPECT_FALSE(chars.IsNoLineStartChar(0x4E00));
    EXPECT_FALSE(chars.IsNoLineStartChar(0xFFFF)); // the end mark is no entry
}

TEST_F(LineBreakChars, ListsAreWalkedUpToTheEndMark) {
    CResourceModule module;
    CByteBuffer list;
    // 0x3003 lies between two entries but is none itself, so the list is a set of codes and not of
    // ranges. 0x3009 stands after 0xFFFF and must not be found.
    list.Append("\x01\x30\x05\x30\xFF\xFF\x09\x30", 8); // 3001, 3005, end, then a code after the end
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_START_CHARS, list);
    CByteBuffer unterminated;
    // With no end mark the walk must stop at the end of the data. The single byte 0C is no whole
    // code, so 0x300C is not found.
    unterminated.Append("\x08\x30\x0C", 3); // 3008 and half a code
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_END_CHARS, unterminated);
    const CLineBreakChars chars(module);
    EXPECT_TRUE(chars.IsNoLineStartChar(0x3001));
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3003));
    EXPECT_TRUE(chars.IsNoLineStartChar(0x3005));
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3009));
    EXPECT_TRUE(chars.IsNoLineEndChar(0x3008));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x300C));
}

TEST_F(LineBreakChars, MissingListsAreAbsent) {
    CResourceModule module;
    const CLineBreakChars chars(module);
    // With neither list present the object reports itself empty, and both questions are answered
    // with false instead of failing.
    EXPECT_TRUE(chars.IsEmpty());
    EXPECT_FALSE(chars.IsNoLineStartChar(0x3001));
    EXPECT_FALSE(chars.IsNoLineEndChar(0x3008));
}

// Converts in two passes: a null destination gives the number of units, then the same call fills a
// string of that size. Both passes must return the same number.
std::u16string Convert(const char* bytes, int count, int codePage) {
    const int needed = AnsiToWide(bytes, count, nullptr, 0, codePage);
    std::u16string units(needed, u'\0');
    EXPECT_EQ(AnsiToWide(bytes, count, units.data(), needed, codePage), needed);
    return units;
}

} // namespace

TEST(CodePages, Windows1252IsBuiltIn) {
    EXPECT_EQ(GetAnsiCodePage(), 1252);
    // Code page -1 gives the result of the system's page, 1252. In it the bytes 80 and 9F stand
    // for 0x20AC and 0x0178, so copying byte values would not be enough.
    EXPECT_EQ(Convert("\x80\xe9\x9f", 3, -1), u"\u20ac\u00e9\u0178");
    // 1252 assigns no character to 81, and the byte passes through with its own value instead of
    // being replaced.
    EXPECT_EQ(Convert("\x81", 1, 1252), u"\u0081");
    EXPECT_EQ(Convert("ab", -1, 1252), std::u16string(u"ab\0", 3)) << "-1 converts the terminator too";
}

TEST(CodePages, OtherCodePagesGoThroughIconv) {
    EXPECT_EQ(Convert("\xc3\xa9", 2, 65001), u"\u00e9");
    EXPECT_EQ(Convert("\xe4", 1, 28591), u"\u00e4");
    EXPECT_EQ(Convert("\xff", 1, 65001), u"\ufffd") << "a byte that does not convert is replaced";
    // Conversion goes on after a bad byte: one replacement stands for FF and the z behind it is
    // kept.
    EXPECT_EQ(Convert("a\xffz", 3, 65001), u"a\ufffdz");
    EXPECT_EQ(AnsiToWide("x", 1, nullptr, 0, 12345), 0) << "an unknown code page";
    // A destination that is too short returns 0 and not the size needed, so the size has to be
    // asked for with a null pointer first.
    char16_t one[1];
    EXPECT_EQ(AnsiToWide("ab", 2, one, 1, 1252), 0) << "a short destination fails";
}

TEST(CodePages, LeadBytes) {
    EXPECT_FALSE(IsLeadByte(0x82, 1252));
    EXPECT_TRUE(IsLeadByte(0x82, 932));
    EXPECT_FALSE(IsLeadByte(0x41, 932));
}

TEST(CodePages, SystemErrorTexts) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    errno = 0;
    EXPECT_EQ(SystemErrorText(0), "");
}

TEST(KeyboardCodePage, StartsWithTheSystemsCodePage) {
    const CKeyboardCodePage codePage;
    int charset = 0, inputCodePage = 0;
    // Both values are -1 as long as nothing has been set, whereas GetInputCodePage puts the
    // system's page in their place.
    codePage.GetInput(charset, inputCodePage);
    EXPECT_EQ(charset, -1);
    EXPECT_EQ(inputCodePage, -1);
    EXPECT_EQ(codePage.GetInputCodePage(), 1252) << "the system's until known";
    int systemCharset = -1;
    codePage.GetCharsets(systemCharset, charset);
    EXPECT_EQ(systemCharset, CKeyboardCodePage::CHARSET_ANSI);
    EXPECT_FALSE(codePage.IsDoubleByteSystem());
}

TEST(KeyboardCodePage, LocalesAndCharsets) {
    struct Case {
        const char* locale;
        int codePage;
        bool known;
    };
    // The language decides, with or without a region, and an ending such as ".UTF-8" does no harm.
    // Chinese needs the region too: CN gives 936, TW and HK give 950. An unknown locale also ends
    // at 1252, so only the return value tells hi_IN from fr_FR.
    const Case cases[] = {
        {"el_GR", 1253, true}, {"el", 1253, true},    {"ja_JP.UTF-8", 932, true}, {"zh_CN", 936, true},
        {"zh_TW", 950, true},  {"zh-HK", 950, true},  {"ko_KR", 949, true},       {"pl_PL", 1250, true},
        {"tr_TR", 1254, true}, {"he_IL", 1255, true}, {"ar_EG", 1256, true},      {"lt_LT", 1257, true},
        {"vi_VN", 1258, true}, {"th_TH", 874, true},  {"fr_FR", 1252, true},      {"hi_IN", 1252, false},
        {"", 1252, false},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the page of the previous locale out of the result.
        CKeyboardCodePage codePage;
        EXPECT_EQ(codePage.SetFromLocale(c.locale), c.known) << c.locale;
        EXPECT_EQ(codePage.GetInputCodePage(), c.codePage) << c.locale;
        EXPECT_EQ(codePage.GetSystemCodePage(), 1252) << c.locale;
    }

    CKeyboardCodePage codePage;
    EXPECT_TRUE(codePage.SetFrom(161, 0)) << "a character set";
    EXPECT_EQ(codePage.GetInputCodePage(), 1253);
    // The page was 1253 before this call, so a failed SetFrom does not keep the old page: it falls
    // back to 1252.
    EXPECT_FALSE(codePage.SetFrom(77, 0)) << "an unknown character set";
    EXPECT_EQ(codePage.GetInputCodePage(), 1252);
    EXPECT_TRUE(codePage.SetFrom(932, CKeyboardCodePage::FROM_CODE_PAGE));
    int charset = 0, inputCodePage = 0;
    codePage.GetInput(charset, inputCodePage);
    EXPECT_EQ(charset, 128);
    EXPECT_TRUE(IsDoubleByteCodePage(inputCodePage));
    // An unknown code page counts as success, unlike the unknown character set above, though both
    // end at 1252.
    EXPECT_TRUE(codePage.SetFrom(12345, CKeyboardCodePage::FROM_CODE_PAGE)) << "unknown: the system's";
    EXPECT_EQ(codePage.GetInputCodePage(), 1252);
}

TEST(KeyboardCodePage, NarrowingMarksMissingCharacters) {
    struct Case {
        std::u16string text;
        int codePage;
        std::string bytes;
    };
    // Each character that the page lacks becomes one question mark. The Greek alpha is lost in
    // 1252 but is E1 in 1253, and the ideograph takes two bytes in 936.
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
