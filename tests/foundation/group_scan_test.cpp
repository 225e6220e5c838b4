#include "foundation/group_scan.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr int NOT_CLOSED = -1;

uint32_t LengthOf(const char* text) {
    return static_cast<uint32_t>(std::strlen(text));
}

} // namespace

// Where the group that opens at the start ends under each reader's rules: past its closer, or NOT_CLOSED. Every
// reader of groups and arguments walks with one of these rule sets.
TEST(GroupEnd, EachRuleSetEndsAGroupWhereItsReadersDo) {
    const CBuiltKeywordCatalog catalog;
    const struct {
        const char* markup;
        int raw, escaped, commented, reader;
    } rows[] = {
        {"{a}b", 3, 3, 3, 3},
        {"{}", 2, 2, 2, 2},
        {"{a[b}c", 5, 5, 5, 5},   // brackets are text in a brace group
        {"[a{]}b]c", 7, 7, 7, 7}, // braces nest in a bracket group
        {"[a[b]c]d", 7, 7, 7, 7}, // and so do brackets
        {"[{]}]", 5, 5, 5, 5},    // a closer of another pair than the innermost is text
        {"{a\\}b}c", 4, 6, 6, 6}, // an escaped brace closes nothing
        {"{a\\%}b}", 5, 5, 5, 5}, // an escaped percent starts no comment
        {"{a%}\n}b", 4, 4, 6, 6}, // a "}" in a comment closes nothing
        {"{a%}\r}b", 4, 4, 6, 6}, // a comment ends at a carriage return
        {"{a%}", 4, 4, NOT_CLOSED, NOT_CLOSED},
        {"{a\\", NOT_CLOSED, NOT_CLOSED, NOT_CLOSED, NOT_CLOSED},
        {"{\\RAWTEX{2}{}}}}x", 14, 14, 14, 16},          // counted content goes as its count gives
        {"{\\VERBATIM{1}{%}}x", 17, 17, NOT_CLOSED, 17}, // its bytes hold no comment
        {"{\\RAWTEX{{1}}{x}}", 17, 17, 17, 17},          // a count group holding a brace counts nothing
        {"{\\RAWTEX{5}{ab}}", 16, 16, 16, NOT_CLOSED},   // content short of its count takes the rest
        {"{\\RAWTEXT{1}{}}}", 15, 15, 15, 15},           // another command's groups are no counted content
    };
    const unsigned ruleSets[] = {RAW_TEXT, ESCAPED_TEXT, COMMENTED_TEXT, READER_TEXT};
    for (const auto& row : rows) {
        const uint32_t length = LengthOf(row.markup);
        const int expected[] = {row.raw, row.escaped, row.commented, row.reader};
        for (int i = 0; i < 4; ++i) {
            bool closed = false;
            const uint32_t end =
                GroupEnd(row.markup, length, 0, PairsInGroup(row.markup[0]), ruleSets[i], closed, &catalog.Get());
            EXPECT_EQ(closed ? static_cast<int>(end) : NOT_CLOSED, expected[i]) << row.markup << " rules " << i;
            if (!closed) {
                EXPECT_EQ(end, length) << row.markup << " rules " << i;
            }
        }
        // The named readers keep to their rule sets.
        bool closed = false;
        const uint32_t end = MarkupGroupEnd(row.markup, length, 0, &catalog.Get(), closed);
        EXPECT_EQ(closed ? static_cast<int>(end) : NOT_CLOSED, row.reader) << row.markup;
        const char* p = row.markup;
        FindBracedGroup(p, static_cast<int>(length), nullptr);
        EXPECT_EQ(p - row.markup, row.commented == NOT_CLOSED ? length : row.commented) << row.markup;
        uint32_t position = 0;
        CCharString content;
        EXPECT_EQ(
            TakeClosedGroupAfter(row.markup, length, position, Blanks::NONE, row.markup[0], &catalog.Get(), content),
            row.reader != NOT_CLOSED)
            << row.markup;
    }
}

TEST(GroupEnd, FindsMarkupOutsideText) {
    const char text[] = "a\\{%{\n{b";
    const uint32_t length = LengthOf(text);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", COMMENTED_TEXT), 6u);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", ESCAPED_TEXT), 4u);
    EXPECT_EQ(FindMarkup(text, length, 0, "{", RAW_TEXT), 2u);
    EXPECT_EQ(FindMarkup(text, length, 7, "{", RAW_TEXT), length) << "none after the position";
    EXPECT_EQ(SkipText(text, length, 1, ESCAPED_TEXT), 3u);
    EXPECT_EQ(SkipText(text, length, 3, COMMENTED_TEXT), 5u) << "the comment's line end is markup";
}

TEST(GroupEnd, GroupAfterBlanksTakesOnlyItsOwnBlanks) {
    const char text[] = " \t{x}";
    MarkupGroup group;
    EXPECT_FALSE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACE, '{', READER_TEXT, group));
    ASSERT_TRUE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACING, '{', READER_TEXT, group));
    EXPECT_EQ(group.open, 2u);
    EXPECT_EQ(group.end, 5u);
    EXPECT_EQ(group.Content(text), "x");
    EXPECT_FALSE(GroupAfterBlanks(text, LengthOf(text), 0, Blanks::SPACING, '[', READER_TEXT, group));

    // A group never closed takes the rest of the text, with no content.
    const char open[] = "{ab";
    CTextScanner scanner(open, LengthOf(open), nullptr, nullptr);
    CCharString content("old");
    EXPECT_TRUE(TakeScannerGroup(scanner, Blanks::NONE, content));
    EXPECT_EQ(content, "");
    EXPECT_EQ(scanner.GetPosition(), LengthOf(open));
}

// Each class of blanks, over the bytes where the classes differ.
TEST(Blanks, EachClassHoldsItsBytes) {
    const Blanks classes[] = {Blanks::NONE,    Blanks::SPACE,   Blanks::SPACING,
                              Blanks::C_SPACE, Blanks::CONTROL, Blanks::CONTROL_IN_LINE};
    const struct {
        char c;
        const char* member; // per class, "1" when the byte is a blank of it
    } rows[] = {
        {' ', "011111"},  {'\t', "001111"},   {'\n', "001110"},   {'\r', "001110"},
        {'\v', "000111"}, {'\f', "000111"},   {'\x01', "000011"}, {'\0', "000011"},
        {'a', "000000"},  {'\x7f', "000000"}, {'\xa0', "000000"},
    };
    for (const auto& row : rows) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(IsBlank(row.c, classes[i]), row.member[i] == '1') << static_cast<int>(row.c) << " class " << i;
    }
    const char text[] = "\\ab \t\r";
    EXPECT_EQ(BlanksBefore(text, 6, Blanks::CONTROL_IN_LINE), 6u) << "a line end is no blank of the class";
    EXPECT_EQ(BlanksBefore(text, 5, Blanks::CONTROL_IN_LINE), 3u);
    EXPECT_EQ(BlanksBefore(text, 5, Blanks::SPACE), 5u);
    EXPECT_EQ(SkipBlanks(text, 6, 3, Blanks::SPACING), 6u);
    EXPECT_EQ(SkipBlanks(text, 6, 3, Blanks::SPACE), 4u);
}

TEST(Blanks, ControlWordStartFindsTheBackslashBeforeLetters) {
    const struct {
        const char* text;
        uint32_t nameEnd;
        uint32_t start;
    } rows[] = {
        {"x\\ab", 4, 1}, {"\\ab", 3, 0}, {"ab", 2, 2}, {"\\", 1, 1}, {"\\a1", 3, 3}, {"\\ab", 2, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ControlWordStart(row.text, row.nameEnd), row.start) << row.text << " " << row.nameEnd;
}
