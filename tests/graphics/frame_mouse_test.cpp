#include "frame_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_handles.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/graphic_frame.h"
#include "support/fake_app.h"
#include "support/fake_view.h"
#include "support/recording_document_host.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kEditorKey = 5;
constexpr int32_t kPoint = 100; // device units of the test device per point

// A picture frame laid out on the test device, worked with mouse messages as the editor sends them (to the document's
// host, whose application has the view active): the frame's origin at (0, 0), the position after it a frame's width
// to the right.
class FrameMouseTest : public FrameTest {
protected:
    FrameMouseTest() {
        m_app.m_activeView = &m_view;
        m_host.m_app = &m_app;
    }

    CGraphicFrame* Lay(const std::string& letters, const std::string& sizes = "{2in}{1in}{0pt}") {
        m_device.m_scale = 65536 * 20;
        m_paragraph = Read("\\FRAME{" + letters + "}" + sizes + "{}{}{}{}");
        CGraphicFrame* frame = First<CGraphicFrame>(*m_paragraph);
        if (frame)
            Relayout(*frame);
        return frame;
    }
    void Relayout(CGraphicFrame& frame) {
        frame.Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
        m_frameWidth = frame.GetCachedWidth(&m_device);
    }
    const CFrameBox& Box(CGraphicFrame& frame) { return *static_cast<CFrameBox*>(frame.FindBox(&m_device)); }

    CCommandMessage Message(unsigned word, CParamPoint at) {
        CCommandMessage message(CMD_KEY_MOVE_CODE, &m_host);
        message.SetInt(1, m_frameWidth);
        message.SetInt(2, 0);
        message.SetUnsigned(3, word);
        message.SetPointer(5, static_cast<CFormatState*>(&m_state));
        message.SetUnsigned(6, 0);
        message.SetInt(7, kEditorKey);
        message.SetUnsigned(8, m_readOnly);
        message.SetPair(10, CValuePair(at.x, at.y));
        return message;
    }
    int Press(CGraphicFrame& frame, CParamPoint at) {
        CCommandMessage message = Message(MOUSE_LEFT_PRESS, at);
        return frame.TrackMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT);
    }
    int Send(CGraphicFrame& frame, unsigned word, CParamPoint at) {
        CCommandMessage message = Message(word, at);
        return frame.HandleMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT);
    }
    // A press, moves to the point in steps, and the release there; then the view applies what the drag answered.
    int Drag(CGraphicFrame& frame, CParamPoint from, CParamPoint to) {
        int result = Send(frame, MOUSE_LEFT_PRESS, from);
        for (int step = 1; step <= 4; ++step)
            result |= Send(frame, MOUSE_LEFT_DRAG,
                           {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        result |= Send(frame, MOUSE_LEFT_RELEASE, to);
        ApplyAnswers(frame);
        return result;
    }
    // The frame sheet's answer made of each drag answer the view was posted, handed to the frame as the editor does:
    // the frame's own answer leaves its controls in place.
    int ApplyAnswers(CGraphicFrame& frame) {
        int applied = 0;
        for (CFakeView::Received& received : m_view.m_received) {
            EXPECT_EQ(received.message.GetCode(), CMD_FRAME_DRAGGED);
            CCommandMessage answer(CMD_DECORATE, nullptr);
            CValuePair selector;
            void* record = nullptr;
            received.message.GetPair(0, selector);
            received.message.GetPointer(1, record);
            answer.SetPair(0, selector);
            answer.SetPointer(1, record);
            EXPECT_EQ(frame.ViewMessage(&m_device, nullptr, answer), 0);
            CEditContext context;
            EXPECT_EQ(frame.HandleCommand(answer, 1, nullptr, MODE_TEXT, context), EDIT_HANDLED);
            EXPECT_EQ(context.changed, 1);
            Relayout(frame);
            ++applied;
        }
        m_view.m_received.clear();
        return applied;
    }
    // The middle of a handle given by its column (0 centre, 1 left, 2 right) and row (0 middle, 1 bottom, 2 top).
    CParamPoint Handle(CGraphicFrame& frame, int column, int row) {
        const CFrameBox& box = Box(frame);
        const int32_t left = box.m_originX, right = left + box.m_frameWidth;
        const int32_t top = box.m_frameHeight - box.m_frameDepth, bottom = -box.m_frameDepth;
        const int32_t xs[] = {(left + right) / 2, left - 2, right + 2};
        const int32_t ys[] = {(top + bottom) / 2, bottom - 2, top + 2};
        return {xs[column], ys[row]};
    }
    CParamPoint Middle(CGraphicFrame& frame) { return Handle(frame, 0, 0); }

    int CountDrawn(CDrawCall::Kind kind) {
        return static_cast<int>(std::count_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                                              [kind](const CDrawCall& call) { return call.kind == kind; }));
    }

    static constexpr int CMD_KEY_MOVE_CODE = 0;
    CFakeApp m_app;
    CRecordingDocumentHost m_host;
    CFakeView m_view;
    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, &m_device};
    std::unique_ptr<CObjectList> m_paragraph;
    int m_readOnly = 0;
    int32_t m_frameWidth = 0;
};

TEST_F(FrameMouseTest, APressOnTheFrameShowsEightHandlesOfASixthOfItsSizeWithinBounds) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const int result = Press(*frame, Middle(*frame));
    EXPECT_EQ(result & 0x9000, 0x9000);
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(frame->GetInteractionState() & 0x8400, 0x8400);
    // The handles drawn once, eight rectangles with the inverting mix.
    ASSERT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1);
    const CDrawCall& handles = *std::find_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                                             [](const CDrawCall& call) { return call.kind == CDrawCall::RECTANGLES; });
    EXPECT_EQ(handles.points.size(), 16u);
    EXPECT_EQ(handles.mode, kOutlineRaster);
    // 2in by 1in: a sixth is beyond the bounds of 8 and 9 device pixels (20 units each here); a small frame takes
    // its sixth, never below 4 pixels.
    const int32_t width = handles.points[1].x - handles.points[0].x;
    const int32_t height = handles.points[0].y - handles.points[1].y;
    EXPECT_EQ(width, 8 * 20);
    EXPECT_EQ(height, 9 * 20);
    for (const auto& [sizes, w, h] : {std::tuple{std::string("{60pt}{6pt}{0pt}"), 6000, 600},
                                      std::tuple{std::string("{3pt}{3pt}{0pt}"), 300, 300}}) {
        m_device.m_draws.clear();
        CGraphicFrame* small = Lay("ihF", sizes);
        ASSERT_NE(small, nullptr);
        Press(*small, Middle(*small));
        ASSERT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1) << sizes;
        const CDrawCall& drawn = m_device.m_draws.back();
        EXPECT_EQ(drawn.points[1].x - drawn.points[0].x, std::min(160, std::max(w / 6, 80))) << sizes;
        EXPECT_EQ(drawn.points[0].y - drawn.points[1].y, std::min(180, std::max(h / 6, 80))) << sizes;
    }
}

TEST_F(FrameMouseTest, NoControlsInAReadOnlyDocumentOrOnAFrameOfNoSize) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    m_readOnly = 1;
    EXPECT_EQ(Press(*frame, Middle(*frame)) & 0x9000, 0);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    m_readOnly = 0;
    // Outside the frame nothing either.
    EXPECT_EQ(Press(*frame, {-500, -500}) & 0x9000, 0);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    EXPECT_EQ(m_device.m_draws.size(), 0u);
}

TEST_F(FrameMouseTest, DraggingTheBottomHandleDownMakesTheFrameThatMuchTaller) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const CFrameBoxValues before = Box(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    const int result = Drag(*frame, grab, {grab.x + 37, grab.y - 10 * kPoint});
    EXPECT_TRUE(result & 0x100000);
    EXPECT_TRUE(result & 0x100);
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), before.m_frameHeight + 10 * kPoint);
    EXPECT_EQ(frame->GetWidth().GetDeviceLength(&m_state), before.m_frameWidth);
    EXPECT_EQ(frame->GetDepth().GetDeviceLength(&m_state), 0);
    // Written with the new height, which reads back as it was.
    const std::string written = Write(*frame);
    EXPECT_EQ(written.rfind("\\FRAME{ihF}{2in}{", 0), 0u) << written;
    std::unique_ptr<CObjectList> again = Read(written);
    CGraphicFrame* reread = First<CGraphicFrame>(*again);
    ASSERT_NE(reread, nullptr);
    EXPECT_NEAR(reread->GetHeight().GetDeviceLength(&m_state), before.m_frameHeight + 10 * kPoint, 1);
    // The controls stay for the next drag.
    EXPECT_NE(frame->FindViewItem(kEditorKey), nullptr);
}

TEST_F(FrameMouseTest, ACornerKeepsTheProportionsAndNoResizeGoesBelowEightLineWidths) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const CFrameBoxValues before = Box(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint corner = Handle(*frame, 2, 2);
    Drag(*frame, corner, {corner.x + 2000, corner.y + 200});
    const int32_t width = frame->GetWidth().GetDeviceLength(&m_state);
    const int32_t height = frame->GetHeight().GetDeviceLength(&m_state);
    EXPECT_EQ(width, before.m_frameWidth + 2000);
    EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(before.m_frameWidth) / before.m_frameHeight,
                0.01);
    // Pulled far past the opposite corner: the outline stops short of it and never turns over.
    Relayout(*frame);
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    const int32_t least = 8 * root->GetLineWidth();
    const CParamPoint right = Handle(*frame, 2, 0);
    Drag(*frame, right, {-1000000, right.y});
    EXPECT_EQ(frame->GetWidth().GetDeviceLength(&m_state), least);
    Relayout(*frame);
    const CParamPoint top = Handle(*frame, 0, 2);
    Drag(*frame, top, {top.x, -1000000});
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), least);
    EXPECT_GT(frame->GetWidth().GetDeviceLength(&m_state), 0);
}

TEST_F(FrameMouseTest, AClickWithoutAMoveOrACancelledDragChangesNothing) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const std::string written = Write(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    EXPECT_EQ(Send(*frame, MOUSE_LEFT_PRESS, grab) & 0x8000, 0x8000);
    EXPECT_EQ(Send(*frame, MOUSE_LEFT_RELEASE, grab) & 0x100000, 0);
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(m_view.m_received.empty());
    // A cancel during a drag: the outline goes, the frame keeps its size, the handles come back.
    Send(*frame, MOUSE_LEFT_PRESS, grab);
    Send(*frame, MOUSE_LEFT_DRAG, {grab.x, grab.y - 3000});
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsDragging());
    const int cancelled = Send(*frame, MOUSE_LEFT_CANCEL, {grab.x, grab.y - 3000});
    EXPECT_TRUE(cancelled & 0x0400);
    EXPECT_FALSE(root->IsDragging());
    Send(*frame, MOUSE_LEFT_RELEASE, {grab.x, grab.y - 3000});
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(m_view.m_received.empty());
    // Every outline drawn was taken off again: the inverting draws of each shape come in pairs.
    EXPECT_EQ(CountDrawn(CDrawCall::POLYLINE) % 2, 0);
    EXPECT_EQ(CountDrawn(CDrawCall::RECTANGLES) % 2, 1);
}

// The drag changes nothing itself: the view gets the sheet's answer, which it applies as one undo step. Until then
// the source is as it was; a frame that keeps its proportions stops keeping them only with the new size.
TEST_F(FrameMouseTest, ADragIsHandedToTheViewAsTheSheetsAnswer) {
    CGraphicFrame* frame = Lay("ihF", "{2in}{1in}{0pt}");
    ASSERT_NE(frame, nullptr);
    frame->SetFlags(FRAME_KEEP_ASPECT);
    const std::string written = Write(*frame);
    const int32_t height = frame->GetHeight().GetDeviceLength(&m_state);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    int result = Send(*frame, MOUSE_LEFT_PRESS, grab);
    for (int step = 1; step <= 4; ++step)
        result |= Send(*frame, MOUSE_LEFT_DRAG, {grab.x, grab.y - 500 * step});
    result |= Send(*frame, MOUSE_LEFT_RELEASE, {grab.x, grab.y - 2000});
    EXPECT_TRUE(result & 0x100000);
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(frame->GetFlags() & FRAME_KEEP_ASPECT);
    ASSERT_EQ(m_view.m_received.size(), 1u);
    const CCommandMessage& request = m_view.m_received[0].message;
    CValuePair selector;
    CFramePlacement* record = nullptr;
    ASSERT_TRUE(request.GetPair(0, selector) && request.GetPointer(1, record) && record);
    EXPECT_EQ(selector, CValuePair(SELECT_FRAME, 1));
    EXPECT_EQ(record->m_target, frame);
    EXPECT_EQ(record->m_changeMask & (CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_BY_MOUSE),
              CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_BY_MOUSE);
    EXPECT_EQ(ApplyAnswers(*frame), 1);
    EXPECT_FALSE(frame->GetFlags() & FRAME_KEEP_ASPECT);
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), height + 2000);
    EXPECT_NE(frame->FindViewItem(kEditorKey), nullptr);
}

TEST_F(FrameMouseTest, AClickOutsideOrACommandRemovesTheControls) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const int outside = Send(*frame, MOUSE_LEFT_PRESS, {-5000, -5000});
    EXPECT_TRUE(outside & 0x2000);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    // The handles were drawn; the view repaints without them.
    EXPECT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1);
    EXPECT_EQ(CountDrawn(CDrawCall::INVALIDATE_ALL), 1);
    Press(*frame, Middle(*frame));
    CCommandMessage command(1, nullptr);
    const int answer = frame->ViewMessage(&m_device, nullptr, command);
    EXPECT_EQ(answer & 0x2030, 0x2030);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    EXPECT_FALSE(frame->HasViewItems());
}

// A group that stands for a locked tree: it consumes every event and none of its children sees one.
TEST_F(FrameMouseTest, ALockedGroupConsumesEveryEvent) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    Press(*frame, Middle(*frame));
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    root->ModifyState(CONTROL_LOCKED, 0, false);
    const CParamPoint grab = Handle(*frame, 0, 1);
    const int result = Send(*frame, MOUSE_LEFT_PRESS, grab);
    EXPECT_EQ(result & 0x8001, 0x8001);
    EXPECT_EQ(root->GetGrabbedHandle(), 0);
    EXPECT_FALSE(root->IsDragging());
}

} // namespace
