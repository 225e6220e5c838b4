/*
 * Drives a controller through scroll and page-step commands over a document that overflows its
 * window, then checks three things against each other: the visible line range, the scroll bar
 * values and the caret. Each check turns line indexes from the layout block into paragraph places
 * or position strings, so expectations follow the layout instead of fixed line numbers. Plain
 * scrolling must leave the caret alone, while paging with the caret and page steps take their
 * target from the first visible line after the move. A second fixture covers select-all on a
 * single empty paragraph.
 */
#include "edit_controller_fixture.h"

#include "editing/edit_range.h"

// A document far longer than its window: 60 paragraphs of three lines in a window of about five lines.
class EditControllerScroll : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(kCount, Words(3)); }
    int32_t WindowHeight() const override { return 5000; }
    int LastPlace() { return PlaceOf(m_manager->GetBlock()->GetLastVisible()); }
    int FirstPlace() { return PlaceOf(m_manager->GetBlock()->GetFirstVisible()); }
    // Both conditions count: with three lines to a paragraph, the last paragraph can be partly
    // visible while its final line, index LineCount() - 1, is still below the window.
    bool ShowsDocumentEnd() {
        const int last = m_manager->GetBlock()->GetLastVisible();
        return PlaceOf(last) == kCount && last == LineCount() - 1;
    }

    // Where the start (or end) of the line at the index stands.
    std::string LineStart(int index) { return Where(CEditRange(*Line(index).GetStartPosition())); }
    std::string LineEnd(int index) {
        CEditRange range(*Line(index).GetStartPosition());
        Line(index).MoveCaretToLineEdge(true, range, *m_state);
        return Where(range);
    }

    static constexpr int kCount = 60;
};

TEST_F(EditControllerScroll, TheLastThumbPositionShowsTheDocumentEndExactly) {
    // Guards the test: if the end were visible at the outset, the scroll below would prove
    // nothing.
    ASSERT_FALSE(ShowsDocumentEnd());
    EXPECT_TRUE(Send(CMD_SCROLL, {1, 4, CEditController::SCROLL_SCALE}));
    EXPECT_TRUE(ShowsDocumentEnd());
    EXPECT_EQ(Caret(), AtEdge(1, true)) << "scrolling leaves the caret where it was";
    // The thumb stands where the window now is.
    EXPECT_GT(m_controller->GetScrollPos(), CEditController::SCROLL_SCALE / 2);
    // About five of 180 lines are visible, roughly 3% of the document, so a quarter of the scale
    // is a generous bound.
    EXPECT_LT(m_controller->GetScrollPage(), CEditController::SCROLL_SCALE / 4);

    // A proportional position in the middle shows the middle of the document.
    EXPECT_TRUE(Send(CMD_SCROLL, {1, 4, CEditController::SCROLL_SCALE / 2}));
    EXPECT_FALSE(ShowsDocumentEnd());
    // With 60 paragraphs the first visible one must lie strictly between 15 and 45.
    EXPECT_GT(FirstPlace(), kCount / 4);
    EXPECT_LT(FirstPlace(), 3 * kCount / 4);
}

TEST_F(EditControllerScroll, TheScrollBarFollowsTheWindow) {
    const uint16_t page = m_controller->GetScrollPage();
    EXPECT_EQ(m_controller->GetScrollPos(), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(Send(CMD_SCROLL, {1, CLayoutManager::SCROLL_PAGE_FORWARD, 0}));
    EXPECT_GT(m_controller->GetScrollPos(), 0);
    EXPECT_EQ(Caret(), AtEdge(1, true));
    bool moved = false;
    // Draw calls from all three scrolls may be recorded, so one that carries the final position is
    // enough.
    for (const CDrawCall& call : m_device.m_draws)
        moved |=
            call.kind == CDrawCall::SET_SCROLL_POSITION && call.mode == 1 && call.first == m_controller->GetScrollPos();
    EXPECT_TRUE(moved) << "the thumb was moved on the device";
    // The extra 1 keeps a tolerance when the integer division page / 4 gives zero.
    EXPECT_NEAR(m_controller->GetScrollPage(), page, page / 4 + 1);
}

TEST_F(EditControllerScroll, PagingWithTheCaretPutsItOnTheFirstVisibleLine) {
    Select(1, 3, 1, 9);
    EXPECT_TRUE(Send(CMD_SCROLL, {1, CEditController::SCROLL_PAGE_FORWARD_WITH_CARET, 0}));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Caret(), LineStart(m_manager->GetBlock()->GetFirstVisible()));
    EXPECT_GT(FirstPlace(), 1);
}

TEST_F(EditControllerScroll, PageStepsMoveTheCaretOrExtendTheSelectionByAWindow) {
    EXPECT_TRUE(Send(CMD_PAGE_STEP, {1, 0}));
    const int first = m_manager->GetBlock()->GetFirstVisible();
    EXPECT_GT(first, 0);
    EXPECT_EQ(Caret(), LineStart(first));
    EXPECT_EQ(m_controller->GetGoalX(), 0);

    // Kept as text before the second step, which must move only the other end.
    const std::string caret = Caret();
    EXPECT_TRUE(Send(CMD_PAGE_STEP, {1, 1}));
    EXPECT_EQ(Caret(), caret);
    ASSERT_NE(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Other(), LineEnd(m_manager->GetBlock()->GetFirstVisible()));
    EXPECT_NE(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
}

// A document of one empty paragraph.
class EditControllerEmptyDocument : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {""}; }
};

TEST_F(EditControllerEmptyDocument, SelectAllFindsNothingToSelect) {
    EXPECT_FALSE(Send(CMD_SELECT_ALL));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
    EXPECT_EQ(m_last.GetCode(), CMD_SELECT_ALL);
}
