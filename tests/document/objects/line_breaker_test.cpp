#include "layout_fixture.h"

#include "document/objects/position_path.h"
#include "document/objects/space_params.h"
#include "foundation/fixed_point.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

class LineBreakerTest : public LayoutFixture {
protected:
    // The root indexes where the lines start, laying the paragraph out at the width.
    std::vector<int> LineStarts(CObjectList& paragraph, int32_t width) {
        CTestLineLayout layout(paragraph, m_state, width);
        layout.LayoutAll();
        std::vector<int> starts;
        for (int n = 0; n < layout.GetLineCount(); ++n) {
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
    const Case cases[] = {
        {2 * w + 2 * s + 1, {0, 4, 8}},
        // A word that reaches the limit exactly does not fit.
        {3 * w + 2 * s, {0, 4, 8}},
        {3 * w + 2 * s + 1, {0, 6}},
        {100000, {0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa aaa aaa");
        ASSERT_EQ(paragraph->GetChildCount(), 10);
        EXPECT_EQ(LineStarts(*paragraph, c.width), c.starts) << c.width;
    }
}

TEST_F(LineBreakerTest, LinesOfAParagraphWithInlineMath) {
    // A math run breaks after its relation only when the line is full; the run itself has no break inside here.
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa $x=y$ aaa aaa");
    const int32_t width = WordWidth(3) * 2;
    CTestLineLayout layout(*paragraph, m_state, width);
    ASSERT_GE(layout.LayoutAll(), 2);
    for (int n = 0; n < layout.GetLineCount(); ++n)
        EXPECT_LE(layout.GetBox(n).width, width + SpaceWidth()) << n;
}

TEST_F(LineBreakerTest, ATaggedRunBreaksInsideAndEveryWordIsDrawnOnce) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa \\QTR{em}{aaa aaa aaa aaa aaa} aaa aaa");
    ASSERT_EQ(paragraph->GetChild(3)->GetKind(), TAGDRUN);
    const int32_t width = 2 * WordWidth(3) + 2 * SpaceWidth() + 1;
    CTestLineLayout layout(*paragraph, m_state, width);
    const int lines = layout.LayoutAll();
    ASSERT_EQ(lines, 4);
    // The second and third lines start inside the run.
    for (int n : {1, 2}) {
        ASSERT_NE(layout.GetStart(n).GetDeeper(), nullptr) << n;
        EXPECT_EQ(layout.GetStart(n).GetIndex(), 3) << n;
    }
    size_t words = 0;
    for (int n = 0; n < lines; ++n) {
        m_device.m_draws.clear();
        EXPECT_EQ(layout.DrawLine(n, DevicePoint{0, 0}), layout.GetBox(n).width) << n;
        EXPECT_LT(layout.GetBox(n).width, width + SpaceWidth()) << n;
        words += m_device.m_draws.size();
    }
    EXPECT_EQ(words, 8u);
}

TEST_F(LineBreakerTest, TheFirstObjectWiderThanTheLineIsNotBrokenBefore) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaaaaaaaaa aa");
    EXPECT_EQ(LineStarts(*paragraph, WordWidth(4)), (std::vector<int>{0, 2}));
}

TEST_F(LineBreakerTest, AnOverflowingSpaceHangsButARuleEndsTheLine) {
    const int32_t w = WordWidth(3);
    const int32_t s = SpaceWidth();
    // The second space overflows and stays on the first line.
    std::unique_ptr<CObjectList> spaces = Paragraph("aaa aaa aaa");
    EXPECT_EQ(LineStarts(*spaces, 2 * w + s + 1), (std::vector<int>{0, 4}));

    // A rule in its place does not hang: the line ends at the space before.
    std::unique_ptr<CObjectList> rules = Read("aaa aaa");
    std::unique_ptr<CSpace> rule = Space(SPACE_RULE);
    static_cast<CRuleSpaceParams&>(rule->GetParams()).ruleWidth = CDimension(UNIT_PT, 5 * FIX_ONE, 1);
    Append(*rules, std::move(rule));
    Append(*rules, Space(SPACE_INTERWORD));
    Append(*rules, Paragraph("aaa"));
    EXPECT_EQ(LineStarts(*rules, 2 * w + s + 1), (std::vector<int>{0, 2, 5}));
}

TEST_F(LineBreakerTest, PenaltyOfMinusTenThousandForcesABreakExceptBeforeTheFill) {
    // A word, a line break (penalty after -10000), a word, a space, a word, the fill.
    std::unique_ptr<CObjectList> forced = Read("aaa");
    Append(*forced, Space(SPACE_LINE_BREAK));
    Append(*forced, Read("aaa aaa"));
    Append(*forced, Space(SPACE_PARAGRAPH_FILL));
    EXPECT_EQ(LineStarts(*forced, 100000), (std::vector<int>{0, 2}));

    std::unique_ptr<CObjectList> last = Read("aaa");
    Append(*last, Space(SPACE_LINE_BREAK));
    Append(*last, Space(SPACE_PARAGRAPH_FILL));
    EXPECT_EQ(LineStarts(*last, 100000), (std::vector<int>{0}));
}

TEST_F(LineBreakerTest, VanishingSpacesAreHiddenAtTheBreakAsTheTagSays) {
    const int32_t w = WordWidth(3);
    const int32_t s = SpaceWidth();
    struct Case {
        int32_t mode;
        bool hidden;
    };
    for (const Case& c : {Case{0, false}, Case{3, true}, Case{4, true}}) {
        m_styles.m_defaults[5598] = c.mode;
        std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa");
        EXPECT_EQ(LineStarts(*paragraph, 2 * w + s + 1), (std::vector<int>{0, 4})) << c.mode;
        // The space at the break, and only that one.
        EXPECT_EQ(paragraph->GetChild(4)->GetCachedWidth(KEY), c.hidden ? 0 : s) << c.mode;
        // Mode 4 also justifies: the other spaces take their share of the line.
        EXPECT_GE(paragraph->GetChild(2)->GetCachedWidth(KEY), s) << c.mode;
    }
}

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
    CSpace* first = one.get();
    CSpace* second = two.get();
    CSpace* third = finite.get();
    Append(*paragraph, std::move(one));
    Append(*paragraph, Read("aaa"));
    Append(*paragraph, std::move(two));
    Append(*paragraph, Read("aaa"));
    Append(*paragraph, std::move(finite));
    Append(*paragraph, Read("aaa"));
    Append(*paragraph, Space(SPACE_LINE_BREAK));
    Append(*paragraph, Paragraph("aaa"));

    // Hidden invisibles: the stretches have no natural width.
    const int32_t natural = 4 * WordWidth(3);
    CTestLineLayout layout(*paragraph, m_state, natural + 3000);
    ASSERT_EQ(layout.LayoutAll(), 2);
    EXPECT_EQ(first->GetCachedWidth(KEY), 1000);
    EXPECT_EQ(second->GetCachedWidth(KEY), 2000);
    EXPECT_EQ(third->GetCachedWidth(KEY), 0);
    EXPECT_EQ(layout.GetBox(0).width, natural + 3000);
}

// A displayed block: the line before it is not stretched.
class CDisplayedLeaf : public CDocObject {
public:
    CDisplayedLeaf() : CDocObject(DISPLAY, MODE_TEXT) {}
    bool IsDisplayedBlock() const override { return true; }
};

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
        EXPECT_EQ(layout.GetStart(1).GetIndex(), 4) << display;
        EXPECT_EQ(paragraph->GetChild(2)->GetCachedWidth(KEY), display ? s : s + 3000) << display;
    }
}

TEST_F(LineBreakerTest, APageBreakRequestAddsTheBaseSizeBelowItsParagraph) {
    std::unique_ptr<CObjectList> plain = Paragraph("aaa");
    CTestLineLayout before(*plain, m_state, 100000);
    before.LayoutAll();

    std::unique_ptr<CObjectList> paragraph = Read("aaa");
    Append(*paragraph, Space(SPACE_NEW_PAGE));
    Append(*paragraph, Space(SPACE_PARAGRAPH_FILL));
    CTestLineLayout layout(*paragraph, m_state, 100000);
    ASSERT_EQ(layout.LayoutAll(), 1);
    // The request itself stands as deep as the font's descent.
    const int32_t descent = m_device.GetFontParam(KEY, CTestOutputDevice::MakeFont(1, 10), 20);
    EXPECT_EQ(layout.GetBox(0).depth, std::max(before.GetBox(0).depth, descent) + 1000);
    ASSERT_NE(paragraph->GetSpacing().GetSecond(), nullptr);
    EXPECT_EQ(paragraph->GetSpacing().GetSecond()->natural.GetValue(), 10 * FIX_ONE);
}

TEST_F(LineBreakerTest, ChildrenAreFoundAfterEditsBeforeTheLineLastLaidOut) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa");
    std::vector<CDocObject*> children;
    for (int i = 1; i <= paragraph->GetChildCount(); ++i)
        children.push_back(paragraph->GetChild(i));
    CTestLineLayout layout(*paragraph, m_state, 2 * WordWidth(3) + 2 * SpaceWidth() + 1);
    ASSERT_GT(layout.LayoutAll(), 3);
    // The list remembers where its last line started; a deletion before it must not leave that stale.
    ASSERT_TRUE(paragraph->DeleteChild(1, false, nullptr));
    for (int i = paragraph->GetChildCount(); i >= 1; --i)
        EXPECT_EQ(paragraph->GetChildAt(i), children[static_cast<size_t>(i)]) << i;
    layout.LayoutAll();
    std::unique_ptr<CDocObject> word = Read("aaa")->GetChild(1)->Clone(nullptr);
    CDocObject* inserted = word.get();
    ASSERT_TRUE(paragraph->InsertChild(word, 1, nullptr));
    EXPECT_EQ(paragraph->GetChildAt(1), inserted);
    for (int i = paragraph->GetChildCount(); i >= 2; --i)
        EXPECT_EQ(paragraph->GetChildAt(i), children[static_cast<size_t>(i - 1)]) << i;
}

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
    EXPECT_EQ(layout.RelayoutFrom(line), 1);
    // A longer word pushes words down until the forced break.
    std::unique_ptr<CDocObject> word = Read("aaaaaaa")->GetChild(1)->Clone(nullptr);
    ASSERT_TRUE(paragraph->ReplaceChild(word, 61));
    const int laidOut = layout.RelayoutFrom(line);
    const int forcedLine = layout.LineOfChild(200);
    EXPECT_EQ(laidOut, forcedLine - line + 1);
    EXPECT_LT(laidOut, lines - line);

    CTestLineLayout fresh(*paragraph, m_state, width);
    ASSERT_EQ(fresh.LayoutAll(), layout.GetLineCount());
    for (int n = 0; n < fresh.GetLineCount(); ++n)
        EXPECT_TRUE(fresh.GetStart(n).IsEqual(layout.GetStart(n))) << n;
}

} // namespace
