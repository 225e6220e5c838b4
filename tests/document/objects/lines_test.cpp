/*
 * Tests line breaking on whole paragraphs and then the spacing state of a single line. The
 * breaking tests build a paragraph from text and single spaces, lay it out at a chosen width, and
 * read back line starts, line boxes and the widths cached in the children. Limits are sums of
 * measured word and space widths, often plus one unit, so that a case sits just on one side of a
 * break. The later tests need no paragraph: they set state fields by hand and check what each
 * operation moves, keeps or clears.
 */
#include "layout_fixture.h"
#include "lengths.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/position_path.h"
#include "document/objects/space_params.h"
#include "foundation/fixed_point.h"
#include "support/test_format_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// LineStarts lays a paragraph out from scratch and reduces each start to its root index. Children
// count from 1 and a start names the last child before the line, so start 4 means that the line
// begins with child 5, and the first line starts at 0. The widths cached in the children outlive
// the local layout, which lets a test read them after the call.
class LineBreakerTest : public LayoutFixture {
protected:
    // The root indexes where the lines start, laying the paragraph out at the width.
    std::vector<int> LineStarts(CObjectList& paragraph, int32_t width) {
        CTestLineLayout layout(paragraph, m_state, width);
        layout.LayoutAll();
        std::vector<int> starts;
        for (int n = 0; n < layout.GetLineCount(); ++n) {
            // A root index tells the whole position only if the path goes no deeper. EXPECT is
            // used because the fatal ASSERT macros need a function that returns void.
            EXPECT_EQ(layout.GetStart(n).GetDeeper(), nullptr);
            starts.push_back(layout.GetStart(n).GetIndex());
        }
        return starts;
    }
};

TEST_F(LineBreakerTest, WordsBreakAtTheLastSpaceThatFits) {
    // Children: words 1 3 5 7 9, spaces 2 4 6 8, the fill 10.
    const int32_t w = WordWidth(3);
    const int32_t s = SpaceWidth();
    struct Case {
        int32_t width;
        std::vector<int> starts;
    };
    // Two words with both spaces take 2w + 2s, one unit below the first limit, so the third word
    // overflows and the line ends with space 4. At 3w + 2s + 1 three words fit and space 6 hangs
    // over the limit, which gives start 6.
    const Case cases[] = {
        {2 * w + 2 * s + 1, {0, 4, 8}},
        // A word that reaches the limit exactly does not fit.
        {3 * w + 2 * s, {0, 4, 8}},
        {3 * w + 2 * s + 1, {0, 6}},
        {100000, {0}},
    };
    for (const Case& c : cases) {
        // A new paragraph for each case keeps widths cached at one limit out of the next.
        std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa aaa aaa");
        // Five words, four spaces and the fill; the expected starts are only right for this
        // numbering.
        ASSERT_EQ(paragraph->GetChildCount(), 10);
        EXPECT_EQ(LineStarts(*paragraph, c.width), c.starts) << c.width;
    }
}

TEST_F(LineBreakerTest, LinesOfAParagraphWithInlineMath) {
    // A math run breaks after its relation only when the line is full; the run itself has no break inside here.
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa $x=y$ aaa aaa");
    const int32_t width = WordWidth(3) * 2;
    CTestLineLayout layout(*paragraph, m_state, width);
    // The widths inside the formula are not computed here, so the test asks for at least two lines
    // and a bound on each instead of exact starts.
    ASSERT_GE(layout.LayoutAll(), 2);
    // The limit may be exceeded by one hanging space and no more.
    for (int n = 0; n < layout.GetLineCount(); ++n)
        EXPECT_LE(layout.GetBox(n).width, width + SpaceWidth()) << n;
}

// The run is child 3 and holds five words, so the paragraph has 1 + 5 + 2 = 8. At two words a line
// that makes four lines: the first ends after the run's first word, the second and third each take
// two more from the run, and the last holds the two words behind it.
TEST_F(LineBreakerTest, ATaggedRunBreaksInsideAndEveryWordIsDrawnOnce) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa \\QTR{em}{aaa aaa aaa aaa aaa} aaa aaa");
    ASSERT_EQ(paragraph->GetChild(3)->GetKind(), TAGDRUN);
    const int32_t width = 2 * WordWidth(3) + 2 * SpaceWidth() + 1;
    CTestLineLayout layout(*paragraph, m_state, width);
    const int lines = layout.LayoutAll();
    ASSERT_EQ(lines, 4);
    // The second and third lines start inside the run.
    for (int n : {1, 2}) {
        // Both lines share root index 3, the run itself; only the deeper part of the path tells
        // them apart. The check is fatal because the index means something else without that part.
        ASSERT_NE(layout.GetStart(n).GetDeeper(), nullptr) << n;
        EXPECT_EQ(layout.GetStart(n).GetIndex(), 3) << n;
    }
    size_t words = 0;
    for (int n = 0; n < lines; ++n) {
        // Cleared for each line so that the size added below counts this line's draws alone.
        m_device.m_draws.clear();
        // Drawing must advance by exactly the width that the layout measured.
        EXPECT_EQ(layout.DrawLine(n, DevicePoint{0, 0}), layout.GetBox(n).width) << n;
        EXPECT_LT(layout.GetBox(n).width, width + SpaceWidth()) << n;
        words += m_device.m_draws.size();
    }
    // One draw per word and none for spaces, so a word lost or repeated where the run is split
    // changes the sum.
    EXPECT_EQ(words, 8u);
}

// Ten letters against a limit of four: the word overflows at once, but a break before it would
// leave an empty line. It stays, space 2 hangs behind it, and the next line starts after child 2.
TEST_F(LineBreakerTest, TheFirstObjectWiderThanTheLineIsNotBrokenBefore) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaaaaaaaaa aa");
    EXPECT_EQ(LineStarts(*paragraph, WordWidth(4)), (std::vector<int>{0, 2}));
}

TEST_F(LineBreakerTest, AnOverflowingSpaceHangsButARuleEndsTheLine) {
    const int32_t w = WordWidth(3);
    const int32_t s = SpaceWidth();
    // The second space overflows and stays on the first line.
    std::unique_ptr<CObjectList> spaces = Paragraph("aaa aaa aaa");
    // Two words and a space take 2w + s and fit by one unit; space 4 goes over and hangs, so the
    // next line starts after it.
    EXPECT_EQ(LineStarts(*spaces, 2 * w + s + 1), (std::vector<int>{0, 4}));

    // A rule in its place does not hang: the line ends at the space before.
    std::unique_ptr<CObjectList> rules = Read("aaa aaa");
    std::unique_ptr<CSpace> rule = Space(SPACE_RULE);
    // The cast relies on a space made as SPACE_RULE carrying rule parameters; another kind would
    // make it invalid. The width is 5pt in fixed point.
    static_cast<CRuleSpaceParams&>(rule->GetParams()).ruleWidth = CDimension(UNIT_PT, 5 * FIX_ONE, 1);
    Append(*rules, std::move(rule));
    Append(*rules, Space(SPACE_INTERWORD));
    Append(*rules, Paragraph("aaa"));
    // Children: word 1, space 2, word 3, rule 4, space 5, word 6, fill 7. The rule overflows
    // behind word 3, so the break falls back to space 2 and word 3 moves down with the rule. On
    // that second line word 6 no longer fits, which gives start 5.
    EXPECT_EQ(LineStarts(*rules, 2 * w + s + 1), (std::vector<int>{0, 2, 5}));
}

TEST_F(LineBreakerTest, PenaltyOfMinusTenThousandForcesABreakExceptBeforeTheFill) {
    // A word, a line break (penalty after -10000), a word, a space, a word, the fill.
    std::unique_ptr<CObjectList> forced = Read("aaa");
    Append(*forced, Space(SPACE_LINE_BREAK));
    Append(*forced, Read("aaa aaa"));
    Append(*forced, Space(SPACE_PARAGRAPH_FILL));
    // The limit is far wider than the text, so the break after child 2 can only come from the
    // penalty.
    EXPECT_EQ(LineStarts(*forced, 100000), (std::vector<int>{0, 2}));

    // With nothing but the fill after the line break, obeying the penalty would produce a line
    // without content, so one line is expected.
    std::unique_ptr<CObjectList> last = Read("aaa");
    Append(*last, Space(SPACE_LINE_BREAK));
    Append(*last, Space(SPACE_PARAGRAPH_FILL));
    EXPECT_EQ(LineStarts(*last, 100000), (std::vector<int>{0}));
}

// The limit lets space 4 overflow and hang in all three modes, so the line starts stay the same
// and only the cached widths differ. Modes 3 and 4 bring the space at the break to 0, while mode 0
// leaves it at its natural width.
TEST_F(LineBreakerTest, VanishingSpacesAreHiddenAtTheBreakAsTheTagSays) {
    const int32_t w = WordWidth(3);
    const int32_t s = SpaceWidth();
    struct Case {
        int32_t mode;
        bool hidden;
    };
    for (const Case& c : {Case{0, false}, Case{3, true}, Case{4, true}}) {
        // Has to be set before the paragraph is laid out, since the layout is what applies the
        // mode.
        m_styles.m_defaults[5598] = c.mode;
        std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa");
        EXPECT_EQ(LineStarts(*paragraph, 2 * w + s + 1), (std::vector<int>{0, 4})) << c.mode;
        // The space at the break, and only that one.
        EXPECT_EQ(paragraph->GetChild(4)->GetCachedWidth(KEY), c.hidden ? 0 : s) << c.mode;
        // Mode 4 also justifies: the other spaces take their share of the line.
        EXPECT_GE(paragraph->GetChild(2)->GetCachedWidth(KEY), s) << c.mode;
    }
}

// The line has 3000 units to spare and three fil in total, so one fil is worth 1000: the first
// space gets 1000, the second 2000, and the 5pt stretch gets 0 because a higher order is present.
TEST_F(LineBreakerTest, JustificationSharesTheLineByTheStretchOrders) {
    // Words between stretches of 1fil, 2fil and 5pt, and a line break; then a word and the fill on the next line.
    std::unique_ptr<CObjectList> paragraph = Read("aaa");
    std::unique_ptr<CSpace> one = Space(SPACE_HSPACE);
    one->GetParams().SetStretch(UNIT_FIL, FIX_ONE);
    std::unique_ptr<CSpace> two = Space(SPACE_HSPACE);
    two->GetParams().SetStretch(UNIT_FIL, 2 * FIX_ONE);
    // A finite stretch on the same line gets nothing while a fil is there.
    std::unique_ptr<CSpace> finite = Space(SPACE_HSPACE);
    finite->GetParams().SetStretch(UNIT_PT, 5 * FIX_ONE);
    // Raw pointers are taken before the moves below empty the unique_ptrs. The paragraph then owns
    // the spaces, so the pointers hold as long as it does.
    CSpace* first = one.get();
    CSpace* second = two.get();
    CSpace* third = finite.get();
    Append(*paragraph, std::move(one));
    Append(*paragraph, Read("aaa"));
    Append(*paragraph, std::move(two));
    Append(*paragraph, Read("aaa"));
    Append(*paragraph, std::move(finite));
    Append(*paragraph, Read("aaa"));
    // The forced break closes the first line. Without it the last word would join that line, and
    // the fill would compete for the spare width.
    Append(*paragraph, Space(SPACE_LINE_BREAK));
    Append(*paragraph, Paragraph("aaa"));

    // Hidden invisibles: the stretches have no natural width.
    const int32_t natural = 4 * WordWidth(3);
    CTestLineLayout layout(*paragraph, m_state, natural + 3000);
    ASSERT_EQ(layout.LayoutAll(), 2);
    EXPECT_EQ(first->GetCachedWidth(KEY), 1000);
    EXPECT_EQ(second->GetCachedWidth(KEY), 2000);
    EXPECT_EQ(third->GetCachedWidth(KEY), 0);
    // The shares use up the spare width exactly, and the line break itself adds nothing.
    EXPECT_EQ(layout.GetBox(0).width, natural + 3000);
}

// A displayed block: the line before it is not stretched.
class CDisplayedLeaf : public CDocObject {
public:
    CDisplayedLeaf() : CDocObject(DISPLAY, MODE_TEXT) {}
    // The only override, so everything else about the leaf is the plain base behaviour.
    bool IsDisplayedBlock() const override { return true; }
};

// The first line holds word 1, space 2, word 3 and the request as child 4. Space 2 is the only
// stretchable space there, so on a justified line it takes all 3000 spare units, fifteen times its
// 2pt stretch. Before a display it keeps its natural width.
TEST_F(LineBreakerTest, ALineBreakRequestJustifiesItsLineUnlessADisplayFollows) {
    const int32_t s = SpaceWidth();
    for (bool display : {false, true}) {
        // Two words and a break request on a line with 30pt to spare; the interword spaces stretch 2pt each.
        std::unique_ptr<CObjectList> paragraph = Read("aaa aaa");
        Append(*paragraph, Space(SPACE_LINE_BREAK_REQUEST));
        if (display)
            Append(*paragraph, std::make_unique<CDisplayedLeaf>());
        else
            Append(*paragraph, Read("aaa"));
        Append(*paragraph, Space(SPACE_PARAGRAPH_FILL));
        CTestLineLayout layout(*paragraph, m_state, 2 * WordWidth(3) + s + 3000);
        ASSERT_EQ(layout.LayoutAll(), 2) << display;
        // The break falls after the request in both cases; what follows it affects only the
        // justification.
        EXPECT_EQ(layout.GetStart(1).GetIndex(), 4) << display;
        EXPECT_EQ(paragraph->GetChild(2)->GetCachedWidth(KEY), display ? s : s + 3000) << display;
    }
}

TEST_F(LineBreakerTest, APageBreakRequestAddsTheBaseSizeBelowItsParagraph) {
    std::unique_ptr<CObjectList> plain = Paragraph("aaa");
    // A reference layout of the same word without the request supplies the depth to compare with.
    CTestLineLayout before(*plain, m_state, 100000);
    before.LayoutAll();

    std::unique_ptr<CObjectList> paragraph = Read("aaa");
    Append(*paragraph, Space(SPACE_NEW_PAGE));
    Append(*paragraph, Space(SPACE_PARAGRAPH_FILL));
    CTestLineLayout layout(*paragraph, m_state, 100000);
    // The request stands right before the fill and opens no second line.
    ASSERT_EQ(layout.LayoutAll(), 1);
    // The request itself stands as deep as the font's descent.
    const int32_t descent = m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(1, 10), 20);
    // The added 1000 is the base size of 10pt at 100 units to the point. It comes on top of the
    // deeper of the word and the request.
    EXPECT_EQ(layout.GetBox(0).depth, std::max(before.GetBox(0).depth, descent) + 1000);
    ASSERT_NE(paragraph->GetSpacing().GetSecond(), nullptr);
    // The same 10pt is kept in the paragraph's second spacing as unscaled glue, not only in the
    // measured box.
    EXPECT_EQ(paragraph->GetSpacing().GetSecond()->natural.GetValue(), 10 * FIX_ONE);
}

TEST_F(LineBreakerTest, ChildrenAreFoundAfterEditsBeforeTheLineLastLaidOut) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa");
    // Entry i - 1 holds child i. After the deletion child i is the old child i + 1, which is entry
    // i; after the insertion it is entry i - 1 again. Entry 0 is the deleted child, and neither
    // loop reaches it.
    std::vector<CDocObject*> children;
    for (int i = 1; i <= paragraph->GetChildCount(); ++i)
        children.push_back(paragraph->GetChild(i));
    CTestLineLayout layout(*paragraph, m_state, 2 * WordWidth(3) + 2 * SpaceWidth() + 1);
    // Several lines are needed so that the last start lies well behind the child that is deleted.
    ASSERT_GT(layout.LayoutAll(), 3);
    // The list remembers where its last line started; a deletion before it must not leave that stale.
    ASSERT_TRUE(paragraph->DeleteChild(1, false, nullptr));
    // Counting down makes the first lookups fall near the start of the last line, where a stale
    // position would show.
    for (int i = paragraph->GetChildCount(); i >= 1; --i)
        EXPECT_EQ(paragraph->GetChildAt(i), children[static_cast<size_t>(i)]) << i;
    // Sets the remembered start anew, so the insertion is tested against a current position and
    // not against what the deletion left.
    layout.LayoutAll();
    // The temporary list dies at the end of this statement; the clone is a separate object and
    // survives it.
    std::unique_ptr<CDocObject> word = Read("aaa")->GetChild(1)->Clone(nullptr);
    CDocObject* inserted = word.get();
    ASSERT_TRUE(paragraph->InsertChild(word, 1, nullptr));
    EXPECT_EQ(paragraph->GetChildAt(1), inserted);
    for (int i = paragraph->GetChildCount(); i >= 2; --i)
        EXPECT_EQ(paragraph->GetChildAt(i), children[static_cast<size_t>(i - 1)]) << i;
}

// Word k is child 2k - 1 and the space before it child 2k - 2, so the forced break is child 200
// and child 61 is word 31. At four words a line word 31 sits on the eighth line, and word 100 ends
// the twenty-fifth just before the break.
TEST_F(LineBreakerTest, RelayoutAfterAChangeStopsAtTheFirstUnchangedLine) {
    // Lines of four words; a forced break after word 100 absorbs a push from before it.
    std::unique_ptr<CObjectList> paragraph = Read("aaa");
    for (int i = 2; i <= 160; ++i) {
        Append(*paragraph, i == 101 ? Space(SPACE_LINE_BREAK) : Space(SPACE_INTERWORD));
        Append(*paragraph, Read("aaa"));
    }
    Append(*paragraph, Space(SPACE_PARAGRAPH_FILL));
    const int32_t width = 4 * WordWidth(3) + 4 * SpaceWidth() + 1;
    CTestLineLayout layout(*paragraph, m_state, width);
    const int lines = layout.LayoutAll();
    const int line = layout.LineOfChild(61);

    // A change that keeps the width costs its own line.
    paragraph->GetChild(61)->InvalidateLayout(KEY, 0, false);
    // The next line still starts at the same place, so the layout can stop after one line.
    EXPECT_EQ(layout.RelayoutFrom(line), 1);
    // A longer word pushes words down until the forced break.
    std::unique_ptr<CDocObject> word = Read("aaaaaaa")->GetChild(1)->Clone(nullptr);
    ASSERT_TRUE(paragraph->ReplaceChild(word, 61));
    const int laidOut = layout.RelayoutFrom(line);
    const int forcedLine = layout.LineOfChild(200);
    // The push travels from the changed line to the one with the forced break, both included.
    // Behind the break the starts are as before, so the work ends there.
    EXPECT_EQ(laidOut, forcedLine - line + 1);
    // The line count from before the change gives the cost of going on to the end; stopping early
    // must beat it.
    EXPECT_LT(laidOut, lines - line);

    // A full layout of the changed paragraph is the reference: the partial one must agree with it
    // in line count and in each start, including the lines it did not visit.
    CTestLineLayout fresh(*paragraph, m_state, width);
    ASSERT_EQ(fresh.LayoutAll(), layout.GetLineCount());
    for (int n = 0; n < fresh.GetLineCount(); ++n)
        EXPECT_TRUE(fresh.GetStart(n).IsEqual(layout.GetStart(n))) << n;
}

// Compares unit, order and state as well as the value, so a part explicitly set to 0fil does not
// pass as empty.
void ExpectZero(const CGlue& glue) {
    for (const CGlueComponent* part : {&glue.natural, &glue.stretch, &glue.shrink}) {
        EXPECT_EQ(part->GetValue(), 0);
        EXPECT_EQ(part->GetOrder(), 0);
        EXPECT_EQ(part->GetUnitWord(), UNIT_PT);
        EXPECT_EQ(part->GetState(), DIMENSION_UNSET);
    }
}

// Takes valid TeX glue text; a failed parse would surface only in the expectations of the calling
// test.
CGlue GlueOf(const char* text) {
    CGlue glue;
    glue.Parse(text, 0);
    return glue;
}

// All six glues are checked, saved and pending ones included, since later additions build on them
// without setting them first.
TEST(LineSpacingState, NewStateHoldsZeroGlue) {
    const CLineSpacingState state;
    for (const CGlue* glue : {&state.leadingGlue, &state.trailingGlue, &state.savedLeadingGlue,
                              &state.savedTrailingGlue, &state.pendingGlue, &state.savedPendingGlue})
        ExpectZero(*glue);
    EXPECT_EQ(state.lineBox, CBox());
    EXPECT_FALSE(state.changed);
}

// Checks that glue and length act independently: the count goes 200, 400, then 600 on a call
// without glue, and a call with neither zeroes the glue but keeps 600.
TEST(LineSpacingState, SetAndAddEdgeGlue) {
    CLineSpacingState state;
    const CGlue two = GlueOf("2pt plus 1fil");
    const int32_t length = 200;
    state.SetLeadingGlue(&two, &length);
    EXPECT_EQ(state.leadingGlue.stretch.GetOrder(), 1);
    EXPECT_EQ(state.leadingCount, 200);
    state.AddLeadingGlue(&two, &length);
    EXPECT_EQ(state.leadingGlue.natural.GetValue(), Pt(4));
    EXPECT_EQ(state.leadingGlue.stretch.GetValue(), Pt(2));
    EXPECT_EQ(state.leadingCount, 400);
    // Without a length the count stays; without a glue the set zeroes and the add leaves the glue alone.
    state.AddLeadingGlue(nullptr, &length);
    EXPECT_EQ(state.leadingCount, 600);
    state.SetLeadingGlue(nullptr, nullptr);
    ExpectZero(state.leadingGlue);
    EXPECT_EQ(state.leadingCount, 600);

    state.SetTrailingGlue(&two, nullptr);
    state.AddTrailingGlue(nullptr, &length);
    EXPECT_EQ(state.trailingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(state.trailingCount, 200);
    // Work on the trailing edge must leave the leading glue as the previous step zeroed it.
    ExpectZero(state.leadingGlue);
}

TEST(LineSpacingState, GlueAddedToZeroMeasuresItsLength) {
    int view = 0;
    CTestOutputDevice device;
    CTestStyleTable styles;
    CTestFormatState format(device, styles, &view);
    const CGlue ten = GlueOf("10pt plus 2pt");
    const CGlue fil = GlueOf("0pt plus 1fil");

    CLineSpacingState state;
    state.AddLeadingGlue(&ten, nullptr);
    state.AddTrailingGlue(&fil, nullptr);
    // At 100 device units to the point, 10pt gives 1000 and 2pt gives 200; the second addition
    // doubles the first to 2000.
    EXPECT_EQ(state.leadingGlue.natural.GetDeviceLength(&format), 1000);
    EXPECT_EQ(state.leadingGlue.stretch.GetDeviceLength(&format), 200);
    EXPECT_EQ(state.trailingGlue.stretch.GetOrder(), 1);
    EXPECT_EQ(state.trailingGlue.stretch.GetUnitCode(), UNIT_FIL);
    // Adding again is TeX's addition.
    state.AddLeadingGlue(&ten, nullptr);
    EXPECT_EQ(state.leadingGlue.natural.GetDeviceLength(&format), 2000);

    // Committing pending glue into a zero leading glue keeps it measurable as well.
    CLineSpacingState pending;
    pending.pendingGlue = ten;
    // The commit adds to a leading glue that was never set, so the sum must also take on a state
    // that can be measured.
    pending.CommitPending();
    EXPECT_EQ(pending.leadingGlue.natural.GetDeviceLength(&format), 1000);
    ExpectZero(pending.pendingGlue);
}

TEST(LineSpacingState, CommitPendingMovesPendingIntoTheLine) {
    struct Case {
        bool changed;
        bool pendingBreak;
        int32_t before;
        int32_t after;
    };
    // Start values are 100 before, 20 after and 50 pending. An unchanged line adds the 50 before,
    // a changed one adds it after, and a pending break clears the width after to 0 instead.
    for (const Case& c : {Case{false, false, 150, 20}, Case{true, false, 100, 70}, Case{true, true, 100, 0}}) {
        CLineSpacingState state;
        state.pendingGlue = GlueOf("3pt");
        state.leadingGlue = GlueOf("1pt");
        state.pendingWidth = 50;
        state.pendingFlags = 6;
        state.pendingBreak = c.pendingBreak;
        state.changed = c.changed;
        state.widthBefore = 100;
        state.widthAfter = 20;
        state.lineBox = {700, 200, 1000};
        state.CommitPending();
        EXPECT_EQ(state.leadingGlue.natural.GetValue(), Pt(4));
        ExpectZero(state.pendingGlue);
        EXPECT_EQ(state.lineBox.width, 1050);
        EXPECT_EQ(state.widthBefore, c.before);
        EXPECT_EQ(state.widthAfter, c.after);
        EXPECT_EQ(state.pendingWidth, 0);
        EXPECT_EQ(state.pendingFlags, 0);
        EXPECT_FALSE(state.pendingBreak);
    }
}

// Runs the resets from narrow to full on one state, so each step begins with what the previous one
// left.
TEST(LineSpacingState, ResetsClearTheirParts) {
    CLineSpacingState state;
    state.leadingGlue = GlueOf("1pt");
    state.savedLeadingGlue = GlueOf("1pt");
    state.savedPendingGlue = GlueOf("1pt");
    state.pendingGlue = GlueOf("1pt");
    state.widthA = 5;
    state.savedWidthA = 6;
    state.leadingCount = 7;
    state.ResetGlue(false);
    ExpectZero(state.leadingGlue);
    EXPECT_EQ(state.widthA, 0);
    EXPECT_EQ(state.leadingCount, 0);
    EXPECT_EQ(state.savedWidthA, 6);
    EXPECT_EQ(state.savedLeadingGlue.natural.GetValue(), Pt(1));
    state.ResetGlue(true);
    ExpectZero(state.savedLeadingGlue);
    ExpectZero(state.savedPendingGlue);
    EXPECT_EQ(state.savedWidthA, 0);
    // Not even the wider glue reset touches pending glue; ResetPending does that next.
    EXPECT_EQ(state.pendingGlue.natural.GetValue(), Pt(1));

    state.pendingWidth = 30;
    state.carriedWidth = 10;
    state.savedPendingWidth = 4;
    state.ResetPending(true, false);
    ExpectZero(state.pendingGlue);
    EXPECT_EQ(state.carriedWidth, 40);
    EXPECT_EQ(state.pendingWidth, 0);
    EXPECT_EQ(state.savedPendingWidth, 4);
    state.pendingWidth = 30;
    // The first flag is off, so the 30 is not added and the carried width stays at 40.
    state.ResetPending(false, true);
    EXPECT_EQ(state.carriedWidth, 40);
    EXPECT_EQ(state.savedPendingWidth, 0);

    state.lineBox = {1, 2, 3};
    state.widthB = 9;
    state.itemCount = 2;
    state.lineBreakRequested = true;
    state.pageBreakRequested = true;
    state.changed = true;
    state.widthBefore = 8;
    state.widthAfter = 8;
    state.lineLimit = 5000;
    state.Reset();
    EXPECT_EQ(state.lineBox, CBox());
    EXPECT_EQ(state.widthB, 0);
    EXPECT_EQ(state.itemCount, 0);
    EXPECT_FALSE(state.lineBreakRequested);
    EXPECT_FALSE(state.pageBreakRequested);
    EXPECT_FALSE(state.changed);
    EXPECT_EQ(state.carriedWidth, 0);
    EXPECT_EQ(state.widthBefore, 0);
    EXPECT_EQ(state.widthAfter, 0);
    EXPECT_EQ(state.lineLimit, 5000);
}

TEST(LineSpacingState, SaveAndRestoreATrialLine) {
    CLineSpacingState line;
    line.lineBox = {700, 200, 3000};
    line.changed = true;
    line.widthA = 1;
    line.widthBefore = 2;
    line.widthAfter = 3;
    line.leadingGlue = GlueOf("1pt");
    line.trailingGlue = GlueOf("2pt");
    line.pendingGlue = GlueOf("3pt");
    line.pendingWidth = 4;
    line.pendingFlags = 5;
    line.pendingBreak = true;
    line.carriedWidth = 6;

    CLineSpacingState trial;
    trial.SaveFrom(line);
    EXPECT_EQ(trial.savedBox, line.lineBox);
    EXPECT_EQ(trial.savedPendingGlue.natural.GetValue(), Pt(3));

    trial.lineLimit = 9000;
    trial.widthB = 7;
    trial.itemCount = 3;
    trial.characterKind = 1;
    CLineSpacingState restored;
    // Two sources are mixed: the box, glue and widths come from what the trial saved of the line,
    // while the four values just set come from the trial's live fields.
    restored.RestoreFrom(trial);
    EXPECT_EQ(restored.lineLimit, 9000);
    EXPECT_EQ(restored.widthB, 7);
    EXPECT_EQ(restored.itemCount, 3);
    EXPECT_EQ(restored.characterKind, 1);
    EXPECT_EQ(restored.lineBox, line.lineBox);
    EXPECT_TRUE(restored.changed);
    EXPECT_EQ(restored.widthA, 1);
    EXPECT_EQ(restored.widthBefore, 2);
    EXPECT_EQ(restored.widthAfter, 3);
    EXPECT_EQ(restored.leadingGlue.natural.GetValue(), Pt(1));
    EXPECT_EQ(restored.trailingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(restored.pendingGlue.natural.GetValue(), Pt(3));
    EXPECT_EQ(restored.pendingWidth, 4);
    EXPECT_EQ(restored.pendingFlags, 5);
    EXPECT_TRUE(restored.pendingBreak);
    EXPECT_EQ(restored.carriedWidth, 6);

    // A state restores from its own saved part.
    line.SaveFrom(line);
    // Clearing the live fields first proves that the restore reads the saved ones, even with one
    // object on both sides.
    line.lineBox.Clear();
    line.pendingWidth = 0;
    line.RestoreFrom(line);
    EXPECT_EQ(line.lineBox.width, 3000);
    EXPECT_EQ(line.pendingWidth, 4);
}

// The values are all different, so a field copied into the wrong place would show.
TEST(LineSpacingState, CopyTakesGlueAndEdgeLengthsOnly) {
    CLineSpacingState source;
    source.leadingGlue = GlueOf("1pt");
    source.savedPendingGlue = GlueOf("2pt");
    source.leadingCount = 10;
    source.trailingCount = 11;
    source.widthA = 12;
    source.savedWidthA = 13;
    source.widthB = 14;
    CLineSpacingState copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.leadingGlue.natural.GetValue(), Pt(1));
    EXPECT_EQ(copy.savedPendingGlue.natural.GetValue(), Pt(2));
    EXPECT_EQ(copy.leadingCount, 10);
    EXPECT_EQ(copy.trailingCount, 11);
    EXPECT_EQ(copy.widthA, 12);
    EXPECT_EQ(copy.savedWidthA, 13);
    EXPECT_EQ(copy.widthB, 0);
}

TEST(MeasureResult, SetKeepsTheNextClass) {
    CMeasureResult result;
    EXPECT_EQ(result.prevClass, ATOM_OPEN);
    EXPECT_EQ(result.nextClass, ATOM_CLOSE);
    // The next class is no argument of Set, so the value assigned here has to survive the call.
    result.nextClass = ATOM_BIN;
    result.Set({500, 100, 800}, 30, ATOM_INNER, true);
    EXPECT_EQ(result.box, (CBox{500, 100, 800}));
    EXPECT_EQ(result.italicCorrection, 30);
    EXPECT_EQ(result.prevClass, ATOM_INNER);
    EXPECT_TRUE(result.lastIsCharacter);
    EXPECT_EQ(result.nextClass, ATOM_BIN);
}

TEST(BoxArithmetic, JoinAndMargins) {
    const CBox left = {700, 100, 500};
    const CBox right = {400, 300, 250};
    EXPECT_EQ(left + right, (CBox{700, 300, 750}));
    // The sum is a new box; the left operand must keep its width of 500, unlike with
    // JoinHorizontal, which changes its receiver.
    EXPECT_EQ(left, (CBox{700, 100, 500}));
    CBox joined = left;
    joined.JoinHorizontal(right);
    EXPECT_EQ(joined, left + right);

    const CBoxMargins margins = {10, 20, 30, 40};
    // 700 + 20, 100 + 40 and 500 + 10 + 30: the first and third margins both go to the width.
    EXPECT_EQ(left.AddMargins(margins), (CBox{720, 140, 540}));
    joined.Clear();
    EXPECT_EQ(joined, CBox());
}

} // namespace
