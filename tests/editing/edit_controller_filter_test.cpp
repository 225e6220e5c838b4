#include "edit_controller_caret_fixture.h"

// Commands while a drag-and-drop of the selection is in progress: only the drop, the mouse, painting, display
// options and the idle relayout run.
class EditControllerDragFilter : public EditControllerCaretFixture {
protected:
    enum : unsigned { LEFT_PRESS = 0x102, LEFT_RELEASE = 0x104, MOVE_LEFT_HELD = 0x101 };

    // "alpha beta gamma" selected from its second character and dragged from inside to "gamma".
    void StartDragging() {
        StartAt(1, 1, 1, 9);
        Mouse(LEFT_PRESS, PointAt(1, 5));
        Mouse(MOVE_LEFT_HELD, PointAt(1, 11));
        ASSERT_TRUE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    }
};

TEST_F(EditControllerDragFilter, WhileDraggingACopyIsRefusedAndDoesNothing) {
    StartDragging();
    const std::string text = Text();
    const std::string caret = Caret();
    const std::string other = Other();
    m_messages.BeginBusy(CMessageService::BUSY_BOTH);
    for (int code : {CMD_COPY, CMD_DELETE_RIGHT, CMD_SELECT_ALL, CMD_SCROLL, CMD_UNDO}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Send(code, {1, 1, 0}));
        EXPECT_EQ(m_last.GetCode(), code);
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(Caret(), caret);
        EXPECT_EQ(Other(), other);
    }
    // The refused commands left the busy levels as they were: still raised once, and idle after one lowering.
    EXPECT_TRUE(IsBusy());
    m_messages.EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(IsBusy());
}

TEST_F(EditControllerDragFilter, WhileDraggingPaintingDisplayOptionsAndTheIdleRelayoutStillRun) {
    StartDragging();
    EXPECT_TRUE(Send(CMD_SET_PAGE_CONTEXT, {0, 0, 0, 0, 0}));
    EXPECT_TRUE(Send(CMD_DISPLAY_OPTIONS_CHANGED, {1}));
    EXPECT_TRUE(Send(CMD_UPDATE_LAYOUT));
    EXPECT_TRUE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    // The release ends the drag through the mouse and a drop; commands run again afterwards.
    Mouse(LEFT_RELEASE, PointAt(1, 11));
    EXPECT_FALSE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {1}));
    EXPECT_FALSE(IsBusy());
}
