/*
 * Checks how caret moves through the layout manager behave at the edges of the window: a step to a
 * neighbouring line just outside scrolls by a line, while a caret far out of sight gets the window
 * moved to it and invalidated whole. Each test lays out a window of a chosen height with FormatAt,
 * puts a range on a line, moves it, and then reads the range, the visible lines or the recorded
 * draw calls.
 */
#include "layout_manager_fixture.h"

// Caret moves through the manager: the block's answers turned into scrolls, rebuilds and retries.
using LayoutManagerCaret = LayoutManagerFixture;

TEST_F(LayoutManagerCaret, RightAtTheLastVisibleLineScrollsOneLineAndEntersTheNextLine) {
    // Lines 0 to 4 shown, the fifth cut by the window's bottom; line 5 lies below it.
    FormatAt(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(LastVisible(), 4);
    // Here true picks the end of the line and false its start.
    const auto range = AtLineEdge(4, true);
    EXPECT_TRUE(m_manager->MoveCaretRight(*range, false));
    EXPECT_TRUE(IsAtLineEdge(*range, 5, false));
    EXPECT_TRUE(m_manager->IsPositionVisible(*range));
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u) << "one line scrolled, once";
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerCaret, LeftAtTheFirstVisibleLineScrollsBackAndEntersTheLineBefore) {
    // Laid out for the first paragraph's second line: the line before it, in the same paragraph, lies above.
    FormatAt(*RangeAt(1, "PARA:11"), 3 * m_extent);
    // The first visible line needs a line before it in the same paragraph, or the move would cross
    // into another paragraph.
    ASSERT_EQ(PlaceOf(FirstVisible()), 1);
    ASSERT_FALSE(Line(FirstVisible()).IsParagraphStart());
    const int first = FirstVisible();
    const auto range = AtLineEdge(first, false);
    EXPECT_TRUE(m_manager->MoveCaretLeft(*range, false));
    EXPECT_EQ(FirstVisible(), first - 1);
    EXPECT_TRUE(IsOnLine(*range, first - 1));
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
}

TEST_F(LayoutManagerCaret, DownAtTheDocumentsLastLineShowsTheCaretAndFails) {
    // Built from the ninth paragraph: its lines and the last paragraph's, the last one cut by the window's bottom.
    FormatAt(*RangeAt(9), 5 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 6);
    ASSERT_EQ(LastVisible(), 5);
    const auto range = AtLineEdge(5, false);
    // Its paragraph drew the caret below the window's bottom edge.
    range->GetParagraph()->SetMarkPoint(range->GetMark(), {0, -m_extent / 2}, 0x8003 | 0x6);
    range->GetParagraph()->SetMarkBox(range->GetMark(), {300, 100, 1});
    // False says that the caret found no line to move to, not that nothing happened: the window
    // still scrolls.
    EXPECT_FALSE(m_manager->MoveCaretDown(*range, 0));
    EXPECT_TRUE(IsOnLine(*range, 5));
    EXPECT_GT(FirstVisible(), 0) << "the window moved to show the caret";
    EXPECT_FALSE(Calls(CDrawCall::SCROLL_AREA).empty());
    EXPECT_FALSE(IsBusy());
}

TEST_F(LayoutManagerCaret, DownMovesScrollOnlyWhenTheNextLineIsOutOfSight) {
    struct Case {
        const char* what;
        int line;
        size_t scrolls;
    };
    // Lines 0 to 3 fill the window; line 4 begins at its bottom edge.
    for (const Case& c : {Case{"down from the window's last line", 3, 1}, Case{"down inside the window", 1, 0}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 4 * m_extent);
        const auto range = AtLineEdge(c.line, false);
        EXPECT_TRUE(m_manager->MoveCaretDown(*range, 0));
        EXPECT_TRUE(IsOnLine(*range, c.line + 1));
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), c.scrolls);
    }
}

TEST_F(LayoutManagerCaret, UpFromTheFirstVisibleLineScrollsBackALine) {
    FormatAt(*RangeAt(2, "PARA:11"), 3 * m_extent);
    // The first line laid out already belongs to paragraph 2, so the step back stays inside that
    // paragraph.
    ASSERT_EQ(PlaceOf(0), 2);
    const int first = FirstVisible();
    const auto range = AtLineEdge(first, false);
    EXPECT_TRUE(m_manager->MoveCaretUp(*range, 0));
    EXPECT_EQ(FirstVisible(), first - 1);
    EXPECT_TRUE(IsOnLine(*range, first - 1));
}

TEST_F(LayoutManagerCaret, ACaretOutOfSightIsBroughtIntoViewAndTheWindowInvalidated) {
    struct Case {
        const char* what;
        int move;
    };
    enum { LEFT, RIGHT, UP, DOWN };
    for (const Case& c : {Case{"left", LEFT}, Case{"right", RIGHT}, Case{"up", UP}, Case{"down", DOWN}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 2 * m_extent);
        // Paragraph 8 lies well below a window two lines high that starts at paragraph 1, so each
        // direction has to bring it into view first.
        const auto range = RangeAt(8);
        bool moved = false;
        switch (c.move) {
        case LEFT:
            moved = m_manager->MoveCaretLeft(*range, false);
            break;
        case RIGHT:
            moved = m_manager->MoveCaretRight(*range, false);
            break;
        case UP:
            moved = m_manager->MoveCaretUp(*range, 0);
            break;
        default:
            moved = m_manager->MoveCaretDown(*range, 0);
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(PlaceOf(FirstVisible()), 8);
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerCaret, LineEdgesAnswerWhetherTheLineIsShown) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    const auto shown = AtLineStart(1);
    EXPECT_TRUE(m_manager->MoveCaretToLineEdge(true, *shown));
    EXPECT_TRUE(IsAtLineEdge(*shown, 1, true));
    const auto hidden = RangeAt(8);
    // Unlike the moves above, which succeed from out of sight, this answers false for a line that
    // is not shown.
    EXPECT_FALSE(m_manager->MoveCaretToLineEdge(true, *hidden));
    EXPECT_FALSE(IsBusy());
}
