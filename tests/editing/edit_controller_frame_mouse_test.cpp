#include "edit_controller_caret_fixture.h"

#include "document/objects/object_constructors.h"
#include "editing/mouse_event_word.h"
#include "foundation/command_codes.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_box.h"
#include "graphics/frames/frame_objects.h"
#include "graphics/frames/graphic_frame.h"
#include "support/fake_view.h"

#include <string>

namespace {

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

} // namespace
