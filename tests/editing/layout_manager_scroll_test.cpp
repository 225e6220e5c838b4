/*
 * Sends scroll-bar commands to the manager and checks which line then tops the window, what the
 * test device recorded and whether the caret flag was raised. FormatAt lays the view out and
 * clears the recordings and the flag before the command, so what is counted afterwards comes from
 * that one Scroll call. Line steps and near positions keep the lines and move the screen, while
 * pages and far positions have the window repainted.
 */
#include "layout_manager_fixture.h"

// Scroll-bar commands through the manager.
using LayoutManagerScroll = LayoutManagerFixture;

TEST_F(LayoutManagerScroll, LinesMoveTheScreenAndPagesInvalidateTheWindow) {
    struct Case {
        const char* what;
        int code;
        int firstAfter;
        size_t scrolls;
        size_t invalidations;
    };
    // Built from the third paragraph's second line with the first two paragraphs above: line 0 is the first
    // visible line of a window of three lines.
    for (const Case& c : {Case{"a line back", CLayoutManager::SCROLL_LINE_BACK, -1, 1, 0},
                          Case{"a line forward", CLayoutManager::SCROLL_LINE_FORWARD, 1, 1, 0},
                          Case{"a page back", CLayoutManager::SCROLL_PAGE_BACK, -3, 0, 1},
                          Case{"a page forward", CLayoutManager::SCROLL_PAGE_FORWARD, 3, 0, 1}}) {
        SCOPED_TRACE(c.what);
        // The range is the fourth paragraph's start. Three whole lines and half of another fit the
        // window, and a page moves by the three whole ones, so the cut line is shown again in
        // full.
        FormatAt(*RangeAt(4), 3 * m_extent + m_extent / 2);
        const int first = FirstVisible();
        const int place = PlaceOf(first);
        EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, c.code, 0));
        // Lines laid out before the window move the indices: the lines are counted from the old top line.
        int moved = 0;
        // The old top line is found by its paragraph. With three lines laid out in front of it, it
        // goes from index 0 to 3, and a window starting at 0 gives 0 - 3 = -3.
        for (int index = 0; index < LineCount(); ++index) {
            if (PlaceOf(index) == place && Line(index).IsParagraphStart())
                moved = FirstVisible() - index;
        }
        EXPECT_EQ(moved, c.firstAfter);
        EXPECT_EQ(Calls(CDrawCall::SCROLL_AREA).size(), c.scrolls);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.invalidations);
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerScroll, APositionFarBeyondTheLaidLinesRebuildsAndInvalidates) {
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_TO_POSITION, 500));
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), kParagraphs);
    EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerScroll, APositionAmongTheLaidLinesScrollsWithoutRebuilding) {
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    // The line's address is kept to show afterwards that index 0 still holds the same object.
    const CBlockLine* head = &Line(0);
    EXPECT_TRUE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, CLayoutManager::SCROLL_TO_POSITION, 2));
    EXPECT_EQ(FirstVisible(), 2);
    EXPECT_EQ(&Line(0), head);
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
}

TEST_F(LayoutManagerScroll, TheHorizontalBarScrollsTheDevice) {
    for (const bool scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "the device scrolls" : "nothing to scroll");
        FormatAt(*RangeAt(1), 2 * m_extent);
        m_device.m_scrollsHorizontally = scrolls;
        // Code 3 and position 120 reach the device unchanged. The answer is false even when the
        // device scrolls; the repaint and the caret flag tell the two passes apart.
        EXPECT_FALSE(m_manager->Scroll(0, 3, 120));
        const std::vector<CDrawCall> calls = Calls(CDrawCall::SCROLL_HORIZONTALLY);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].mode, 3);
        EXPECT_EQ(calls[0].first, 120);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), scrolls ? 1u : 0u);
        EXPECT_EQ(m_manager->TakeCaretDirty(), scrolls);
        EXPECT_EQ(FirstVisible(), 0);
    }
}

TEST_F(LayoutManagerScroll, AnUnknownCodeDoesNothing) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    EXPECT_FALSE(m_manager->Scroll(CLayoutManager::BAR_VERTICAL, 7, 0));
    EXPECT_TRUE(m_device.m_draws.empty());
    EXPECT_FALSE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());
}
