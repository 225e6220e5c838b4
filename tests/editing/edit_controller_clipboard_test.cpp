#include "edit_controller_fixture.h"

#include "support/memory_clipboard.h"

// Cut, copy and paste through the controller, on a clipboard in memory:
// 1 "alpha beta gamma", 2 "delta epsilon", 3 "zeta eta theta", 4 "iota kappa".
class EditControllerClipboard : public EditControllerFixture {
protected:
    EditControllerClipboard() { m_app.m_clipboard = &m_clipboard; }

    // A paste from the clipboard; with a start marker asked for, the caret goes before what was pasted.
    bool Paste(bool startMarker) {
        CCommandMessage message(CMD_PASTE, nullptr);
        message.SetInt(3, 0);
        if (startMarker)
            message.SetInt(6, 0);
        return Send(message);
    }

    CMemoryClipboard m_clipboard;
};

TEST_F(EditControllerClipboard, ACutSelectionGoesToTheClipboardAndAPasteBringsItBack) {
    Select(1, 9, 1, 5);
    EXPECT_TRUE(Send(CMD_CUT));
    EXPECT_EQ(m_last.GetCode(), CMD_EDIT_DONE);
    EXPECT_EQ(Body(1), "alpha gamma");
    EXPECT_EQ(m_clipboard.m_puts, 1);
    EXPECT_EQ(Caret(), At(1, 5));
    EXPECT_EQ(m_controller->GetOther(), nullptr);

    EXPECT_TRUE(Paste(false));
    EXPECT_EQ(Body(1), "alpha beta gamma");
    EXPECT_EQ(Caret(), At(1, 9)) << "after what was pasted";
}

TEST_F(EditControllerClipboard, APasteWithAStartMarkerLeavesTheCaretBeforeWhatItInserted) {
    Select(1, 9, 1, 5);
    ASSERT_TRUE(Send(CMD_COPY));
    Select(2, 5, 2, 5);
    EXPECT_TRUE(Paste(true));
    EXPECT_EQ(Body(2), "delta beta epsilon");
    EXPECT_EQ(Caret(), At(2, 5));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
}

TEST_F(EditControllerClipboard, ACutWithNothingSelectedCopiesAndDeletesNothing) {
    Select(2, 3, 2, 3);
    EXPECT_FALSE(Send(CMD_CUT));
    EXPECT_EQ(m_clipboard.m_puts, 0);
    EXPECT_EQ(Text(), "alpha beta gamma|delta epsilon|zeta eta theta|iota kappa");
    EXPECT_EQ(Caret(), At(2, 3));
}
