/*
 * Checks ParseStripTable, which reads a list of small pictures, given as ids and texts, into a
 * CStripTable. A table is headed either by "large" with the id of a large strip or by "tiles" with
 * a picture size. The tests compare the fields after a good text and the message after a bad one.
 */
#include "strip_painter/strip_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(StripTable, PicturesComeInOrderWithTheirEscapesMade) {
    CStripTable table;
    std::string error;
    ASSERT_TRUE(ParseStripTable("# math objects\r\nlarge 60\r\n\r\n6499\t\\u00BD\r\n6501\tx\\u00B2\r\n6609\t()\n",
                                "25.txt", table, error))
        << error;
    EXPECT_EQ(table.m_largeId, 60u);
    EXPECT_EQ(table.m_ids, (std::vector<unsigned>{6499, 6501, 6609}));
    EXPECT_EQ(table.m_pictures, (std::vector<std::string>{"\xC2\xBD", "x\xC2\xB2", "()"}));
}

TEST(StripTable, ATableOfTilesGivesEachPictureItsOwnId) {
    CStripTable table;
    std::string error;
    ASSERT_TRUE(ParseStripTable("# roots\ntiles 32 28\n10430\t\\u221A\n10431\t\\u221B\n", "10430.txt", table, error))
        << error;
    // With tiles the large id stays 0. No strip can have that id, as "large 0" is refused.
    EXPECT_EQ(table.m_largeId, 0u);
    EXPECT_EQ(table.m_tileWidth, 32u);
    EXPECT_EQ(table.m_tileHeight, 28u);
    EXPECT_EQ(table.m_ids, (std::vector<unsigned>{10430, 10431}));
    EXPECT_EQ(table.m_pictures, (std::vector<std::string>{"\xE2\x88\x9A", "\xE2\x88\x9B"}));
}

TEST(StripTable, ABadTableNamesItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"6499\tx\n", "25.txt:1: the table names no large strip"},
        {"large 60\n", "25.txt:1: the table holds no picture"},
        {"large 0\n6499\tx\n", "25.txt:1: \"large\" takes the resource id of the large strip"},
        {"large 60\n6499 x\n", "25.txt:2: a picture line is an id, a tab and the picture's text"},
        {"large 60\n6499\t\\x\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"large 60\n6499\t\\u00B\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"large 60\n6499\t\n", "25.txt:2: the picture's text is empty or holds a backslash that is not \\uXXXX"},
        {"tiles 14\n6499\tx\n", "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 0 28\n6499\tx\n", "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 257\n6499\tx\n",
         "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 28 2\n6499\tx\n",
         "25.txt:1: \"tiles\" takes the width and height of a tile picture, 1 to 256 pixels"},
        {"tiles 14 28\nlarge 60\n6499\tx\n",
         "25.txt:3: a table is a strip with a large one or a table of tiles, not both"},
    };
    // Each text gets a fresh table and message, so nothing carries over from the case before.
    for (const auto& c : cases) {
        CStripTable table;
        std::string error;
        EXPECT_FALSE(ParseStripTable(c.text, "25.txt", table, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
