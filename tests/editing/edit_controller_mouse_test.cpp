#include "edit_controller_caret_fixture.h"

#include "document/objects/input_state.h"
#include "editing/editing_options.h"
#include "editing/undo_record.h"
#include "support/fake_app.h"

#include <string>
#include <vector>

namespace {

// Event words as the view sends them.
enum : unsigned {
    LEFT_PRESS = 0x102,
    LEFT_RELEASE = 0x104,
    LEFT_DOUBLE_CLICK = 0x108,
    MOVE_LEFT_HELD = 0x101,
    CTRL = 0x2000,
};

} // namespace

// Mouse events through the controller: placing the caret, drag selections, drag-and-drop of the selection.
class EditControllerMouse : public EditControllerCaretFixture {
protected:
    void TearDown() override {
        EditingOptions() = CEditingOptions();
        EditControllerCaretFixture::TearDown();
    }
    // A press at one point, moves to the other, a release there.
    void Drag(DevicePoint from, DevicePoint to, unsigned keys = 0) {
        Mouse(LEFT_PRESS | keys, from);
        Mouse(MOVE_LEFT_HELD | keys, to);
        Mouse(LEFT_RELEASE | keys, to);
    }
    const CUndoRecord* UndoRecord() {
        return dynamic_cast<const CUndoRecord*>(m_controller->GetCaret()->GetCursor()->GetUndoRecord());
    }
    // The drop menu's choice, unsigned as the view sends it.
    bool Drop(int kind) {
        m_last = CCommandMessage(CMD_DROP, nullptr);
        m_last.SetUnsigned(0, static_cast<unsigned>(kind));
        return Send(m_last);
    }
};

TEST_F(EditControllerMouse, PressAndReleasePlaceTheCaret) {
    StartAt(1, 1, 1, 3);
    const DevicePoint target = PointAt(3, 6);
    Mouse(LEFT_PRESS, target);
    EXPECT_EQ(Caret(), At(3, 6));
    EXPECT_FALSE(m_controller->HasSelection()) << "a press outside the selection drops it";
    EXPECT_EQ(m_controller->GetFlags() & CEditController::EDIT_TRACK_LEFT, CEditController::EDIT_TRACK_LEFT);
    unsigned answer = 0;
    EXPECT_TRUE(m_mouse.GetUnsigned(4, answer));
    EXPECT_EQ(answer, 2u) << "the view starts its automatic-scroll timer";
    Mouse(LEFT_RELEASE, target);
    EXPECT_EQ(Caret(), At(3, 6));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetFlags(), 0u);
    EXPECT_TRUE(CaretShown());
}

TEST_F(EditControllerMouse, EventsBeforeThePageContextAndUntrackedReleasesAreIgnored) {
    const DevicePoint target = PointAt(3, 6);
    // Laid out, but no page context yet.
    m_controller.reset();
    m_controller = std::make_unique<CEditController>(m_manager.get(), false, nullptr, EDITOR_ID);
    m_controller->InitialLayout(&m_device, nullptr, nullptr, false);
    Mouse(LEFT_PRESS, target);
    EXPECT_EQ(Caret(), AtEdge(1, true));
    StartAt(1, 2);
    // A release of a button that was never pressed here.
    Mouse(LEFT_RELEASE, target);
    EXPECT_EQ(Caret(), At(1, 2));
}

TEST_F(EditControllerMouse, ADragSelects) {
    struct Case {
        const char* what;
        int fromPlace;
        int from;
        int toPlace;
        int to;
        int32_t state;
    };
    for (const Case& c : {Case{"forward in a paragraph", 1, 2, 1, 11, CEditController::SELECTION_IN_PARAGRAPH},
                          Case{"backward in a paragraph", 1, 11, 1, 2, CEditController::SELECTION_IN_PARAGRAPH},
                          Case{"across paragraphs", 2, 3, 4, 5, CEditController::SELECTION_ACROSS}}) {
        SCOPED_TRACE(c.what);
        StartAt(1, 1);
        Drag(PointAt(c.fromPlace, c.from), PointAt(c.toPlace, c.to));
        EXPECT_EQ(Caret(), At(c.fromPlace, c.from));
        EXPECT_EQ(Other(), At(c.toPlace, c.to));
        EXPECT_EQ(m_controller->GetSelectionState(), c.state);
        EXPECT_EQ(m_controller->GetFlags(), 0u);
        EXPECT_GT(Recorded(CDrawCall::INVERT_AREA), 0);
    }
}

TEST_F(EditControllerMouse, ADragBackOntoThePressPointLeavesNoSelection) {
    StartAt(1, 1);
    const DevicePoint from = PointAt(1, 3);
    Mouse(LEFT_PRESS, from);
    Mouse(MOVE_LEFT_HELD, PointAt(1, 8));
    ASSERT_TRUE(m_controller->HasSelection());
    Mouse(MOVE_LEFT_HELD, from);
    Mouse(LEFT_RELEASE, from);
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(Caret(), At(1, 3));
    EXPECT_TRUE(CaretShown());
}

TEST_F(EditControllerMouse, APressInsideTheSelectionArmsADragOnlyWithTheOption) {
    struct Case {
        const char* what;
        bool option;
        bool armed;
    };
    for (const Case& c : {Case{"option on", true, true}, Case{"option off", false, false}}) {
        SCOPED_TRACE(c.what);
        EditingOptions().leftDragDrop = c.option;
        StartAt(1, 1, 1, 13);
        const DevicePoint inside = PointAt(1, 8);
        Mouse(LEFT_PRESS, inside);
        EXPECT_EQ((m_controller->GetFlags() & CEditController::EDIT_DRAG_ARMED) != 0, c.armed);
        EXPECT_EQ(m_controller->HasSelection(), c.armed) << "an armed press keeps the selection";
        EXPECT_EQ(Caret(), c.armed ? At(1, 1) : At(1, 8));
        // A release without moving places the caret at the press point.
        Mouse(LEFT_RELEASE, inside);
        EXPECT_FALSE(m_controller->HasSelection());
        EXPECT_EQ(Caret(), At(1, 8));
        EXPECT_EQ(m_controller->GetFlags(), 0u);
    }
}

TEST_F(EditControllerMouse, ACopyDropInsideTheDraggedSelectionLeavesTheDocumentUnchanged) {
    const std::string before = Text();
    StartAt(1, 1, 1, 13);
    Mouse(LEFT_PRESS | CTRL, PointAt(1, 5));
    Mouse(MOVE_LEFT_HELD | CTRL, PointAt(1, 9));
    EXPECT_EQ(m_controller->GetFlags() & CEditController::EDIT_DRAGGING, CEditController::EDIT_DRAGGING);
    EXPECT_TRUE(m_device.IsMarkShown()) << "the drop position is marked";
    Mouse(LEFT_RELEASE | CTRL, PointAt(1, 9));
    EXPECT_FALSE(m_device.IsMarkShown());
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(m_controller->GetFlags(), 0u);
    EXPECT_EQ(Caret(), At(1, 9));
    EXPECT_FALSE(m_controller->HasSelection());
}

TEST_F(EditControllerMouse, AMoveDropMovesTheTextAndUndoTakesItBack) {
    const std::string before = Text();
    // "beta " goes behind "zeta".
    StartAt(1, 5, 1, 9);
    Mouse(LEFT_PRESS, PointAt(1, 8));
    Mouse(MOVE_LEFT_HELD, PointAt(3, 4));
    Mouse(LEFT_RELEASE, PointAt(3, 4));
    EXPECT_EQ(Text(), "alpha gamma|delta epsilon|zeta beta eta theta|iota kappa");
    // The moved text, "beta ", is selected where it now stands.
    EXPECT_EQ(Caret(), At(3, "PARA:2"));
    EXPECT_EQ(Other(), At(3, "PARA:4"));

    const CUndoRecord* record = UndoRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_MOVE);
    EXPECT_EQ(record->GetExtentCount(), 4);
    for (const CCharString* position : {&record->GetFirstPosition(), &record->GetSecondPosition(),
                                        &record->GetThirdPosition(), &record->GetFourthPosition()})
        EXPECT_FALSE(position->IsEmpty());

    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Text(), before);
}

TEST_F(EditControllerMouse, ACopyDropInsertsACopyAndUndoTakesItBack) {
    const std::string before = Text();
    StartAt(1, 5, 1, 9);
    Mouse(LEFT_PRESS | CTRL, PointAt(1, 8));
    Mouse(MOVE_LEFT_HELD | CTRL, PointAt(4, 4));
    Mouse(LEFT_RELEASE | CTRL, PointAt(4, 4));
    EXPECT_EQ(Text(), "alpha beta gamma|delta epsilon|zeta eta theta|iota beta kappa");
    const CUndoRecord* record = UndoRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_COPY_IN);
    EXPECT_EQ(record->GetExtentCount(), 4);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Text(), before);
}

TEST_F(EditControllerMouse, ADropWithoutASelectionAnswersFalse) {
    StartAt(1, 2);
    EXPECT_FALSE(Drop(1));
}

TEST_F(EditControllerMouse, ADoubleClickSelectsAWord) {
    StartAt(1, 1);
    const DevicePoint inBeta = PointAt(1, 8);
    Mouse(LEFT_PRESS, inBeta);
    Mouse(LEFT_RELEASE, inBeta);
    Mouse(LEFT_DOUBLE_CLICK, inBeta);
    ASSERT_TRUE(m_controller->HasSelection());
    // "beta" without the space after it.
    EXPECT_EQ(Caret(), At(1, "PARA:2"));
    EXPECT_EQ(Other(), At(1, "PARA:3"));
    // Releasing over the word keeps it selected.
    Mouse(LEFT_RELEASE, inBeta);
    EXPECT_TRUE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetFlags(), 0u);
}

TEST_F(EditControllerMouse, TheDropMenusDeleteAndCancelActOnTheDraggedSelection) {
    struct Case {
        const char* what;
        int kind;
        const char* text;
    };
    // Cancelling first: deleting changes the document for what follows.
    for (const Case& c : {Case{"cancel", 0, "alpha beta gamma|delta epsilon|zeta eta theta|iota kappa"},
                          Case{"delete", 3, "alpha gamma|delta epsilon|zeta eta theta|iota kappa"}}) {
        SCOPED_TRACE(c.what);
        StartAt(1, 5, 1, 9);
        EXPECT_TRUE(Drop(c.kind));
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Caret(), At(1, 5));
        EXPECT_FALSE(m_controller->HasSelection());
    }
}

TEST_F(EditControllerMouse, AShiftPressExtendsTheSelectionToThePointer) {
    StartAt(1, 2);
    Mouse(0x1102, PointAt(2, 5));
    EXPECT_EQ(Caret(), At(1, 2));
    EXPECT_EQ(Other(), At(2, 5));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
}

// Paragraphs of one line each in a window of three lines.
class EditControllerMouseScrolling : public EditControllerMouse {
protected:
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(10, "alpha beta gamma"); }
    void WindowOfThreeLines() {
        const int32_t extent = Line(Block().GetFirstVisible()).GetExtent(false);
        m_manager->Format(CBox{3 * extent, 0, BlockWidth()}, RangeAt(1).get(), true, false, nullptr, false);
        m_manager->TakeCaretDirty();
    }
    int FirstVisiblePlace() { return PlaceOf(Block().GetFirstVisible()); }
};

TEST_F(EditControllerMouseScrolling, DraggingBelowTheWindowScrollsOneLinePerMove) {
    StartAt(1, 0);
    WindowOfThreeLines();
    ASSERT_EQ(FirstVisiblePlace(), 1);
    Mouse(LEFT_PRESS, PointAt(2, 3));
    ASSERT_EQ(FirstVisiblePlace(), 1);
    // Below the window's bottom edge, as the view's timer repeats it.
    const DevicePoint origin = m_device.GetSecondaryPoint(m_controller.get());
    const DevicePoint below{PointAt(2, 3).x, origin.y - m_manager->GetLastBox().height - 100};
    Mouse(MOVE_LEFT_HELD, below);
    EXPECT_EQ(FirstVisiblePlace(), 2);
    Mouse(MOVE_LEFT_HELD, below);
    EXPECT_EQ(FirstVisiblePlace(), 3);
    EXPECT_TRUE(m_controller->HasSelection());
    EXPECT_EQ(Caret(), At(2, 3));
    EXPECT_EQ(m_controller->GetOther()->GetParagraph(), RangeAt(5)->GetParagraph()) << "the window's last line";
}

// A right-button drag of the selection ends in the drop menu; the entry chosen comes back as CMD_DROP and finds the
// drop position the release left. "beta " goes behind "zeta ".
TEST_F(EditControllerMouse, ARightDragOffersTheDropMenuAndTheEntryChosenDrops) {
    enum : unsigned { RIGHT_PRESS = 0x202, RIGHT_RELEASE = 0x204, MOVE_RIGHT_HELD = 0x201, ANSWER_MENU = 0x200000 };
    enum : int { MOVE_HERE = 8, COPY_HERE = 9, DELETE_SELECTION = 10, CANCEL = 11 };
    struct Case {
        int entry;
        int kind;
        const char* after;
    };
    const std::string before = Text();
    for (const Case& c : {Case{MOVE_HERE, CEditController::DROP_MOVE, "alpha gamma|delta epsilon|zeta beta eta theta|iota kappa"},
                          Case{COPY_HERE, CEditController::DROP_COPY,
                               "alpha beta gamma|delta epsilon|zeta beta eta theta|iota kappa"},
                          Case{CANCEL, CEditController::DROP_CANCEL, nullptr}}) {
        SCOPED_TRACE(c.entry);
        StartAt(1, 5, 1, 9);
        Mouse(RIGHT_PRESS, PointAt(1, 8));
        Mouse(MOVE_RIGHT_HELD, PointAt(3, 4));
        Mouse(RIGHT_RELEASE, PointAt(3, 4));
        EXPECT_EQ(m_mouse.GetUnsignedOr(4) & ANSWER_MENU, ANSWER_MENU);
        const CInputState* menu = nullptr;
        ASSERT_TRUE(m_mouse.GetPointer(9, menu));
        ASSERT_NE(menu, nullptr);
        std::vector<int> entries;
        for (int i = 0; i < menu->GetTagCount(); ++i)
            entries.push_back(menu->GetTagAt(i));
        EXPECT_EQ(entries, (std::vector<int>{MOVE_HERE, COPY_HERE, DELETE_SELECTION, CANCEL}));
        EXPECT_EQ(menu->GetKind(), COPY_HERE);
        EXPECT_TRUE(Drop(c.kind));
        EXPECT_EQ(Text(), c.after ? c.after : before);
        if (c.after) {
            EXPECT_TRUE(Send(CMD_UNDO));
            EXPECT_EQ(Text(), before);
        }
    }
}

namespace {

// Two paragraphs, the second's first word one letter long.
class EditControllerMouseShortWord : public EditControllerMouse {
protected:
    std::vector<std::string> Paragraphs() const override { return {"A.", "B text."}; }
};

// An application that keeps the undo kind of every input state the editor hands it (which the Edit menu follows).
class CUndoKindWatch : public CFakeApp {
public:
    void PublishInputState(const CInputState* state, bool) override {
        if (state)
            m_undoKinds.push_back(state->GetValue(1));
    }
    std::vector<int> m_undoKinds;
};

// "B" dragged with the right button past the end of "A." and moved there: undo gives back every record as it was,
// "B" before the blank again.
TEST_F(EditControllerMouseShortWord, UndoOfAMoveOffAParagraphsStartGivesBackTheRecords) {
    enum : unsigned { RIGHT_PRESS = 0x202, RIGHT_RELEASE = 0x204, MOVE_RIGHT_HELD = 0x201 };
    const std::vector<std::string> before = Records();
    // As the keys do it: Down to the second paragraph's start, Shift+Right selects "B" alone.
    StartAt(1, 0);
    ASSERT_TRUE(Send(CMD_MOVE_DOWN));
    ASSERT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_RIGHT}));
    ASSERT_EQ(Other(), At(2, "PARA:1"));
    // Pressed in "B", released past the end of "A." (six letters from its start).
    const int32_t twoLetters = PointAt(2, 1).x - PointAt(2, 0).x;
    const DevicePoint from{PointAt(2, 0).x + twoLetters / 4, PointAt(2, 0).y};
    const DevicePoint to{PointAt(1, 0).x + 3 * twoLetters, PointAt(1, 0).y};
    Mouse(RIGHT_PRESS, from);
    Mouse(MOVE_RIGHT_HELD, to);
    Mouse(RIGHT_RELEASE, to);
    CUndoKindWatch app;
    app.m_folders = m_app.m_folders;
    m_host.m_app = &app;
    const bool dropped = Drop(CEditController::DROP_MOVE);
    m_host.m_app = &m_app;
    ASSERT_TRUE(dropped);
    EXPECT_EQ(Text(), "A.B| text.");
    ASSERT_FALSE(app.m_undoKinds.empty()) << "the application hears of the edit";
    EXPECT_EQ(app.m_undoKinds.back(), CUndoRecord::UNDO_MOVE) << "Undo is offered";
    // Saved before the undo, as a user may.
    const std::vector<std::string> moved = WrittenRecords();
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Text(), "A.|B text.");
    EXPECT_EQ(WrittenRecords(), before) << moved[1];
}

} // namespace
