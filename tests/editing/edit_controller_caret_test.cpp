/*
 * Checks how arrow keys, line moves and selection extension change the caret. StartAt builds a
 * fresh controller at a known position, so it comes before anything that measures points or
 * shrinks the window. A command then goes through Send, and the caret and the other end are
 * compared as "place mark" strings. Expected positions are computed on the same document by
 * stepping ranges or by asking the layout manager, so no pixel values are written down. Two
 * derived fixtures swap in other paragraphs to get a short line between long ones, or more lines
 * than the window holds.
 */
#include "edit_controller_caret_fixture.h"

#include "editing/layout_manager.h"

// Caret moves and keyboard selections through the controller's command messages.
using EditControllerCaret = EditControllerCaretFixture;

// The selection is neither extended nor stepped past: left lands on its earlier end and right on
// its later end, whichever of them holds the caret. A step taken from the end as well would give 4
// or 10 here instead of 5 or 9.
TEST_F(EditControllerCaret, WithASelectionLeftAndRightOnlyCollapseIt) {
    struct Case {
        const char* what;
        // Both ends are caret steps in paragraph 1. The step that ends a word takes its space too,
        // so "alpha " is 5 steps and "beta " another 4, which puts its end at 9.
        int caret;
        int other;
        int code;
        int expected;
    };
    // "alpha beta gamma": the selection "beta " either way round.
    for (const Case& c : {Case{"left, selection made forward", 5, 9, CMD_MOVE_LEFT, 5},
                          Case{"left, selection made backward", 9, 5, CMD_MOVE_LEFT, 5},
                          Case{"right, selection made forward", 5, 9, CMD_MOVE_RIGHT, 9},
                          Case{"right, selection made backward", 9, 5, CMD_MOVE_RIGHT, 9}}) {
        SCOPED_TRACE(c.what);
        StartAt(1, c.caret, 1, c.other);
        ASSERT_TRUE(m_controller->HasSelection());
        EXPECT_TRUE(Send(c.code));
        EXPECT_EQ(m_last.GetCode(), c.code) << "a move is no edit";
        EXPECT_FALSE(m_controller->HasSelection());
        EXPECT_EQ(m_controller->GetOther(), nullptr);
        EXPECT_EQ(Caret(), At(1, c.expected));
        EXPECT_TRUE(CaretShown());
    }
}

// Both selections lie inside paragraph 2 and the caret stands at the end away from the move: at 2
// for down, at 4 for up. Only the paragraph reached is compared, since the column depends on
// character widths.
TEST_F(EditControllerCaret, UpAndDownCollapseTheSelectionThenMoveFromTheEndTheyCollapseTo) {
    StartAt(2, 2, 2, 4);
    EXPECT_TRUE(Send(CMD_MOVE_DOWN));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(3)->GetParagraph());
    StartAt(2, 4, 2, 2);
    EXPECT_TRUE(Send(CMD_MOVE_UP));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(1)->GetParagraph());
}

// A long line, a short one, a long one: the goal column outlives the short line.
class EditControllerGoalColumn : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {"alpha beta gamma", "de", "zeta eta theta"}; }
};

// Offset 12 lies beyond the width of "de" in both long lines: after "gam" in paragraph 1 and at
// the end of "zeta eta theta" (4 + 3 + 5 steps) in paragraph 3.
TEST_F(EditControllerGoalColumn, UpAndDownKeepTheGoalColumnThroughAShorterLine) {
    struct Case {
        const char* what;
        int from;
        int code;
        int to;
    };
    for (const Case& c : {Case{"down", 1, CMD_MOVE_DOWN, 3}, Case{"up", 3, CMD_MOVE_UP, 1}}) {
        SCOPED_TRACE(c.what);
        // Placed by a click, which takes the goal column.
        StartAt(c.from, 0);
        const DevicePoint click = PointAt(c.from, 12);
        // The words are a left button press and its release, both at the same point, so no drag
        // starts.
        Mouse(0x102, click);
        Mouse(0x104, click);
        ASSERT_EQ(Caret(), At(c.from, 12));
        // Read before the first move, because CaretX measures wherever the caret stands at the
        // time.
        const int32_t goal = CaretX();
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(Caret(), AtEdge(2, false)) << "the short line's end is as near as it gets";
        // The caret must really have gone left here, or the second move could not tell the kept
        // column from the short line's own.
        EXPECT_LT(CaretX(), goal);
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(c.to)->GetParagraph());
        // Where the layout puts a caret that leaves the short line for the old column, not for the short line's.
        auto expected = RangeAt(2);
        // The layout manager repeats the second move from the short line's end with the goal
        // passed in, so the expected offset follows the character widths.
        expected->SetToEdge(false);
        ASSERT_TRUE(c.code == CMD_MOVE_DOWN ? m_manager->MoveCaretDown(*expected, goal)
                                            : m_manager->MoveCaretUp(*expected, goal));
        EXPECT_EQ(Caret(), Where(*expected));
    }
}

// The click takes a goal at offset 12 and the move to the line's start must replace it. With the
// old goal still in force, the second move down would land far into paragraph 3 and not at its
// start.
TEST_F(EditControllerGoalColumn, HorizontalMovesTakeANewGoalColumn) {
    StartAt(1, 0);
    const DevicePoint click = PointAt(1, 12);
    Mouse(0x102, click);
    Mouse(0x104, click);
    ASSERT_TRUE(Send(CMD_START_OF_LINE));
    ASSERT_TRUE(Send(CMD_MOVE_DOWN));
    ASSERT_TRUE(Send(CMD_MOVE_DOWN));
    EXPECT_EQ(Caret(), AtEdge(3, true));
}

// Paragraphs of one line each in a window of three lines.
class EditControllerScrolled : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(10, "alpha beta gamma"); }
    // Lays the window out again three lines high from the paragraph at the place.
    void WindowFrom(int place) {
        // All ten paragraphs have the same text, so the extent of one line serves for the three
        // that the window should hold.
        const CBlockLine& line = Line(Block().GetFirstVisible());
        const int32_t extent = line.GetExtent(false);
        m_manager->Format(CBox{3 * extent, 0, BlockWidth()}, RangeAt(place).get(), true, false, nullptr, false);
        m_manager->TakeCaretDirty();
    }
    int FirstVisiblePlace() { return PlaceOf(Block().GetFirstVisible()); }
};

// With the window laid out from paragraph 5, paragraphs 5, 6 and 7 are in sight. A caret above
// goes to the start of 5; a caret below goes to 6, the line before the last.
TEST_F(EditControllerScrolled, AnArrowKeyPutsACaretOutOfSightOnTheVisiblePage) {
    struct Case {
        const char* what;
        int caretPlace;
        int code;
        // Where the caret lands: the first visible line's start, or the paragraph of the line before the last.
        int landsIn;
        // True where the exact position is checked; otherwise the paragraph alone is compared.
        bool atStart;
    };
    for (const Case& c : {Case{"right, caret above the view", 1, CMD_MOVE_RIGHT, 5, true},
                          Case{"down, caret above the view", 1, CMD_MOVE_DOWN, 5, true},
                          Case{"left, caret below the view", 10, CMD_MOVE_LEFT, 6, false},
                          Case{"up, caret below the view", 10, CMD_MOVE_UP, 6, false}}) {
        SCOPED_TRACE(c.what);
        StartAt(c.caretPlace, 3);
        // Comes after StartAt, whose new controller runs its own initial layout.
        WindowFrom(5);
        ASSERT_EQ(FirstVisiblePlace(), 5);
        // Guards the premise: with the caret in sight, the key would be tested as an ordinary
        // move.
        ASSERT_FALSE(m_manager->IsPositionVisible(*m_controller->GetCaret()));
        EXPECT_TRUE(Send(c.code));
        EXPECT_EQ(FirstVisiblePlace(), 5) << "the view stays where it is";
        EXPECT_TRUE(m_manager->IsPositionVisible(*m_controller->GetCaret()));
        EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(c.landsIn)->GetParagraph());
        if (c.atStart) {
            EXPECT_EQ(Caret(), AtEdge(c.landsIn, true));
        }
    }
}

TEST_F(EditControllerCaret, ShiftRightThenShiftLeftLeavesNoSelectionAndAShownCaret) {
    StartAt(1, 3);
    ASSERT_TRUE(CaretShown());
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_RIGHT}));
    EXPECT_TRUE(m_controller->HasSelection());
    // The caret is the fixed end of a keyboard selection and the other end is the one that moves,
    // here from 3 to 4.
    EXPECT_EQ(Caret(), At(1, 3));
    EXPECT_EQ(Other(), At(1, 4));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_IN_PARAGRAPH);
    EXPECT_GT(Recorded(CDrawCall::INVERT_AREA), 0) << "the item is highlighted";

    // Drops the highlight drawn by the first command, so the counts below belong to the second
    // one.
    m_device.m_draws.clear();
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_LEFT}));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Caret(), At(1, 3));
    EXPECT_TRUE(CaretShown());
    EXPECT_GT(Recorded(CDrawCall::INVERT_AREA), 0) << "the highlight is taken away";
    // Has to be fatal, since the next line reads the last element of the list.
    ASSERT_GT(Recorded(CDrawCall::SHOW_CARET), 0);
    EXPECT_EQ(m_device.m_draws.back().kind, CDrawCall::SHOW_CARET);
}

// The moving end goes from the start of paragraph 1 to the start of paragraph 2. Moving it back
// onto the caret removes the selection altogether, rather than leaving an empty one.
TEST_F(EditControllerCaret, ExtendingAcrossParagraphsSetsTheStateByParagraphs) {
    StartAt(1, 0);
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_DOWN}));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
    EXPECT_EQ(Other(), At(2, 0));
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_UP}));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(Caret(), At(1, 0));
}

TEST_F(EditControllerCaret, AMoveAtTheDocumentsEdgeFailsAndLeavesTheCaret) {
    struct Case {
        const char* what;
        int place;
        bool atStart;
        int code;
    };
    for (const Case& c :
         {Case{"left at the start", 1, true, CMD_MOVE_LEFT}, Case{"up on the first line", 1, true, CMD_MOVE_UP},
          Case{"right at the end", 4, false, CMD_MOVE_RIGHT}}) {
        SCOPED_TRACE(c.what);
        // Nine steps are the end of "iota kappa": 4 for "iota " and 5 for "kappa".
        StartAt(c.place, c.atStart ? 0 : 9);
        EXPECT_FALSE(Send(c.code));
        EXPECT_EQ(Caret(), AtEdge(c.place, c.atStart));
    }
}
