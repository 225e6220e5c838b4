/*
 * Tests the tables that translate between character codes and tile numbers for delimiters,
 * operators, decorations and accents, mostly by going there and back.
 */
#include "view/object_tiles.h"

#include <gtest/gtest.h>

TEST(ObjectTilesTest, RightDelimitersMirrorTheOuterTilesAndKeepTheMiddleOnes) {
    // The outer rows run backwards, code = 57494 - tile, so tile 5 gives 57489 and tile 17 gives
    // 57477. The middle rows, 6 to 16, run forwards, code = 57472 + tile, so tile 10 gives 57482.
    const struct {
        int tile;
        unsigned right;
    } rows[] = {{0, 57494}, {1, 57493}, {5, 57489}, {6, 57478}, {10, 57482}, {16, 57488}, {17, 57477}, {22, 57472}};
    for (const auto& row : rows) {
        EXPECT_EQ(RightDelimiterCode(row.tile), row.right) << row.tile;
        EXPECT_EQ(RightDelimiterTile(row.right), row.tile) << row.right;
        EXPECT_EQ(LeftDelimiterTile(LeftDelimiterCode(row.tile)), row.tile);
    }
    EXPECT_EQ(LeftDelimiterCode(0), 57472u);
    EXPECT_EQ(LeftDelimiterTile(40), 0) << "a code outside the delimiters";
    EXPECT_EQ(RightDelimiterTile(57495), 0);
}

TEST(ObjectTilesTest, OperatorsDecorationsAndAccentsGoBothWaysThroughTheirTables) {
    EXPECT_EQ(OperatorTile(8747), 0);
    EXPECT_EQ(OperatorTile(8721), 6);
    EXPECT_EQ(OperatorTile(57462), 17);
    // Tile 0 is also the integral's own tile, so the result alone does not tell an unknown code
    // from 8747.
    EXPECT_EQ(OperatorTile(12345), 0) << "not in the table";
    for (int tile = 0; tile < OPERATOR_TILES; ++tile)
        EXPECT_EQ(OperatorTile(OperatorCode(tile)), tile);
    EXPECT_EQ(OperatorCode(OPERATOR_TILES), 8747u) << "every other tile is the integral";

    EXPECT_EQ(DecorationTile(63081), 3);
    EXPECT_EQ(DecorationKeyword(8), 63086u);
    EXPECT_TRUE(IsDecorationAbove(6));
    EXPECT_FALSE(IsDecorationAbove(7));

    const struct {
        char16_t mark;
        int tile;
    } accents[] = {{770, 0}, {769, 3}, {776, 10}, {8407, 13}, {817, 17}, {0x0338, -1}, {u'a', -1}};
    // Accents differ from the other tables: an unknown mark gives -1, not tile 0, so there is no
    // way back to check for it.
    for (const auto& row : accents) {
        EXPECT_EQ(AccentTile(row.mark), row.tile) << int(row.mark);
        if (row.tile >= 0) {
            EXPECT_EQ(AccentMark(row.tile), row.mark);
        }
    }
    EXPECT_EQ(AccentMark(-1), 0);
}
