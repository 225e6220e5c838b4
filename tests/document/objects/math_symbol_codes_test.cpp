/*
 * Checks the mapping between operator keyword ids and symbol codes in both directions. The ids
 * form three groups of 19, starting at 63021, 63040 and 63059: the group stands for the size and
 * the offset inside it for the symbol.
 */
#include "document/objects/math_symbol_codes.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>

namespace {

TEST(BigOperatorSymbol, OffsetWithinEachSizeGroupSelectsTheSymbol) {
    const struct {
        unsigned keywordId;
        unsigned symbol;
    } cases[] = {
        {KEYWORD_INT, 8747},
        {KEYWORD_SUM, 8721},
        {KEYWORD_BIGSQCUP, 57462}, // size 0
        {KEYWORD_TEXTINT, 8747},
        {KEYWORD_TEXTSUM, 8721},
        {KEYWORD_TEXTCOPROD, 8720}, // size 2
        {KEYWORD_DISPLAYINT, 8747},
        {KEYWORD_DISPLAYIINT, 8748},
        {KEYWORD_DISPLAYOINT, 8750},
        {KEYWORD_DISPLAYSUM, 8721},
        {KEYWORD_DISPLAYBIGSQCUP, 57462}, // size 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigOperatorSymbol(c.keywordId), c.symbol) << c.keywordId;
}

TEST(BigOperatorSymbol, LastIdOfAGroupAndIdsOutsideAreUnchanged) {
    // The first three ids sit at offset 18, which has no symbol; 63020 and 63078 lie just outside
    // the groups, and 8721 is already a symbol.
    for (unsigned id : {63039u, 63058u, 63077u, 63020u, 63078u, 0u, 8721u})
        EXPECT_EQ(BigOperatorSymbol(id), id);
}

TEST(OperatorKeywordId, PicksTheGroupBySize) {
    // The sum has offset 6, so the display group gives 63059 + 6 = 63065.
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_DISPLAY), 63065u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_STYLE), 63027u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_TEXT), 63046u);
    EXPECT_EQ(OperatorKeywordId(8721, 7), 63027u); // any other size follows the style
}

TEST(OperatorKeywordId, UnknownSymbolsAreWrittenAsTheIntegral) {
    // 65 is not in the table and falls back to offset 0, the first id of the text group.
    EXPECT_EQ(OperatorKeywordId(65, OPERATOR_SIZE_TEXT), 63040u);
    EXPECT_EQ(OperatorKeywordId(8747, OPERATOR_SIZE_STYLE), 63021u);
    // Only the low 16 bits of the symbol count.
    EXPECT_EQ(OperatorKeywordId(0x10000u + 8721, OPERATOR_SIZE_DISPLAY), 63065u);
}

TEST(OperatorKeywordId, RoundTripsEverySymbolOfTheTable) {
    for (unsigned id = KEYWORD_INT; id <= KEYWORD_RESERVED63077; ++id) {
        const unsigned offset = (id - KEYWORD_INT) % 19;
        // Offset 18 maps to itself, so there is no symbol to lead back to it. For the others the
        // trip works only while a symbol occurs once in a group.
        if (offset == 18)
            continue;
        const int size = id < KEYWORD_TEXTINT      ? OPERATOR_SIZE_STYLE
                         : id < KEYWORD_DISPLAYINT ? OPERATOR_SIZE_TEXT
                                                   : OPERATOR_SIZE_DISPLAY;
        EXPECT_EQ(OperatorKeywordId(BigOperatorSymbol(id), size), id);
    }
}

} // namespace
