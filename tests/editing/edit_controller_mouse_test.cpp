#include "edit_controller_caret_fixture.h"

#include "document/objects/input_state.h"
#include "document/objects/object_constructors.h"
#include "editing/editing_options.h"
#include "editing/mouse_event_word.h"
#include "editing/undo_record.h"
#include "foundation/command_codes.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_objects.h"
#include "graphics/frames/graphic_frame.h"
#include "support/fake_app.h"
#include "support/fake_view.h"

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
    for (const Case& c :
         {Case{MOVE_HERE, CEditController::DROP_MOVE, "alpha gamma|delta epsilon|zeta beta eta theta|iota kappa"},
          Case{COPY_HERE, CEditController::DROP_COPY, "alpha beta gamma|delta epsilon|zeta beta eta theta|iota kappa"},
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

// An in-line picture frame at the start of the middle paragraph, worked with mouse events as the view sends them.
class FrameMouseEditingTest : public EditControllerCaretFixture {
protected:
    void SetUp() override {
        RegisterFrameObjects();
        EditControllerCaretFixture::SetUp();
        StartAt(1, 0);
        m_app.m_activeView = &m_view;
    }
    // What a drag answered, applied as the view applies it: the frame sheet's answer through the editor.
    int ApplyDragAnswers() {
        int applied = 0;
        for (CFakeView::Received& received : m_view.m_received) {
            if (received.message.GetCode() != CMD_FRAME_DRAGGED)
                continue;
            CCommandMessage answer(CMD_DECORATE, nullptr);
            CValuePair selector;
            void* record = nullptr;
            received.message.GetPair(0, selector);
            received.message.GetPointer(1, record);
            answer.SetPair(0, selector);
            answer.SetPointer(1, record);
            EXPECT_TRUE(Send(answer));
            ++applied;
        }
        m_view.m_received.clear();
        return applied;
    }

    CFakeView m_view;
    void TearDown() override {
        EditControllerCaretFixture::TearDown();
        // The frame kinds go back to what the other tests of the program meet.
        SetObjectConstructor(FRAME, nullptr);
        SetObjectConstructor(GEOSPACE, nullptr);
    }
    std::vector<std::string> Paragraphs() const override {
        return {"Words before the frame.", "\\FRAME{ihF}{1in}{0.5in}{0pt}{}{}{picture}{} and words after it.",
                "The last paragraph."};
    }
    CGraphicFrame* Frame() {
        CParaCursor cursor = CursorAt(2);
        auto* paragraph = static_cast<CTexParagraphImpl*>(cursor.GetParagraph());
        CObjectList* root = paragraph ? paragraph->GetContentRoot() : nullptr;
        CGraphicFrame* frame = nullptr;
        for (int i = 1; root && !frame && i <= root->GetChildCount(); ++i)
            frame = dynamic_cast<CGraphicFrame*>(root->GetChildAt(i));
        cursor.ReleaseParagraph();
        return frame;
    }
    // The frame's box in the view and its origin: the view point of the position before it, so many caret steps
    // into the middle paragraph.
    const CFrameBox* Box() { return static_cast<const CFrameBox*>(Frame()->FindBox(m_controller.get())); }
    virtual int StepsBeforeFrame() const { return 0; }
    DevicePoint Origin() {
        auto before = RangeAtOffset(2, StepsBeforeFrame());
        DevicePoint point;
        CBox box;
        m_controller->GetCaretPoint(*before, point, box);
        return point;
    }
    // A point inside the frame, at the fractions of its width from the left and of its height from the bottom.
    DevicePoint Inside(double across = 0.5, double up = 0.5) {
        const DevicePoint origin = Origin();
        const CFrameBox* box = Box();
        return {origin.x + box->m_originX + static_cast<int32_t>(box->m_frameWidth * across),
                origin.y - box->m_frameDepth + static_cast<int32_t>(box->m_frameHeight * up)};
    }
    // A click anywhere on the frame shows its controls and leaves the document as it was; a click in the last
    // paragraph takes them away again.
    void ExpectEveryClickOnTheFrameShowsItsControls() {
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(Box(), nullptr);
        const std::vector<std::string> before = {Body(1), Body(2), Body(3)};
        const struct {
            double across, up;
        } points[] = {{0.25, 0.5}, {0.1, 0.9}, {0.75, 0.5}, {0.5, 0.1}, {0.9, 0.1}, {0.9, 0.9}};
        for (const auto& at : points) {
            const DevicePoint point = Inside(at.across, at.up);
            Mouse(EVENT_PRESS | EVENT_LEFT, point);
            Mouse(EVENT_RELEASE | EVENT_LEFT, point);
            EXPECT_TRUE(Frame()->HasViewItems()) << "at " << at.across << ", " << at.up;
            EXPECT_EQ(Place(*m_controller->GetCaret()), 2) << "at " << at.across << ", " << at.up;
            EXPECT_EQ(std::vector<std::string>({Body(1), Body(2), Body(3)}), before);
            Mouse(EVENT_PRESS | EVENT_LEFT, PointAt(3, 4));
            Mouse(EVENT_RELEASE | EVENT_LEFT, PointAt(3, 4));
            ASSERT_FALSE(Frame()->HasViewItems());
            // The pointer moves back to the frame with no button held, as it does between two clicks.
            Mouse(EVENT_MOVE, PointAt(3, 4));
        }
    }
    // The middle of the bottom-middle grab handle, just under the frame.
    DevicePoint BottomHandle() {
        const DevicePoint origin = Origin();
        const CFrameBox* box = Box();
        return {origin.x + box->m_originX + box->m_frameWidth / 2, origin.y - box->m_frameDepth - 2};
    }
};

TEST_F(FrameMouseEditingTest, AClickShowsTheHandlesAndADragOfTheBottomHandleMakesTheFrameTaller) {
    ASSERT_NE(Frame(), nullptr);
    const int32_t height = Box()->m_frameHeight;
    const int32_t width = Box()->m_frameWidth;
    Mouse(EVENT_PRESS | EVENT_LEFT, Inside());
    Mouse(EVENT_RELEASE | EVENT_LEFT, Inside());
    ASSERT_TRUE(Frame()->HasViewItems());
    EXPECT_GE(Recorded(CDrawCall::RECTANGLES), 1);
    // The handle pulled down by 10 points of the view.
    const DevicePoint grab = BottomHandle();
    const int32_t down = m_device.PointsToDevice(Editor(), 10 << 16);
    Mouse(EVENT_PRESS | EVENT_LEFT, grab);
    for (int step = 1; step <= 5; ++step)
        Mouse(EVENT_MOVE | EVENT_LEFT, {grab.x + step, grab.y - down * step / 5});
    Mouse(EVENT_RELEASE | EVENT_LEFT, {grab.x + 5, grab.y - down});
    // The caret stands before the frame, clicked on its left half: the answer reaches the frame all the same.
    EXPECT_EQ(ApplyDragAnswers(), 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->m_frameHeight, height + down);
    EXPECT_EQ(Box()->m_frameWidth, width);
    EXPECT_EQ(Body(1), "Words before the frame.");
    EXPECT_EQ(Body(3), "The last paragraph.");
    const std::vector<std::string> records = WrittenRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_NE(records[1].find("\\FRAME{ihF}{1in}{"), std::string::npos) << records[1];
    EXPECT_EQ(records[1].find("{0.5in}"), std::string::npos) << records[1];
    // The controls stay until a click outside, which takes them away; the caret goes there.
    EXPECT_TRUE(Frame()->HasViewItems());
    Mouse(EVENT_PRESS | EVENT_LEFT, PointAt(3, 4));
    Mouse(EVENT_RELEASE | EVENT_LEFT, PointAt(3, 4));
    EXPECT_FALSE(Frame()->HasViewItems());
    EXPECT_EQ(Place(*m_controller->GetCaret()), 3);
}

TEST_F(FrameMouseEditingTest, TypingWhileTheHandlesShowTakesThemAwayAndTypesBesideTheFrame) {
    ASSERT_NE(Frame(), nullptr);
    Mouse(EVENT_PRESS | EVENT_LEFT, Inside());
    Mouse(EVENT_RELEASE | EVENT_LEFT, Inside());
    ASSERT_TRUE(Frame()->HasViewItems());
    Type(u"Q");
    EXPECT_FALSE(Frame()->HasViewItems());
    EXPECT_EQ(Place(*m_controller->GetCaret()), 2);
}

TEST_F(FrameMouseEditingTest, APressInAReadOnlyDocumentMakesNoControls) {
    ASSERT_NE(Frame(), nullptr);
    Mouse(EVENT_PRESS | EVENT_LEFT, Inside(), true);
    Mouse(EVENT_RELEASE | EVENT_LEFT, Inside(), true);
    EXPECT_FALSE(Frame()->HasViewItems());
    EXPECT_EQ(Recorded(CDrawCall::RECTANGLES), 0);
}

// A press inside a selection across paragraphs asks each end's paragraph where it lies.
TEST_F(FrameMouseEditingTest, APressInsideASelectionAcrossParagraphsIsTakenAsItStands) {
    StartAt(1, 3, 3, 3);
    Mouse(EVENT_PRESS | EVENT_LEFT, PointAt(2, 8));
    Mouse(EVENT_RELEASE | EVENT_LEFT, PointAt(2, 8));
    EXPECT_EQ(Place(*m_controller->GetCaret()), 2);
}

TEST_F(FrameMouseEditingTest, AClickAnywhereOnTheFrameShowsItsControls) {
    ExpectEveryClickOnTheFrameShowsItsControls();
}

// A displayed frame between words: it stands on a line of its own, and the position after it starts the next line.
class DisplayedFrameMouseEditingTest : public FrameMouseEditingTest {
protected:
    std::vector<std::string> Paragraphs() const override {
        return {"Words before the frame.", "A plot \\FRAME{dtbpF}{1in}{0.5in}{0pt}{}{}{picture}{} here.",
                "The last paragraph."};
    }
    int StepsBeforeFrame() const override { return 5; }
};

TEST_F(DisplayedFrameMouseEditingTest, AClickAnywhereOnTheFrameShowsItsControls) {
    ExpectEveryClickOnTheFrameShowsItsControls();
}

// Event words as the view sends them.
enum : unsigned { ACTIVATION_PRESS = 0x102, ACTIVATION_RELEASE = 0x104, ACTIVATION_CTRL = 0x2000 };

// A line with an external call between two words, clicked across its width.
class EditControllerActivation : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {"go \\EXTCALL{show}{Here}{}{a.txt}{}{} now"}; }
    // The points across the line, every `step` units from its start, at which a press with the keys sent the call.
    std::vector<int32_t> ActivatingPoints(unsigned keys, int32_t step) {
        std::vector<int32_t> found;
        const DevicePoint start = PointAt(1, 0);
        for (int32_t x = start.x; x < start.x + BlockWidth(); x += step) {
            const size_t before = m_app.m_received.size();
            Mouse(ACTIVATION_PRESS | keys, DevicePoint{x, start.y});
            Mouse(ACTIVATION_RELEASE | keys, DevicePoint{x, start.y});
            if (m_app.m_received.size() > before)
                found.push_back(x);
        }
        return found;
    }
};

} // namespace

TEST_F(EditControllerActivation, ACtrlClickOnAnExternalCallSendsItsRequestAndOneElsewhereDoesNot) {
    StartAt(1, 0);
    const int32_t step = std::max<int32_t>(1, BlockWidth() / 200);
    EXPECT_TRUE(ActivatingPoints(0, step).empty()) << "a plain click only places the caret";
    const std::vector<int32_t> points = ActivatingPoints(ACTIVATION_CTRL, step);
    ASSERT_FALSE(points.empty()) << "a Ctrl+click on the call runs it";
    EXPECT_GT(points.front(), PointAt(1, 0).x) << "not on the word before it";
    for (const auto& received : m_app.m_received)
        EXPECT_EQ(received.message.GetCode(), CMD_RUN_EXTERNAL_CALL);
    // The points that ran it lie together: the call's own width, not the words beside it.
    EXPECT_LE(points.back() - points.front(), BlockWidth() / 2);
}
