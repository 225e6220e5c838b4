/*
 * Checks how a typed character becomes a command message. BuildCharInsertMessage fills a
 * CCommandMessage with the help of the keyword catalog, and the tests read the arguments back by
 * index: the pair at 0, the details after it. An ordinary letter, a classed character and a space
 * each lead to a different pair. SpaceTypeOfCharacter, which sorts the space characters into
 * types, is then tested on its own.
 */
#include "foundation/char_insert_message.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/space_chars.h"
#include "support/built_keyword_catalog.h"

#include <gtest/gtest.h>

namespace {

class CharInsertMessage : public ::testing::Test {
protected:
    CBuiltKeywordCatalog m_catalog;
};

TEST_F(CharInsertMessage, AnOrdinaryLetterTravelsAsACharacterPair) {
    CCommandMessage message;
    EXPECT_TRUE(BuildCharInsertMessage(message, &m_catalog.Get(), 'a', 0x1234));
    EXPECT_EQ(message.GetCode(), CMD_INSERT_OBJECT);
    CValuePair pair;
    ASSERT_TRUE(message.GetPair(0, pair));
    EXPECT_EQ(pair, CValuePair('a', 0));
    unsigned flags = 0;
    ASSERT_TRUE(message.GetUnsigned(1, flags));
    // Just the low byte of the flags reaches the message: 0x1234 goes in and 0x34 comes out.
    EXPECT_EQ(flags, 0x34u);
}

TEST_F(CharInsertMessage, AClassedCharacterBecomesASpecialCharacter) {
    CCommandMessage message;
    BuildCharInsertMessage(message, &m_catalog.Get(), '+', 0);
    CValuePair pair;
    ASSERT_TRUE(message.GetPair(0, pair));
    EXPECT_EQ(pair, CValuePair(8, 1));
    char16_t units[4] = {};
    ASSERT_TRUE(message.GetWideString(1, units, 4));
    EXPECT_EQ(units[0], u'+');
    EXPECT_EQ(units[1], 0);
    unsigned count = 0;
    unsigned mathClass = 0;
    ASSERT_TRUE(message.GetUnsigned(2, count));
    ASSERT_TRUE(message.GetUnsigned(3, mathClass));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(mathClass, 2u);

    // The same message is filled a second time, so index 3 must now give the new class and not the
    // 2 left by '+'.
    BuildCharInsertMessage(message, &m_catalog.Get(), 0x4E00, 0); // ideographs by the fallback class 13
    ASSERT_TRUE(message.GetUnsigned(3, mathClass));
    EXPECT_EQ(mathClass, 8u);
}

TEST_F(CharInsertMessage, SpaceCharactersBecomeSpaces) {
    const struct {
        unsigned c;
        unsigned type;
    } cases[] = {{' ', 0}, {0x00A0, 2}, {0x2003, 3}, {0x2009, 5}, {0x200B, 9}, {0x200D, 35}, {0x3000, 3}};
    for (const auto& c : cases) {
        CCommandMessage message;
        BuildCharInsertMessage(message, &m_catalog.Get(), c.c, 0);
        CValuePair pair;
        ASSERT_TRUE(message.GetPair(0, pair)) << std::hex << c.c;
        EXPECT_EQ(pair, CValuePair(10, 1)) << std::hex << c.c;
        // 99 is none of the expected types, so a type that was not written shows.
        unsigned type = 99;
        ASSERT_TRUE(message.GetUnsigned(1, type));
        EXPECT_EQ(type, c.type) << std::hex << c.c;
    }
}

TEST(SpaceTypeOfCharacter, TheWhiteSpaceCharacters) {
    const struct {
        unsigned c;
        int type;
    } cases[] = {
        {0x20, 0},   {0x2004, 0}, {0x2007, 0}, {0x200E, 0}, {0x200F, 0}, {0xA0, 2},   {0x2000, 15}, {0x2002, 15},
        {0x2001, 3}, {0x2003, 3}, {0x3000, 3}, {0x2008, 5}, {0x200A, 5}, {0x200B, 9}, {0x200C, 9},  {0x200D, 35},
    };
    for (const auto& c : cases) {
        int type = -1;
        EXPECT_TRUE(SpaceTypeOfCharacter(c.c, type)) << std::hex << c.c;
        EXPECT_EQ(type, c.type) << std::hex << c.c;
    }
    // A refused character must leave type as it was, here -1. 0x1FFF and 0x2010 lie just outside
    // the run 0x2000 to 0x200F.
    int type = -1;
    for (unsigned c : {0x09u, 0x0Au, 0x1FFFu, 0x2010u, 0x202Fu, 0x3001u}) {
        EXPECT_FALSE(SpaceTypeOfCharacter(c, type)) << std::hex << c;
        EXPECT_EQ(type, -1);
    }
}

} // namespace
