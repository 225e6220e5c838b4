/*
 * Checks when a text counts as describing an engine plot. The matcher takes its keywords from a
 * catalogue and searches a text of given length; the tests vary the words and separators, then the
 * starting position and length, and last leave out the catalogue.
 */
#include "document/objects/special_keywords.h"
#include "support/built_keyword_catalog.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The English catalogue's keywords 63254-63257: language, "Lumetra", type, MAPLEPLOT.
TEST(SpecialKeywords, RecognisesAnEnginePlot) {
    CBuiltKeywordCatalog catalog;
    struct Case {
        const char* text;
        bool plot;
    };
    // Separators may be blanks, commas, semicolons or braces, or be missing before a quote. The
    // closing quote of the type may be absent, but the opening one may not.
    const Case cases[] = {
        {"language \"Lumetra\", type \"MAPLEPLOT\"", true},
        {"{language  \"Lumetra\";type\t\"MAPLEPLOT\"}", true},
        {"language \"Lumetra\" type \"MAPLEPLOT\"", true},
        {"  x=1 language\"Lumetra\" ,type \"MAPLEPLOT\" rest", true},
        {"language \"Lumetra\", type \"MAPLEPLOT", true},
        {"language \"Lumetra\", type \"GRAPHIC\"", false},
        {"language \"Other\", type \"MAPLEPLOT\"", false},
        {"language \"Lumetra\", kind \"MAPLEPLOT\"", false},
        {"language \"Lumetra\", type MAPLEPLOT", false},
        {"language \"Lumetra\", type", false},
        {"language", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchSpecialKeywords(&catalog.Get(), c.text, static_cast<int>(std::strlen(c.text))), c.plot)
            << c.text;
}

TEST(SpecialKeywords, FirstKeywordMustStartWithinAHundredCharacters) {
    CBuiltKeywordCatalog catalog;
    const std::string tail = "language \"Lumetra\", type \"MAPLEPLOT\"";
    // With 99 blanks the keyword starts at index 99 and is found; one more blank puts it at index
    // 100, out of reach.
    const std::string near = std::string(99, ' ') + tail;
    const std::string far = std::string(100, ' ') + tail;
    EXPECT_TRUE(MatchSpecialKeywords(&catalog.Get(), near.c_str(), static_cast<int>(near.size())));
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), far.c_str(), static_cast<int>(far.size())));
    // The length bounds the search.
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), tail.c_str(), 30));
    EXPECT_FALSE(MatchSpecialKeywords(&catalog.Get(), nullptr, 10));
}

TEST(SpecialKeywords, NothingMatchesWithoutACatalogue) {
    const char* text = "language \"Lumetra\", type \"MAPLEPLOT\"";
    EXPECT_FALSE(MatchSpecialKeywords(nullptr, text, static_cast<int>(std::strlen(text))));
}

} // namespace
