/*
 * Checks the space objects of a document: their markup read and written back, their parameters by
 * type, the commands that edit them, and their layout and drawing. Markup tests pass bodies
 * through the reader and writer of one fixture, while layout tests measure against a test device
 * with predictable sizes. Many types are given as bare numbers, so the tables also fix the
 * numbering. Insert and change messages share one form: slot 0 names the space selector, slot 1
 * the type, and slot 2 may carry a descriptor as a bare pointer, whose owner depends on the
 * command. Command positions are 1 at the start of a space and 2 at its end.
 */
#include "layout_fixture.h"
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "document/objects/space_params.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/fixed_point.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// One parameter is one body of markup. Text and math bodies share this class and its single test,
// and are told apart by the instantiation name.
class SpaceRoundTrip : public MarkupFixture, public ::testing::WithParamInterface<const char*> {};

// Every space's markup, in text and in math, read and written back byte for byte.
TEST_P(SpaceRoundTrip, WritesTheMarkupItRead) {
    const std::string body = GetParam();
    EXPECT_EQ(RoundTrip(body), body);
}

INSTANTIATE_TEST_SUITE_P(
    Text, SpaceRoundTrip,
    ::testing::Values("a b", "a\\ b", "a~b", "a\\quad b", "a\\qquad b", "a\\thinspace b", "a\\negthinspace b", "a\\/b",
                      "a{}b", "co\\-operate", "a\\hspace{1cm}b", "a\\hspace*{2pt plus 1fil minus 1pt}b",
                      "a\\hspace{\\fill}b", "a\\hspace{\\stretch{2}}b", "a\\hspace*{\\stretch{0.1}}b",
                      "a\\hspace{\\stretch{12.375}}b", "a\\hfill b", "a\\hrulefill b", "a\\dotfill b", "\\noindent a",
                      "a\\vspace{1cm}b", "\\vspace*{\\fill}a", "a\\vspace{\\stretch{3}}b", "a\\strut b",
                      "\\smallskip \\medskip \\bigskip a", "a\\RULE{}{1pt}{2pt}b", "a\\RULE{-2pt}{1cm}{0.4pt}b",
                      "a\\nolinebreak b", "a\\nolinebreak[1]b", "a\\nolinebreak[2]b", "a\\nolinebreak[3]b",
                      "a\\nolinebreak[0]b", "a\\allowbreak b", "a\\linebreak b", "a\\pagebreak b", "a\\pagebreak[2]b",
                      "a\\pagebreak[0]b", "a\\\\b", "a\\\\*b", "a\\\\[3pt]b", "a\\\\*[1ex plus 2pt]b", "a\\NEWLINE b",
                      "a\\NEWLINE*{2pt}b", "a\\NEWLINE{1pt plus 2pt}b", "a\\newpage b", "a\\clearpage b", "a\\quad\\ b",
                      "a\\>b", "a\\@b",
                      // A length that is no plain length is written back as it was read.
                      "a\\hspace{\\textwidth}b", "\\vspace*{2\\baselineskip}a", "\\hspace{\\QTR{em}{v} good}",
                      // Arguments holding text that the space cannot take are kept as they were written.
                      "\\hspace{\\stretch{x}}", "\\RULE{a}{b}{c}", "\\nolinebreak[x]y", "a\\NEWLINE{b}c"));

INSTANTIATE_TEST_SUITE_P(Math, SpaceRoundTrip,
                         ::testing::Values("$a\\ b$", "$a~b$", "$a\\quad b$", "$a\\qquad b$", "$a\\,b$", "$a\\;b$",
                                           "$a\\!b$", "$a\\>b$", "$a{}b$", "$f\\/b$", "$a\\@b$", "$a\\hspace{1em}b$",
                                           "$a\\hspace{\\fill}b$", "$a\\hfill b$", "$a\\RULE{1pt}{2pt}{3pt}b$",
                                           "$a\\nolinebreak[2]b$", "$a\\quad \\ b$", "$a\\-b$"));

// Markup read in another form than a space writes, and what it becomes.
class SpaceNormalised : public MarkupFixture, public ::testing::WithParamInterface<Normalised> {};

// The second check makes the written form a fixed point: saving a document again must not change
// it any further.
TEST_P(SpaceNormalised, WritesTheSpacesForm) {
    EXPECT_EQ(RoundTrip(GetParam().body), GetParam().written);
    // What was written reads back as itself.
    EXPECT_EQ(RoundTrip(GetParam().written), GetParam().written);
}

// A missing or unreadable length becomes 0pt and the text that was there survives. In "a\hspace
// x{y}" the x follows the keyword, so the space gets 0pt and the braces around y dissolve, giving
// "xy". In "a\hspace{1cm" the group is not closed, so 1cm stays in the body as plain text.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SpaceNormalised,
    ::testing::Values(
        // A thin space in text is written by its keyword; a medium space in text is a control space.
        Normalised{"a\\,b", "a\\thinspace b"}, Normalised{"a\\;b", "a\\ b"},
        // A starred fill is written as a starred length of one fill.
        Normalised{"a\\hspace*{\\fill}b", "a\\hspace*{\\fill}b"},
        // Amounts of fill are held between 0.001 and 100.
        Normalised{"\\hspace{\\stretch{0.0001}}", "\\hspace{\\stretch{0.001}}"},
        Normalised{"\\hspace{\\stretch{250}}", "\\hspace{\\stretch{100}}"},
        Normalised{"\\hspace{\\stretch{}}", "\\hspace{0pt}"},
        // The highest priority is the default, and a line break request reads no priority.
        Normalised{"a\\nolinebreak[4]b", "a\\nolinebreak b"}, Normalised{"a\\pagebreak[4]b", "a\\pagebreak b"},
        Normalised{"a\\linebreak[2]b", "a\\linebreak \\lbrack 2]b"},
        // A line break without a length is written without one.
        Normalised{"a\\\\[0pt]b", "a\\\\b"}, Normalised{"a\\NEWLINE{}b", "a\\NEWLINE b"},
        // A keyword whose argument does not follow it takes no group from further on.
        Normalised{"a\\hspace x{y}", "a\\hspace{0pt}xy"}, Normalised{"\\RULE{1pt}x", "\\RULE{1pt}{0pt}{0pt}x"},
        Normalised{"a\\hspace{1cm", "a\\hspace{0pt}1cm"},
        // Lengths the glue reader cannot use, and odd amounts of fill.
        Normalised{"\\vspace{\\stretch{1e-3}}", "\\vspace{\\stretch{0.001}}"},
        Normalised{"\\hspace{\\stretch{1}}", "\\hspace{\\fill}"}, Normalised{"a\\\\*", "a\\\\*"},
        Normalised{"$\\pagebreak*[2]$", "$\\pagebreak {*}[2]$"}));

// Adds to the markup fixture a way to write a lone space under a chosen writer state, and a way to
// read a body that is nothing but one space.
class SpaceTest : public MarkupFixture {
protected:
    // Starts from a fresh state at each call, so a keyword written by an earlier call cannot
    // influence the blank or form chosen now.
    std::string WriteSpace(CSpace& space) { return WriteSpace(space, CTexWriterState(&m_catalog.Get())); }
    // The state is taken by value: what writing does to it stays in here, and a caller can pass
    // the same state again. A test that wants to see the state afterwards has to call WriteLatex
    // itself.
    std::string WriteSpace(CSpace& space, CTexWriterState state) {
        CByteBuffer out;
        space.WriteLatex(out, state, nullptr, nullptr);
        // Takes the length from the buffer, as the bytes need not end in a zero.
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // The one space of a body read in text.
    CSpace* ReadSpace(const std::string& body) {
        // Replaces the paragraph of the previous call and destroys it, so a space returned earlier
        // must not be used after this line.
        m_paragraph = Read(body);
        // Children are counted from 1. The result is null both when the body gives more or fewer
        // than one child and when that child is not a space, so callers assert on it before use.
        return m_paragraph->GetChildCount() == 1 ? dynamic_cast<CSpace*>(m_paragraph->GetChildAt(1)) : nullptr;
    }

    // Keeps the list alive that holds the space returned by ReadSpace.
    std::unique_ptr<CObjectList> m_paragraph;
};

TEST_F(SpaceTest, TextSpaceAfterAControlWordIsAControlSpace) {
    // The cast gives both list entries the same type, which the braced list needs for its element
    // type to be deduced.
    for (const uint16_t mode : {uint16_t(MODE_TEXT), MATH_TEXT_STYLE}) {
        CObjectList list(LIST, mode);
        std::unique_ptr<CDocObject> quad = std::make_unique<CSpace>(SPACE_QUAD, mode, nullptr);
        std::unique_ptr<CDocObject> space = std::make_unique<CSpace>(SPACE_INTERWORD, mode, nullptr);
        list.InsertChild(quad, 1, nullptr);
        list.InsertChild(space, 2, nullptr);
        EXPECT_EQ(Write(list), mode == MODE_TEXT ? "\\quad\\ " : "\\quad \\ ") << mode;
    }
}

// Amounts are fixed-point numbers in which FIX_ONE is one whole fill. Exactly one fill has the
// short form "\fill"; another amount needs "\stretch" with its number.
TEST_F(SpaceTest, FillAmountsAreWrittenAsFillOrStretch) {
    CSpace space(SPACE_HSPACE, MODE_TEXT, nullptr);
    space.GetParams().SetLength(UNIT_FILL, 2 * FIX_ONE);
    EXPECT_EQ(WriteSpace(space), "\\hspace{\\stretch{2}}");
    space.GetParams().SetLength(UNIT_FILL, FIX_ONE);
    EXPECT_EQ(WriteSpace(space), "\\hspace{\\fill}");

    CSpace fill(SPACE_HFILL, MODE_TEXT, nullptr);
    EXPECT_EQ(WriteSpace(fill), "\\hfill ");
    // There is no starred keyword for this fill, so the star forces the long form, a starred
    // length of one fill. Without it the short keyword is kept.
    fill.SetStarFlag(1);
    EXPECT_EQ(WriteSpace(fill), "\\hspace*{\\fill}");
}

// The limits apply when the markup is read, so the parameters themselves hold the limited amount.
// The lower limit is a thousandth of 65536, 65.536, cut to 65. Zero-like and negative amounts also
// rise to 65, so "\stretch{-3}" does not become a shrinking space. Blanks around "\stretch" are
// passed over.
TEST_F(SpaceTest, StretchIsHeldBetweenAThousandthAndAHundred) {
    const struct {
        const char* body;
        int32_t fills;
    } cases[] = {
        {"\\hspace{\\stretch{0.0001}}", 65},
        {"\\hspace{\\stretch{0.0000001}}", 65},
        {"\\hspace{\\stretch{-3}}", 65},
        {"\\hspace{\\stretch{250}}", 100 * FIX_ONE},
        {"\\hspace{\\stretch{1e9}}", 100 * FIX_ONE},
        {"\\vspace{ \\stretch {1.5}}", 3 * FIX_ONE / 2},
    };
    for (const auto& c : cases) {
        CSpace* space = ReadSpace(c.body);
        ASSERT_NE(space, nullptr) << c.body;
        const CGlue* glue = space->GetParams().GetGlue();
        ASSERT_NE(glue, nullptr) << c.body;
        EXPECT_EQ(glue->natural.GetValue(), 0) << c.body;
        // Order 2 is the order of fill, above fil and below filll. With a natural width of zero,
        // the space consists of nothing but stretch.
        EXPECT_EQ(glue->stretch.GetOrder(), 2) << c.body;
        EXPECT_EQ(glue->stretch.GetValue(), c.fills) << c.body;
    }
}

// The amounts have no exact fixed-point value, so writing must find the short decimal that reads
// back to the same number. For example 0.001 is held as 65 units, about 0.00099 of a fill, and
// still has to be written as 0.001.
TEST_F(SpaceTest, FillAmountsStayTheSameOverRepeatedSaves) {
    for (const char* amount : {"0.1", "0.3", "1.7", "33.3333", "99.9999", "0.001"}) {
        const std::string body = std::string("\\hspace{\\stretch{") + amount + "}}";
        std::string text = body;
        // Several passes let a small rounding error add up until it shows in the text; a single
        // pass could hide a drift in the last digit.
        for (int i = 0; i < 5; ++i)
            text = RoundTrip(text);
        EXPECT_EQ(text, body);
    }
}

// Priorities in markup and penalties in the parameters are two scales. Priorities 1, 2 and 3 stand
// for 51, 151 and 301, and the highest one for 10000. Requests that ask for a break use the same
// amounts with a minus sign.
TEST_F(SpaceTest, PriorityArgumentsOfBreaks) {
    CSpace noBreak(SPACE_NO_LINE_BREAK, MODE_TEXT, nullptr);
    noBreak.GetParams().SetPenalty(151);
    CTexWriterState state(&m_catalog.Get());
    CByteBuffer out;
    // Calls the writer directly, because the state has to be looked at after the writing.
    noBreak.WriteLatex(out, state, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "\\nolinebreak[2]");
    // The output ends in a bracket, not in a keyword, so there is nothing that would swallow a
    // following blank and the mark stays at zero.
    EXPECT_EQ(state.m_controlWordMark, 0);
    // 10000 is what the keyword means without an argument, so no priority is written and the
    // keyword ends in its blank.
    noBreak.GetParams().SetPenalty(10000);
    EXPECT_EQ(WriteSpace(noBreak), "\\nolinebreak ");

    // A line break request keeps its force: it reads no priority and its defaults set -10000.
    CSpace request(SPACE_LINE_BREAK_REQUEST, MODE_TEXT, nullptr);
    int16_t penalty = 0;
    // GetPenalty returns false for parameters that hold no penalty, so its result is asserted
    // before the amount is compared.
    ASSERT_TRUE(request.GetParams().GetPenalty(penalty));
    EXPECT_EQ(penalty, -10000);
    EXPECT_EQ(WriteSpace(request), "\\linebreak ");

    // A priority outside the scale, such as 7, gives the neutral penalty 0 and not the nearest
    // priority. An empty argument counts as none and leaves the default of -10000.
    const struct {
        const char* body;
        int16_t penalty;
    } cases[] = {{"\\nolinebreak[1]", 51}, {"\\nolinebreak[3]", 301}, {"\\nolinebreak", 10000},
                 {"\\pagebreak[2]", -151}, {"\\pagebreak", -10000},   {"\\nolinebreak[7]", 0},
                 {"\\pagebreak[]", -10000}};
    // The variable keeps the amount of the previous round. The row that expects 0 follows one that
    // leaves -10000, so a call that set nothing would be noticed.
    for (const auto& c : cases) {
        CSpace* space = ReadSpace(c.body);
        ASSERT_NE(space, nullptr) << c.body;
        ASSERT_TRUE(space->GetParams().GetPenalty(penalty)) << c.body;
        EXPECT_EQ(penalty, c.penalty) << c.body;
    }
}

// Two conditions must hold for the "&" to be written: the writer state is inside an alignment, and
// the tab itself was made in math mode. The three checks leave out first the one and then the
// other.
TEST_F(SpaceTest, AlignmentTabIsWrittenOnlyInsideAnAlignment) {
    CSpace tab(SPACE_ALIGNMENT_TAB, MakeMode(STYLE_DISPLAY, MODE_MATH), nullptr);
    EXPECT_EQ(WriteSpace(tab), "");
    CTexWriterState alignment(&m_catalog.Get());
    alignment.m_alignment = 1;
    EXPECT_EQ(WriteSpace(tab, alignment), "&");
    CSpace textTab(SPACE_ALIGNMENT_TAB, MODE_TEXT, nullptr);
    EXPECT_EQ(WriteSpace(textTab, alignment), "");
}

// A line break exists as a control symbol and as the keyword "\NEWLINE". The object remembers
// which one it was read as, next to its star and length, since both forms mean the same break and
// the parameters alone could not tell them apart.
TEST_F(SpaceTest, LineBreaksKeepTheirFormStarAndLength) {
    CSpace* symbol = ReadSpace("\\\\*[2pt]");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetSpaceType(), SPACE_LINE_BREAK);
    EXPECT_TRUE(symbol->IsControlSymbolForm());
    EXPECT_TRUE(symbol->GetParams().GetStarFlag());
    EXPECT_EQ(symbol->GetParams().GetGlue()->natural.GetValue(), 2 * FIX_ONE);

    // Made by the program rather than read, a line break is written by its keyword.
    CSpace made(SPACE_LINE_BREAK, MODE_TEXT, nullptr);
    EXPECT_EQ(WriteSpace(made), "\\NEWLINE ");
    int16_t penalty = 0;
    ASSERT_TRUE(made.GetParams().GetPenalty(penalty));
    EXPECT_EQ(penalty, -10000);
    // Copies must carry the form too, or pasting a break read as a symbol would turn it into the
    // keyword. The made break and the read one are both copied to cover the two forms.
    auto copy = made.Clone(nullptr);
    EXPECT_EQ(MarkupFixture::Write(*copy), "\\NEWLINE ");
    EXPECT_EQ(MarkupFixture::Write(*symbol->Clone(nullptr)), "\\\\*[2pt]");
}

// The groups are read in the order lift, width, height. The blank before "-1pt" is passed over,
// and a negative lift is kept with its sign.
TEST_F(SpaceTest, RulesReadLiftWidthAndHeight) {
    CSpace* rule = ReadSpace("\\RULE{ -1pt}{2cm}{0.5pt}");
    ASSERT_NE(rule, nullptr);
    // The cast to a reference throws if the space was built with another class of parameters,
    // which fails the test at this point.
    const auto& params = dynamic_cast<const CRuleSpaceParams&>(rule->GetParams());
    EXPECT_EQ(params.ruleLift.GetValue(), -FIX_ONE);
    // The width keeps the unit it was written in, which lets the writer give back "2cm" and not a
    // converted amount. The amounts in points count FIX_ONE to the point, so 0.5pt is half of it.
    EXPECT_EQ(params.ruleWidth.GetUnitCode(), UNIT_CM);
    EXPECT_EQ(params.ruleHeight.GetValue(), FIX_ONE / 2);
    EXPECT_FALSE(rule->HangsIntoMargin());
}

// What every type is: its kind, its parameters and their defaults.
TEST(SpaceTypes, KindsParametersAndDefaults) {
    // Runs through the types by number, so an enumerator that moves or a type added at the end
    // without its properties shows up here. The conditions below are the complete lists of types
    // for which a property holds.
    for (int type = 0; type <= SPACE_TYPE_LAST; ++type) {
        CSpace space(type, MODE_TEXT, nullptr);
        // These types get the kind UBSPACE. The kind depends on the type, so a change of type has
        // to set it anew, as the change tests further down check.
        const bool unbreakable = type == 2 || type == 5 || type == 7 || type == 8 || type == 9 || type == 11 ||
                                 type == 18 || type == 19 || type == 20 || type == 27 || type == 35 || type == 42;
        EXPECT_EQ(space.GetKind(), unbreakable ? UBSPACE : SPACE) << type;
        EXPECT_EQ(space.GetSubtype(), type);
        EXPECT_EQ(space.IsPlainHorizontalSpace(), type <= 16 && type != 2) << type;
        // For a type outside this list GetGlue returns null, so code that wants a length must test
        // the pointer first.
        const bool glue = type <= 2 || type == 6 || type == 10 || type == 14 || type == 17 ||
                          (type >= 21 && type <= 26) || type == 28 || (type >= 31 && type <= 33) || type == 39;
        EXPECT_EQ(space.GetParams().GetGlue() != nullptr, glue) << type;
        int16_t penalty = 0;
        // Type 39 is in both lists: a line break holds a length as well as a penalty. For the
        // others the two kinds of parameters exclude each other.
        const bool penalised = type == 12 || type == 13 || (type >= 35 && type <= 39);
        EXPECT_EQ(space.GetParams().GetPenalty(penalty), penalised) << type;
        EXPECT_EQ(space.CanDropOnConvert(), type == 0) << type;
        EXPECT_EQ(space.IsWord(MODE_TEXT, 0), type == 12) << type;
    }

    // Default stretch by type, as unit and fixed-point amount. With 65536 to the point, 218453 is
    // three and a third points and 87381 one and a third, both cut to whole units.
    const struct {
        int type;
        uint32_t unit;
        int32_t value;
    } stretches[] = {
        {0, UNIT_PT, 2 * FIX_ONE}, {1, UNIT_PT, 2 * FIX_ONE}, {6, UNIT_PT, 218453},     {14, UNIT_PT, 87381},
        {10, UNIT_FIL, FIX_ONE},   {22, UNIT_FIL, FIX_ONE},   {23, UNIT_FILL, FIX_ONE}, {24, UNIT_FILLL, FIX_ONE},
        {25, UNIT_FILL, FIX_ONE},  {26, UNIT_FILL, FIX_ONE},  {21, UNIT_PT, 0},         {2, UNIT_PT, 0},
    };
    for (const auto& s : stretches) {
        CSpace space(s.type, MODE_TEXT, nullptr);
        // Dereferenced without a test, so a row may only name a type that has glue.
        const CGlue& glue = *space.GetParams().GetGlue();
        EXPECT_EQ(glue.stretch.GetUnitCode(), s.unit) << s.type;
        EXPECT_EQ(glue.stretch.GetValue(), s.value) << s.type;
        // The natural width is zero in the defaults; the width an interword space shows in layout
        // comes from its font, as the layout tests below check.
        EXPECT_EQ(glue.natural.GetValue(), 0) << s.type;
    }
    const struct {
        int type;
        int16_t penalty;
    } penalties[] = {{12, 0}, {13, 0}, {35, 10000}, {36, 0}, {37, -10000}, {38, -10000}, {39, -10000}};
    for (const auto& p : penalties) {
        CSpace space(p.type, MODE_TEXT, nullptr);
        // Starts at 1, an amount that no row expects, so a GetPenalty that returned true without
        // setting it would fail even for the rows with 0.
        int16_t penalty = 1;
        ASSERT_TRUE(space.GetParams().GetPenalty(penalty)) << p.type;
        EXPECT_EQ(penalty, p.penalty) << p.type;
    }

    // The star decides: a plain horizontal space may hang out beyond the end of its line, while a
    // starred one has to keep its width there.
    CSpace starred(SPACE_HSPACE, MODE_TEXT, nullptr);
    EXPECT_TRUE(starred.HangsIntoMargin());
    starred.SetStarFlag(1);
    EXPECT_FALSE(starred.HangsIntoMargin());
}

// A quad counts as a space to break at in text but not in math, while a rule counts even in math.
// In FindText, 2 means a match and 0 none. Interword and control spaces match in both directions,
// and a quad matches a quad of another mode, but types that differ in width or in breaking do not
// match.
TEST(SpaceTypes, BreaksAndSearch) {
    CSpace quadInText(SPACE_QUAD, MODE_TEXT, nullptr);
    CSpace quadInMath(SPACE_QUAD, MATH_TEXT_STYLE, nullptr);
    CSpace tie(SPACE_TIE, MODE_TEXT, nullptr);
    CSpace rule(SPACE_RULE, MATH_TEXT_STYLE, nullptr);
    EXPECT_TRUE(quadInText.IsSpaceOrDisplay(0, nullptr));
    EXPECT_FALSE(quadInMath.IsSpaceOrDisplay(0, nullptr));
    EXPECT_FALSE(tie.IsSpaceOrDisplay(0, nullptr));
    EXPECT_TRUE(rule.IsSpaceOrDisplay(0, nullptr));

    CSpace normal(SPACE_INTERWORD, MODE_TEXT, nullptr);
    CSpace control(SPACE_CONTROL, MODE_TEXT, nullptr);
    CSpace qquad(4, MODE_TEXT, nullptr);
    EXPECT_EQ(normal.FindText(control, 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(control.FindText(normal, 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(quadInText.FindText(quadInMath, 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(quadInText.FindText(qquad, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(tie.FindText(normal, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);

    CPlainTextWalk walk;
    // Set beforehand so that the clearing can be seen. The hyphen adds no text, yet it returns
    // true, clears this flag and marks the walk as failed.
    walk.m_fullStop = 1;
    CByteBuffer text;
    CSpace hyphen(SPACE_DISCRETIONARY_HYPHEN, MODE_TEXT, nullptr);
    EXPECT_TRUE(hyphen.AppendPlainText(text, walk, nullptr, nullptr));
    EXPECT_EQ(walk.m_fullStop, 0);
    EXPECT_EQ(walk.m_failed, 1);
    EXPECT_EQ(text.GetLength(), 0u);
}

// Builds a request with the space selector in slot 0 and leaves the type in slot 1 to the caller.
// Without a type, the request counts as one for an interword space, as the first check of the next
// test shows.
CCommandMessage SpaceRequest(int code) {
    CCommandMessage message(code, nullptr);
    message.SetPair(0, CValuePair(SELECT_SPACE, 1));
    return message;
}

// Absorbing means answering that the command is handled while changing nothing. That keeps two
// interword spaces from standing side by side, which markup could not express, since a run of
// blanks reads as one space.
TEST(SpaceCommands, ASecondInterwordSpaceIsAbsorbed) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    CEditContext context;
    CCommandMessage typed = SpaceRequest(CMD_INSERT_OBJECT);
    EXPECT_EQ(space.HandleCommand(typed, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    typed.SetUnsigned(1, SPACE_INTERWORD);
    EXPECT_EQ(space.HandleCommand(typed, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // At the start of the space it is not absorbed, nor is another type, nor at another space.
    EXPECT_EQ(space.HandleCommand(typed, 1, nullptr, MODE_TEXT, context), 0);
    typed.SetUnsigned(1, SPACE_QUAD);
    EXPECT_EQ(space.HandleCommand(typed, 2, nullptr, MODE_TEXT, context), 0);
    CSpace tie(SPACE_TIE, MODE_TEXT, nullptr);
    CCommandMessage next = SpaceRequest(CMD_INSERT_OBJECT);
    EXPECT_EQ(tie.HandleCommand(next, 2, nullptr, MODE_TEXT, context), 0);
    // A blank that arrives as a character, not under the space selector, is left unhandled even at
    // the end of an interword space.
    CCommandMessage character(CMD_INSERT_OBJECT, nullptr);
    character.SetPair(0, CValuePair(' ', 15));
    EXPECT_EQ(space.HandleCommand(character, 2, nullptr, MODE_TEXT, context), 0);
}

TEST(SpaceCommands, PropertiesRequestsAndMessageValues) {
    // The request code selects the kind of dialog by type. Horizontal spaces, breaks, vertical
    // spaces and rules each have their own code.
    const struct {
        int type;
        int code;
    } cases[] = {{0, CMD_SPACE_PROPERTIES},   {21, CMD_SPACE_PROPERTIES}, {12, CMD_BREAK_PROPERTIES},
                 {35, CMD_BREAK_PROPERTIES},  {41, CMD_BREAK_PROPERTIES}, {28, CMD_VSPACE_PROPERTIES},
                 {33, CMD_VSPACE_PROPERTIES}, {34, CMD_RULE_PROPERTIES},  {42, CMD_SPACE_PROPERTIES}};
    for (const auto& c : cases) {
        CSpace space(c.type, MODE_TEXT, nullptr);
        std::unique_ptr<CCommandMessage> request = space.BuildPropertiesMessage(nullptr, nullptr);
        ASSERT_NE(request, nullptr) << c.type;
        EXPECT_EQ(request->GetCode(), c.code) << c.type;
        unsigned value = 0;
        EXPECT_TRUE(request->GetUnsigned(0, value));
        EXPECT_EQ(value, 1u);
        EXPECT_TRUE(request->GetUnsigned(1, value));
        EXPECT_EQ(value, static_cast<unsigned>(c.type));
        CSpaceDescriptor* descriptor = nullptr;
        ASSERT_TRUE(request->GetPointer(2, descriptor));
        // The message holds the descriptor as a bare pointer and does not delete it, so whoever
        // receives the message takes it over. The test stands in for that receiver.
        std::unique_ptr<CSpaceDescriptor> owned(descriptor);
        ASSERT_NE(owned, nullptr);
    }
    // These two types have nothing to edit. No request is built for them, and the properties
    // command is answered with 0 so that it can be handled elsewhere.
    for (int type : {SPACE_PARAGRAPH_FILL, SPACE_ALIGNMENT_TAB}) {
        CSpace space(type, MODE_TEXT, nullptr);
        EXPECT_EQ(space.BuildPropertiesMessage(nullptr, nullptr), nullptr) << type;
        CEditContext context;
        CCommandMessage properties(CMD_PROPERTIES, nullptr);
        EXPECT_EQ(space.HandleCommand(properties, 2, nullptr, MODE_TEXT, context), 0) << type;
    }

    CSpace quad(SPACE_QUAD, MODE_TEXT, nullptr);
    // The message starts with empty slots. The space fills in the selector and its own type, which
    // tells the sender what stands at the caret.
    CCommandMessage modify(CMD_MODIFY_OBJECT, nullptr);
    CEditContext context;
    EXPECT_EQ(quad.HandleCommand(modify, 3, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    unsigned value = 0;
    EXPECT_TRUE(modify.GetUnsigned(0, value));
    EXPECT_EQ(value, static_cast<unsigned>(SELECT_SPACE));
    EXPECT_TRUE(modify.GetUnsigned(1, value));
    EXPECT_EQ(value, static_cast<unsigned>(SPACE_QUAD));
    // A message that names its values already keeps them.
    EXPECT_EQ(quad.HandleCommand(modify, 3, nullptr, MODE_TEXT, context), 0);
}

// The factory reads the type from slot 1 and the sizes from the descriptor in slot 2.
TEST_F(SpaceTest, FactoryBuildsSpacesFromTypeAndDescriptor) {
    bool forced = false;
    std::unique_ptr<CPositionPath> caret;
    CCommandMessage request = SpaceRequest(CMD_INSERT_OBJECT);
    request.SetUnsigned(1, SPACE_HSPACE);
    CSpaceDescriptor descriptor;
    descriptor.SetType(SPACE_HSPACE);
    descriptor.lengthText = "3mm";
    descriptor.starFlag = 1;
    // The descriptor is a local object, so building from an insert request must only read it. A
    // change message works the other way: there the space takes the descriptor over and it has to
    // come from the heap.
    request.SetPointer(2, &descriptor);
    std::unique_ptr<CDocObject> object =
        CreateObjectFromMessage(request, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetSubtype(), SPACE_HSPACE);
    EXPECT_EQ(Write(*object), "\\hspace*{3mm}");

    // A type beyond the table is held to it.
    request.SetUnsigned(1, 1000);
    // The descriptor belongs to the earlier type, so it is taken off before the request is used
    // for another one.
    request.SetPointer(2, nullptr);
    object = CreateObjectFromMessage(request, MATH_TEXT_STYLE, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetSubtype(), SPACE_TYPE_LAST);
    EXPECT_EQ(Write(*object), "\\@");
}

TEST(SpaceCommands, PropertiesRequestWithoutAReceiverKeepsNothing) {
    // No view takes the request: its descriptor goes with it (the leak check of the sanitizer build sees to it).
    CSpace space(SPACE_HSPACE, MODE_TEXT, nullptr);
    CEditContext context;
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    EXPECT_EQ(space.HandleCommand(properties, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // At position 1, the start of the space, the command is not for this space and is left
    // unhandled.
    EXPECT_EQ(space.HandleCommand(properties, 1, nullptr, MODE_TEXT, context), 0);
}

TEST(SpaceLayoutRecords, BoxesOfTheRecordAndResetOnChange) {
    // Its address alone matters: it serves as the key under which the space files its layout
    // record.
    int keyObject = 0;
    const LayoutKey key = &keyObject;
    CSpace space(SPACE_QUAD, MODE_TEXT, nullptr);
    // Asking for a box before there is a record gives an empty box and not an error.
    EXPECT_EQ(space.GetCachedBox(key), CBox());
    CCachedBox* record = space.GetOrCreateBox(key);
    ASSERT_NE(record, nullptr);
    record->SetExtra3(7);
    EXPECT_EQ(record->GetExtra3(), 7) << "a space keeps three amounts beside its box";
    record->SetBox(CBox{10, 3, 50}, 1);
    EXPECT_EQ(space.GetCachedWidth(key), 50);
    // Hiding takes away the width in what the space reports, while height and depth stay. The box
    // of 50 remains in the record, so the space can be shown again without being measured.
    record->ModifyFlags(SPACE_RECORD_HIDDEN, 0);
    EXPECT_EQ(space.GetCachedBox(key), (CBox{10, 3, 0})) << "hidden at a line break";
    EXPECT_EQ(space.GetInnerBox(key), (CBox{10, 3, 0}));

    // A change to a sized type forgets the laid-out box and the depth of the line above.
    auto descriptor = std::make_unique<CSpaceDescriptor>();
    descriptor->vlengthText = "1pt";
    CCommandMessage change(CMD_DECORATE, nullptr);
    change.SetPair(0, CValuePair(SELECT_SPACE, 1));
    change.SetUnsigned(1, SPACE_VSPACE);
    // The space takes the descriptor over from the message, so it is released here and not freed
    // by the test.
    change.SetPointer(2, descriptor.release());
    CEditContext context;
    space.HandleCommand(change, 2, nullptr, MODE_TEXT, context);
    // Looked up again after the change. The record must still exist under its key, but with its
    // validity cleared and an empty box, so that the next layout measures the space anew.
    record = space.FindBox(key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValid(), 0);
    EXPECT_EQ(*record->GetBox(), CBox());

    // A copy has no boxes and the same parameters.
    std::unique_ptr<CDocObject> copy = space.Clone(nullptr);
    // FindBox does not create a record, so null proves that the copy started without one.
    EXPECT_EQ(copy->FindBox(key), nullptr);
    EXPECT_EQ(static_cast<CSpace&>(*copy).GetParams().GetGlue()->natural.GetValue(), FIX_ONE);
}

// Compares spaces with the descriptor a dialog edits, in both directions: the values a space gives
// to a descriptor, and the space that a change message makes out of one.
class SpaceDescriptorTest : public MarkupFixture {
protected:
    // The one space of a body read in text.
    CSpace& ReadSpace(const std::string& body) {
        // Ends the life of the space returned by the previous call, so its reference must not be
        // used any more. The body has to read to a space as its first child.
        m_paragraph = Read(body);
        auto* space = dynamic_cast<CSpace*>(m_paragraph->GetChildAt(1));
        EXPECT_NE(space, nullptr) << body;
        return *space;
    }

    // A change message to the type, with a descriptor that the space takes over.
    static CCommandMessage Change(int type, std::unique_ptr<CSpaceDescriptor> descriptor = nullptr) {
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair(SELECT_SPACE, 1));
        message.SetUnsigned(1, static_cast<unsigned>(type));
        // Without a descriptor slot 2 stays unset, and a sized type then falls back on its
        // defaults.
        if (descriptor)
            message.SetPointer(2, descriptor.release());
        return message;
    }

    std::unique_ptr<CObjectList> m_paragraph;
};

// Lengths and fills share the dialog type SPACE_HORIZONTAL_LENGTH, and GetType works out the real
// type from the fill flag, the kind and the amount. A plain length still carries a fill amount of
// one, ready for the case that the user switches to a fill.
TEST_F(SpaceDescriptorTest, LengthsAndFillsOfHorizontalSpaces) {
    const CSpaceDescriptor inch(ReadSpace("\\hspace{1in}"));
    EXPECT_EQ(inch.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(inch.lengthText, "1in");
    EXPECT_EQ(inch.isFill, 0);
    EXPECT_EQ(inch.fillAmount, FIX_ONE);
    EXPECT_EQ(inch.GetType(), SPACE_HSPACE);
    EXPECT_TRUE(inch.HasWidth());
    EXPECT_TRUE(inch.IsSizedType());

    const CSpaceDescriptor dots(ReadSpace("\\dotfill "));
    EXPECT_EQ(dots.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(dots.isFill, 1);
    EXPECT_EQ(dots.fillKind, CSpaceDescriptor::FILL_DOTS);
    EXPECT_EQ(dots.fillAmount, FIX_ONE);
    // A dot fill is described as starred although its markup has no star. SetType gives the same
    // flag, so both ways of filling a descriptor agree.
    EXPECT_EQ(dots.starFlag, 1);
    EXPECT_EQ(dots.GetType(), SPACE_DOT_FILL);
    EXPECT_FALSE(dots.HasWidth());
    EXPECT_TRUE(dots.IsFillType());

    // Only exactly one fill maps back to a fill type.
    const CSpaceDescriptor twoFills(ReadSpace("\\hspace{\\stretch{2}}"));
    EXPECT_EQ(twoFills.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(twoFills.isFill, 1);
    EXPECT_EQ(twoFills.fillAmount, 2 * FIX_ONE);
    // A fill leaves the length text empty, as its amount is held as a number beside it.
    EXPECT_TRUE(twoFills.lengthText.IsEmpty());
    EXPECT_EQ(twoFills.GetType(), SPACE_HSPACE);
    EXPECT_FALSE(twoFills.IsFillType());

    const CSpaceDescriptor oneFill(ReadSpace("\\hspace*{\\fill}"));
    EXPECT_EQ(oneFill.GetType(), SPACE_HFILL);
    EXPECT_EQ(oneFill.starFlag, 1);
}

// The same text fields serve different types. Vertical skips and line breaks keep their length in
// vlengthText, while a rule uses vlengthText for its lift, lengthText for its width and heightText
// for its height.
TEST_F(SpaceDescriptorTest, VerticalSkipsRulesAndLineBreaks) {
    const CSpaceDescriptor skip(ReadSpace("\\vspace*{2cm}"));
    EXPECT_EQ(skip.descType, SPACE_VSPACE);
    EXPECT_EQ(skip.vlengthText, "2cm");
    EXPECT_EQ(skip.starFlag, 1);
    const CSpaceDescriptor fill(ReadSpace("\\vspace{\\stretch{3}}"));
    EXPECT_EQ(fill.isFill, 1);
    EXPECT_EQ(fill.fillAmount, 3 * FIX_ONE);

    const CSpaceDescriptor rule(ReadSpace("\\RULE{}{1cm}{0.5pt}"));
    EXPECT_EQ(rule.descType, SPACE_RULE);
    // A lift that was left out stays empty and does not turn into 0pt, so the empty group can be
    // written back as it was.
    EXPECT_TRUE(rule.vlengthText.IsEmpty());
    EXPECT_EQ(rule.lengthText, "1cm");
    EXPECT_EQ(rule.heightText, "0.5pt");
    EXPECT_EQ(rule.starFlag, 1);
    const CSpaceDescriptor lifted(ReadSpace("\\RULE{-2pt}{1cm}{0.5pt}"));
    EXPECT_EQ(lifted.vlengthText, "-2pt");

    const CSpaceDescriptor lineBreak(ReadSpace("\\\\*[3pt]"));
    EXPECT_EQ(lineBreak.descType, SPACE_LINE_BREAK);
    EXPECT_EQ(lineBreak.vlengthText, "3pt");
    EXPECT_EQ(lineBreak.starFlag, 1);
    EXPECT_TRUE(lineBreak.HasWidth());

    const CSpaceDescriptor quad(ReadSpace("\\quad "));
    EXPECT_EQ(quad.descType, SPACE_QUAD);
    EXPECT_EQ(quad.GetType(), SPACE_QUAD);
}

TEST_F(SpaceDescriptorTest, DialogTypesOfSpaceTypes) {
    for (int type = 0; type <= SPACE_TYPE_LAST; ++type) {
        CSpaceDescriptor descriptor;
        descriptor.SetType(type);
        // A type that the dialog does not offer falls back to the control space, for example types
        // 10 and 22. The two conditions below take out the types shown as themselves and those
        // shown as a horizontal length.
        int expected = SPACE_CONTROL;
        if (type == 0 || (type >= 2 && type <= 9) || type == 12 || (type >= 27 && type <= 41))
            expected = type;
        if (type == 17 || type == 21 || type == 23 || type == 25 || type == 26 || type == 42)
            expected = SPACE_HORIZONTAL_LENGTH;
        EXPECT_EQ(descriptor.descType, expected) << type;
        // Three of the types shown as a length start out as a fill; the others expect a length to
        // be typed.
        EXPECT_EQ(descriptor.isFill, type == 23 || type == 25 || type == 26 ? 1 : 0) << type;
        EXPECT_EQ(descriptor.starFlag, type == 25 || type == 26 || type == 42 ? 1 : 0) << type;
    }
    CSpaceDescriptor rules;
    rules.SetType(SPACE_RULE_FILL);
    rules.fillKind = CSpaceDescriptor::FILL_RULE;
    EXPECT_EQ(rules.GetType(), SPACE_RULE_FILL);
    // The keyword for a rule fill has no room for an amount, so any other amount than one leaves
    // just a general horizontal space.
    rules.fillAmount = 2 * FIX_ONE;
    EXPECT_EQ(rules.GetType(), SPACE_HSPACE);
}

TEST_F(SpaceDescriptorTest, ChangeMessagesRebuildTheSpace) {
    // A quad becomes a thin space: unbreakable; in text the line may no longer break there.
    for (const uint16_t mode : {uint16_t(MODE_TEXT), MATH_TEXT_STYLE}) {
        CSpace quad(SPACE_QUAD, mode, nullptr);
        CEditContext context;
        CCommandMessage change = Change(SPACE_THIN);
        // The lowest bit says that the change was taken, and 16 is added when line breaks are
        // affected: 16 + 1 = 17 in text. A quad in math allows no break to begin with, so nothing
        // is lost there and the answer is a bare 1.
        EXPECT_EQ(quad.HandleCommand(change, 2, nullptr, mode, context), mode == MODE_TEXT ? 17 : 1) << mode;
        EXPECT_EQ(quad.GetKind(), UBSPACE);
        EXPECT_EQ(quad.GetSpaceType(), SPACE_THIN);
        EXPECT_EQ(context.changed, 1);
    }
    // A discretionary hyphen changed into anything asks for the line starts to move.
    CSpace hyphen(SPACE_DISCRETIONARY_HYPHEN, MODE_TEXT, nullptr);
    CEditContext context;
    CCommandMessage change = Change(SPACE_TIE);
    EXPECT_EQ(hyphen.HandleCommand(change, 2, nullptr, MODE_TEXT, context), 17);
    EXPECT_EQ(context.changed, 4);

    // The same unsized type changes nothing; only at the end of the space, with the space selector.
    CSpace tie(SPACE_TIE, MODE_TEXT, nullptr);
    CEditContext unchanged;
    CCommandMessage same = Change(SPACE_TIE);
    // Answered as handled, though nothing was changed: the context must not report a change, or
    // the document would be laid out again for nothing.
    EXPECT_EQ(tie.HandleCommand(same, 2, nullptr, MODE_TEXT, unchanged), 1);
    EXPECT_EQ(unchanged.changed, 0);
    CCommandMessage atStart = Change(SPACE_QUAD);
    EXPECT_EQ(tie.HandleCommand(atStart, 1, nullptr, MODE_TEXT, unchanged), 0);
    EXPECT_EQ(tie.GetSpaceType(), SPACE_TIE);
    // A change to a type beyond the table is refused with 0 and the space stays as it is. The
    // factory, in contrast, holds such a type to the last one.
    CCommandMessage outside = Change(99);
    EXPECT_EQ(tie.HandleCommand(outside, 2, nullptr, MODE_TEXT, unchanged), 0);
}

TEST_F(SpaceDescriptorTest, SizedTypesTakeTheDescriptorsValues) {
    const struct {
        int type;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*fill)(CSpaceDescriptor&);
        const char* written;
    } cases[] = {
        {SPACE_HSPACE, [](CSpaceDescriptor& d) { d.lengthText = "2cm"; }, "\\hspace{2cm}"},
        {SPACE_HSPACE,
         [](CSpaceDescriptor& d) {
             d.isFill = 1;
             d.fillAmount = 3 * FIX_ONE;
             d.starFlag = 1;
         },
         "\\hspace*{\\stretch{3}}"},
        {SPACE_DOT_FILL, [](CSpaceDescriptor& d) { d.fillAmount = FIX_ONE; }, "\\dotfill "},
        {SPACE_VSPACE, [](CSpaceDescriptor& d) { d.vlengthText = "1ex"; }, "\\vspace{1ex}"},
        {SPACE_VSPACE,
         [](CSpaceDescriptor& d) {
             d.isFill = 1;
             d.starFlag = 1;
         },
         "\\vspace*{\\fill}"},
        {33, [](CSpaceDescriptor&) {}, "\\bigskip "},
        {SPACE_RULE,
         [](CSpaceDescriptor& d) {
             d.lengthText = "1cm";
             d.heightText = "2pt";
             d.vlengthText = "-1pt";
         },
         "\\RULE{-1pt}{1cm}{2pt}"},
        {SPACE_PAGE_BREAK_REQUEST, [](CSpaceDescriptor&) {}, "\\pagebreak "},
        {SPACE_LINE_BREAK,
         [](CSpaceDescriptor& d) {
             d.vlengthText = "4pt";
             d.starFlag = 1;
         },
         "\\NEWLINE*{4pt}"},
        {SPACE_CLEAR_PAGE, [](CSpaceDescriptor&) {}, "\\clearpage "},
    };
    for (const auto& c : cases) {
        // Starts from an interword space in every row, so the sizes found afterwards can only come
        // from the descriptor or the defaults of the new type.
        CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
        auto descriptor = std::make_unique<CSpaceDescriptor>();
        c.fill(*descriptor);
        CEditContext context;
        CCommandMessage change = Change(c.type, std::move(descriptor));
        // Tests just the lowest bit, as some of these changes also affect line breaks and add
        // further bits.
        EXPECT_EQ(space.HandleCommand(change, 2, nullptr, MODE_TEXT, context) & 1, 1) << c.written;
        EXPECT_EQ(space.GetSpaceType(), c.type);
        EXPECT_EQ(Write(space), c.written);
        void* left = nullptr;
        // Taking the descriptor over also empties its slot, so the message and the space do not
        // both hold the pointer.
        change.GetPointer(2, left);
        EXPECT_EQ(left, nullptr) << "the space took the descriptor";
    }

    // A sized type without a descriptor takes its defaults.
    CSpace space(SPACE_QUAD, MODE_TEXT, nullptr);
    CEditContext context;
    // No descriptor is sent, so the penalty is the default 10000 and no priority is written. The
    // new type is unbreakable, and the kind has to follow.
    CCommandMessage change = Change(SPACE_NO_LINE_BREAK);
    space.HandleCommand(change, 2, nullptr, MODE_TEXT, context);
    EXPECT_EQ(Write(space), "\\nolinebreak ");
    EXPECT_EQ(space.GetKind(), UBSPACE);
}

// Opening a dialog and confirming it without an edit must not alter the space. The line break is
// given as "\NEWLINE" because a space built by the program is written by its keyword, and a "\\"
// would not come back as such.
TEST_F(SpaceDescriptorTest, DescriptorOfASpaceBuildsTheSameSpace) {
    for (const char* body : {"\\hspace*{1.5cm}", "\\hspace{\\stretch{2}}", "\\hfill ", "\\hrulefill ", "\\vspace{3pt}",
                             "\\RULE{1pt}{2pt}{3pt}", "\\NEWLINE*{2pt}", "\\nolinebreak "}) {
        CSpace& space = ReadSpace(body);
        const CSpaceDescriptor descriptor(space);
        CSpace rebuilt(descriptor.GetType(), MODE_TEXT, &descriptor);
        EXPECT_EQ(Write(rebuilt), body);
    }
}

// Measures spaces with the test device, where font 1 at size 10 is used throughout and one point
// is 100 units.
class SpaceLayoutTest : public LayoutFixture {
protected:
    int32_t Param(int n) { return m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(1, 10), n); }
    // Measures the space and returns the box it filed under the key of the fixture. The line state
    // may be null when a test is interested in the box alone.
    CBox Measure(CSpace& space, CLineSpacingState* line = nullptr) {
        space.Measure(0, m_state, MODE_TEXT, nullptr, line, nullptr);
        return space.GetCachedBox(KEY);
    }
};

TEST_F(SpaceLayoutTest, AnInterwordSpaceVanishesAtABreakOnlyWhileInvisiblesAreHidden) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    // The three amounts of a box are height, depth and width, here taken straight from the
    // parameters of the font.
    EXPECT_EQ(Measure(space), (CBox{Param(19), Param(20), Param(28)}));
    EXPECT_EQ(space.GetBreakKind(m_state), 1);
    EXPECT_FALSE(space.FindBox(KEY)->GetFlags() & SPACE_RECORD_MARKER);

    m_state.m_displayFlags = 0;
    EXPECT_EQ(space.GetBreakKind(m_state), 0);
    // The space was not measured again since the display flags changed, so it is GetBreakKind that
    // sets the marker in the record. It has to be called after a change of the flags, before
    // anything relies on the marker.
    EXPECT_TRUE(space.FindBox(KEY)->GetFlags() & SPACE_RECORD_MARKER);
}

TEST_F(SpaceLayoutTest, BreakKindsAndPenalties) {
    struct Case {
        int type;
        int breakKind;
        int before;
        int after;
    };
    // The columns are type, break kind, penalty before and penalty after. Kind 1 goes with spaces
    // that vanish at a break and kind 0 with those that stay. A forced break such as a line break
    // has 10000 before and -10000 after, so the line ends behind the space and not in front of it.
    const Case cases[] = {
        {0, 1, 0, 0},
        {SPACE_TIE, 1, 10000, 0},
        {SPACE_PARAGRAPH_FILL, 0, 10000, 0},
        {SPACE_DISCRETIONARY_HYPHEN, 2, 10000, 0},
        {SPACE_HSPACE, 1, 0, 0},
        {SPACE_HFILL, 1, 10000, 0},
        {SPACE_RULE_FILL, 0, 10000, 0},
        {SPACE_RULE, 0, 0, 0},
        {SPACE_VSPACE, 1, 10000, 0},
        {SPACE_LINE_BREAK_REQUEST, 1, 10000, -10000},
        {SPACE_LINE_BREAK, 1, 10000, -10000},
        {SPACE_NEW_PAGE, 1, 10000, -10000},
        {SPACE_CLEAR_PAGE, 1, 10000, 0},
    };
    for (const Case& c : cases) {
        CSpace space(c.type, MODE_TEXT, nullptr);
        EXPECT_EQ(space.GetBreakKind(m_state), c.breakKind) << c.type;
        EXPECT_EQ(space.GetPenaltyBefore(nullptr), c.before) << c.type;
        EXPECT_EQ(space.GetPenaltyAfter(), c.after) << c.type;
    }
    // A starred fill stays at the end of its line; a stretch with a natural width allows a break before it.
    CSpace starred(SPACE_HFILL, MODE_TEXT, nullptr);
    starred.SetStarFlag(1);
    EXPECT_EQ(starred.GetBreakKind(m_state), 0);
    CSpace sized(SPACE_HSPACE, MODE_TEXT, nullptr);
    sized.GetParams().SetLength(UNIT_PT, FIX_ONE);
    sized.GetParams().SetStretch(UNIT_FIL, FIX_ONE);
    EXPECT_EQ(sized.GetPenaltyBefore(nullptr), 0);
}

// The skips take a quarter, a half and the whole of the base size. At size 10 and 100 units to the
// point that is 250, 500 and 1000.
TEST_F(SpaceLayoutTest, SkipsTakeTheirPartOfTheBaseSizeAsTrailingGlue) {
    const struct {
        int type;
        int32_t amount;
    } cases[] = {{31, 250}, {32, 500}, {33, 1000}};
    for (const auto& c : cases) {
        CSpace skip(c.type, MODE_TEXT, nullptr);
        CLineSpacingState line;
        Measure(skip, &line);
        EXPECT_EQ(skip.FindBox(KEY)->GetExtra2(), c.amount) << c.type;
        // The amount goes to the glue behind the line, not in front of it, so the skip opens up
        // room below the line in which it stands.
        EXPECT_EQ(line.trailingGlue.natural.GetDeviceLength(&m_state), c.amount) << c.type;
        EXPECT_EQ(line.leadingGlue.natural.GetValue(), 0) << c.type;
        // Within its line it has no height of its own.
        EXPECT_EQ(skip.GetInnerBox(KEY), (CBox{0, 0, 0})) << c.type;
    }
}

TEST_F(SpaceLayoutTest, RulesTakeTheSpaceWidthWhenTheyHaveNone) {
    CSpace rule(SPACE_RULE, MODE_TEXT, nullptr);
    auto& params = static_cast<CRuleSpaceParams&>(rule.GetParams());
    params.ruleHeight = CDimension(UNIT_PT, 2 * FIX_ONE, 1);
    params.ruleLift = CDimension(UNIT_PT, FIX_ONE, 1);
    // With invisibles shown the device gives a width for such a rule. The assertion below makes
    // sure that it is not zero, as the comparison would otherwise prove nothing.
    m_device.m_showInvisibles = true;
    const int32_t w = m_device.GetSpaceWidth(KEY, CTestOutputDevice::MakeFont(1, 10), SPACE_RULE, nullptr);
    ASSERT_GT(w, 0);
    // The rule is 2pt high and raised by 1pt, so its top lies at 300. Its lower edge is 100 above
    // the baseline, which makes the depth -100.
    EXPECT_EQ(Measure(rule), (CBox{300, -100, w}));
    params.ruleWidth = CDimension(UNIT_PT, 5 * FIX_ONE, 1);
    // The width was written straight into the parameters, which does not touch the record, so the
    // earlier layout has to be dropped before measuring again.
    rule.InvalidateLayout(KEY, 0, false);
    EXPECT_EQ(Measure(rule).width, 500);
}

TEST_F(SpaceLayoutTest, AHiddenSpaceHasNoWidthAndTellsItsLineWhenItShowsAgain) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    Measure(space);
    space.SetHiddenAtBreak(KEY, true);
    EXPECT_EQ(space.GetCachedWidth(KEY), 0);
    // Measured again, the hidden state moves to the previous one; shown again, the line learns it changed.
    CLineSpacingState line;
    Measure(space, &line);
    space.SetHiddenAtBreak(KEY, false);
    EXPECT_EQ(space.GetCachedWidth(KEY), Param(28));
    int32_t endMark = 0;
    // Cleared so that the flag checked below can only come from AppendBoxTo. That call notices
    // that the space was hidden at the previous layout and is shown now.
    line.changed = false;
    space.AppendBoxTo(KEY, line, endMark, nullptr, nullptr);
    EXPECT_TRUE(line.changed);
    EXPECT_EQ(line.lineBox.width, Param(28));
}

TEST_F(SpaceLayoutTest, ASpaceMeasuredAgainFeedsItsWidthAndGlueToTheLine) {
    CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
    CLineSpacingState first;
    Measure(space, &first);
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(first.pendingFlags, 1);
    // While the space may still vanish at a break, its width is held as pending and not yet
    // counted in the line. With the display flags cleared below it stays for good, and the same
    // width goes into widthBefore.
    EXPECT_EQ(first.pendingWidth, Param(28));

    m_state.m_displayFlags = 0;
    CLineSpacingState again;
    CMeasureResult result;
    result.prevClass = ATOM_REL;
    space.Measure(0, m_state, MODE_TEXT, &result, &again, nullptr);
    // Same width as in the record, so the line is not told of a change, although the space has
    // moved from the pending width to the counted one.
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.widthBefore, Param(28));
    EXPECT_EQ(again.leadingGlue.stretch.GetValue(), 2 * FIX_ONE);
    // Math spacing sees through the space.
    EXPECT_EQ(result.prevClass, ATOM_REL);
}

// A device whose full stops measure 5 units alone and 12 in pairs.
class CDotDevice : public CTestOutputDevice {
public:
    // Ignores font and text and goes by the length alone. A pair is wider than two thirds more
    // than one stop but narrower than two, so a further stop adds 12 - 5 = 7 units.
    void MeasureNarrowText(CBox& box, LayoutKey, FontHandle, const char*, int length) override {
        box = CBox{0, 0, length == 1 ? 5 : 12};
    }
};

TEST_F(SpaceLayoutTest, FillsDrawTheirRuleOrFullStopsAndOtherSpacesTheirMarker) {
    CDotDevice device;
    CTestFormatState state(device, m_styles, KEY);
    struct Case {
        int type;
        int32_t width;
        CDrawCall::Kind kind;
        std::u16string text;
    };
    // With stops of 5 and a step of 7, fourteen of them take 5 + 13 * 7 = 96 of the 100 units, and
    // a fifteenth would need 103. The row with width 4 has no room for one stop, so its kind and
    // text are not compared.
    const Case cases[] = {
        {SPACE_DOT_FILL, 100, CDrawCall::GLYPH, u".............."},
        {SPACE_DOT_FILL, 4, CDrawCall::RULE, u""},
        {SPACE_RULE_FILL, 100, CDrawCall::RULE, u""},
        {SPACE_QUAD, 100, CDrawCall::SPACE_MARKER, u""},
        // A space whose marker is hidden draws nothing.
        {SPACE_QUAD, 0, CDrawCall::SPACE_MARKER, u""},
    };
    for (const Case& c : cases) {
        device.m_draws.clear();
        CSpace space(c.type, MODE_TEXT, nullptr);
        CCachedBox* record = space.GetOrCreateBox(KEY);
        // Sets the width by hand, since a measured space would get its width from font and glue
        // and could not match the rows.
        record->SetBox(CBox{0, 0, c.width}, 1);
        if (c.width > 0)
            record->ModifyFlags(SPACE_RECORD_MARKER, 0);
        DevicePoint position{1000, 50};
        int32_t skip = 30;
        int32_t remaining = 500;
        space.Draw(state, position, nullptr, skip, remaining);
        EXPECT_EQ(position.x, 1000 + c.width) << c.type;
        EXPECT_EQ(skip, 0);
        // The skip is used up by this space and counted back into what remains: 500 + 30 - 100 =
        // 430 for a width of 100. The position moves on by the full width even when nothing is
        // drawn.
        EXPECT_EQ(remaining, 530 - c.width);
        if (c.width < 5) {
            // Too narrow for one full stop, or no marker shown: nothing drawn.
            EXPECT_TRUE(device.m_draws.empty());
            continue;
        }
        ASSERT_EQ(device.m_draws.size(), 1u) << c.type;
        const CDrawCall& call = device.m_draws[0];
        EXPECT_EQ(call.kind, c.kind) << c.type;
        // Drawing happens at the position before it is moved, so the call still shows 1000.
        EXPECT_EQ(call.position, (DevicePoint{1000, 50}));
        if (c.kind == CDrawCall::GLYPH) {
            EXPECT_EQ(call.text, c.text);
        }
        if (c.kind == CDrawCall::RULE) {
            EXPECT_EQ(call.second, c.width);
        }
    }
}

} // namespace
