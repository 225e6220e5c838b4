#include "foundation/accented_letters.h"

#include <gtest/gtest.h>
#include <vector>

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

// Composing by walking every letter of the table in code order and taking the first whose split gives the base and
// the mark: the slow form that the composition index must agree with.
char16_t ComposeByTableWalk(char16_t base, char16_t mark) {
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

} // namespace
