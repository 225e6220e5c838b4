#include "document/math/fence.h"
#include "document/math/fraction.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/structure_fixture.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"

#include <gtest/gtest.h>

namespace {

using StructureMarkupTest = StructureFixture;

TEST_F(StructureMarkupTest, EveryFractionVariantReadsBackUnchanged) {
    const char* const bodies[] = {
        "\\frac{a}{b}",
        "\\tfrac{a}{b}",
        "\\dfrac{a}{b}",
        "\\binom{n}{k}",
        "\\tbinom{n}{k}",
        "\\dbinom{n}{k}",
        "\\ATOP{a}{b}",
        "\\TEXTATOP{a}{b}",
        "\\DISPLAYATOP{a}{b}",
        "\\ABOVE{2pt}{a}{b}",
        "\\TEXTABOVE{0.5pt}{a}{b}",
        "\\DISPLAYABOVE{3pt}{a}{b}",
        "\\OVERWITHDELIMS[ ] {a}{b}",
        "\\TEXTOVERWITHDELIMS( ) {a}{b}",
        "\\DISPLAYOVERWITHDELIMS| | {a}{b}",
        "\\ATOPWITHDELIMS\\{ \\} {a}{b}",
        "\\TEXTATOPWITHDELIMS. ) {a}{b}",
        "\\DISPLAYATOPWITHDELIMS/ \\| {a}{b}",
        "\\ABOVEWITHDELIMS( ) {2pt}{a}{b}",
        "\\TEXTABOVEWITHDELIMS[ ] {1pt}{a}{b}",
        "\\DISPLAYABOVEWITHDELIMS( . {4pt}{a}{b}",
        "\\frac{}{}",
        "\\frac{a+b}{\\frac{1}{2}}",
    };
    for (const char* body : bodies) {
        EXPECT_NE(ReadFirst<CFraction>(body), nullptr) << body;
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
}
} // namespace

namespace {

TEST_F(StructureMarkupTest, FractionWithoutAStoredThicknessWritesOnePoint) {
    CFraction thick(MATH, CFraction::BAR_THICK, CFraction::SIZE_STYLE, 0, 0);
    EXPECT_EQ(Write(thick), "\\ABOVE{1pt}{}{}");
    CFraction delimited(MATH, CFraction::BAR_THICK, CFraction::SIZE_TEXT, GLYPH_LEFT_BRACKET, GLYPH_RIGHT_BRACKET);
    EXPECT_EQ(Write(delimited), "\\TEXTABOVEWITHDELIMS[ ] {1pt}{}{}");
    // A binomial is a bar-less fraction between parentheses; its delimiters are not written.
    CFraction binomial(MATH, CFraction::BAR_NONE, CFraction::SIZE_DISPLAY, GLYPH_LEFT_PAREN, GLYPH_RIGHT_PAREN);
    EXPECT_EQ(binomial.GetKeywordId(), KEYWORD_BINOM);
    EXPECT_EQ(Write(binomial), "\\dbinom{}{}");
}

TEST_F(StructureMarkupTest, ThicknessInBracketsIsReadButNotWritten) {
    CFraction* fraction = ReadFirst<CFraction>("\\frac[2pt]{a}{b}");
    ASSERT_NE(fraction, nullptr);
    ASSERT_NE(fraction->GetThickness(), nullptr);
    EXPECT_EQ(Write(*m_paragraph), "\\frac{a}{b}");
    // A bracket that is never closed is the numerator.
    EXPECT_EQ(RoundTrip("\\frac[{a}{b}", MATH), "\\frac{[}{a}b");
}

TEST_F(StructureMarkupTest, ScriptsWriteTheSubscriptFirstAndAGuardAfterAScriptedObject) {
    const char* const bodies[] = {
        "x_{i}",
        "x^{2}",
        "x_{i}^{2}",
        "x_{}^{}",
        // A second superscript is a script of its own, kept apart from the first by an empty group.
        "x^{2}{}^{3}",
        "\\frac{a}{b}^{2}",
        "\\sqrt{x}_{1}",
        "x_{a_{b}}^{c^{d}}",
    };
    for (const char* body : bodies)
        EXPECT_EQ(RoundTrip(body, MATH), body);
    EXPECT_EQ(RoundTrip("x^{2}_{i}", MATH), "x_{i}^{2}");
    EXPECT_EQ(RoundTrip("x^2_i", MATH), "x_{i}^{2}");

    // Two scripts side by side after editing: the second is guarded so that it does not attach to the first.
    CObjectList list(NUM, MATH);
    std::unique_ptr<CDocObject> first = std::make_unique<CScript>(MATH, true);
    std::unique_ptr<CDocObject> second = std::make_unique<CScript>(MATH, false);
    list.InsertChild(first, 1, nullptr);
    list.InsertChild(second, 2, nullptr);
    EXPECT_EQ(Write(list), "_{}{}^{}");
    // Read back, the guard goes: the scripts stand side by side again, after a scripted object too; an empty group
    // before a script that follows no scripts stays.
    const struct {
        const char* body;
        int children;
    } reads[] = {{"_{}{}^{}", 2}, {"x_{i}^{12}{}_{i}^{2}", 3}, {"x{}_{i}", 3}, {"\\sum_{k}{}^{2}", 2}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.body);
        ASSERT_NE(ReadFirst<CDocObject>(read.body), nullptr);
        EXPECT_EQ(m_paragraph->GetChildCount(), read.children);
        EXPECT_EQ(Write(*m_paragraph), read.body);
    }
}

TEST_F(StructureMarkupTest, ReadingTheScriptMarksFillsEachListOnce) {
    CScript* script = ReadFirst<CScript>("^{a}_{b}^{c}");
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->GetSuperscriptList(), nullptr);
    ASSERT_NE(script->GetSubscriptList(), nullptr);
    EXPECT_EQ(m_paragraph->GetChildCount(), 2);
    EXPECT_NE(dynamic_cast<CScript*>(m_paragraph->GetChild(2)), nullptr);
    // A mark with nothing after it before the group closes keeps its markup, with an empty argument.
    EXPECT_EQ(RoundTrip("{x^}", MATH), "x^{}");
}

TEST_F(StructureMarkupTest, RadicalsWithAndWithoutIndexReadBackUnchanged) {
    const char* const bodies[] = {
        "\\sqrt{x}", "\\sqrt{}", "\\root{3}\\of{x}", "\\root{n+1}\\of{a+b}", "\\sqrt{\\sqrt{x}}",
    };
    for (const char* body : bodies) {
        EXPECT_NE(ReadFirst<CRadical>(body), nullptr) << body;
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
    // An empty index is no index.
    CRadical* radical = ReadFirst<CRadical>("\\root{}\\of{x}");
    ASSERT_NE(radical, nullptr);
    EXPECT_EQ(radical->GetRootIndexList(), nullptr);
    EXPECT_EQ(Write(*m_paragraph), "\\sqrt{x}");
}

TEST_F(StructureMarkupTest, FencesWithEveryDelimiterReadBackUnchanged) {
    int checked = 0;
    for (unsigned glyph = GLYPH_LEFT_PAREN; glyph <= GLYPH_RIGHT_PAREN; ++glyph) {
        // Each delimiter on the left against a parenthesis, and on the right.
        CFence left(MATH, glyph, GLYPH_RIGHT_PAREN);
        CFence right(MATH, GLYPH_LEFT_PAREN, glyph);
        for (CFence* fence : {&left, &right}) {
            const std::string body = Write(*fence);
            CFence* read = ReadFirst<CFence>(body);
            ASSERT_NE(read, nullptr) << body;
            EXPECT_EQ(read->GetDelimiter(1), fence->GetDelimiter(1)) << body;
            EXPECT_EQ(read->GetDelimiter(2), fence->GetDelimiter(2)) << body;
            EXPECT_EQ(Write(*m_paragraph), body);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 46);
    const char* const bodies[] = {
        "\\left( x\\right) ",
        // A missing delimiter.
        "\\left. x\\right| ",
        "\\left\\{ a\\left[ b\\right] \\right\\} ",
        "\\left( \\frac{a}{b}\\right) ^{2}",
    };
    for (const char* body : bodies) {
        EXPECT_NE(ReadFirst<CFence>(body), nullptr) << body;
        EXPECT_EQ(RoundTrip(body, MATH), body);
    }
}

TEST_F(StructureMarkupTest, FenceWithoutItsClosingDelimiterIsKeptAsWritten) {
    uint16_t code = 0;
    auto paragraph = Read("\\left( x", MATH, &code);
    ASSERT_EQ(paragraph->GetChildCount(), 1);
    EXPECT_EQ(dynamic_cast<CFence*>(paragraph->GetChild(1)), nullptr);
    EXPECT_EQ(Write(*paragraph), "\\left( x");
}

TEST_F(StructureMarkupTest, StructuresInsideTextMathAndEachOther) {
    const char* const bodies[] = {
        "a $\\frac{\\sqrt{x_{1}^{2}}}{\\left( a\\right) }$ b",
        "$\\root{3}\\of{\\tfrac{1}{2}}_{k}$",
        // In text the blank after a fence's closing delimiter is the fence's own.
        "x\\left( a\\right) \\ b",
        "x\\left( a\\right) b",
        "x\\left( \\ a\\right) b",
        // Display math after a script in text is kept as it stands.
        "x^{a}$$y$$ z",
        "x^{}$$$$",
        // A negation in text, which has no command of its own there, is kept as written.
        "a\\NEG x b",
        "a\\NEG{x} b",
    };
    for (const char* body : bodies)
        EXPECT_EQ(RoundTrip(body, MODE_TEXT), body);
}

} // namespace

namespace {

TEST_F(StructureMarkupTest, MalformedStructuresSettleAfterOneRoundTrip) {
    const char* const bodies[] = {
        "\\frac",
        "\\frac{a}",
        "\\frac{a}}",
        "\\sqrt",
        "\\root{3}",
        "\\root{3}\\of",
        "\\left(",
        "\\left( x\\right",
        "\\left x\\right)",
        "x^",
        "x_",
        "\\binom{",
        "\\ABOVE{",
        "\\ABOVE{2pt",
        "\\OVERWITHDELIMS",
        "\\OVERWITHDELIMS(",
        "\\frac[2pt",
        "x^{a}_{b}_{c}",
        "\\right)",
        "{\\left( }\\right)",
        // Argument groups that are never closed.
        "x_{n\\left(}{{1",
        "\\sqrt{x",
        "\\frac{a}{b",
        "x^{\\frac{a}{b}",
        // A group whose content reads past its closer.
        "x^{\\left( a}",
        // An argument that is one command kept as markup: its braces are the argument's, not a group of its own.
        "x^\\oo",
        "\\r\\s",
        // A fence never closed inside an argument leaves the argument's closing brace to it.
        "\\r\\left(",
        "}\\^\\left(",
        // An index whose first group is followed by more than the keyword that closes it.
        "\\root{3}\\ot{3}\\of{x}",
        "\\root{a}{\\bf b}\\of{x}",
        // An accent over a group that is never closed, holding one that is not either.
        "\\hat{c^{\\hat{c^{^x",
        "\\hat{c^{\\foo%b",
        "\\hat{a%b",
        // An accent that math has no command for, over what is no character.
        "\\t\\\\x",
        "\\c\\vspace{t}x",
        // A fraction that cannot be read, its part after a blank in a group that a comment leaves open.
        "\\ATOPWITHDELIMS[ ] {4^{%}}}x",
        // A part that is a command kept as markup with a brace it never closes.
        "\\ATOPWITHDELIMS][t\\H{{]{{]",
        "\\frac a\\H{b",
        "\\frac a{b",
        // A fence in a text run, whose delimiters' blanks are the fence's own.
        "\\text\\left.\\right.",
        // Accents over accents over a group never closed.
        "\\r\\r\\r\\r\x07{no",
        // A script mark with nothing after it, after a script read whole.
        "_a^",
        "_]^",
        "x_{1}^ $",
        // A boxed math run never closed in the visible part of an external call.
        "\\EXTCALL{}{\\fbox$}",
        "\\robo\\overset\\le^{fet_{\\lef\x8c\x8c\x8c[\x8c\x8c{{{{{{",
        "\\overset\\le^{f_{\\lef[{{",
        // An index whose reading ends at a brace that closes nothing it opened.
        "\\root\\root}\\f\\of{}",
        "\\root\\root}\\f\\of*",
        "\\root{\\^}\\a}\\of0",
        // Accents before the braces that close their groups, then a group never closed: each group once.
        "{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{\\^}{]^\\^}1{"
        "\\^}2`{\\A",
        // Operators whose subscripts are radicals with no index end, each in the one before: each read once.
        "\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{"
        "\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{"
        "\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{\\lim_\\root{",
    };
    for (const char* body : bodies) {
        const std::string once = RoundTrip(body, MATH);
        EXPECT_EQ(RoundTrip(once, MATH), once) << body;
    }
    // A delimited fraction without its delimiters, and a thick one whose thickness does not follow, are no
    // fractions: nothing after them is taken as a missing part.
    const char* const kept[] = {
        "\\ABOVEWITHDELIMS{b}^{2}",
        "\\OVERWITHDELIMS( {a}{b}",
        "\\ABOVE x{1}{2}{3}",
    };
    for (const char* body : kept) {
        auto paragraph = Read(body, MATH);
        EXPECT_EQ(dynamic_cast<CFraction*>(paragraph->GetChild(1)), nullptr) << body;
    }
}

} // namespace
