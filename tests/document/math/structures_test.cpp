#include "structure_fixture.h"

#include "document/math/fence.h"
#include "document/math/formula.h"
#include "document/math/fraction.h"
#include "document/math/math_function.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/structure_fixture.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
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

// The structures that insert requests make through the factory, written as markup.
class StructureFactoryTest : public StructureFixture {
protected:
    static CCommandMessage Request(int selector) {
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        return message;
    }
    std::unique_ptr<CDocObject> Create(CCommandMessage message) {
        m_caret.reset();
        bool forced = false;
        return CreateObjectFromMessage(message, TEXT_MATH, m_caret, nullptr, nullptr, 0, forced);
    }

    std::unique_ptr<CPositionPath> m_caret;
};

TEST_F(StructureFactoryTest, RequestsMakeTheStructuresTheyName) {
    CCommandMessage sum = Request(SELECT_OPERATOR);
    sum.SetUnsigned(1, 8721);
    sum.SetUnsigned(2, 1);
    std::unique_ptr<CDocObject> made = Create(sum);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\sum ");

    CCommandMessage decor = Request(SELECT_DECOR);
    decor.SetUnsigned(1, KEYWORD_WIDEHAT);
    decor.SetUnsigned(2, 1);
    made = Create(decor);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\widehat{}");
    // The caret enters the body.
    ASSERT_TRUE(m_caret);
    EXPECT_EQ(m_caret->GetIndex(), 1);

    CCommandMessage label = Request(SELECT_LABEL);
    label.SetUnsigned(1, 1);
    made = Create(label);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\underset{}{}");

    CCommandMessage function = Request(SELECT_FUNCTION);
    function.SetString(1, CCharString("sin"));
    function.SetUnsigned(2, KEYWORD_SIN);
    made = Create(function);
    ASSERT_TRUE(made);
    EXPECT_EQ(Write(*made), "\\sin ");

    CCommandMessage generic = Request(SELECT_FUNCTION);
    generic.SetString(1, CCharString("Res"));
    generic.SetUnsigned(2, KEYWORD_LIMFUNC);
    generic.SetUnsigned(3, 1);
    made = Create(generic);
    ASSERT_TRUE(made);
    auto* limits = dynamic_cast<CFunction*>(made.get());
    ASSERT_TRUE(limits);
    EXPECT_TRUE(limits->LimitsAllowed());
    EXPECT_EQ(limits->GetLimitsPlacement(), 1);
    EXPECT_EQ(Write(*made), "\\limfunc{Res}");
}

TEST_F(StructureFactoryTest, FormulaRequestCopiesTheSourceAndComputesAtOnce) {
    auto source = Read("x+1", TEXT_MATH);
    CCommandMessage request = Request(SELECT_FORMULA);
    request.SetPointer(1, source.get());
    request.SetUnsigned(2, 20002);
    std::unique_ptr<CDocObject> made = Create(request);
    ASSERT_TRUE(made);
    auto* formula = dynamic_cast<CFormula*>(made.get());
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->GetOperation(), 20002);
    EXPECT_FALSE(formula->IsDirty());
    // The message only lent the source: the formula holds a copy of it.
    source.reset();
    EXPECT_EQ(Write(*formula->GetSource()), "x+1");
    EXPECT_EQ(Write(*formula->GetResult()), "x+1");
}

} // namespace

// Layout numbers are TeX's for the test device's 10pt parameters (see tests/support/test_output_device.cpp): axis
// 250, rule 40, fraction clearances 140 (display) and 60, fraction margin 120, x-height 431, radical gap 69, extra
// radicand depth 205, radical right margin 139. Sub-lists hold single characters whose boxes are the glyph boxes in
// the list's font.

namespace {

class StructureLayoutTest : public StructureFixture {
protected:
    // Gives the list the box of its one character at the size in points.
    void Settle(CDocObject* list, char16_t c, int size) {
        ASSERT_NE(list, nullptr);
        list->GetOrCreateBox(KEY)->SetBox(Glyph(c, size), 1);
    }
    static CBox Glyph(char16_t c, int size) {
        return CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(2, size), c);
    }

    CBox Measure(CDocObject& object, uint16_t style, CMeasureResult& result) {
        object.Measure(0, m_state, style, &result, nullptr, nullptr);
        return object.GetCachedBox(KEY);
    }
    CBox Measure(CDocObject& object, uint16_t style) {
        CMeasureResult result;
        return Measure(object, style, result);
    }
    const CDrawCall* FindDraw(CDrawCall::Kind kind) {
        for (const CDrawCall& call : m_device.m_draws)
            if (call.kind == kind)
                return &call;
        return nullptr;
    }
};

TEST_F(StructureLayoutTest, TextFractionTakesTheTextClearancesAndDisplayFractionTheDisplayOnes) {
    // Text style: the lists are set at 7pt, at the text shifts (394 up, 345 down), which keep them further from the
    // axis than the least clearance of 60 asks.
    CFraction* text = ReadFirst<CFraction>("\\frac{x}{y}");
    ASSERT_NE(text, nullptr);
    Settle(text->GetChild(1), u'x', 7);
    Settle(text->GetChild(2), u'y', 7);
    const int32_t yDepth = Glyph(u'y', 7).depth;
    // numRaise = max(394, 250 + 60) = 394, denomRaise = min(-345, 250 - 60 - 302) = -345; width = 370 + 4 × 120.
    EXPECT_EQ(Measure(*text, MATH), (CBox{394 + 302, yDepth + 345, 370 + 480}));

    // Display size: the lists are set in text style at 10pt, at the display shifts (677 up, 686 down), beyond the
    // clearances of 140.
    CFraction* display = ReadFirst<CFraction>("\\dfrac{x}{y}");
    ASSERT_NE(display, nullptr);
    Settle(display->GetChild(1), u'x', 10);
    Settle(display->GetChild(2), u'y', 10);
    EXPECT_EQ(Measure(*display, MATH), (CBox{677 + 431, 205 + 686, 528 + 480}));
    // The same fraction measured in a display gets the same clearances.
    CFraction* inDisplay = ReadFirst<CFraction>("\\frac{x}{y}");
    ASSERT_NE(inDisplay, nullptr);
    Settle(inDisplay->GetChild(1), u'x', 10);
    Settle(inDisplay->GetChild(2), u'y', 10);
    EXPECT_EQ(Measure(*inDisplay, DISPLAY_MATH), (CBox{1108, 891, 1008}));

    // The bar: on the axis, one margin in, two margins longer than the wider list.
    DevicePoint at{1000, 0};
    int32_t skip = 0;
    int32_t remaining = 2000;
    inDisplay->Draw(m_state, at, nullptr, skip, remaining);
    const CDrawCall* bar = FindDraw(CDrawCall::RULE);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->position, (DevicePoint{1000 + 120, 250}));
    EXPECT_EQ(bar->second, 528 + 240);
    EXPECT_FALSE(bar->thick);
    EXPECT_EQ(at.x, 1000 + 1008);
}

TEST_F(StructureLayoutTest, NarrowerListIsCentredAndBinomialHasDelimitersAroundTheAxis) {
    CFraction* binomial = ReadFirst<CFraction>("\\binom{x}{m}");
    ASSERT_NE(binomial, nullptr);
    Settle(binomial->GetChild(1), u'x', 7);
    Settle(binomial->GetChild(2), u'm', 7);
    const CBox box = Measure(*binomial, MATH);
    // Parentheses built to cover max(height - axis, depth + axis) on both sides of the axis, in whole points.
    EXPECT_EQ(box.height - 250, box.depth + 250);
    EXPECT_EQ(box.width, 2 * 389 + Glyph(u'm', 7).width + 480);
    m_device.m_draws.clear();
    DevicePoint at;
    int32_t skip = 0;
    int32_t remaining = box.width;
    binomial->Draw(m_state, at, nullptr, skip, remaining);
    EXPECT_EQ(FindDraw(CDrawCall::RULE), nullptr);
    int glyphs = 0;
    for (const CDrawCall& call : m_device.m_draws) {
        if (call.kind != CDrawCall::TEXT)
            continue;
        ++glyphs;
        EXPECT_EQ(call.position.y, 250);
        EXPECT_EQ(call.first, box.height - 250);
    }
    EXPECT_EQ(glyphs, 2);
}

TEST_F(StructureLayoutTest, RadicalClearanceIsLargerInDisplayStyle) {
    // Text style: clearance 2 × 40 + 40 / 2 = 100; the sign (1000 high at least) is built to 1000 and the 264 it
    // has to spare goes half above and half below.
    CRadical* text = ReadFirst<CRadical>("\\sqrt{x}");
    ASSERT_NE(text, nullptr);
    Settle(text->GetChild(1), u'x', 10);
    EXPECT_EQ(Measure(*text, MATH), (CBox{431 + 100 + 132 + 80, 205 + 132, 833 + 69 + 69 + 139 + 69 + 528}));

    // Display style: clearance 2 × 40 + 431 / 4 = 187; 177 to spare, 88 on each side.
    CRadical* display = ReadFirst<CRadical>("\\sqrt{x}");
    ASSERT_NE(display, nullptr);
    Settle(display->GetChild(1), u'x', 10);
    EXPECT_EQ(Measure(*display, DISPLAY_MATH), (CBox{431 + 187 + 88 + 80, 205 + 88, 1707}));
    DevicePoint at;
    int32_t skip = 0;
    int32_t remaining = 1707;
    display->Draw(m_state, at, nullptr, skip, remaining);
    const CDrawCall* bar = FindDraw(CDrawCall::RULE);
    ASSERT_NE(bar, nullptr);
    // The bar runs over the radicand one gap beyond it on both sides, at the top of the sign.
    EXPECT_EQ(bar->position, (DevicePoint{833 + 69, 431 + 187 + 88}));
    EXPECT_EQ(bar->second, 528 + 2 * 69);
}

TEST_F(StructureLayoutTest, LongRootIndexPushesTheSignRight) {
    CRadical* radical = ReadFirst<CRadical>("\\root{mmm}\\of{x}");
    ASSERT_NE(radical, nullptr);
    ASSERT_NE(radical->GetRootIndexList(), nullptr);
    // The index is set in scriptscript style (5pt): "mmm" is 3 × 417 wide, more than two thirds of the sign (555).
    radical->GetChild(2)->GetOrCreateBox(KEY)->SetBox({221, 0, 1251}, 1);
    Settle(radical->GetChild(1), u'x', 10);
    const CBox box = Measure(*radical, MATH);
    // kern = 3 × 69 - 555 + 1251: the index ends two thirds into the sign plus three gaps.
    const int32_t kern = 3 * 69 - 555 + 1251;
    EXPECT_EQ(box.width, 833 + kern + 69 + 139 + 69 + 528);
}

TEST_F(StructureLayoutTest, FenceIsSymmetricAboutTheAxis) {
    CFence* fence = ReadFirst<CFence>("\\left( x\\right) ");
    ASSERT_NE(fence, nullptr);
    Settle(fence->GetChild(1), u'x', 10);
    // x needs 250 on both sides of the axis; the parentheses (996 high) are built to 1000.
    EXPECT_EQ(Measure(*fence, MATH), (CBox{500 + 250, 500 - 250, 389 + 528 + 40 + 389}));

    CFence* tall = ReadFirst<CFence>("\\left[ x\\right] ");
    ASSERT_NE(tall, nullptr);
    tall->GetChild(1)->GetOrCreateBox(KEY)->SetBox({1500, 700, 1000}, 1);
    const CBox box = Measure(*tall, MATH);
    EXPECT_EQ(box.height - 250, 1250);
    EXPECT_EQ(box.depth + 250, 1250);
}

TEST_F(StructureLayoutTest, FenceLeavesTheSpaceBeforeARelationToItUnlessItFollowsAnOrd) {
    CFence* fence = ReadFirst<CFence>("\\left( x\\right) ");
    ASSERT_NE(fence, nullptr);
    Settle(fence->GetChild(1), u'x', 10);
    CMeasureResult atStart;
    atStart.nextClass = ATOM_REL;
    EXPECT_EQ(Measure(*fence, MATH, atStart).width, 1346 + 278);
    EXPECT_EQ(atStart.prevClass, ATOM_ORD);

    fence->InvalidateLayout(nullptr, 0, false);
    CMeasureResult afterOrd;
    afterOrd.prevClass = ATOM_ORD;
    afterOrd.nextClass = ATOM_REL;
    EXPECT_EQ(Measure(*fence, MATH, afterOrd).width, 1346);
}

TEST_F(StructureLayoutTest, ScriptOnAFractionIsPlacedFromTheFractionsBox) {
    // A display-size fraction 1108 high in text style: the superscript hangs 270 (the 7pt drop) below its top,
    // above the least raise of 363 that a character nucleus would get.
    CFraction* fraction = ReadFirst<CFraction>("\\dfrac{x}{y}^{2}");
    ASSERT_NE(fraction, nullptr);
    auto* script = dynamic_cast<CScript*>(m_paragraph->GetChild(2));
    ASSERT_NE(script, nullptr);
    Settle(fraction->GetChild(1), u'x', 10);
    Settle(fraction->GetChild(2), u'y', 10);
    Settle(script->GetChild(1), u'2', 7);
    CMeasureResult result;
    Measure(*fraction, MATH, result);
    EXPECT_FALSE(result.lastIsCharacter);
    const CBox box = Measure(*script, MATH, result);
    const CBox two = Glyph(u'2', 7);
    EXPECT_EQ(box, (CBox{1108 - 270 + two.height, 891, two.width + 2 * 50}));
    EXPECT_EQ(result.box, box);

    // Against a character nucleus only the least raise applies.
    CMeasureResult character;
    character.Set({821, 526, 500}, 0, ATOM_ORD, true);
    script->InvalidateLayout(nullptr, 0, false);
    EXPECT_EQ(Measure(*script, MATH, character).height, 363 + two.height);
}

TEST_F(StructureLayoutTest, SubscriptOnARadicalHangsFromItsBottom) {
    CRadical* radical = ReadFirst<CRadical>("\\sqrt{x}_{1}");
    ASSERT_NE(radical, nullptr);
    auto* script = dynamic_cast<CScript*>(m_paragraph->GetChild(2));
    ASSERT_NE(script, nullptr);
    Settle(radical->GetChild(1), u'x', 10);
    Settle(script->GetChild(2), u'1', 7);
    CMeasureResult result;
    Measure(*radical, MATH, result);
    ASSERT_EQ(result.box.depth, 337);
    // drop = 337 + 35 (the 7pt subscript drop).
    const CBox box = Measure(*script, MATH, result);
    EXPECT_EQ(box, (CBox{743, 337 + 35, Glyph(u'1', 7).width + 100}));
}

TEST_F(StructureLayoutTest, ScriptAfterARelationWidensByAThickSpace) {
    CScript script(MATH, false);
    Settle(script.GetChild(1), u'2', 7);
    CMeasureResult result;
    result.Set({431, 0, 528}, 0, ATOM_REL, true);
    EXPECT_EQ(Measure(script, MATH, result).width, Glyph(u'2', 7).width + 100 + 278);
}

TEST_F(StructureLayoutTest, CachedLayoutIsKeptWhileTheNucleusStaysTheSame) {
    CScript script(MATH, true);
    Settle(script.GetChild(2), u'1', 7);
    CMeasureResult result;
    result.Set({431, 0, 528}, 0, ATOM_ORD, true);
    Measure(script, MATH, result);
    const int selections = m_state.m_fontSelections;
    CLineSpacingState line;
    CMeasureResult same;
    same.Set({431, 0, 528}, 0, ATOM_ORD, true);
    script.Measure(0, m_state, MATH, &same, &line, nullptr);
    EXPECT_EQ(m_state.m_fontSelections, selections);
    EXPECT_EQ(line.widthBefore, script.GetCachedWidth(KEY));
    EXPECT_FALSE(line.changed);
    // A taller nucleus lays the script out again.
    CMeasureResult taller;
    taller.Set({900, 0, 528}, 0, ATOM_ORD, false);
    script.Measure(0, m_state, MATH, &taller, &line, nullptr);
    EXPECT_TRUE(line.changed);
}

TEST_F(StructureLayoutTest, CopiedLayoutRecordKeepsThePlacesOfTheLists) {
    CScript script(MATH, true);
    Settle(script.GetChild(2), u'1', 7);
    CMeasureResult result;
    result.Set({431, 100, 528}, 20, ATOM_ORD, false);
    Measure(script, MATH, result);
    auto* record = static_cast<CScriptBox*>(script.FindBox(KEY));
    ASSERT_NE(record, nullptr);
    std::unique_ptr<CCachedBox> copy = record->Clone();
    auto* copied = static_cast<CScriptBox*>(copy.get());
    EXPECT_EQ(*copied->GetBox(), *record->GetBox());
    EXPECT_EQ(copied->m_nucleusItalic, 20);
    EXPECT_EQ(copied->m_nucleusDepth, 100);
    EXPECT_EQ(copied->m_subX, record->m_subX);
    EXPECT_EQ(copied->m_subRaise, record->m_subRaise);
    EXPECT_EQ(copied->GetValid(), 0);
}

TEST_F(StructureLayoutTest, ScriptsWidenOnlyAfterBinaryOperatorsAndRelations) {
    struct Case {
        int32_t nucleusClass;
        int32_t extra;
    };
    const Case cases[] = {
        {ATOM_ORD, 0}, {ATOM_OP, 0}, {ATOM_BIN, Param(31)}, {ATOM_REL, Param(32)}, {ATOM_OPEN, 0}, {ATOM_CLOSE, 0},
    };
    for (const Case& c : cases) {
        CScript script(MATH, false);
        Settle(script.GetChild(1), u'2', 7);
        CMeasureResult result;
        result.Set({431, 0, 528}, 0, c.nucleusClass, true);
        EXPECT_EQ(Measure(script, MATH, result).width, Glyph(u'2', 7).width + 100 + c.extra) << c.nucleusClass;
    }
}

// A style word that names no math style lays scripts out in text style: the superscript takes the text raise, not
// the display one.
TEST_F(StructureLayoutTest, AScriptWithoutAStyleIsRaisedAsInTextStyle) {
    const auto raise = [&](uint16_t style) {
        CScript script(MATH, false);
        Settle(script.GetChild(1), u'2', 7);
        CMeasureResult nucleus;
        nucleus.Set({0, 0, 528}, 0, ATOM_ORD, true);
        Measure(script, style, nucleus);
        return static_cast<CScriptBox*>(script.FindBox(KEY))->m_supRaise;
    };
    const int32_t text = raise(MakeMode(STYLE_TEXT, MODE_MATH));
    EXPECT_EQ(raise(MakeMode(STYLE_NONE, MODE_MATH)), text);
    EXPECT_GT(raise(MakeMode(STYLE_DISPLAY, MODE_MATH)), text);
}

TEST_F(StructureLayoutTest, AnAbsentScriptListKeepsTheOffsetsTheRecordHeld) {
    for (const bool subscript : {true, false}) {
        CScript script(MATH, subscript);
        Settle(script.GetChild(subscript ? 2 : 1), u'1', 7);
        auto* record = static_cast<CScriptBox*>(script.GetOrCreateBox(KEY));
        ASSERT_NE(record, nullptr);
        // Left from a placement when the script had both lists.
        record->m_subX = 11;
        record->m_subRaise = -22;
        record->m_supX = 33;
        record->m_supRaise = 44;
        CMeasureResult nucleus;
        nucleus.Set({431, 0, 528}, 0, ATOM_ORD, true);
        script.PlaceScripts(0, &m_state, MATH, nucleus, nullptr);
        if (subscript) {
            EXPECT_EQ(record->m_supX, 33);
            EXPECT_EQ(record->m_supRaise, 44);
            EXPECT_LT(record->m_subRaise, 0) << "the subscript was placed";
        } else {
            EXPECT_EQ(record->m_subX, 11);
            EXPECT_EQ(record->m_subRaise, -22);
            EXPECT_GT(record->m_supRaise, 0) << "the superscript was placed";
        }
        EXPECT_EQ(record->m_nucleusHeight, 431);
        EXPECT_TRUE(record->GetValid());
    }
}

TEST_F(StructureLayoutTest, OnlyASubscriptAloneIsKeptFromANegativeWidth) {
    // An overhang wider than the subscript with its spacing would make the width negative.
    for (const bool subscript : {true, false}) {
        CScript script(MATH, subscript);
        Settle(script.GetChild(subscript ? 2 : 1), u'1', 7);
        CMeasureResult result;
        result.Set({431, 0, 528}, 5000, ATOM_ORD, false);
        const int32_t width = Measure(script, MATH, result).width;
        // A superscript takes no overhang.
        EXPECT_EQ(width, subscript ? 0 : Glyph(u'1', 7).width + 100) << subscript;
    }
}

TEST_F(StructureLayoutTest, ScriptPlacementNeedsAFormattingStateAndACachedBox) {
    CScript script(MATH, false);
    Settle(script.GetChild(1), u'2', 7);
    CMeasureResult nucleus;
    nucleus.Set({431, 0, 528}, 0, ATOM_ORD, true);
    script.PlaceScripts(0, &m_state, MATH, nucleus, nullptr);
    EXPECT_EQ(script.FindBox(KEY), nullptr);
    script.GetOrCreateBox(KEY);
    script.PlaceScripts(0, nullptr, MATH, nucleus, nullptr);
    EXPECT_FALSE(script.FindBox(KEY)->GetValid());
    EXPECT_EQ(*script.FindBox(KEY)->GetBox(), CBox());
}

} // namespace
