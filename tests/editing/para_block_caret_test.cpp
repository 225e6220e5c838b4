#include "block_window_fixture.h"

// The caret moves between lines and the answers that tell the layout manager what to do next.
using ParaBlockCaret = BlockWindowFixture;

TEST_F(ParaBlockCaret, RightAtTheLastVisibleLinesEndAsksForAScrollThenEntersTheNextLine) {
    // Lines 0 to 4 are visible, the fifth cut by the window's bottom; line 5 lies below it.
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(m_block->GetLastVisible(), 4);
    const auto range = AtLineEdge(4, true);
    bool cannotStep = false;
    bool leavesForward = false;
    EXPECT_EQ(m_block->MoveCaretRight(*range, *m_state, cannotStep, leavesForward, false),
              CParaBlock::CARET_SCROLL_LINE);
    EXPECT_TRUE(leavesForward);
    EXPECT_TRUE(IsOnLine(*range, 4)) << "the caret stays until the window has moved";

    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 1, 1, false));
    ASSERT_LT(m_block->GetFirstVisible(), 5);
    ASSERT_GT(m_block->GetLastVisible(), 5);
    EXPECT_EQ(m_block->MoveCaretRight(*range, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_MOVED);
    EXPECT_TRUE(IsAtLineEdge(*range, 5, false));
}

TEST_F(ParaBlockCaret, VerticalMovesAnswerWhatTheManagerMustDo) {
    struct Case {
        const char* what;
        int buildPlace;
        int line;
        bool down;
        int result;
        // The line the caret ends on (-1: where it was).
        int endLine;
    };
    // Built from the ninth paragraph, the window shows lines 0 to 5: the ninth and the last paragraph.
    for (const Case& c : {Case{"down inside the window", 9, 1, true, CParaBlock::CARET_MOVED, 2},
                          Case{"down from the document's last line", 9, 5, true, CParaBlock::CARET_NO_PARAGRAPH, -1},
                          Case{"up from the first visible line", 9, 0, false, CParaBlock::CARET_SCROLL_LINE, -1},
                          Case{"up inside the window", 9, 4, false, CParaBlock::CARET_MOVED, 3},
                          Case{"down at the window's last line", 1, 5, true, CParaBlock::CARET_SCROLL_LINE, -1}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(c.buildPlace), 6 * m_extent);
        const auto range = AtLineEdge(c.line, false);
        const int result =
            c.down ? m_block->MoveCaretDown(*range, *m_state, 0) : m_block->MoveCaretUp(*range, *m_state, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(IsOnLine(*range, c.endLine < 0 ? c.line : c.endLine));
    }
}

TEST_F(ParaBlockCaret, ACaretOutsideTheWindowIsNotShown) {
    BuildWindow(*RangeAt(1), 2 * m_extent);
    const auto range = RangeAt(5);
    bool cannotStep = false;
    bool leavesForward = false;
    EXPECT_EQ(m_block->MoveCaretLeft(*range, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretDown(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretUp(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_EQ(m_block->MoveCaretToLineEdge(true, *range, *m_state), CParaBlock::CARET_NOT_SHOWN);
}

TEST_F(ParaBlockCaret, LeftFromTheFirstVisibleLinesStartAsksForAScrollBack) {
    BuildWindow(*RangeAt(1), 3 * m_extent);
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 1, false));
    ASSERT_EQ(m_block->GetFirstVisible(), 1);
    bool cannotStep = false;
    bool leavesForward = true;
    const auto range = AtLineEdge(1, false);
    EXPECT_EQ(m_block->MoveCaretLeft(*range, *m_state, cannotStep, leavesForward, false),
              CParaBlock::CARET_SCROLL_LINE);
    EXPECT_FALSE(leavesForward);
    // One line further down the move stays in the window, at the end of the line before.
    const auto lower = AtLineEdge(2, false);
    EXPECT_EQ(m_block->MoveCaretLeft(*lower, *m_state, cannotStep, leavesForward, false), CParaBlock::CARET_MOVED);
    EXPECT_TRUE(IsOnLine(*lower, 1));
}

TEST_F(ParaBlockCaret, ACaretBelowTheWindowIsScrolledIntoViewAndNoFurther) {
    // Lines 0 to 4 shown, the fifth cut; the caret stands on line 5, kept by its paragraph as drawn below the
    // window's bottom edge.
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    const auto range = AtLineEdge(5, false);
    CTexParagraphImpl* paragraph = range->GetParagraph();
    paragraph->SetMarkPoint(range->GetMark(), {0, -m_extent / 2}, 0x8003 | 0x6);
    paragraph->SetMarkBox(range->GetMark(), {300, 100, 1});
    DevicePoint point;
    CBox box;
    ASSERT_EQ(m_block->GetCaretPlacement(*range, point, box), 0x8007);
    EXPECT_TRUE(m_block->EnsureCaretVisible(*range, *m_state));
    EXPECT_TRUE(m_block->IsPositionVisible(*range));
    EXPECT_LE(m_block->GetFirstVisible(), 5) << "the window stops once the caret's line is in view";
    EXPECT_FALSE(Calls(CDrawCall::SCROLL_AREA).empty());
}

// A caret line looked up before the window scrolled is not remembered past the scroll: scrolled out of the window,
// the caret is out of sight, and Down from it asks for it to be shown instead of moving it among unseen lines.
TEST_F(ParaBlockCaret, ACaretLineScrolledOutOfTheWindowIsOutOfSight) {
    for (int n = kParagraphs; n < 80; ++n)
        Add("Body Text", Words(3));
    BuildWindow(*RangeAt(1), 4 * m_extent);
    const auto range = AtLineEdge(0, false);
    const CEditRange before(*range);
    ASSERT_TRUE(m_block->IsPositionVisible(*range));
    CParaCursor cursor = CursorAt(1);
    DevicePoint origin;
    for (int n = 0; n < 30; ++n)
        ASSERT_TRUE(m_block->ScrollForward(*m_state, cursor, origin, 2, 1, false));
    EXPECT_FALSE(m_block->IsPositionVisible(*range));
    EXPECT_EQ(m_block->MoveCaretDown(*range, *m_state, 0), CParaBlock::CARET_NOT_SHOWN);
    EXPECT_TRUE(range->SamePosition(before));
}
