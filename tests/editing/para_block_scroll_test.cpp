#include "block_window_fixture.h"

class ParaBlockScroll : public BlockWindowFixture {
protected:
    bool Forward(int type, int count, bool partial = false) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollForward(*m_state, cursor, origin, type, count, partial);
    }
    bool Back(int type, int count) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollBack(*m_state, cursor, origin, type, count, false);
    }
    bool ToVirtualLine(int line) {
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        return m_block->ScrollToVirtualLine(*m_state, cursor, origin, line);
    }
};

TEST_F(ParaBlockScroll, APageForwardInALineTallerThanTheWindowScrollsHalfWindowsThenTheRest) {
    // Window 300 on a grid of 8: half the window is 150, rounded down to the grid 144; under 225 left goes in one
    // step.
    BuildWindow(*RangeAt(1), 300, 8);
    ASSERT_EQ(m_block->GetFirstVisible(), 0);
    ASSERT_EQ(m_block->GetLastVisible(), 0);
    CBlockLine& line = Line(0);
    const int32_t extent = line.GetExtent(false);
    ASSERT_GT(extent, 1000);
    int32_t offset = 0;
    while (extent - 300 - offset >= 225) {
        m_device.m_draws.clear();
        ASSERT_TRUE(Forward(3, 1));
        offset += 144;
        ASSERT_EQ(line.GetScrollOffset(), offset);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
        EXPECT_TRUE(Calls(CDrawCall::SCROLL_AREA).empty());
    }
    const int32_t rest = extent - 300 - offset;
    ASSERT_TRUE(Forward(3, 1));
    EXPECT_EQ(line.GetScrollOffset(), offset + rest - rest % 8);
    EXPECT_EQ(m_block->GetFirstVisible(), 0);
    // Its bottom shown, the next page shows the next line.
    ASSERT_TRUE(Forward(3, 1));
    EXPECT_EQ(m_block->GetFirstVisible(), 1);
    EXPECT_EQ(line.GetScrollOffset(), 0);
}

TEST_F(ParaBlockScroll, LineScrollsMoveTheScreenAndLayOutParagraphsAsNeeded) {
    BuildWindow(*RangeAt(3), 2 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 3);
    // Back one line: the second paragraph is laid out before the block and its last line is shown first.
    ASSERT_TRUE(Back(2, 1));
    EXPECT_EQ(LineCount(), 6);
    EXPECT_EQ(m_block->GetFirstVisible(), 2);
    EXPECT_EQ(PlaceOf(2), 2);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, -m_extent) << "the content moves down by the line";
    EXPECT_EQ(m_block->GetParagraphsBefore(), 1);

    // Forward four lines: the fourth paragraph is appended to fill the window.
    m_device.m_draws.clear();
    ASSERT_TRUE(Forward(2, 4));
    EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), 4);
    EXPECT_EQ(PlaceOf(LineCount() - 1), 4);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, 4 * m_extent);
}

TEST_F(ParaBlockScroll, AScrollBarPositionInsideTheLaidLinesScrollsWithoutRebuilding) {
    BuildWindow(*RangeAt(1), 4 * m_extent + m_extent / 2);
    ASSERT_EQ(LineCount(), 6);
    const CBlockLine* head = &Line(0);
    EXPECT_FALSE(ToVirtualLine(2));
    EXPECT_EQ(m_block->GetFirstVisible(), 2);
    EXPECT_EQ(&Line(0), head);
    ASSERT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), 1u);
    EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA)[0].second, 2 * m_extent);
}

TEST_F(ParaBlockScroll, AFarScrollBarPositionRebuildsFromTheParagraphEstimatedAtFiveLinesEach) {
    struct Case {
        int builtAt;
        int line;
        // The paragraph laid out first after the rebuild.
        int place;
    };
    // Built at paragraph 3 (two before it, estimated at 10 lines; 3 lines laid): line 40 lies 30 - 3 = 27 lines
    // past the laid ones, 5 paragraphs on. Built at paragraph 6: line 10 lies before the laid lines, at the
    // second paragraph. Far beyond the document's end the last paragraph is taken.
    for (const Case& c : {Case{3, 40, 8}, Case{6, 10, 2}, Case{3, 500, kParagraphs}}) {
        SCOPED_TRACE(testing::Message() << "built at " << c.builtAt << ", line " << c.line);
        BuildWindow(*RangeAt(c.builtAt), 2 * m_extent + m_extent / 2);
        EXPECT_TRUE(ToVirtualLine(c.line));
        EXPECT_EQ(m_block->GetFirstVisible(), 0);
        EXPECT_EQ(PlaceOf(0), c.place);
        EXPECT_EQ(m_block->GetParagraphsBefore(), c.place - 1);
    }
}

TEST_F(ParaBlockScroll, RebuildingAroundARangeShowsItsLine) {
    struct Case {
        const char* what;
        int place;
        const char* mark;
        int kind;
        bool rebuilt;
        int firstPlace;
    };
    // Laid out: paragraphs 3 and 4, lines 0 to 3 shown; the range in the fourth paragraph's second line lies below.
    for (const Case& c :
         {Case{"laid below the window, made first", 4, "PARA:11", CParaBlock::REBUILD_MAKE_FIRST, false, 4},
          Case{"laid below the window, shown", 4, "PARA:11", CParaBlock::REBUILD_SHOW, false, 4},
          Case{"shown already", 3, nullptr, CParaBlock::REBUILD_SHOW, false, 3},
          Case{"always rebuilt", 3, nullptr, CParaBlock::REBUILD_ALWAYS, true, 3},
          Case{"not laid out", 8, nullptr, CParaBlock::REBUILD_SHOW, true, 8}}) {
        SCOPED_TRACE(c.what);
        BuildWindow(*RangeAt(3), 3 * m_extent + m_extent / 2);
        const auto range = RangeAt(c.place, c.mark);
        CParaCursor cursor = CursorAt(1);
        DevicePoint origin;
        EXPECT_EQ(m_block->RebuildAround(*m_state, cursor, *range, origin, 2, c.kind), c.rebuilt);
        EXPECT_EQ(PlaceOf(m_block->GetFirstVisible()), c.firstPlace);
        EXPECT_TRUE(m_block->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::FILL_BACKGROUND).size(), c.rebuilt ? 1u : 0u);
    }
}
