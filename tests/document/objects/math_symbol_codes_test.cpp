#include "document/objects/math_symbol_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(BigOperatorSymbol, OffsetWithinEachSizeGroupSelectsTheSymbol) {
    const struct {
        unsigned keywordId;
        unsigned symbol;
    } cases[] = {
        {63021, 8747}, {63027, 8721}, {63038, 57462},                                // size 0
        {63040, 8747}, {63046, 8721}, {63053, 8720},                                 // size 2
        {63059, 8747}, {63060, 8748}, {63064, 8750},  {63065, 8721}, {63076, 57462}, // size 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(BigOperatorSymbol(c.keywordId), c.symbol) << c.keywordId;
}

TEST(BigOperatorSymbol, LastIdOfAGroupAndIdsOutsideAreUnchanged) {
    for (unsigned id : {63039u, 63058u, 63077u, 63020u, 63078u, 0u, 8721u})
        EXPECT_EQ(BigOperatorSymbol(id), id);
}

TEST(OperatorKeywordId, PicksTheGroupBySize) {
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_DISPLAY), 63065u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_STYLE), 63027u);
    EXPECT_EQ(OperatorKeywordId(8721, OPERATOR_SIZE_TEXT), 63046u);
    EXPECT_EQ(OperatorKeywordId(8721, 7), 63027u); // any other size follows the style
}

TEST(OperatorKeywordId, UnknownSymbolsAreWrittenAsTheIntegral) {
    EXPECT_EQ(OperatorKeywordId(65, OPERATOR_SIZE_TEXT), 63040u);
    EXPECT_EQ(OperatorKeywordId(8747, OPERATOR_SIZE_STYLE), 63021u);
    // Only the low 16 bits of the symbol count.
    EXPECT_EQ(OperatorKeywordId(0x10000u + 8721, OPERATOR_SIZE_DISPLAY), 63065u);
}

TEST(OperatorKeywordId, RoundTripsEverySymbolOfTheTable) {
    for (unsigned id = 63021; id <= 63077; ++id) {
        const unsigned offset = (id - 63021) % 19;
        if (offset == 18)
            continue;
        const int size = id < 63040 ? OPERATOR_SIZE_STYLE : id < 63059 ? OPERATOR_SIZE_TEXT : OPERATOR_SIZE_DISPLAY;
        EXPECT_EQ(OperatorKeywordId(BigOperatorSymbol(id), size), id);
    }
}

} // namespace
