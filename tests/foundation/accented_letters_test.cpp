#include "foundation/accented_letters.h"

#include <gtest/gtest.h>

namespace {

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
        char16_t mark = 1;
        EXPECT_TRUE(SplitAccentedLetter(letter, mark)) << std::hex << int(c.letter);
        EXPECT_EQ(letter, c.base) << std::hex << int(c.letter);
        EXPECT_EQ(mark, c.mark) << std::hex << int(c.letter);
    }
}

TEST(SplitAccentedLetter, LeavesOtherCharactersAlone) {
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
    EXPECT_EQ(ComposeAccentedLetter(DOTLESS_J, 0x0302), 0);
    EXPECT_EQ(ComposeAccentedLetter('e', 0x0323), 0);
    EXPECT_EQ(ComposeAccentedLetter('q', 0x0301), 0);
    EXPECT_EQ(ComposeAccentedLetter(' ', 0), 0);
    EXPECT_EQ(ComposeAccentedLetter('e', 0), 0);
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
        EXPECT_EQ(ComposeAccentedLetter(base == DOTLESS_J ? 'j' : base, mark), c) << std::hex << int(c);
    }
    EXPECT_EQ(split, 161);
}

} // namespace
