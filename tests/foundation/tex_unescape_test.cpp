#include "foundation/tex_unescape.h"
#include "support/built_keyword_catalog.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string UnescapeWith(const CResourceCatalog* keywords, const char* markup, int maximum = 200) {
    CCharString out("stale");
    TexUnescapeText(markup, keywords, out, maximum);
    return out.GetString();
}

class TexUnescape : public ::testing::Test {
protected:
    std::string Unescape(const char* markup, int maximum = 200) const {
        return UnescapeWith(&m_catalog.Get(), markup, maximum);
    }

    CBuiltKeywordCatalog m_catalog;
};

TEST_F(TexUnescape, TitlesFromMarkup) {
    const struct {
        const char* markup;
        const char* text;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"Escaped \\{ brace \\}", "Escaped { brace }"},
        {"100\\% \\$5 \\& more", "100% $5 & more"},
        {"Item \\#3", "Item 3"},                         // only blank, $, %, &, { and } come back
        {"A \\textbf{bold} word", "A  word"},            // unknown commands go with their arguments
        {"\\QTR{emph}{Stressed} text", "Stressed text"}, // a tagged run keeps its text
        {"See \\LINK{the site}{}{http://x}", "See the site"},
        {"a\\TEXTsymbol{<}b", "a<b"},
        {"\\TEXTsymbol{\\backslash}\\TEXTsymbol{\\vert}", "\\|"},
        {"x\\backslash y", "x\\ y"},
        {"\\section[Short]{Long title}", "Short"}, // an optional argument is the whole result
        {"Lead [a [nested] one] tail", " one"},    // text before a bracket or brace is dropped
        {"Before\\lbrack Inside]", " Inside"},
        {"$\\sin x$", "sinx"}, // operator names stay in math; leading blanks go
        {"\\sin x", " x"},     // outside math they are dropped
        {"$\\left( a \\right)$", "(a )"},
        {"$\\left\\{ a \\right\\|$", "{a ||"},
        {"$\\left\\langle a\\right\\rangle $", "<a>"},
        {"{x}y", "y"},
        {"a}b", "ab"},
        {"trailing\\", "trailing"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unescape(c.markup), c.text) << c.markup;
}

TEST_F(TexUnescape, StopsAtTheMaximum) {
    EXPECT_EQ(Unescape("abcdefghij\\% klmnop", 5), "abcde");
    EXPECT_EQ(Unescape("abc", 3), "abc");
    EXPECT_EQ(Unescape("abc", 0), "");
}

TEST(TexUnescapeWithoutCatalogue, EveryControlWordIsDropped) {
    EXPECT_EQ(UnescapeWith(nullptr, "a\\TEXTsymbol{<}b\\{"), "ab{");
    EXPECT_EQ(UnescapeWith(nullptr, nullptr), "");
}

} // namespace
